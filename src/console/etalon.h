#pragma once
// The console identification record: the console's own number, its pressure
// sensor, the date of its last calibration and its gain, as the console keeps
// them in memory. Decoding is what the probe does with the record it reads
// back; the calibration entry (saisie_etalon.h) builds records of the same
// layout.
//
// Layout (positions from 0; every position but 6 holds one base-90 digit v,
// written as the byte v + 37; a byte below 37 reads as 0):
//   0..2   gain x 10000, most significant digit first
//   3, 4, 5  calibration day, month, year mod 100
//   6      sensor letter, the character itself
//   7..10  sensor number x 100 + suffix, most significant digit first
//   11     ((console number - 200) div 90) x 12 + console month
//   12     (console number - 200) mod 90
//   13     (two-digit console year + 3) mod 100
//   last   checksum: (sum of all other bytes mod 90) + 37
// Records built here are exactly 15 bytes; a longer record decodes the same
// positions 0 to 13 and carries its checksum in its last byte.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qrv {

struct DateCalendrier {
    int annee = 2000, mois = 1, jour = 1;
    friend bool operator==(const DateCalendrier&, const DateCalendrier&) = default;
};

// What the record tells about the console. A default-constructed value is the
// state "no console identified".
struct ValeursConsole {
    std::string Numero;               // "nnn-yymm", 8 characters for a record in range
    std::string Capteur;              // "Lnnnnn/ss", 9 characters for a record in range (UTF-8)
    DateCalendrier DateEtalonnage;    // 1 January 2000 while no console is identified
    double Gain = 1.0;
    friend bool operator==(const ValeursConsole&, const ValeursConsole&) = default;
};

// The values the caller puts in place while no console is identified (and
// after a record that does not decode).
inline ValeursConsole ValeursSansConsole() { return {}; }

inline constexpr std::size_t kLongueurEnregistrement = 15;  // records we build
inline constexpr int kDecalageChiffre = 37;                 // digit v is the byte v + 37

// Decodes a record read from the console. Fails (nullopt) when the record is
// shorter than 15 bytes, when its last byte is not the checksum of the bytes
// before it, or when its calibration day and month do not form a calendar
// date. Bytes are taken as unsigned.
std::optional<ValeursConsole> DecodeEtalon(std::string_view enregistrement);

// The checksum byte of the given bytes: (sum of their unsigned values mod 90) + 37.
char ChecksumEtalon(std::string_view octets);

// The raw fields of a record, already checked by the caller, laid out as the
// console expects them. Used by the calibration entry.
struct ChampsEtalon {
    long g = 0;                       // gain x 10000, rounded
    DateCalendrier DateEtalonnage;
    char Lettre = 'A';
    long n = 0;                       // sensor number x 100 + suffix
    int NumeroConsole = 200;          // 200 to 919
    int q = 0;                        // console date: two-digit year x 100 + month
};
std::string EncodeChampsEtalon(const ChampsEtalon& champs);

}  // namespace qrv
