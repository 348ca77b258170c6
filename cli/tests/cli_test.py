#!/usr/bin/env python3
"""adc-code as a user and a script meet it: its bytes in and out, against the window's click
table, the data-sheet table of real converters and, on random inputs, the exact models of the
window's chain and of the converter beside it.

Usage: cli_test.py [--] [EMULATOR...] ADC_CODE [--seed S] [--count N]"""

import argparse
import atexit
import csv
import io
import json
import os
import random
import struct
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
DETAILS = ['lsb', 'integer_code', 'hex', 'bin', 'quantised_voltage', 'quantisation_error',
           'clipped']
SETTINGS = ['umin', 'coding', 'rounding', 'top_code']
# What a failed row's message starts with, for each kind of failure the exact model knows.
ROW_FAILURES = {'not a number': 'not a number',
                'too large': 'too many digits to compute exactly',
                'not a register': 'not a register',
                'too many bits': 'the register has more bits than the converter',
                'outside codes': 'the word is no code of the converter'}
WINDOW_FAILURES = {'no step': 'no maximum signal: Umax reads as 0, so there is no step',
                   'overflow': 'overflow: a number or the result is beyond the range of a real'}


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


# ---------------------------------------------------------------------------
# The exact converter beside the window.

VOLTAGE_COLUMNS = ['voltage', 'umax', 'bits'] + SETTINGS + ['code', 'range'] + DETAILS + \
    ['failure']
CODE_COLUMNS = ['code', 'umax', 'bits'] + SETTINGS + ['voltage', 'failure']


class Converter:
    """A converter as its command line gives it, beside the exact model's view of it."""

    def __init__(self, umax, bits, umin=None, coding=None, rounding='floor', top=False,
                 bipolar=False):
        self.umax, self.bits, self.rounding, self.top = umax, bits, rounding, top
        self.typed_umin = '-' + umax if bipolar else '0' if umin is None else umin
        # --rounding always: any converter option puts the exact code in the code column.
        self.args = ['-u', umax, '-n', bits, '--rounding', rounding]
        if bipolar:
            self.args.append('--bipolar')
        elif umin is not None:
            self.args.append('--umin=' + umin)
        if coding:
            self.args += ['--coding', coding]
        if top:
            self.args.append('--top-code-at-full-scale')
        self.exact = model.ExactConverter(umax, bits, self.typed_umin, coding, rounding, top)

    def __repr__(self):
        return ' '.join(self.args)

    def settings(self):
        return {'umax': self.umax, 'bits': self.bits, 'umin': self.typed_umin,
                'coding': self.exact.coding, 'rounding': self.rounding,
                'top_code': model.TOP_CODES[self.top]}

    def voltage_row(self, voltage):
        """The csv and json row of a voltage with --details; a failure as its message's
        start."""
        row = dict(voltage=voltage, **self.settings())
        try:
            columns = self.exact.code(voltage)
        except model.RowFailure as failure:
            row.update({n: None for n in ['code', 'range'] + DETAILS})
            row['failure'] = ROW_FAILURES[failure.kind]
            return row
        row.update(columns)
        row['range'] = 'out-of-range' if columns['clipped'] == 'yes' else 'in-range'
        row['failure'] = None
        return row

    def code_row(self, code, voltage_of):
        """The csv and json row of a code; `voltage_of` gives its voltage or RowFailure."""
        row = dict(code=code, **self.settings())
        try:
            row.update(voltage=voltage_of(), failure=None)
        except model.RowFailure as failure:
            row.update(voltage=None, failure=ROW_FAILURES[failure.kind])
        return row


def text_line(row):
    """A voltage row with --details as the text format writes it."""
    if row['failure'] is not None:
        return ''
    return '\t'.join(row[n] for n in ['code', 'range'] + DETAILS)


def assert_row(case, expected, got, missing=None):
    """`got` has every column of `expected`, a failure by the start of its message;
    `missing` is how the format writes an absent value (None in json, '' in csv)."""
    expected = {k: missing if v is None else v for k, v in expected.items()}
    failure = expected.pop('failure')
    got = dict(got)
    got_failure = got.pop('failure', 'no failure column')
    case.assertEqual(got, expected)
    if failure == missing:
        case.assertEqual(got_failure, missing)
    else:
        case.assertTrue(got_failure.startswith(failure), (got_failure, failure))


def lines_in(voltages):
    return ('\n'.join(voltages) + '\n').encode()


def converter_cases():
    """converter_cases.tsv grouped by converter: (Converter, [(line, voltage, columns)])."""
    groups = {}
    for number, f in table(os.path.join(ROOT, 'network', 'tests', 'converter_cases.tsv')):
        key = tuple(f[:6])
        if key not in groups:
            groups[key] = (Converter(f[0], f[2], umin=f[1], coding=f[3], rounding=f[4],
                                     top=f[5] == 'at-full-scale'), [])
        groups[key][1].append((number, f[6], dict(zip(['code'] + DETAILS, f[7:15]))))
    return list(groups.values())


class ConverterTable(unittest.TestCase):
    """Real converters' ideal transfer values from their data sheets (converter_cases.tsv):
    every column, in every format."""

    def test_the_exact_model_gives_the_table(self):
        for converter, cases in converter_cases():
            for number, voltage, columns in cases:
                with self.subTest(line=number):
                    got = converter.exact.code(voltage)
                    self.assertEqual({n: got[n] for n in columns}, columns)

    def test_every_format_gives_every_column(self):
        for converter, cases in converter_cases():
            stdin = lines_in(voltage for _, voltage, _ in cases)
            runs = {fmt: run(converter.args + ['--details', '--format', fmt], stdin)
                    for fmt in ('text', 'csv', 'json')}
            with self.subTest(converter=converter):
                self.assertEqual([status for status, _, _ in runs.values()], [0, 0, 0])
                text = runs['text'][1].decode().split('\n')
                csv_got, json_got = csv_rows(runs['csv'][1]), json_rows(runs['json'][1])
                self.assertEqual(list(csv_got[0]), VOLTAGE_COLUMNS)
                self.assertEqual(list(json_got[0]), VOLTAGE_COLUMNS)
                self.assertEqual((len(text), len(csv_got), len(json_got)),
                                 (len(cases) + 1, len(cases), len(cases)))
            for i, (number, voltage, columns) in enumerate(cases):
                with self.subTest(line=number):
                    expected = dict(voltage=voltage, **converter.settings(), **columns,
                                    range='out-of-range' if columns['clipped'] == 'yes'
                                    else 'in-range', failure=None)
                    self.assertEqual(text[i], text_line(expected))
                    assert_row(self, expected, csv_got[i], '')
                    assert_row(self, expected, json_got[i])


class ExactReading(unittest.TestCase):
    def test_voltages_as_typed_and_beyond_the_bound(self):
        """The strict syntax, and the bound of 400 digits before the point and 1100 after it
        for every number written in full, trailing zeros aside."""
        converter = Converter('4.096', '16', rounding='nearest', bipolar=True)
        voltages = HOSTILE + ['1e-1100', '1e-1101', '9.99e399', '1' * 401, '-' + '1' * 400,
                              '0.' + '0' * 1099 + '1' + '0' * 5000, '0.' + '0' * 1100 + '1',
                              '1e000000009', '-0', '0e999999999']
        status, out, _ = run(converter.args + ['--details', '--format', 'json'],
                             lines_in(voltages))
        rows = json_rows(out)
        self.assertEqual((status, len(rows)), (1, len(voltages)))
        for voltage, got in zip(voltages, rows):
            with self.subTest(voltage=voltage[:40]):
                assert_row(self, converter.voltage_row(voltage), got)
        status, out, err = run(converter.args, b'abc\n1e400\n2.048\n')
        self.assertEqual((status, out), (1, b'\n\n16384\tin-range\n'))
        self.assertIn('line 1: not a number: abc', err)
        self.assertIn('line 2: too many digits to compute exactly', err)

    def test_the_settings_as_typed(self):
        converter = Converter('4,096', '1.6e1', umin='-4.096')
        status, out, _ = run(converter.args + ['--details', '--format', 'csv', '1'])
        self.assertEqual(status, 0)
        (row,) = csv_rows(out)
        self.assertEqual((row['umax'], row['bits'], row['umin'], row['coding'], row['hex']),
                         ('4,096', '1.6e1', '-4.096', 'twos-complement', '0x1F40'))
        assert_row(self, converter.voltage_row('1'), row, '')

    def test_as_window_reads_every_input_as_the_window_does(self):
        """"abc" is 0 and "3.3V" is 3.3 for the exact converter too."""
        converter = Converter('5', '8')
        status, out, _ = run(converter.args + ['--as-window', '--details'], b'abc\n3.3V\n')
        self.assertEqual(status, 0)
        self.assertEqual(out.decode().split('\n'),
                         ['0\tin-range\t0.01953125\t0\t0x00\t00000000\t0\t0\tno',
                          '168.96\tin-range\t0.01953125\t168\t0xA8\t10101000\t3.28125\t'
                          '0.01875\tno', ''])


# 10-bit converters whose LSB ends in few decimals: 2.5 mV below full scale, 1 mV at it.
TEN_BITS = {'binary': (('0', '2.56'), ('0', '1.023')),
            'offset-binary': (('-1.2', '1.36'), ('-0.5', '0.523')),
            'twos-complement': (('-1.28', '1.28'), ('-0.511', '0.511')),
            'sign-magnitude': (('-1.28', '1.28'), ('-0.511', '0.511'))}


def ten_bits(coding, rounding='floor', top=False):
    umin, umax = TEN_BITS[coding][top]
    if coding in model.SIGNED:
        return Converter(umax, '10', coding=coding, rounding=rounding, top=top, bipolar=True)
    return Converter(umax, '10', umin=umin, coding=coding, rounding=rounding, top=top)


def boundary_voltages(exact, rounding):
    """(voltage, code, error) at every code's own voltage, with no error, and at the edge
    below it: floor steps down just under the code's voltage, nearest up at half an LSB."""
    rows = []
    for k in range(exact.low_code, exact.high_code + 1):
        centre = exact.origin + k * exact.lsb
        rows.append((model.write_exact(centre), k, model.Fraction(0)))
        if k > exact.low_code:
            edge = centre - (exact.lsb / 2 if rounding == 'nearest' else exact.lsb / 1000)
            below = k if rounding == 'nearest' else k - 1
            rows.append((model.write_exact(edge), below,
                         edge - exact.origin - below * exact.lsb))
    return rows


class BoundaryCodes(unittest.TestCase):
    def test_every_code_of_10_bits_at_its_voltage_has_no_error(self):
        for coding in model.CODINGS:
            for rounding in model.ROUNDINGS:
                for top in (False, True):
                    converter = ten_bits(coding, rounding, top)
                    cases = boundary_voltages(converter.exact, rounding)
                    status, out, _ = run(converter.args + ['--details', '--format', 'json'],
                                         lines_in(voltage for voltage, _, _ in cases))
                    rows = json_rows(out)
                    with self.subTest(converter=converter):
                        self.assertEqual((status, len(rows)), (0, len(cases)))
                    for (voltage, k, error), got in zip(cases, rows):
                        with self.subTest(converter=converter, voltage=voltage):
                            self.assertEqual((got['integer_code'], got['quantisation_error'],
                                              got['clipped']),
                                             (str(k), model.write_exact(error), 'no'))
                            assert_row(self, converter.voltage_row(voltage), got)


class FromCode(unittest.TestCase):
    def test_codes_go_back_to_voltages(self):
        """The window's converter: decimal codes (any number) and registers of at most N
        bits."""
        inputs = ['77', '256', 'x', '1.5', '0x4D', '0b01001101', '0x100', '-3']
        status, out, _ = run(['-u', '3.3', '-n', '8', '--from-code', '--format', 'csv',
                              '--'] + inputs)
        self.assertEqual(status, 1)
        rows = csv_rows(out)
        self.assertEqual(list(rows[0]), CODE_COLUMNS)
        self.assertEqual([(r['code'], r['voltage'], r['failure']) for r in rows],
                         [('77', '0.992578125', ''), ('256', '3.3', ''), ('x', '', 'not a number'),
                          ('1.5', '0.0193359375', ''), ('0x4D', '0.992578125', ''),
                          ('0b01001101', '0.992578125', ''),
                          ('0x100', '', ROW_FAILURES['too many bits']),
                          ('-3', '-0.038671875', '')])
        self.assertEqual({(r['umin'], r['coding'], r['rounding'], r['top_code']) for r in rows},
                         {('0', 'binary', 'floor', 'below-full-scale')})

    def test_data_sheet_registers(self):
        cases = [  # (converter, [(input, its voltage or the start of its failure)])
            (Converter('4.096', '16', coding='twos-complement', bipolar=True),  # ADS1115
             [('0x8000', '-4.096'), ('0xFFFF', '-0.000125'), ('0x7FFF', '4.095875'),
              ('0x0001', '0.000125'), (' 0x0000FFFF ', '-0.000125'), ('-32768', '-4.096'),
              ('0x', 'not a register'), ('0b102', 'not a register'),
              ('0x1FFFF', 'the register has more bits'), ('1e400', 'too many digits'),
              ('abc', 'not a number')]),
            (Converter('0.256', '10', bipolar=True),  # ATmega, 10x gain at 2.56 V
             [('0x270', '-0.2'), ('0x200', '-0.256'), ('0x1FF', '0.2555'),
              ('0b1111111111', '-0.0005')]),
            (Converter('10', '16', umin='-10', coding='offset-binary', rounding='nearest'),
             [('0x8001', '0.00030517578125'), ('0x0000', '-10'), ('0xFFFF', '9.99969482421875')]),
            (Converter('1', '8', coding='sign-magnitude', bipolar=True),
             [('0x80', '0'), ('0xFF', '-0.9921875'), ('0x81', '-0.0078125'),
              ('0x7F', '0.9921875')]),
            (Converter('1', '64'),
             [('0xFFFFFFFFFFFFFFFF',
               '0.9999999999999999999457898913757247782996273599565029144287109375'),
              ('0x10000000000000000', 'the register has more bits')]),
        ]
        for converter, pairs in cases:
            status, out, _ = run(converter.args + ['--from-code', '--format', 'json'],
                                 lines_in(code for code, _ in pairs))
            rows = json_rows(out)
            self.assertEqual(len(rows), len(pairs))
            for (code, expected), got in zip(pairs, rows):
                with self.subTest(converter=converter, code=code):
                    self.assertEqual(got['code'], code)
                    if expected[0] in '-0123456789':
                        self.assertEqual((got['voltage'], got['failure']), (expected, None))
                    else:
                        self.assertIsNone(got['voltage'])
                        self.assertTrue(got['failure'].startswith(expected), got['failure'])

    def test_every_register_and_code_of_10_bits(self):
        for coding in model.CODINGS:
            converter = ten_bits(coding)
            exact = converter.exact
            inputs = ['0x%03X' % r for r in range(1024)] + ['0b' + format(r, '010b')
                                                             for r in range(0, 1024, 7)]
            inputs += [str(k) for k in range(exact.low_code - 2, exact.high_code + 3)]
            inputs += ['-0.5', '511.75', '1e3', ' 2,5 ', '+7', '0x3ff', '0b', '0x400', '0b2',
                       '1e-1101', '1,2.3']
            status, out, _ = run(converter.args + ['--from-code', '--format', 'json'],
                                 lines_in(inputs))
            rows = json_rows(out)
            with self.subTest(converter=converter):
                self.assertEqual((status, len(rows)), (1, len(inputs)))
            for code, got in zip(inputs, rows):
                with self.subTest(converter=converter, code=code):
                    expected = converter.code_row(code,
                                                  lambda: exact.voltage_of_code(code))
                    assert_row(self, expected, got)
            # a register is read in the coding: each code's register gives the code's voltage
            for k in (exact.low_code, -1, 0, 1, exact.high_code):
                if k < exact.low_code:
                    continue
                with self.subTest(converter=converter, k=k):
                    self.assertEqual(rows[exact.register(k)]['voltage'],
                                     model.write_exact(exact.origin + k * exact.lsb))


# Every capture format: its words' width and sign, and the coding that reads them.
WORD_FORMATS = {'s8': 'twos-complement', 'u8': 'binary',
                's16le': 'twos-complement', 's16be': 'sign-magnitude',
                'u16le': 'twos-complement', 'u16be': 'sign-magnitude',
                's24le': 'sign-magnitude', 's24be': 'twos-complement',
                'u24le': 'offset-binary', 'u24be': 'twos-complement',
                's32le': 'twos-complement', 's32be': 'sign-magnitude',
                'u32le': 'sign-magnitude', 'u32be': 'binary'}


def word_width(name):
    """The bits of a word of the format: "s24le" -> 24."""
    return int(name[1:3].rstrip('lbe'))


def word_bytes(name, word):
    """One word of a capture in `name`'s format, packed by struct (24 bits: a 32-bit word
    less its top byte)."""
    width = word_width(name)
    big = name.endswith('be')
    packing = {8: 'b', 16: 'h', 24: 'i', 32: 'i'}[width]
    packing = (packing if name[0] == 's' else packing.upper())
    packed = struct.pack(('>' if big else '<') + packing, word)
    if width == 24:
        packed = packed[1:] if big else packed[:3]
    return packed


def capture_converter(name):
    """A converter 4 bits narrower than the words, so that words fall outside it."""
    coding = WORD_FORMATS[name]
    bits = str(word_width(name) - 4)
    if coding in model.SIGNED:
        return Converter('2.5', bits, coding=coding, bipolar=True)
    return Converter('3', bits, umin='-1', coding=coding)


def capture_words(name, exact):
    """Words at the converter's ends and past them, a bad word in the middle."""
    width = word_width(name)
    if name[0] == 's':
        top = 2 ** (width - 1) - 1
        return [exact.low_code, exact.low_code + 1, -1, exact.high_code + 1, 0, 1,
                exact.high_code, exact.low_code - 1, -top - 1, top]
    n = exact.n
    return [0, 1, 2 ** (n - 1) - 1, 2 ** n, 2 ** (n - 1), 2 ** (n - 1) + 1, 2 ** n - 1,
            2 ** width - 1]


class Captures(unittest.TestCase):
    def test_every_input_format(self):
        for name in WORD_FORMATS:
            converter = capture_converter(name)
            exact = converter.exact
            words = capture_words(name, exact)
            status, out, _ = run(converter.args + ['--from-code', '--input-format', name,
                                                   '--format', 'json'],
                                 b''.join(word_bytes(name, w) for w in words))
            rows = json_rows(out)
            with self.subTest(format=name):
                self.assertEqual((status, len(rows)), (1, len(words)))
            width = word_width(name)
            for word, got in zip(words, rows):
                with self.subTest(format=name, word=word):
                    if name[0] == 's':
                        expected = converter.code_row(
                            str(word), lambda: exact.voltage_of_signed_word(word))
                    else:
                        expected = converter.code_row(
                            '0x' + format(word, 'X').rjust(width // 4, '0'),
                            lambda: exact.voltage_of_unsigned_word(word))
                    assert_row(self, expected, got)

    def test_a_bad_word_keeps_its_place_in_text(self):
        converter = Converter('5', '12', bipolar=True)
        words = [-2048, 2047, 2048, -1, 0x7FFF]  # 2048 and 0x7FFF are no codes of 12 bits
        status, out, err = run(converter.args + ['--from-code', '--input-format', 's16be'],
                               b''.join(struct.pack('>h', w) for w in words))
        self.assertEqual(status, 1)
        self.assertEqual(out.decode().split('\n'),
                         ['-5', '4.99755859375', '', '-0.00244140625', '', ''])
        self.assertIn('word 3: the word is no code of the converter', err)
        self.assertIn('word 5: the word is no code of the converter', err)
        self.assertNotIn('word 4', err)

    def test_a_trailing_part_word_is_a_failed_row(self):
        for name, extra in (('s16le', b'\x01'), ('u24be', b'\x01\x02'), ('s32be', b'\x7f'),
                            ('u32le', b'\x01\x02\x03')):
            converter = capture_converter(name)
            words = [0, 1, 2]
            capture = b''.join(word_bytes(name, w) for w in words) + extra
            with self.subTest(format=name):
                args = converter.args + ['--from-code', '--input-format', name]
                status, out, _ = run(args + ['--format', 'json'], capture)
                rows = json_rows(out)
                self.assertEqual((status, len(rows)), (1, len(words) + 1))
                self.assertEqual([r['failure'] for r in rows[:3]], [None, None, None])
                self.assertEqual(rows[3]['voltage'], None)
                self.assertTrue(rows[3]['failure'].startswith('the capture ends inside a word'))
                status, out, err = run(args, capture)
                self.assertEqual((status, out.decode().split('\n')[3:]), (1, ['', '']))
                self.assertIn('word 4: the capture ends inside a word', err)


class UsageErrors(unittest.TestCase):
    def test_every_converter_problem_and_bad_option_exits_2(self):
        u = ['-u', '3.3', '-n', '8']
        cases = [
            (['-u', '1', '-n', '0', '--rounding', 'floor'], 'whole number from 1 to 64'),
            (['-u', '1', '-n', '65', '--details'], 'whole number from 1 to 64'),
            (['-u', '1', '-n', '8.5', '--from-code'], 'whole number from 1 to 64'),
            (['-u', '1', '-n', '-8', '--bipolar'], 'whole number from 1 to 64'),
            (['-u', '1', '--umin', '2', '-n', '8'], 'must lie above the bottom'),
            (['-u', '1', '--umin=1', '-n', '8'], 'must lie above the bottom'),
            (['-u', '0', '-n', '8', '--details'], 'must lie above the bottom'),
            (['-u', '2', '--umin=-1', '-n', '8', '--coding', 'twos-complement'],
             'needs a range symmetric about 0'),
            (u + ['--coding', 'sign-magnitude'], 'needs a range symmetric about 0'),
            (['-u', '1', '--bipolar', '-n', '1', '--top-code-at-full-scale'],
             'of 1 bit has no step'),
            (['-u', '1e400', '-n', '8', '--rounding', 'floor'],
             'the maximum signal has too many digits'),
            (['-u', '1', '--umin=-1e400', '-n', '8'], 'the bottom of the range has too many'),
            (u + ['--umin', 'abc'], 'the bottom of the range is not a number: abc'),
            (u + ['--coding', 'gray'], 'not: gray'),
            (u + ['--rounding', 'up'], 'not: up'),
            (u + ['--from-code', '--input-format', 's12le'], 'not: s12le'),
            (u + ['--from-code', '--input-format', 's16'], 'not: s16'),
            (u + ['--bipolar', '--umin', '0'], 'not both'),
            (u + ['--input-format', 's16le'], 'give --from-code too'),
            (u + ['--from-code', '--input-format', 'u8', '1'], 'from standard input'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                status, out, err = run(args, b'1\n')
                self.assertEqual((status, out), (2, b''))
                self.assertIn(message, err)
                self.assertIn('--help', err)


def positive_decimal(rng):
    while True:
        text = random_number(rng).lstrip('-')
        if model.read_decimal(text) > 0:
            return text


def typed(rng, text):
    """A number as a person or a script might type it: a comma, blanks, a plus."""
    roll = rng.random()
    if roll < 0.1:
        return text.replace('.', ',')
    if roll < 0.15:
        return ' ' + text + '\t'
    if roll < 0.2 and not text.startswith('-'):
        return '+' + text
    return text


def random_converter(rng):
    bits = str(rng.choice([1, 2, 3, 4, 8, 10, 12, 16, 24, 32, 53, 63, 64, rng.randint(1, 64)]))
    coding = rng.choice(model.CODINGS + (None,))
    rounding = rng.choice(model.ROUNDINGS)
    top = rng.random() < 0.5
    if coding in model.SIGNED or (coding is None and rng.random() < 0.5):
        umax = positive_decimal(rng)
        top = top and bits != '1'
        if rng.random() < 0.5:
            return Converter(umax, bits, coding=coding, rounding=rounding, top=top, bipolar=True)
        # the same range typed out, as typed or written another way
        umin = rng.choice(['-' + umax, model.write_exact(-model.read_decimal(umax))])
        return Converter(umax, bits, umin=umin, coding=coding, rounding=rounding, top=top)
    while True:
        low, high = random_number(rng), random_number(rng)
        if model.read_decimal(low) != model.read_decimal(high):
            break
    if model.read_decimal(low) > model.read_decimal(high):
        low, high = high, low
    return Converter(high, bits, umin=low, coding=coding, rounding=rounding, top=top)


def voltage_near_codes(rng, exact):
    """A voltage at a code, half an LSB off it or a hair off it, near the ends or inside."""
    k = rng.choice([exact.low_code, exact.low_code + 1, exact.high_code, exact.high_code - 1,
                    exact.low_code - 1, exact.high_code + 1,
                    rng.randint(exact.low_code, exact.high_code)])
    offset = rng.choice([0, 0, model.Fraction(1, 2), model.Fraction(-1, 2),
                         model.Fraction(1, 10 ** 9), model.Fraction(-1, 10 ** 9)])
    value = exact.origin + (k + offset) * exact.lsb
    if model._places(value) is not None and model._places(value) <= 1100:
        return model.write_exact(value)
    return model.write_significant(value, rng.choice([15, 17, 30]))


def random_code(rng, exact):
    """A register in hexadecimal or binary, now and then a bit too wide, or a decimal code."""
    bits = rng.choice([rng.getrandbits(exact.n), rng.randrange(2 ** exact.n),
                       exact.register(exact.low_code), exact.register(exact.high_code),
                       2 ** exact.n + rng.getrandbits(4)])
    roll = rng.random()
    if roll < 0.4:
        return '0x' + format(bits, 'X').rjust((exact.n + 3) // 4, '0')
    if roll < 0.6:
        return '0b' + format(bits, 'b').rjust(exact.n, '0')
    if roll < 0.8:
        return str(rng.randint(exact.low_code - 2, exact.high_code + 2))
    return typed(rng, random_number(rng))


class AgainstTheExactModel(unittest.TestCase):
    """Random converters and voltages: the command line and the exact models agree on every
    row and every column."""

    def test_random_converters(self):
        """Codings, roundings, top codes, 1 to 64 bits, any range: every column exact."""
        rng = random.Random(SEED)
        rows = 0
        while rows < COUNT:
            converter = random_converter(rng)
            voltages = [typed(rng, random_number(rng)) if rng.random() < 0.4
                        else voltage_near_codes(rng, converter.exact) for _ in range(50)]
            _, out, _ = run(converter.args + ['--details', '--format', 'json'],
                            lines_in(voltages))
            got_rows = json_rows(out)
            with self.subTest(converter=converter):
                self.assertEqual(len(got_rows), len(voltages))
            for voltage, got in zip(voltages, got_rows):
                with self.subTest(converter=converter, voltage=voltage):
                    assert_row(self, converter.voltage_row(voltage), got)
            rows += len(voltages)

    def test_random_codes_and_registers_back_to_voltages(self):
        rng = random.Random(SEED + 2)
        rows = 0
        while rows < COUNT // 2:
            converter = random_converter(rng)
            exact = converter.exact
            codes = [random_code(rng, exact) for _ in range(50)]
            _, out, _ = run(converter.args + ['--from-code', '--format', 'json'],
                            lines_in(codes))
            got_rows = json_rows(out)
            with self.subTest(converter=converter):
                self.assertEqual(len(got_rows), len(codes))
            for code, got in zip(codes, got_rows):
                with self.subTest(converter=converter, code=code):
                    assert_row(self, converter.code_row(code,
                                                        lambda: exact.voltage_of_code(code)),
                               got)
            rows += len(codes)

    def test_the_window_converter_with_details(self):
        """Without converter options the code and its lamp are the window's arithmetic; the
        columns beside them are the exact converter's from 0 V, binary, floor."""
        rng = random.Random(SEED + 1)
        rows = 0
        while rows < COUNT:
            umax = positive_decimal(rng)
            bits = str(rng.choice([1, 4, 8, 10, 12, 16, 24, 32, 53, 64, rng.randint(1, 64)]))
            voltages = [random_number(rng) for _ in range(50)]
            _, out, _ = run(['-u', umax, '-n', bits, '--details', '--format', 'json'],
                            lines_in(voltages))
            got_rows = json_rows(out)
            self.assertEqual(len(got_rows), len(voltages))
            for voltage, got in zip(voltages, got_rows):
                with self.subTest(umax=umax, bits=bits, voltage=voltage):
                    assert_row(self, self.expected(voltage, umax, bits), got)
            rows += len(voltages)

    @staticmethod
    def expected(voltage, umax, bits):
        row = dict(voltage=voltage, umax=umax, bits=bits, umin='0', coding='binary',
                   rounding='floor', top_code='below-full-scale')
        try:
            shown, red = model.code(voltage, umax, bits)
        except model.Failure as failure:
            row.update({n: None for n in ['code', 'range'] + DETAILS})
            row['failure'] = WINDOW_FAILURES[str(failure)]
            return row
        row.update(model.ExactConverter(umax, bits).code(voltage))
        row.update(code=shown, range='out-of-range' if red else 'in-range', failure=None)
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
