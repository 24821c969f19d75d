#pragma once
// Text and number helpers used by every part of the program.
// Texts live in memory as UTF-8; files written by the Windows program hold
// single-byte Windows-1252, converted one to one at the file's edge.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// Every byte maps to one code point: the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and the C0 range map to the code
// points of the same value, so any byte string survives the round trip.
std::string Cp1252VersUtf8(std::string_view octets);

// The inverse; nullopt when the text is not valid UTF-8 or holds a character
// that Windows-1252 cannot hold.
std::optional<std::string> Utf8VersCp1252(std::string_view utf8);

inline bool EstRepresentableCp1252(std::string_view utf8) { return Utf8VersCp1252(utf8).has_value(); }

// Keeps what Windows-1252 can hold and puts "?" in place of anything else
// (used on texts that come from outside, such as a hand-edited settings file).
std::string AssainitCp1252(std::string_view utf8);

bool EstUtf8Valide(std::string_view octets);

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void AjouteUtf8(std::string& s, char32_t cp);
// Decodes the well-formed UTF-8 sequence at s[i] and moves i past it;
// nullopt (i unchanged) on a malformed, overlong or surrogate sequence.
std::optional<char32_t> LitUtf8(std::string_view s, std::size_t& i);

// A calendar instant, local time.
struct Instant {
    int annee = 2000, mois = 1, jour = 1;
    int heure = 0, minute = 0, seconde = 0;
};

Instant Maintenant();
bool DateValide(int annee, int mois, int jour);
std::string FormatDate(const Instant& t);   // "dd/mm/yyyy"
std::string FormatHeure(const Instant& t);  // "hh:nn:ss"
// Days since 30 December 1899, the date unit of the dossier file.
double DateDelphi(int annee, int mois, int jour);
// The calendar day of such a day count (time of day 0): the count rounded to
// the millisecond, then its whole part toward zero, so that -0.5 (noon of
// 30 December 1899) stays on that day. Nothing for a count that is no date.
std::optional<Instant> DateDeJours(double jours);

// The lines of a text file, without their line ends (line feed, or carriage
// return and line feed); a last line feed opens no further line. Views into
// `texte`.
std::vector<std::string_view> DecoupeLignes(std::string_view texte);

// A decimal number as the program reads one: optional blanks around it,
// optional sign, "." as decimal separator, optional exponent; nothing else.
std::optional<double> LitNombre(std::string_view texte);
// A whole number in decimal, optional blanks around it and optional sign.
std::optional<long long> LitEntier(std::string_view texte);
// A number in fixed notation as printf writes it with `format` ("%.1f",
// "%2.0f", "%.2f"), whatever its magnitude; "." as decimal separator.
std::string FormatReel(const char* format, double v);
// Numbers written and read by the C library use "." again. To be called once
// Qt's application object exists: on Linux it sets the C library's locale
// from the environment, and printf would write "40,0" on a French system.
void SeparateurDecimalPoint();

}  // namespace qrv
