#!/usr/bin/env python3
"""Exact models of what adc-code prints.

The window's chain (L = 2^N, S = Umax / L, code = U / S, the red lamp when
code > L), on the exact conversions of network/tests/conversion_reference.py:
every operation is formed exactly, rounded to the extended format (64-bit
significand), then once to a real, as the Math element computes.

The converter beside it (ExactConverter): rational arithmetic on the decimal
texts as typed, written back in full where the decimal ends."""

import math
import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'network', 'tests'))
import conversion_reference as ref  # noqa: E402


class Failure(Exception):
    """A row that computes nothing: 'no step', 'overflow' or 'invalid'."""


def read(text):
    """The real the window reads from a text (parseReal)."""
    bits = ref.parse_real(text.encode('cp1251', 'replace'))
    if bits == 'overflow':
        raise Failure('overflow')
    return ref.bits_to_double(bits)


def rounded(exact):
    """An exact rational rounded to extended, then to a real."""
    if exact == 0:
        return 0.0
    magnitude = abs(exact)
    try:
        pair = ref.rnd(ref.rnd_ratio(magnitude.numerator, magnitude.denominator,
                                     0, ref.EXT), ref.DBL)
    except ref.Overflow:
        raise Failure('overflow') from None
    return ref.bits_to_double(ref.pair_to_bits(pair, exact < 0))


def levels(bits_text):
    """L = 2^N; only whole bit depths are modelled."""
    n = read(bits_text) if bits_text is not None else 0.0
    assert n == math.trunc(n) and abs(n) < 2 ** 31, n
    result = ref.power(ref.double_to_bits(2.0), ref.double_to_bits(n))
    if result == 'overflow':
        raise Failure('overflow')
    return ref.bits_to_double(result)


def step(umax_text, bits_text):
    umax = read(umax_text) if umax_text is not None else 0.0
    return rounded(Fraction(umax) / Fraction(levels(bits_text)))


def code(voltage, umax_text, bits_text):
    """(shown code, red lamp) or Failure."""
    s = step(umax_text, bits_text)
    u = read(voltage)
    if s == 0:
        raise Failure('no step')
    c = rounded(Fraction(u) / Fraction(s))
    return ref.format_real(ref.double_to_bits(c)), c > levels(bits_text)


# ---------------------------------------------------------------------------
# The exact converter beside the window: every number a rational, read from the
# decimal text as typed and written back without a digit lost, so that a
# boundary voltage gives its code with no error at all.

MOST_INTEGER_DIGITS = 400
MOST_FRACTION_DIGITS = 1100
CODINGS = ('binary', 'offset-binary', 'twos-complement', 'sign-magnitude')
SIGNED = ('twos-complement', 'sign-magnitude')
ROUNDINGS = ('floor', 'nearest')
TOP_CODES = ('below-full-scale', 'at-full-scale')

# Blanks around, a sign, digits with at most one point or comma, an exponent of
# at most nine digits after its leading zeros.
STRICT_NUMBER = re.compile(
    r'[ \t]*([+-]?)([0-9]*)(?:[.,]([0-9]*))?(?:[eE]([+-]?)0*([0-9]{1,9}))?[ \t]*',
    re.ASCII)


class RowFailure(Exception):
    """A row that computes nothing: its kind is one of 'not a number', 'too large',
    'not a register', 'too many bits' and 'outside codes'."""

    def __init__(self, kind):
        super().__init__(kind)
        self.kind = kind


class ConverterProblem(Exception):
    """A description that is no converter: 'umax too large', 'umin too large',
    'bits not whole', 'empty range', 'signed needs symmetry', 'no signed full scale',
    or 'not a number' for a text the strict syntax refuses."""

    def __init__(self, kind):
        super().__init__(kind)
        self.kind = kind


def read_decimal(text):
    """The exact value of a number in the strict syntax, or RowFailure."""
    match = STRICT_NUMBER.fullmatch(text)
    if not match or not (match.group(2) or match.group(3)):
        raise RowFailure('not a number')
    sign, whole, fraction, exponent_sign, exponent = match.groups()
    fraction = fraction or ''
    digits = ((whole or '') + fraction).lstrip('0')
    if not digits:
        return Fraction(0)
    scale = (int(exponent) if exponent else 0) * (-1 if exponent_sign == '-' else 1)
    scale -= len(fraction)
    significant = digits.rstrip('0')
    scale += len(digits) - len(significant)
    # In full the number has len(significant) + scale digits before the point and
    # -scale after it: the bound is checked before 10^scale is formed.
    if len(significant) + scale > MOST_INTEGER_DIGITS or -scale > MOST_FRACTION_DIGITS:
        raise RowFailure('too large')
    mantissa = int(significant)
    value = Fraction(mantissa) * Fraction(10) ** scale
    return -value if sign == '-' else value


def _places(value):
    """The fraction digits of a value whose decimal ends, or None."""
    d = value.denominator
    twos = fives = 0
    while d % 2 == 0:
        d //= 2
        twos += 1
    while d % 5 == 0:
        d //= 5
        fives += 1
    return max(twos, fives) if d == 1 else None


def _decimal(value, places):
    """A value that is an integer times 10^-places, in full."""
    digits = str(abs(value.numerator * 10 ** places // value.denominator))
    if places:
        digits = digits.rjust(places + 1, '0')
        digits = (digits[:-places] + '.' + digits[-places:]).rstrip('0').rstrip('.')
    return '-' + digits if value < 0 else digits


def write_exact(value):
    """In full where the decimal ends, otherwise to 15 significant digits."""
    value = Fraction(value)
    places = _places(value)
    return _decimal(value, places) if places is not None else write_significant(value)


def write_significant(value, digits=15):
    """Rounded to `digits` significant digits, ties to even, written in full."""
    value = Fraction(value)
    if value == 0:
        return '0'
    magnitude = abs(value)
    exponent = len(str(magnitude.numerator)) - len(str(magnitude.denominator))
    while Fraction(10) ** exponent > magnitude:
        exponent -= 1
    while Fraction(10) ** (exponent + 1) <= magnitude:
        exponent += 1
    shift = digits - 1 - exponent  # the scaled value has `digits` digits before its point
    rounded = round(magnitude * Fraction(10) ** shift)  # Fraction rounds ties to even
    result = Fraction(rounded) / Fraction(10) ** shift
    return _decimal(-result if value < 0 else result, max(shift, 0))


class ExactConverter:
    """The converter of a command line's texts; ConverterProblem if there is none."""

    def __init__(self, umax, bits, umin='0', coding=None, rounding='floor',
                 top_at_full_scale=False):
        high = self._setting(umax, 'umax too large')
        low = self._setting(umin, 'umin too large')
        n = self._setting(bits, 'bits not whole')
        if n.denominator != 1 or not 1 <= n <= 64:
            raise ConverterProblem('bits not whole')
        if high <= low:
            raise ConverterProblem('empty range')
        self.coding = coding or ('twos-complement' if low == -high else 'binary')
        self.signed = self.coding in SIGNED
        if self.signed and low != -high:
            raise ConverterProblem('signed needs symmetry')
        self.n = int(n)
        self.rounding = rounding
        half = 2 ** (self.n - 1)
        if self.signed:
            steps = half - 1 if top_at_full_scale else half
            if steps == 0:
                raise ConverterProblem('no signed full scale')
            self.lsb = high / steps
            self.origin = Fraction(0)
            self.low_code = -half if self.coding == 'twos-complement' else -(half - 1)
            self.high_code = half - 1
        else:
            self.lsb = (high - low) / (2 ** self.n - 1 if top_at_full_scale else 2 ** self.n)
            self.origin = low
            self.low_code, self.high_code = 0, 2 ** self.n - 1

    @staticmethod
    def _setting(text, too_large):
        try:
            return read_decimal(text)
        except RowFailure as failure:
            raise ConverterProblem(too_large if failure.kind == 'too large'
                                   else 'not a number') from None

    def register(self, k):
        """The register's bits of code k."""
        if self.coding == 'twos-complement':
            return k % 2 ** self.n
        if self.coding == 'sign-magnitude' and k < 0:
            return 2 ** (self.n - 1) - k
        return k

    def code_of_register(self, bits):
        half = 2 ** (self.n - 1)
        if self.coding == 'twos-complement' and bits >= half:
            return bits - 2 ** self.n
        if self.coding == 'sign-magnitude' and bits >= half:
            return half - bits  # -0 is 0
        return bits

    def code(self, voltage):
        """Every column of one voltage, as texts; RowFailure if it computes nothing."""
        u = read_decimal(voltage)
        x = (u - self.origin) / self.lsb
        k = math.floor(x + Fraction(1, 2) if self.rounding == 'nearest' else x)
        clamped = min(max(k, self.low_code), self.high_code)
        bits = self.register(clamped)
        quantised = self.origin + clamped * self.lsb
        return {'code': write_significant(x), 'lsb': write_exact(self.lsb),
                'integer_code': str(clamped),
                'hex': '0x' + format(bits, 'X').rjust((self.n + 3) // 4, '0'),
                'bin': format(bits, 'b').rjust(self.n, '0'),
                'quantised_voltage': write_exact(quantised),
                'quantisation_error': write_exact(u - quantised),
                'clipped': 'yes' if clamped != k else 'no'}

    def voltage_of_code(self, text):
        """A decimal code (any number) or a 0x/0b register, back to its voltage."""
        register = text.strip(' \t')
        if register[:2] in ('0x', '0b'):
            base = 16 if register[1] == 'x' else 2
            digits = register[2:]
            allowed = '0123456789abcdefABCDEF' if base == 16 else '01'
            if not digits or any(c not in allowed for c in digits):
                raise RowFailure('not a register')
            return self.voltage_of_unsigned_word(int(digits, base))
        return write_exact(self.origin + read_decimal(text) * self.lsb)

    def voltage_of_signed_word(self, word):
        """A signed word of a capture is the code itself."""
        if not self.low_code <= word <= self.high_code:
            raise RowFailure('outside codes')
        return write_exact(self.origin + word * self.lsb)

    def voltage_of_unsigned_word(self, word):
        """An unsigned word holds the register's bits, right-justified."""
        if word >= 2 ** self.n:
            raise RowFailure('too many bits')
        return write_exact(self.origin + self.code_of_register(word) * self.lsb)
