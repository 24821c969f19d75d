/*
 * Turns the identification fields an operator types into the console's encoded record, and checks
 * a calibration date typed as text. Each field has a reader that checks the text's form and range
 * and fills one part of a ChampsEtalon. EnregistrementDe runs the readers in a fixed order, stops
 * at the first failure with a message naming that field, and otherwise hands the filled fields to
 * EncodeChampsEtalon.
 */
#include "identite.h"

#include "texte.h"

#include <cctype>
#include <cmath>

namespace qrv::sim {
namespace {

// True only when the length is from min to max and every character is a decimal digit, so an empty
// string fails whenever min is at least 1.
bool Chiffres(std::string_view s, std::size_t min, std::size_t max) {
    if (s.size() < min || s.size() > max) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Every call in this file comes after Chiffres has accepted the same text, so the optional is
// expected to hold a value when it is dereferenced.
int Entier(std::string_view s) { return static_cast<int>(*LitEntier(s)); }

// "287-0306": console 287, made in March 2006 (q = yymm = 306).
bool LitNumero(std::string_view s, ChampsEtalon& c) {
    if (s.size() != 8 || s[3] != '-' || !Chiffres(s.substr(0, 3), 3, 3) || !Chiffres(s.substr(4), 4, 4))
        return false;
    c.NumeroConsole = Entier(s.substr(0, 3));
    c.q = Entier(s.substr(4));
    // The last two digits must be a month: "287-0313" fails because 313 % 100 is 13, and
    // "150-0306" fails on the console range.
    return c.NumeroConsole >= 200 && c.NumeroConsole <= 919 && c.q % 100 >= 1 && c.q % 100 <= 12;
}

// "V00450/14": letter V, sensor 450, suffix 14.
bool LitCapteur(std::string_view s, ChampsEtalon& c) {
    const auto barre = s.find('/');
    if (s.empty() || s[0] < 'A' || s[0] > 'Z' || barre == std::string_view::npos) return false;
    const auto numero = s.substr(1, barre - 1), suffixe = s.substr(barre + 1);
    if (!Chiffres(numero, 1, 5) || !Chiffres(suffixe, 1, 2)) return false;
    c.Lettre = s[0];
    // "V00450/14" gives 450 * 100 + 14 = 45014. A one-digit suffix is not padded, so "/5" and
    // "/05" both give 45005.
    c.n = Entier(numero) * 100L + Entier(suffixe);
    return true;
}

bool LitGain(std::string_view s, ChampsEtalon& c) {
    const auto g = LitNombre(s);
    // Only text that reads as a number passes; the first check bounds the value before it is
    // scaled.
    if (!g || *g < 0 || *g >= 72.9) return false;
    c.g = std::lround(std::nearbyint(*g * 10000.0));
    // The scaled value can round up past the bound: 72.89999 gives 728999.9, which rounds to
    // 729000 and is rejected. On that path c.g is already written, but the caller discards c.
    return c.g <= 728999;  // three base-90 digits
}

}  // namespace

std::optional<DateCalendrier> LitDate(std::string_view s) {
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return std::nullopt;
    if (!Chiffres(s.substr(0, 2), 2, 2) || !Chiffres(s.substr(3, 2), 2, 2) || !Chiffres(s.substr(6), 4, 4))
        return std::nullopt;
    // The string is read day first: "14/01/2008" becomes year 2008, month 1, day 14. DateValide
    // then rejects dates such as "31/02/2008".
    DateCalendrier d{Entier(s.substr(6)), Entier(s.substr(3, 2)), Entier(s.substr(0, 2))};
    if (!DateValide(d.annee, d.mois, d.jour)) return std::nullopt;
    return d;
}

std::optional<std::string> EnregistrementDe(const Identite& id, std::string& erreur) {
    ChampsEtalon c;
    // The fields are checked in a fixed order, and erreur describes only the first one that fails.
    // The calibration date is already a DateCalendrier and is not checked here.
    if (!LitNumero(id.numero, c)) erreur = "console number \"" + id.numero + "\": expected 200-0101 to 919-9912";
    else if (!LitCapteur(id.capteur, c)) erreur = "sensor \"" + id.capteur + "\": expected a capital and digits like V00450/14";
    else if (!LitGain(id.gain, c)) erreur = "gain \"" + id.gain + "\": expected a number from 0 to below 72.9";
    else {
        c.DateEtalonnage = id.etalonnage;
        return EncodeChampsEtalon(c);
    }
    return std::nullopt;
}

std::string AvecFausseSomme(std::string e) {
    if (e.empty()) return e;
    // The checksum covers every byte but the last, and the last byte is then replaced with a
    // different one. After '~' the replacement is '%' rather than the byte that follows '~'.
    const char juste = ChecksumEtalon(std::string_view(e).substr(0, e.size() - 1));
    e.back() = juste == '~' ? '%' : static_cast<char>(juste + 1);
    return e;
}

}  // namespace qrv::sim
