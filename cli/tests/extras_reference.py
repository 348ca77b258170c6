#!/usr/bin/env python3
"""Exact model of what adc-code prints: the calculator's chain (L = 2^N,
S = Umax / L, code = U / S, the red lamp when code > L) and the extras behind
it, on the exact conversions of network/tests/conversion_reference.py.

Every operation is formed exactly, rounded to the extended format (64-bit
significand), then once to a real, as the Math element computes."""

import math
import os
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


def details(voltage, umax_text, bits_text):
    """lsb, integer code, quantised voltage, quantisation error, as texts."""
    s = step(umax_text, bits_text)
    u = read(voltage)
    c = rounded(Fraction(u) / Fraction(s))
    integer = math.floor(c)
    quantised = rounded(Fraction(integer) * Fraction(s))
    error = rounded(Fraction(u) - Fraction(quantised))
    return [show(s), show(float(integer)), show(quantised), show(error)]


def voltage_of_code(code_text, umax_text, bits_text):
    s = step(umax_text, bits_text)
    if s == 0:
        raise Failure('no step')
    return show(rounded(Fraction(read(code_text)) * Fraction(s)))


def show(x):
    return ref.format_real(ref.double_to_bits(x))
