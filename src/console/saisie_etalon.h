#pragma once
// Calibration entry: the operator types a console's calibration data into a
// form protected by the daily access code, and the form turns them into an
// identification record (layout in etalon.h) to be written into the console.
// This header holds the form's logic without the form: the checks of the OK
// button, the record they build, the access code of the day and the consoles
// whose data are known in advance.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "etalon.h"
#include "texte.h"

namespace qrv {

inline constexpr std::string_view kTitreSaisieEtalon = "Gestion des données d'étalonnage";
inline constexpr std::string_view kMessageSaisieInvalide = "Mot de passe ou données incorrecte";
inline constexpr std::string_view kQuestionConsolePredefinie = "Voulez-vous utiliser ces données prédéfinies ?";
inline constexpr std::string_view kMasqueNumeroConsole = "000-0000";
inline constexpr std::string_view kGainInitial = "1.0000";

// The texts of the form's fields, as the operator left them.
struct SaisieEtalon {
    std::string NumeroConsole;        // typed in the mask "000-0000", e.g. "234-0123"
    std::string LettreCapteur;        // "Z" of "Z12345/78"
    std::string NumeroCapteur;        // "12345"
    std::string SuffixeCapteur;       // "78"
    DateCalendrier DateEtalonnage;    // the date picked
    std::string Gain{kGainInitial};   // "." as decimal separator
    std::string MotDePasse;
};

// The rules of the OK button, in the order they are checked.
enum class RegleSaisie {
    NumeroConsole,   // first 3 characters: 200 to 919
    DateConsole,     // characters 5 to 8 as q: q <= 9912, q mod 100 from 1 to 12
    LettreCapteur,   // exactly one capital "A" to "Z"
    NumeroCapteur,   // 0 to 99999
    SuffixeCapteur,  // 0 to 99
    Gain,            // at least 0 and below 72.9
    CodeAcces,       // the access code of today
};

// Every rule is evaluated; the failed ones come back in rule order (empty
// when the entry is valid). A text that is not a number fails its rule.
std::vector<RegleSaisie> ReglesEnEchec(const SaisieEtalon& saisie, const Instant& aujourdhui);

// The 15-byte record for a valid entry; nullopt when any rule fails.
std::optional<std::string> EncodeEtalon(const SaisieEtalon& saisie, const Instant& aujourdhui);

// The access code of a day: the date as six digits ddmmyy, read backwards.
// 11 December 2026 gives "622111".
std::string CodeAcces(const Instant& jour);

// Consoles whose calibration data are known in advance: leaving the console
// number field with one of these numbers fills the other fields.
struct ConsolePredefinie {
    std::string_view Numero;
    std::string_view LettreCapteur;
    std::string_view NumeroCapteur;
    std::string_view SuffixeCapteur;
    DateCalendrier DateEtalonnage;
    std::string_view Gain;
};

inline constexpr std::array<ConsolePredefinie, 4> kConsolesPredefinies{{
    {"285-0306", "U", "01659", "15", {2006, 8, 30}, "05.2805"},
    {"286-0306", "V", "00450", "13", {2008, 1, 10}, "59.7683"},
    {"287-0306", "V", "00450", "14", {2008, 1, 14}, "15.5423"},
    {"314-0512", "X", "02633", "06", {2008, 1, 7}, "72.7412"},
}};

// The row whose number equals the text exactly, or nullptr.
const ConsolePredefinie* ConsolePredefinieParNumero(std::string_view numero);

// Puts the row's letter, sensor number, suffix, date and gain into the entry;
// the console number and the access code are left as they are.
void RemplitSaisie(SaisieEtalon& saisie, const ConsolePredefinie& console);

}  // namespace qrv
