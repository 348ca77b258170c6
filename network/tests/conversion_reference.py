#!/usr/bin/env python3
"""Exact model of the calculator's text/number conversions (parseReal,
formatReal, parseInt) and of its power rule for whole exponents, and a
differential driver for the C++ probe.

The calculator computes in 80-bit extended precision and stores doubles, so
the model rounds every intermediate exactly as that hardware would: values are
kept as (mantissa, exponent) integer pairs and rounded to nearest, ties to
even, at each step.

Usage: conversion_reference.py PROBE [--count N] [--seed S] [--golden FILE]
"""

import argparse
import functools
import math
import os
import random
import re
import struct
import subprocess
import sys


class Overflow(Exception):
    pass


# (significand bits, exponent of the smallest subnormal, first overflowing
# power of two)
EXT = (64, -16445, 16384)
DBL = (53, -1074, 1024)

ZERO = (0, 0)
ONE = (1, 0)
TEN = (10, 0)
MASK32 = 0xFFFFFFFF


def rnd(x, fmt):
    """Round the exact non-negative value m*2^e to the format."""
    m, e = x
    if m == 0:
        return ZERO
    p, qmin, emax = fmt
    length = m.bit_length()
    q = max(e + length - p, qmin)
    if q > e:
        s = q - e
        if s > length:
            # Below half the quantum: flushes to zero.
            return ZERO
        mm = m >> s
        rem = m - (mm << s)
        half = 1 << (s - 1)
        if rem > half or (rem == half and mm & 1):
            mm += 1
        if mm == 0:
            return ZERO
        m, e = mm, q
    if e + m.bit_length() > emax:
        raise Overflow
    return (m, e)


def rnd_ratio(a, b, e, fmt):
    """Round the exact value a/b * 2^e (a >= 0, b > 0) to the format."""
    if a == 0:
        return ZERO
    p, qmin, emax = fmt
    k = a.bit_length() - b.bit_length()
    ge = (a >= (b << k)) if k >= 0 else ((a << -k) >= b)
    lead = k if ge else k - 1           # a/b in [2^lead, 2^(lead+1))
    if lead + e + 1 < qmin:
        return ZERO
    q = max(lead + e - p + 1, qmin)
    s = e - q
    if s >= 0:
        num, den = a << s, b
    else:
        num, den = a, b << -s
    mm, rem = divmod(num, den)
    twice = 2 * rem
    if twice > den or (twice == den and mm & 1):
        mm += 1
    if mm == 0:
        return ZERO
    if q + mm.bit_length() > emax:
        raise Overflow
    return (mm, q)


def mul(x, y):
    return (x[0] * y[0], x[1] + y[1])


def add(x, y):
    if x[0] == 0:
        return y
    if y[0] == 0:
        return x
    e = min(x[1], y[1])
    return ((x[0] << (x[1] - e)) + (y[0] << (y[1] - e)), e)


def sub(x, y):
    e = min(x[1], y[1])
    m = (x[0] << (x[1] - e)) - (y[0] << (y[1] - e))
    assert m >= 0
    return (m, e)


def less_than_int(x, c):
    m, e = x
    return (m << e) < c if e >= 0 else m < (c << -e)


def nearest_int(x):
    m, e = x
    if e >= 0:
        return m << e
    s = -e
    q = m >> s
    rem = m - (q << s)
    half = 1 << (s - 1)
    if rem > half or (rem == half and q & 1):
        q += 1
    return q


# 0.1 as the FPU holds it: a hair above one tenth.
TENTH_EXT = rnd_ratio(1, 10, 0, EXT)


def double_to_pair(v):
    """|v| as (m, e) with m odd, so m never exceeds 53 bits."""
    a, b = abs(v).as_integer_ratio()
    e = -(b.bit_length() - 1)
    if a:
        tz = (a & -a).bit_length() - 1
        a >>= tz
        e += tz
    return (a, e)


def pair_to_bits(x, negative):
    v = math.ldexp(float(x[0]), x[1])  # exact: x is already a double
    if negative:
        v = -v
    return struct.pack('>d', v).hex()


def bits_to_double(h):
    return struct.unpack('>d', bytes.fromhex(h))[0]


def double_to_bits(v):
    return struct.pack('>d', v).hex()


# ---------------------------------------------------------------------------
# The three conversions.

def parse_int(bs):
    i = 0
    negative = False
    if bs and bs[0] in (0x2D, 0x2B):
        negative = bs[0] == 0x2D
        i = 1
    r = 0
    n = len(bs)
    while i < n and 0x30 <= bs[i] <= 0x39:
        r = (r * 10 + bs[i] - 0x30) & MASK32
        i += 1
    if negative:
        r = (-r) & MASK32
    return r - (1 << 32) if r & 0x80000000 else r


@functools.lru_cache(maxsize=None)
def pow10_ext(e):
    """10^e by square-and-multiply in extended; raises Overflow."""
    mag = (-e) & MASK32 if e < 0 else e
    product = ONE
    x = TEN
    while mag:
        if mag & 1:
            product = rnd(mul(product, x), EXT)
        mag >>= 1
        if mag:
            x = rnd(mul(x, x), EXT)
    if e < 0:
        product = rnd_ratio(1, product[0], -product[1], EXT)
    return product


def parse_real(bs):
    """Returns the 16 hex digits of the result's bit pattern or 'overflow'."""
    if not bs:
        return '0' * 16
    negative = bs[0] == 0x2D
    i = 1 if negative else 0
    r = ZERO
    f = ONE
    in_fraction = False
    n = len(bs)
    try:
        while i < n:
            c = bs[i]
            if c == 0x2E or c == 0x2C:
                if in_fraction:
                    break
                in_fraction = True
            elif 0x30 <= c <= 0x39:
                if not in_fraction:
                    t = rnd(mul(r, TEN), EXT)
                    t = rnd(add(t, (c, 0)), EXT)
                    t = rnd(sub(t, (0x30, 0)), EXT)
                    r = rnd(t, DBL)
                else:
                    f = rnd(rnd(mul(f, TENTH_EXT), EXT), DBL)
                    d = c - 0x30
                    r = rnd(rnd(add(r, (d * f[0], f[1])), EXT), DBL)
            elif c == 0x45 or c == 0x65:
                p = pow10_ext(parse_int(bs[i + 1:]))
                r = rnd(rnd(mul(r, p), EXT), DBL)
                break
            i += 1
    except Overflow:
        return 'overflow'
    return pair_to_bits(r, negative)


P14 = 10 ** 14
P13 = 10 ** 13
FIVE_P12 = 5 * 10 ** 12


# formatReal keeps x within about 10^-340..10^320, far inside the extended
# normal range, so its scaling by ten needs neither the subnormal nor the
# overflow handling of rnd(); these are the hot loops of the whole run.

def mul10_ext(m, e):
    m *= 10
    s = m.bit_length() - 64
    if s > 0:
        q = m >> s
        rem = m - (q << s)
        half = 1 << (s - 1)
        if rem > half or (rem == half and q & 1):
            q += 1
        return q, e + s
    return m, e


def div10_ext(m, e):
    # Scale so the quotient lands in [2^63, 2^64): the remainder then
    # decides the rounding alone.
    k = 67 - m.bit_length()
    num = m << k
    if num < 5 << 64:
        num <<= 1
        k += 1
    q, rem = divmod(num, 10)
    if rem > 5 or (rem == 5 and q & 1):
        q += 1
    return q, e - k


def format_real(h):
    v = bits_to_double(h)
    if math.isnan(v) or math.isinf(v):
        return 'invalid'
    if v == 0:
        return '0'
    negative = v < 0
    m, e = double_to_pair(v)
    n = 15
    scaled_up = False
    while less_than_int((m, e), FIVE_P12):
        m, e = mul10_ext(m, e)
        n -= 1
        scaled_up = True
    if not scaled_up:
        while not less_than_int((m, e), P13):
            m, e = div10_ext(m, e)
            n += 1
    x = (m, e)
    while less_than_int(x, P14):
        x = mul10_ext(*x)
        n -= 1
    d = nearest_int(x)
    if d == 10 * P14:
        d, n = P14, n + 1
    s = str(d)
    assert len(s) == 15, s
    if n >= 15:
        text = s + '0' * (n - 15)
    else:
        if n >= 1:
            text = s[:n] + '.' + s[n:]
        else:
            text = '0.' + '0' * (-n) + s
        text = text.rstrip('0')
        if text.endswith('.'):
            text = text[:-1]
    return '-' + text if negative else text


# ---------------------------------------------------------------------------
# The Math element's power rule, for the exponents it takes exactly: whole
# numbers up to 2^31 - 1 in magnitude (bit depths among them). Fractional
# exponents go through the processor's exponential and logarithm and are not
# modelled.

LARGEST_INTEGER_EXPONENT = 2 ** 31 - 1


def power(hx, hy):
    """x^y for the bits of two finite reals, y whole: the bits of the result,
    'overflow', or 'failed' (the element's own failure: 0 to a negative
    power). 1/x first for a negative exponent, then square-and-multiply over
    the bits of |y|, every step rounded to extended, then once to a real."""
    x, y = bits_to_double(hx), bits_to_double(hy)
    assert y == math.trunc(y) and abs(y) <= LARGEST_INTEGER_EXPONENT, y
    if y == 0:
        return double_to_bits(1.0)
    if x == 0:
        return double_to_bits(0.0) if y > 0 else 'failed'
    n = int(y)
    base = double_to_pair(x)
    try:
        if n < 0:
            base = rnd_ratio(1, base[0], -base[1], EXT)
        bits = abs(n)
        product = ONE
        while bits:
            if bits & 1:
                product = rnd(mul(product, base), EXT)
            bits >>= 1
            if bits:
                base = rnd(mul(base, base), EXT)
        result = rnd(product, DBL)
    except Overflow:
        return 'overflow'
    # Rounding to nearest is symmetric: the sign only follows the odd powers.
    return pair_to_bits(result, x < 0 and n % 2 == 1)


# ---------------------------------------------------------------------------
# Known cases, from golden_conversions.txt (which the C++ tests read too); they
# also run against the probe.

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      'golden_conversions.txt')

# Conversions of the file that only the C++ tests check: the probe has no
# request for them.
NOT_MODELLED = ('formatInt', 'asInt')

MAX_DOUBLE = sys.float_info.max
MIN_SUBNORMAL = 5e-324


def golden_fields(line):
    """(text, quoted) pairs of one line, the same way the C++ test splits it:
    at blanks, a quoted field running to the next quote, a '#' that starts a
    field starting the remark."""
    fields = []
    i = 0
    while i < len(line):
        if line[i] in ' \t':
            i += 1
        elif line[i] == '#':
            break
        elif line[i] == '"':
            close = line.find('"', i + 1)
            if close < 0:
                raise ValueError('a quote left open')
            fields.append((line[i + 1:close], True))
            i = close + 1
        else:
            end = i
            while end < len(line) and line[end] not in ' \t':
                end += 1
            fields.append((line[i:end], False))
            i = end
    return fields


def golden_text(field):
    text, quoted = field
    if not quoted:
        raise ValueError('a text must be quoted')
    return text.encode('latin-1')


def golden_int(field):
    text, quoted = field
    if quoted or not re.fullmatch(r'-?[0-9]+', text):
        raise ValueError('not an integer: ' + text)
    return int(text)


# Reals as written in the file: what this reader and the C++ test's both take
# for the same real.
REAL_WRITTEN = re.compile(
    r'-?(inf|nan|([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?)')


def golden_real_bits(field):
    """The 16 hex digits of a real written as a decimal, inf, -inf, nan or
    bits:<16 hex digits>."""
    text, quoted = field
    if not quoted and re.fullmatch(r'bits:[0-9a-fA-F]{16}', text):
        return text[len('bits:'):].lower()
    if quoted or not REAL_WRITTEN.fullmatch(text):
        raise ValueError('not a real: ' + text)
    return double_to_bits(float(text))


def golden_outcome(field, read):
    """A failure word as it stands, else the field read as a value."""
    text, quoted = field
    if not quoted and text in ('overflow', 'invalid'):
        return text
    return read(field)


def load_golden(path):
    """The cases of the file that the probe can answer: parseInt (input
    bytes, integer), parseReal (input bytes, bits or failure) and formatReal
    (bits, text or failure)."""
    known_int, known_real, known_format = [], [], []
    with open(path, encoding='latin-1') as f:
        for number, line in enumerate(f, 1):
            try:
                fields = golden_fields(line.rstrip('\r\n'))
                if not fields:
                    continue
                if len(fields) != 3 or fields[0][1]:
                    raise ValueError('want: conversion input expected')
                conversion, given, want = fields
                if conversion[0] == 'parseInt':
                    known_int.append((golden_text(given), golden_int(want)))
                elif conversion[0] == 'parseReal':
                    known_real.append((golden_text(given),
                                       golden_outcome(want, golden_real_bits)))
                elif conversion[0] == 'formatReal':
                    known_format.append((golden_real_bits(given),
                                         golden_outcome(want, golden_text)))
                elif conversion[0] not in NOT_MODELLED:
                    raise ValueError('no conversion ' + conversion[0])
            except ValueError as error:
                raise SystemExit('%s:%d: %s' % (path, number, error))
    return known_int, known_real, known_format


def self_check(golden):
    known_int, known_real, known_format = golden
    for text, want in known_int:
        got = parse_int(text)
        assert got == want, ('parseInt', text, want, got)
    for text, want in known_real:
        got = parse_real(text)
        assert got == want, ('parseReal', text, want, got)
    for h, want in known_format:
        got = format_real(h)
        want = want if want == 'invalid' else want.decode('latin-1')
        assert got == want, ('formatReal', bits_to_double(h), want, got)
    # The extremes: only the shape and the leading digits are fixed.
    top = format_real(double_to_bits(MAX_DOUBLE))
    assert len(top) == 309 and top.startswith('1797693134862'), top
    assert top[15:] == '0' * 294, top
    low = format_real(double_to_bits(MIN_SUBNORMAL))
    assert low.startswith('0.' + '0' * 323 + '4940656458412'), low
    assert len(low) <= 2 + 323 + 15, low
    # Powers whose results are known exactly.
    for x, y, want in [(2.0, 16, 65536.0), (2.0, -1074, MIN_SUBNORMAL),
                       (-2.0, 3, -8.0), (10.0, 22, 1e22), (-7.0, 0, 1.0),
                       (0.0, 3, 0.0), (-0.5, 1075, -0.0)]:
        got = power(double_to_bits(x), double_to_bits(y))
        assert got == double_to_bits(want), (x, y, want, got)
    assert power(double_to_bits(0.0), double_to_bits(-1.0)) == 'failed'
    assert power(double_to_bits(10.0), double_to_bits(4933.0)) == 'overflow'
    assert power(double_to_bits(10.0), double_to_bits(309.0)) == 'overflow'


# ---------------------------------------------------------------------------
# Random inputs.

def rand_digits(rng, n):
    return ''.join(rng.choice('0123456789') for _ in range(n))


def rand_length(rng):
    roll = rng.random()
    if roll < 0.6:
        return rng.randint(0, 6)
    if roll < 0.9:
        return rng.randint(7, 22)
    if roll < 0.97:
        return rng.randint(23, 60)
    return rng.randint(290, 420)


def rand_finite_double(rng):
    while True:
        v = bits_to_double('%016x' % rng.getrandbits(64))
        if math.isfinite(v):
            return v


def interesting_doubles(rng):
    """A value from a family chosen at random, near a rounding edge."""
    roll = rng.randrange(12)
    if roll == 0:
        return rand_finite_double(rng)
    if roll == 1:  # subnormal
        v = bits_to_double('%016x' % rng.getrandbits(52))
    elif roll == 2:  # power of ten
        v = float('1e%d' % rng.randint(-323, 308))
    elif roll == 3:  # k.5 * 10^j
        k = rng.randint(0, 10 ** rng.randint(1, 15))
        v = float('%d.5e%d' % (k, rng.randint(-320, 290)))
    elif roll == 4:  # halfway between two 15-digit decimals
        v = float('%d5e%d' % (rng.randint(10 ** 14, 10 ** 15 - 1),
                              rng.randint(-340, 292)))
    elif roll == 5:  # integers near 2^53
        v = float(2 ** 53 + rng.randint(-40, 40))
    elif roll == 6:  # the scaling thresholds and their tenths
        v = float('%se%d' % (rng.choice(['5', '1', '9.99999999999999',
                                         '4.99999999999999']),
                             rng.randint(-323, 308)))
    elif roll == 7:  # short decimals, as a user would type them
        v = float('%s.%s' % (rand_digits(rng, rng.randint(1, 8)),
                             rand_digits(rng, rng.randint(0, 8))))
    elif roll == 8:  # 15..17 significant digits at any scale
        v = float('0.%se%d' % (rand_digits(rng, rng.randint(15, 17)),
                               rng.randint(-305, 309)))
    elif roll == 9:
        v = rng.choice([MAX_DOUBLE, MIN_SUBNORMAL, sys.float_info.min,
                        2.0 ** -1022 - 5e-324, 1.0, 999999999999999.5,
                        99999999999999.95, 5e12, 1e13, 1e14, 1e15])
    elif roll == 10:  # ratios as results of calculator arithmetic
        v = rng.randint(1, 10 ** 6) / rng.randint(1, 10 ** 6)
    else:
        v = rng.uniform(-1e6, 1e6)
    if not math.isfinite(v):
        v = MAX_DOUBLE
    step = rng.choice([0, 0, 1, -1, 2, -2])
    while step > 0:
        v = math.nextafter(v, math.inf)
        step -= 1
    while step < 0:
        v = math.nextafter(v, -math.inf)
        step += 1
    if not math.isfinite(v):
        v = MAX_DOUBLE
    return -v if rng.random() < 0.3 else v


def rand_exponent(rng):
    roll = rng.randrange(10)
    if roll == 0:
        return ''  # no digits at all
    if roll == 1:
        return rng.choice(['-', '+', '-x', '+-3', ' 3', '--2'])
    if roll == 2:
        v = rng.randint(-30, 30)
    elif roll == 3:
        v = rng.choice([-1, 1]) * rng.randint(290, 330)
    elif roll == 4:
        v = rng.choice([-1, 1]) * rng.randint(4925, 4945)
    elif roll == 5:
        v = rng.randint(-2 ** 31, 2 ** 31 - 1)
    elif roll == 6:  # wraps in 32 bits
        return rng.choice(['', '-', '+']) + rand_digits(rng, rng.randint(10, 25))
    elif roll == 7:
        v = rng.choice([2 ** 31, -2 ** 31, 2 ** 32 + rng.randint(-400, 400),
                        2 ** 31 - 1, 4932, -4932, 4933, -4933, 8192, -8192])
    elif roll == 8:
        v = rng.randint(-400, 400)
    else:
        v = rng.randint(-5000, 5000)
    text = str(v)
    if v >= 0 and rng.random() < 0.3:
        text = '+' + text
    if rng.random() < 0.15:
        zeros = '0' * rng.randint(1, 5)
        text = text[0] + zeros + text[1:] if text[0] in '+-' else zeros + text
    if rng.random() < 0.15:
        text += rng.choice(['x', '.5', 'e3', ' ', ',1', '-'])
    return text


JUNK = ' -+.,eExX%$abc\t0'


def sprinkle(rng, text, rate):
    out = []
    for ch in text:
        if rng.random() < rate:
            out.append(rng.choice(JUNK) if rng.random() < 0.7
                       else chr(rng.randint(1, 255)))
        out.append(ch)
    return ''.join(out)


def to_bytes(text):
    return text.encode('latin-1')


def rand_real_text(rng):
    roll = rng.randrange(12)
    if roll == 0:  # arbitrary bytes
        return bytes(rng.randint(1, 255) for _ in range(rng.randint(0, 24)))
    if roll == 1:  # dense mixture of the meaningful bytes
        return to_bytes(''.join(rng.choice('0123456789.,-+eE x')
                                for _ in range(rng.randint(0, 30))))
    if roll in (2, 3):  # shortest repr of a double
        v = interesting_doubles(rng)
        text = repr(v)
        if rng.random() < 0.2:
            text = text.replace('.', ',')
        if rng.random() < 0.2:
            text = text.replace('e', 'E')
        if rng.random() < 0.2:
            text = sprinkle(rng, text, 0.1)
        return to_bytes(text)
    if roll == 10:
        # Full-precision mantissa times a power of ten: a one-ulp error in
        # the extended power only shows when the product sits near a double
        # rounding boundary, so this needs volume.
        digits = rand_digits(rng, rng.randint(16, 21))
        point = rng.randint(1, len(digits))
        return to_bytes('%s.%se%d' % (digits[:point], digits[point:],
                                      rng.randint(-350, 350)))
    # Structured: sign, integer part, separators, fraction, exponent.
    sign = rng.choice(['', '', '', '-', '+', '--', '-+', ' -', '+-'])
    int_part = rand_digits(rng, rand_length(rng))
    if int_part and rng.random() < 0.2:
        int_part = '0' * rng.randint(1, 4) + int_part
    text = sign + int_part
    if rng.random() < 0.7:
        text += rng.choice('..,')
        frac_len = rand_length(rng)
        if rng.random() < 0.3:
            frac_len = rng.randint(20, 40)
        text += rand_digits(rng, frac_len)
        if rng.random() < 0.1:
            text += rng.choice('.,') + rand_digits(rng, rng.randint(0, 4))
    if rng.random() < 0.45:
        text += rng.choice('eE') + rand_exponent(rng)
    if rng.random() < 0.2:
        text = sprinkle(rng, text, rng.choice([0.05, 0.2]))
    elif rng.random() < 0.1:
        text += rng.choice([' ', 'V', 'x', '%', ' 12'])
    return to_bytes(text)


def rand_int_text(rng):
    roll = rng.randrange(6)
    if roll == 0:
        return bytes(rng.randint(1, 255) for _ in range(rng.randint(0, 16)))
    if roll == 1:
        v = rng.choice([2 ** 31 - 1, 2 ** 31, 2 ** 32 - 1, 2 ** 32, 2 ** 32 + 1,
                        -2 ** 31, -2 ** 31 - 1, 0]) + rng.randint(-3, 3)
        text = str(v)
    elif roll == 2:
        text = rand_digits(rng, rng.randint(10, 60))
    else:
        text = rand_digits(rng, rng.randint(0, 11))
    text = rng.choice(['', '', '-', '+', '--', '+-', ' ', 'x']) + text
    if rng.random() < 0.3:
        text += rng.choice(['abc', ' 5', '.5', 'e3', '-', '+1'])
    if rng.random() < 0.1:
        text = sprinkle(rng, text, 0.2)
    return to_bytes(text)


# ---------------------------------------------------------------------------
# Driver.

# The bases the calculator raises (2 to a bit depth) and ones that stress the
# rounding, each to every exponent from -64 to 64.
POWER_GRID_BASES = [2.0, -2.0, 0.5, 10.0, 0.1, 3.3, -1.5, 1.0000000000000002,
                    0.9999999999999999, 7.0 / 3.0, 1e300, 1e-300, MIN_SUBNORMAL,
                    MAX_DOUBLE, 0.0, -0.0]


def rand_power_case(rng):
    roll = rng.randrange(4)
    if roll == 0:  # near one, for long runs of squaring
        x = 1.0 + rng.randint(-2 ** 24, 2 ** 24) * 2.0 ** -52
    elif roll == 1:  # operands as a user would type them
        x = float('%s.%s' % (rand_digits(rng, rng.randint(1, 3)),
                             rand_digits(rng, rng.randint(0, 4))))
    else:
        x = interesting_doubles(rng)
    if rng.random() < 0.3:
        x = -x
    if rng.random() < 0.7:
        y = rng.randint(-64, 64)
    else:
        y = rng.choice([-1, 1]) * min(rng.getrandbits(rng.randint(7, 31)),
                                      LARGEST_INTEGER_EXPONENT)
    return x, float(y)


def build_cases(count, seed, golden):
    """List of (probe line, readable input, expected answer)."""
    rng = random.Random(seed)
    cases = []

    def real_case(bs):
        cases.append((('R ' + bs.hex()).rstrip(), repr(bs), parse_real(bs)))

    def int_case(bs):
        cases.append((('I ' + bs.hex()).rstrip(), repr(bs), str(parse_int(bs))))

    def format_case(h):
        v = bits_to_double(h)
        cases.append(('F ' + h, repr(v), format_real(h)))

    known_int, known_real, known_format = golden
    for text, _ in known_int:
        int_case(text)
    for text, _ in known_real:
        real_case(text)
    for h, _ in known_format:
        format_case(h)
    format_case(double_to_bits(MAX_DOUBLE))
    format_case(double_to_bits(MIN_SUBNORMAL))

    for _ in range(count):
        real_case(rand_real_text(rng))
        int_case(rand_int_text(rng))
        format_case(double_to_bits(interesting_doubles(rng)))

    def power_case(x, y):
        hx, hy = double_to_bits(x), double_to_bits(y)
        cases.append(('P %s %s' % (hx, hy), '%r ^ %r' % (x, y), power(hx, hy)))

    for x in POWER_GRID_BASES:
        for y in range(-64, 65):
            power_case(x, float(y))
    # A stream of its own, so that the cases above stay what they were.
    power_rng = random.Random(seed + 1)
    for _ in range(count // 4):
        power_case(*rand_power_case(power_rng))
    return cases


def clip(text, limit=160):
    return text if len(text) <= limit else text[:limit] + '...(%d chars)' % len(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('probe', nargs='+',
                    help='the probe program, with any launcher before it (wine probe.exe)')
    ap.add_argument('--count', type=int, default=120000,
                    help='random cases of each conversion')
    ap.add_argument('--seed', type=int, default=20261215)
    ap.add_argument('--golden', default=GOLDEN,
                    help='the golden cases (default: the file beside this one)')
    args = ap.parse_args()

    golden = load_golden(args.golden)
    self_check(golden)
    cases = build_cases(args.count, args.seed, golden)
    stdin = ''.join(line + '\n' for line, _, _ in cases).encode('ascii')
    proc = subprocess.run(args.probe, input=stdin, capture_output=True,
                          timeout=600)
    answers = proc.stdout.decode('latin-1').split('\n')
    if answers and answers[-1] == '':
        answers.pop()

    mismatches = 0
    for i, (line, readable, want) in enumerate(cases):
        got = answers[i].rstrip('\r') if i < len(answers) else '<no answer>'
        if got != want:
            mismatches += 1
            if mismatches <= 20:
                print('MISMATCH %s' % clip(line))
                print('  input    %s' % clip(readable))
                print('  expected %s' % clip(want))
                print('  got      %s' % clip(got))
    # Probe-level faults fail the run even when every answer matched.
    failed = mismatches
    if len(answers) > len(cases):
        print('probe gave %d answers for %d cases' % (len(answers), len(cases)))
        failed += 1
    if proc.returncode != 0:
        print('probe exited with status %d: %s'
              % (proc.returncode, clip(proc.stderr.decode('latin-1').strip(), 400)))
        failed += 1
    passed = len(cases) - mismatches
    print('conversion reference: %d passed, %d failed' % (passed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
