/*
 * Converts text between UTF-8 and a single-byte code in which bytes 0x80..0x9F are looked up in
 * kHaut and every other byte stands for itself. It also provides strict number readers that trim
 * only spaces, and date arithmetic on day counts whose day 0 is 30 December 1899. Utf8VersCp1252,
 * AssainitCp1252 and EstUtf8Valide all decode through LitUtf8, which advances its index only past
 * a valid sequence. DateDelphi and DateDeJours are inverse for whole days, and FormatDate writes
 * the "dd/mm/yyyy" shape that report code reads back.
 */
#include "texte.h"

#include <array>
#include <cctype>
#include <cmath>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <ctime>

namespace qrv {
namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHaut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up map to the code point of the same value; only the 32 bytes in
// between need the table.
char32_t PointDeCode(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHaut[b - 0x80] : b; }

std::optional<unsigned char> OctetDe(char32_t cp) {
    // The reverse of PointDeCode: code points 0x80..0x9F are not accepted directly but only when a
    // table entry equals them, which gives the byte at that entry's position.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (unsigned i = 0; i < kHaut.size(); ++i)
        if (kHaut[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Only the space character is trimmed; tabs and line ends stay and make the readers refuse the
// text.
std::string_view SansBlancs(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

}  // namespace

// Expects a valid code point: values from 0x10000 up take four bytes without any check against
// 0x10FFFF.
void AjouteUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller must ensure i < s.size(). For "é" as C3 A9, n is 1, cp starts as 0x03 and becomes
// 0xE9, and i moves by 2.
std::optional<char32_t> LitUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    if (b0 < 0x80) { ++i; return b0; }
    if ((b0 & 0xE0) == 0xC0) { n = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { n = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { n = 3; cp = b0 & 0x07; }
    else return std::nullopt;
    // Refuses a sequence cut off by the end of the text before any continuation byte is read.
    if (i + n >= s.size()) return std::nullopt;
    for (int k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values past
    // 0x10FFFF and surrogates.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += n + 1;
    return cp;
}

std::string Cp1252VersUtf8(std::string_view octets) {
    std::string s;
    s.reserve(octets.size());
    for (char c : octets) AjouteUtf8(s, PointDeCode(static_cast<unsigned char>(c)));
    return s;
}

std::optional<std::string> Utf8VersCp1252(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto cp = LitUtf8(utf8, i);
        // The whole conversion fails on the first invalid sequence or unmappable character; there
        // is no partial result.
        if (!cp) return std::nullopt;
        const auto b = OctetDe(*cp);
        if (!b) return std::nullopt;
        s += static_cast<char>(*b);
    }
    return s;
}

std::string AssainitCp1252(std::string_view utf8) {
    std::string s;
    for (size_t i = 0; i < utf8.size();) {
        const auto cp = LitUtf8(utf8, i);
        if (!cp) {
            // LitUtf8 leaves i in place on failure, so the bad byte is skipped here and each one
            // becomes its own '?'.
            ++i;
            s += '?';
            continue;
        }
        // Characters the single-byte code can hold are kept in UTF-8; only the others become '?',
        // so the result stays UTF-8.
        if (OctetDe(*cp)) AjouteUtf8(s, *cp);
        else s += '?';
    }
    return s;
}

bool EstUtf8Valide(std::string_view octets) {
    for (size_t i = 0; i < octets.size();)
        if (!LitUtf8(octets, i)) return false;
    return true;
}

Instant Maintenant() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool DateValide(int annee, int mois, int jour) {
    if (annee < 1 || annee > 9999 || mois < 1 || mois > 12 || jour < 1) return false;
    static constexpr int kJours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 is not a leap year and 2000 is, so DateValide(1900, 2, 29) is false and
    // DateValide(2000, 2, 29) is true.
    const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
    return jour <= kJours[mois - 1] + ((mois == 2 && bissextile) ? 1 : 0);
}

std::string FormatDate(const Instant& t) {
    char b[16];
    // Same "dd/mm/yyyy" shape that LitDateCourte reads back.
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", t.jour, t.mois, t.annee);
    return b;
}

std::string FormatHeure(const Instant& t) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.heure, t.minute, t.seconde);
    return b;
}

double DateDelphi(int annee, int mois, int jour) {
    // Days from civil (proleptic Gregorian), then shifted to 30 December 1899.
    const int y = annee - (mois <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Months are counted from March so that February falls last in the year: January 1 gives doy
    // 306.
    const int doy = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long jours1970 = static_cast<long>(era) * 146097 + doe - 719468;
    // For 1 January 1970: y is 1969, era 4, yoe 369, doy 306, doe 135080, so jours1970 is 0 and
    // the result is 25569.
    return static_cast<double>(jours1970 + 25569);
}

std::optional<Instant> DateDeJours(double jours) {
    // The bound keeps the day count and the year arithmetic far from long and int overflow.
    if (!std::isfinite(jours) || std::fabs(jours) > 3.0e6) return std::nullopt;
    constexpr double kMsParJour = 86400000.0;
    // Rounding to the millisecond first lets 45000.9999999999 count as day 45001; the cast then
    // drops the time of day, toward zero.
    const long n = static_cast<long>(std::nearbyint(jours * kMsParJour) / kMsParJour);
    // Civil date of a day count from 1970 (H. Hinnant's algorithm).
    const long z = n - 25569 + 719468;
    const long ere = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - ere * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    Instant t;
    t.jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year in the March-based count.
    t.annee = static_cast<int>(yoe + ere * 400 + (t.mois <= 2));
    return t;
}

std::optional<double> LitNombre(std::string_view texte) {
    std::string_view t = SansBlancs(texte);
    // Shape first: sign, digits with at most one ".", then an optional exponent.
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t chiffres = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++chiffres;
    if (i < t.size() && t[i] == '.') ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++chiffres;
    // At least one digit is required around the optional point, so "-.5" and "3." pass while "."
    // and "" fail.
    if (chiffres == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exposant = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exposant;
        // An 'e' must be followed by digits: "1e" and "1e+" are refused.
        if (exposant == 0) return std::nullopt;
    }
    // Anything left over, such as the comma in "1,5", makes the text unreadable.
    if (i != t.size()) return std::nullopt;
    // std::from_chars does not accept a leading '+', so it is dropped once the shape is known.
    if (t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // A value too large for a double, such as "1e999", is refused rather than clamped.
    if (r.ec == std::errc::result_out_of_range) return std::nullopt;
    return v;
}

std::optional<long long> LitEntier(std::string_view texte) {
    std::string_view t = SansBlancs(texte);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    long long v = 0;
    const auto [fin, err] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A fraction or trailing text ("12.0", "12a") is refused, as is a value outside long long.
    if (err != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    return v;
}

std::string FormatReel(const char* format, double v) {
    const int n = std::snprintf(nullptr, 0, format, v);
    // The first call only measures; one extra byte holds the terminator, which the resize then
    // removes.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), format, v);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Affects the whole process, so every later snprintf, including FormatDeuxDecimales, writes '.' as
// its decimal separator.
void SeparateurDecimalPoint() { std::setlocale(LC_NUMERIC, "C"); }

std::vector<std::string_view> DecoupeLignes(std::string_view texte) {
    std::vector<std::string_view> lignes;
    for (std::size_t debut = 0; debut < texte.size();) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        std::string_view ligne = texte.substr(debut, fin - debut);
        // Strips one '\r' so CRLF lines come out the same as LF lines.
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        lignes.push_back(ligne);
        // A final '\n' adds no empty last line: "a\nb\n" gives two lines while "a\n\nb" gives
        // three, and an empty text gives none.
        debut = fin + 1;
    }
    return lignes;
}

}  // namespace qrv
