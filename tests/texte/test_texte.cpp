/*
 * Checks the text helpers used to read and write records: conversion between code page 1252 and
 * UTF-8, number parsing, line splitting, Delphi-style day numbers with calendar checks, and the
 * decimal separator that printf-style formatting uses. Each test calls free functions from texte.h
 * on literal inputs. Only the last test changes process state: it switches LC_NUMERIC.
 */
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>

#include "texte.h"

using namespace qrv;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string tous;
    // Covers every byte value from 0 to 255, so the conversion must be lossless in both directions
    // for every byte.
    for (int b = 0; b < 256; ++b) tous += static_cast<char>(b);
    const std::string utf8 = Cp1252VersUtf8(tous);
    EXPECT_TRUE(EstUtf8Valide(utf8));
    EXPECT_EQ(Utf8VersCp1252(utf8), tous);
}

TEST(Cp1252, KnownCharacters) {
    // 0x81 is not refused. It comes out as \xC2\x81, and the round trip above relies on that.
    EXPECT_EQ(Cp1252VersUtf8("\x80\xE9\x9C\x81"), "€éœ\xC2\x81");
    EXPECT_EQ(Utf8VersCp1252("Terminé €"), "Termin\xE9 \x80");
}

TEST(Cp1252, RefusesWhatItCannotHold) {
    for (const char* texte : {"→", "日本", "\xC3", "\xC0\x80", "\xED\xA0\x80", "🙂"}) {
        // Each text either holds a character the code page lacks or is not well-formed UTF-8, and
        // the strict conversion fails on both kinds.
        EXPECT_FALSE(Utf8VersCp1252(texte)) << texte;
    }
    // The lenient variant puts one '?' in place of each character it cannot hold, the lone \xFF
    // included, and keeps the rest.
    EXPECT_EQ(AssainitCp1252("a→b\xFF" "é"), "a?b?é");
}

TEST(Nombres, ReadLikeTheProgramDoes) {
    struct Cas { const char* texte; std::optional<double> attendu; };
    // A number may have surrounding blanks, a leading '+', no digit before or after the point, or
    // an exponent. A decimal comma, trailing letters, a bare sign, nan, inf, hex and an exponent
    // without digits all give no value.
    const Cas cas[] = {
        {"300", 300}, {" 12.5 ", 12.5}, {"-7,5", std::nullopt}, {"+4", 4}, {".5", 0.5}, {"5.", 5},
        {"1e3", 1000}, {"12abc", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"0x10", std::nullopt}, {"1e", std::nullopt},
    };
    for (const auto& c : cas) EXPECT_EQ(LitNombre(c.texte), c.attendu) << '"' << c.texte << '"';
    EXPECT_EQ(LitEntier(" 42"), 42);
    // A fractional text gives no integer; it is not truncated.
    EXPECT_EQ(LitEntier("4.2"), std::nullopt);
}

TEST(Lignes, FinsDeLigneDesDeuxSortes) {
    using V = std::vector<std::string_view>;
    // \r\n counts as one line ending, a final ending adds no empty line, and empty input gives no
    // lines at all.
    const std::pair<std::string_view, V> cas[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb", {"a\rb"}},  // a carriage return alone ends no line
    };
    for (const auto& [texte, lignes] : cas) EXPECT_EQ(DecoupeLignes(texte), lignes) << texte;
}

TEST(Dates, DelphiDayNumbersAndCalendar) {
    EXPECT_EQ(DateDelphi(1899, 12, 30), 0.0);
    // Day 0 is 30/12/1899, so 1/1/1900 is day 2.
    EXPECT_EQ(DateDelphi(1900, 1, 1), 2.0);
    EXPECT_EQ(DateDelphi(2026, 12, 11), 46367.0);
    EXPECT_TRUE(DateValide(2024, 2, 29));
    EXPECT_FALSE(DateValide(2026, 2, 29));
    // Century years are leap years only when they divide by 400.
    EXPECT_FALSE(DateValide(1900, 2, 29));
    EXPECT_FALSE(DateValide(2100, 2, 29));
    EXPECT_TRUE(DateValide(2000, 2, 29));
    EXPECT_FALSE(DateValide(2026, 4, 31));
    EXPECT_FALSE(DateValide(2026, 1, 0));
    EXPECT_EQ(FormatDate({2026, 3, 7, 9, 5, 1}), "07/03/2026");
    EXPECT_EQ(FormatHeure({2026, 3, 7, 9, 5, 1}), "09:05:01");
    // Back from a day count: the whole part toward zero, after rounding to the millisecond.
    const struct { double jours; int a, m, j; } jours[] = {
        {0, 1899, 12, 30}, {-0.5, 1899, 12, 30}, {-1.0, 1899, 12, 29}, {46367.75, 2026, 12, 11},
        {46366.9999999999, 2026, 12, 11}, {2.0, 1900, 1, 1}};
    for (const auto& c : jours) {
        const auto d = DateDeJours(c.jours);
        ASSERT_TRUE(d) << c.jours;
        EXPECT_EQ((std::array{d->annee, d->mois, d->jour}), (std::array{c.a, c.m, c.j})) << c.jours;
    }
    EXPECT_FALSE(DateDeJours(std::nan("")));
}

// After Qt has taken the C library's locale from a French environment,
// printf writes "7,5": the program puts "." back. Skipped where the machine
// has no locale with a decimal comma.
TEST(Texte, SeparateurDecimalPointApresUneLocaleAVirgule) {
    const char* virgule = nullptr;
    // setlocale returns null for a locale the machine lacks, so the first one it accepts is kept.
    for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, nom)) {
            virgule = nom;
            break;
        }
    if (virgule == nullptr) GTEST_SKIP() << "no locale with a decimal comma here";
    // Confirms that the comma locale took effect, so the check after the reset means something.
    EXPECT_EQ(FormatReel("%.1f", 7.5), "7,5");
    SeparateurDecimalPoint();
    EXPECT_EQ(FormatReel("%.1f", 7.5), "7.5");
}
