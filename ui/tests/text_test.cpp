#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/cp1251.h"
#include "ui/items.h"

namespace adc {
namespace {

TEST(Cp1251, RoundTripsTheWindowsTexts) {
    for (const char* utf8 : {"Калькулятор АЦП", "расчёт", "Ёлка ё", "Бит", "3.3 В", "№ 5 — «да»"}) {
        const Text bytes = cp1251FromUtf8(utf8);
        EXPECT_EQ(utf8FromCp1251(bytes), utf8);
    }
    EXPECT_EQ(cp1251FromUtf8("АЯая"), "\xC0\xDF\xE0\xFF");
    EXPECT_EQ(cp1251FromUtf8("Ёё"), "\xA8\xB8");
    EXPECT_EQ(cp1251FromUtf8("ASCII 1.5"), "ASCII 1.5");
}

TEST(Cp1251, WhatItCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(cp1251FromUtf8("日本"), "??");
    EXPECT_EQ(cp1251FromUtf8("\xFF"), "?");             // not UTF-8 at all
    EXPECT_EQ(utf8FromCp1251("\x98"), "\xEF\xBF\xBD");  // the one unassigned byte
}

TEST(SplitItems, CutsAtCarriageReturns) {
    using Items = std::vector<Text>;
    EXPECT_EQ(splitItems("4\r\n8\r\n10\r\n12\r\n16\r\n"), (Items{"4", "8", "10", "12", "16"}));
    EXPECT_EQ(splitItems("3.3\r\n5\r\n9\r\n12\r\n24"), (Items{"3.3", "5", "9", "12", "24"}));
    EXPECT_EQ(splitItems("a\r\rb"), (Items{"a", "", "b"}));  // an empty line inside counts
    EXPECT_EQ(splitItems("a\nb\r"), (Items{"a\nb"}));        // a lone line feed ends nothing
    EXPECT_EQ(splitItems("a\r\n\nb"), (Items{"a", "\nb"}));  // only one line feed is skipped
    EXPECT_EQ(splitItems(""), Items{});
    EXPECT_EQ(splitItems("\r\n"), (Items{""}));
}

}  // namespace
}  // namespace adc
