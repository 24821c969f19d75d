#pragma once
// The identification record a simulated console holds, built from the
// fields an operator knows (console number, sensor, calibration date, gain).

#include "etalon.h"

#include <optional>
#include <string>
#include <string_view>

namespace qrv::sim {

struct Identite {
    std::string numero = "287-0306";   // "nnn-yymm"
    std::string capteur = "V00450/14"; // letter, up to five digits, "/", up to two digits
    DateCalendrier etalonnage;          // the caller picks a recent default
    std::string gain = "15.5423";      // at least 0, below 72.9
};

// The 15-byte record of these fields; nullopt with `erreur` naming the field
// that is out of its range or not in its form.
std::optional<std::string> EnregistrementDe(const Identite& identite, std::string& erreur);

// "14/01/2008" as a calendar date.
std::optional<DateCalendrier> LitDate(std::string_view texte);

// The same record with a last byte that is not its checksum.
std::string AvecFausseSomme(std::string enregistrement);

}  // namespace qrv::sim
