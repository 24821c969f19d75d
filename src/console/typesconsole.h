#pragma once
// The kinds of pressure console the program talks to, one row each in
// typesconsole.cpp: how the link's cycle probes it, how it polls it and turns
// its reply into millibar, how its identification record is written and its
// sensor zeroed, and whether an air test run drives it with the byte
// family's orders. Every command has a name here. No Qt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// Command bytes of the byte family ("NG" consoles): one byte, the orders of
// a run followed by a value in two bytes (CommandeNG in airrun.h).
namespace octet {
inline constexpr char MesureBP = '\xB1';
inline constexpr char MesureHP = '\xB2';
inline constexpr char RemiseAZero = '\xB5';
inline constexpr char Stop = '\xB8';
inline constexpr char Pressurise = '\xB9';
inline constexpr char DegonflageLent = '\xBA';
inline constexpr char Degonfle = '\xBB';
inline constexpr char LectureVersion = '\xC7';
inline constexpr char LectureIdBP = '\xC8';
inline constexpr char LectureIdHP = '\xC9';
inline constexpr char EcritureIdBP = '\xCA';  // followed by the record
inline constexpr char EcritureIdHP = '\xCB';  // followed by the record
}  // namespace octet

// Commands of the text family: "$", the console's address ("1" for BP, "2"
// for HP), a verb, a carriage return. A write enable holds for the next
// command only.
namespace ascii {
inline constexpr std::string_view Fin = "\r";
inline constexpr std::string_view LectureIdBP = "$1RID\r";
inline constexpr std::string_view LectureIdHP = "$2RID\r";
inline constexpr std::string_view MesureBP = "$1ND\r";
inline constexpr std::string_view MesureHP = "$2ND\r";
inline constexpr std::string_view EcritureAutoriseeBP = "$1WE\r";
inline constexpr std::string_view EcritureAutoriseeHP = "$2WE\r";
inline constexpr std::string_view EcritureIdBP = "$1ID";  // then the record, then Fin
inline constexpr std::string_view EcritureIdHP = "$2ID";  // then the record, then Fin
inline constexpr std::string_view RemiseAZeroBP = "$1TZ+00000.00\r";
inline constexpr std::string_view RemiseAZeroHP = "$2TZ+00000.00\r";
}  // namespace ascii

enum class TypeDeConsole : std::uint8_t { Aucun = 0, BP = 1, HP = 2, BPNG = 3, HPNG = 4 };

// The link's cycle probes one console type per state from this one on, in
// the order of the rows' etatSonde (liaison.cpp).
inline constexpr std::uint8_t kPremierEtatSonde = 10;

// How a reply becomes millibar: as read, or times the record's gain and a
// factor (the HP range of the text family reads in bar).
struct EchellePression {
    bool parGain = false;
    double facteur = 1.0;
};

// Writing the identification record: the write enable, if any, and its wait,
// then the record between a prefix and a suffix.
struct EcritureEnregistrement {
    std::string_view autorisation;
    int attenteAutorisationMs = 0;
    std::string_view prefixe, suffixe;
};

// Zeroing the sensor: the write enable, if any, then the command, each
// followed by the same wait. A firmware older than versionMinimale (byte by
// byte, a proper prefix counting as older; empty: any) cannot.
struct ZeroCapteur {
    std::string_view autorisation;
    std::string_view commande;  // empty: the type cannot be zeroed
    int attenteMs = 0;
    std::string_view versionMinimale;
};

struct DescriptionConsole {
    TypeDeConsole type = TypeDeConsole::Aucun;
    const char* nom = "";         // NomDuType, qrv rejoue-air --console: "BP", "HP/NG"
    std::string_view panneau;     // the status bar's type panel: "Type :   BP"
    // Identification: in state etatSonde the cycle sends `sonde`, which reads
    // the record; a record that decodes identifies the console. No probe: 0.
    std::uint8_t etatSonde = 0;
    std::string_view sonde;
    std::string_view apresIdentification;  // sent at once once identified
    bool litVersion = false;  // identified, its firmware version is read before it counts as connected
    std::string_view mesure;  // the poll command
    int decimales = 1;        // of the pressure shown
    EchellePression echelle;
    EcritureEnregistrement enregistrement;
    ZeroCapteur zero;
    // A run drives it with the byte family's orders (pressurise, deflate,
    // stop); otherwise the operator does, told by the run window.
    bool piloteeParOrdres = false;
};

// Every row, Aucun first, then in the order of TypeDeConsole.
std::span<const DescriptionConsole> TypesDeConsole();
const DescriptionConsole& DescriptionDe(TypeDeConsole t);
// The type probed in link state `etat`; nullptr when that state probes none.
const DescriptionConsole* TypeSondeEn(std::uint8_t etat);
// The last state that probes a type: the cycle starts again after it.
std::uint8_t DernierEtatSonde();
// The type of that name ("BP", "HP/NG"); nullptr for any other name.
const DescriptionConsole* TypeDeNom(std::string_view nom);
// "BP", "HP", "BP/NG", "HP/NG"; empty for none.
const char* NomDuType(TypeDeConsole t);

// One step of a write sequence: bytes to send, then a wait.
struct Etape {
    std::string octets;
    int attenteMs = 0;
};

// Writing a typed identification record into the console probed in `etat`
// (the record read there did not decode); the caller then waits 500 ms and
// discards the input. Empty for a state that probes no type.
std::vector<Etape> SequenceEcritureEtalon(std::uint8_t etat, const std::string& enregistrement);

// Zeroing the sensor of the identified console. A firmware older than the
// type's minimum cannot: the warning text comes back instead.
struct RemiseAZero {
    std::vector<Etape> etapes;
    std::string avertissement;
};
RemiseAZero SequenceRemiseAZero(TypeDeConsole type, const std::string& version);

}  // namespace qrv
