#!/usr/bin/env python3
"""adc-code as a user and a script meet it: its bytes in and out, against the window's click
table, the table of extras at the edges and, on random inputs, the exact model of the chain.

Usage: cli_test.py [--] [EMULATOR...] ADC_CODE [--seed S] [--count N]"""

import argparse
import atexit
import csv
import io
import json
import math
import os
import random
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, 'network', 'tests'))
import conversion_reference as ref  # noqa: E402
import extras_reference as model  # noqa: E402

COMMAND = []
SEED = 1
COUNT = 2000
HOSTILE = ['abc', '', ' ', '1.5.3', '3.3V', '0x10', '5-3', '--1', '1e', 'e5', '1e400',
           '1e4294967297', '\t-1 ', ' 5', '+2', '3,3', '1,2.3', '.5', '5.']
DETAILS = ['lsb', 'integer_code', 'hex', 'bin', 'quantised_voltage', 'quantisation_error']


def run(args, stdin=b'', env=None):
    """(status, stdout bytes, stderr text) of one run."""
    full_env = dict(os.environ, WINEDEBUG='-all', LANG='C.UTF-8')
    full_env.pop('LC_ALL', None)
    full_env.pop('LC_MESSAGES', None)
    full_env.update(env or {})
    done = subprocess.run(COMMAND + args, input=stdin, capture_output=True, env=full_env,
                          timeout=float(os.environ.get("ADC_RUN_TIMEOUT", "300")))
    return done.returncode, done.stdout, done.stderr.decode('utf-8', 'replace')


def csv_rows(out):
    return list(csv.DictReader(io.StringIO(out.decode('utf-8'), newline='')))


def json_rows(out):
    return [json.loads(line) for line in out.decode('utf-8').splitlines()]


def table(name):
    """The rows of a tab-separated table of the tree; "" is an empty text."""
    rows = []
    with open(name, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if line and not line.startswith('#'):
                fields = ['' if x == '""' else x for x in line.split('\t')]
                rows.append((number, fields))
    return rows


def click_cases():
    """click_cases.tsv as (line, voltage, umax, bits, shown or None, red)."""
    def item(x):
        return None if x == 'none' else x.strip('"') if x.startswith('"') else x
    rows = []
    for number, (voltage, umax, bits, shown, lamp) in table(
            os.path.join(ROOT, 'network', 'tests', 'click_cases.tsv')):
        rows.append((number, item(voltage) or '', item(umax), item(bits),
                     None if shown == 'keeps' else shown, lamp == 'red'))
    return rows


def converter(umax, bits):
    """A list item not picked is, for the window's reading, the empty text."""
    return ['--as-window', '-u', umax or '', '-n', bits or '']


class ClickTable(unittest.TestCase):
    """Every click the window's tests make, through the command line in its three formats."""

    def test_every_format_shows_what_the_window_shows(self):
        for number, voltage, umax, bits, shown, red in click_cases():
            args = converter(umax, bits)
            with self.subTest(line=number):
                status, out, _ = run(args + ['--', voltage])
                self.assertEqual(status, 1 if shown is None else 0)
                expected = '' if shown is None else \
                    shown + '\t' + ('out-of-range' if red else 'in-range')
                self.assertEqual(out.decode(), expected + '\n')
                (row,) = csv_rows(run(args + ['--format', 'csv', '--', voltage])[1])
                (obj,) = json_rows(run(args + ['--format', 'json', '--', voltage])[1])
                for got in (row, obj):
                    self.assertEqual(got['voltage'], voltage)
                    if shown is None:
                        self.assertTrue(got['failure'].startswith('no maximum signal'))
                    else:
                        self.assertEqual((got['code'], got['range']),
                                         (shown, 'out-of-range' if red else 'in-range'))
                        self.assertIn(got['failure'], ('', None))


class Extras(unittest.TestCase):
    def test_the_edges_match_the_table(self):
        for number, fields in table(os.path.join(ROOT, 'network', 'tests',
                                                 'extras_cases.tsv')):
            umax, bits, voltage = fields[:3]
            with self.subTest(line=number):
                status, out, _ = run(['-u', umax, '-n', bits, '--details', '--format', 'csv',
                                      '--', voltage])
                self.assertEqual(status, 0)
                (row,) = csv_rows(out)
                names = ['code', 'range'] + DETAILS
                got = [row[n] for n in names]
                fields[4] = 'out-of-range' if fields[4] == 'red' else 'in-range'
                self.assertEqual(got, fields[3:])
                status, text, _ = run(['-u', umax, '-n', bits, '--details', '--', voltage])
                self.assertEqual(text.decode(), '\t'.join(fields[3:]) + '\n')

    def test_codes_go_back_to_voltages(self):
        status, out, _ = run(['-u', '3.3', '-n', '8', '--from-code', '--format', 'csv',
                              '77', '256', 'x'])
        self.assertEqual(status, 1)
        self.assertEqual([(r['code'], r['voltage'], r['failure']) for r in csv_rows(out)],
                         [('77', '0.992578125', ''), ('256', '3.3', ''),
                          ('x', '', 'not a number')])


class Reading(unittest.TestCase):
    def test_strict_and_window_reads_side_by_side(self):
        batch = '\n'.join(HOSTILE).encode()
        _, strict, _ = run(['-u', '5', '-n', '8', '--format', 'json'], batch)
        _, window, _ = run(['-u', '5', '-n', '8', '--format', 'json', '--as-window'], batch)
        for text, s, w in zip(HOSTILE, json_rows(strict), json_rows(window)):
            with self.subTest(text=text):
                self.assertEqual((s['voltage'], w['voltage']), (text, text))
                try:
                    shown, _ = model.code(text, '5', '8')
                except model.Failure:
                    shown = None
                self.assertEqual(w['code'], shown)
                number = text.strip(' \t')
                strict_ok = text not in ('abc', '', ' ', '1.5.3', '3.3V', '0x10', '5-3', '--1',
                                         '1e', 'e5', '1e4294967297', '1,2.3')
                if not strict_ok:
                    self.assertEqual(s['failure'], 'not a number')
                elif text == '1e400':
                    self.assertTrue(s['failure'].startswith('overflow'))
                else:  # a number reads to the window's bits
                    self.assertEqual(s['code'], model.code(number, '5', '8')[0])

    def test_a_failing_row_keeps_its_place(self):
        status, out, err = run(['-u', '3.3', '-n', '8'], b'1\nabc\n1e400\n2\n')
        self.assertEqual(status, 1)
        self.assertEqual(out.decode().split('\n'),
                         ['77.5757575757576\tin-range', '', '', '155.151515151515\tin-range',
                          ''])
        self.assertIn('line 2: not a number: abc', err)
        self.assertIn('line 3: overflow', err)

    def test_hostile_bytes_neither_crash_nor_merge_rows(self):
        longest = b'1' * 70000
        lines = [b'1', b'2\r', b'a\0b', b'\xff\xfe3', b'', longest, b'0.5']
        stream = b'\n'.join(lines)  # and no newline at the end
        for fmt, parse in (('csv', csv_rows), ('json', json_rows)):
            with self.subTest(fmt=fmt):
                status, out, _ = run(['-u', '3.3', '-n', '8', '--format', fmt], stream)
                self.assertEqual(status, 1)
                rows = parse(out)
                self.assertEqual(len(rows), len(lines))
                self.assertEqual([r['voltage'][:3] for r in rows],
                                 ['1', '2', 'a\ufffdb', '\ufffd\ufffd3', '', '111', '0.5'])
                self.assertEqual(rows[1]['code'], '155.151515151515')
                self.assertIn('longer than 65536', rows[5]['failure'])
                self.assertEqual(rows[6]['code'], '38.7878787878788')

    def test_exit_status_and_messages(self):
        cases = [
            (['-u', '3.3', '-n', '8', '1'], 0, ''),
            (['-u', '3.3', '-n', '8', 'x'], 1, 'not a number'),
            (['-n', '8', '1'], 2, 'the maximum signal is missing'),
            (['-u', '3.3', '1'], 2, 'the bit depth is missing'),
            (['-u', '3.3', '-n', '8', '--format', 'xml'], 2, 'not: xml'),
            (['-u', '3.3', '-n', '8', '-1'], 2, 'unknown option'),
            (['--help'], 0, ''),
            (['--version'], 0, ''),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                got, _, err = run(args)
                self.assertEqual(got, status)
                self.assertIn(message, err)
        _, out, _ = run(['--version'])
        self.assertRegex(out.decode(), r'^adc-code \d+\.\d+\.\d+\n$')
        _, out, _ = run(['--help'])
        self.assertIn('--umax', out.decode())

    def test_russian_under_a_russian_locale(self):
        env = {'LANG': 'ru_RU.UTF-8'}
        _, _, err = run(['-u', '3.3', '-n', '8', 'x'], env=env)
        self.assertIn('строка 1: не число: x', err)
        self.assertEqual(run(['-n', '8'], env=env)[0], 2)
        self.assertIn('Использование', run(['--help'], env=env)[1].decode())


def random_number(rng):
    """A voltage or a maximum signal as a user or a log would write it."""
    roll = rng.random()
    if roll < 0.5:
        return ref.format_real(ref.double_to_bits(ref.interesting_doubles(rng)))
    if roll < 0.8:
        return '%s.%s' % (ref.rand_digits(rng, rng.randint(1, 6)),
                          ref.rand_digits(rng, rng.randint(0, 8)))
    return ref.rand_digits(rng, rng.randint(1, 4)) + 'e' + str(rng.randint(-30, 30))


class AgainstTheExactModel(unittest.TestCase):
    """Random converters and voltages from the exact reference's generator: the command line
    and the model of the window's arithmetic agree on every row and every column."""

    def test_random_rows(self):
        rng = random.Random(SEED)
        rows = 0
        while rows < COUNT:
            umax = random_number(rng).lstrip('-') or '1'
            bits = str(rng.choice([1, 4, 8, 10, 12, 16, 24, 32, 53, 64, rng.randint(1, 80)]))
            voltages = [random_number(rng) for _ in range(50)]
            _, out, _ = run(['-u', umax, '-n', bits, '--details', '--format', 'json'],
                            '\n'.join(voltages).encode())
            for voltage, got in zip(voltages, json_rows(out)):
                with self.subTest(umax=umax, bits=bits, voltage=voltage):
                    self.assertEqual(got['voltage'], voltage)
                    self.assertEqual(self.expected(voltage, umax, bits), got)
            rows += len(voltages)

    @staticmethod
    def expected(voltage, umax, bits):
        row = {'voltage': voltage, 'umax': umax, 'bits': bits}
        names = ['code', 'range'] + DETAILS
        try:
            shown, red = model.code(voltage, umax, bits)
            lsb, integer, quantised, error = model.details(voltage, umax, bits)
        except model.Failure as failure:
            row.update({n: None for n in names})
            row['failure'] = {'no step': 'no maximum signal: Umax reads as 0, so there is '
                                         'no step',
                              'overflow': 'overflow: a number or the result is beyond the '
                                          'range of a real'}[str(failure)]
            return row
        code = math.floor(model.rounded(model.Fraction(model.read(voltage)) /
                                        model.Fraction(model.step(umax, bits))))
        n = int(bits)
        hex_digits = bin_digits = None
        if code >= 0:
            bin_digits = format(code, 'b').rjust(n, '0')
            hex_digits = '0x' + format(code, 'X').rjust((n + 3) // 4, '0')
        row.update({'code': shown, 'range': 'out-of-range' if red else 'in-range', 'lsb': lsb,
                    'integer_code': integer, 'hex': hex_digits, 'bin': bin_digits,
                    'quantised_voltage': quantised, 'quantisation_error': error,
                    'failure': None})
        return row


def start_wine():
    """One Wine server for all the runs, instead of one started for each (1.6 s apiece, and as
    much again while Wine's own background processes wind down, as they hold the run's output
    open). A client kept waiting on its input holds the server as long as these tests run:
    `wineserver -p` cannot, when another program started the server already. The server's
    first run starts its background processes, which live as long as the server and hold the
    standard streams they were given: here the null device, so that no later run's output
    waits for them."""
    quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                 env=dict(os.environ, WINEDEBUG='-all'))
    keeper = subprocess.Popen(COMMAND + ['--umax', '1', '--bits', '1'], stdin=subprocess.PIPE,
                              **quiet)
    subprocess.run(COMMAND + ['--version'], stdin=subprocess.DEVNULL, **quiet)

    def release():
        keeper.stdin.close()
        keeper.wait(timeout=60)
    atexit.register(release)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('command', nargs='+', help='[emulator...] adc-code')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--count', type=int, default=2000, help='random rows')
    args, rest = ap.parse_known_args()
    global COMMAND, SEED, COUNT
    COMMAND, SEED, COUNT = args.command, args.seed, args.count
    if os.path.basename(COMMAND[0]).startswith('wine'):
        start_wine()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=1)


if __name__ == '__main__':
    main()
