#include "textesrapport.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "rapport.h"
#include "texte.h"
#include "vocabulaire.h"

namespace qrv {

ErreurConversion::ErreurConversion(const std::string& texte)
    : std::runtime_error("'" + texte + "' n'est pas une valeur numérique correcte") {}

Groupe GroupeDe(std::string_view k) {
    if (k == kAirRegard || k == kEauRegard) return Groupe::Regard;
    if (k == kAirBranchementRegard || k == kEauBranchementRegard) return Groupe::BranchementRegard;
    if (k == kAirCanalisation || k == kEauCanalisation) return Groupe::Canalisation;
    if (k == kAirBranchementCanal || k == kEauBranchementCanal) return Groupe::BranchementCanal;
    if (k == kAirJoint) return Groupe::Joint;
    return Groupe::Aucun;
}

// The five air kinds by name: a kind that merely starts like them is none.
bool EstEssaiAir(std::string_view k) {
    return k == kAirRegard || k == kAirBranchementRegard || k == kAirCanalisation || k == kAirBranchementCanal ||
           k == kAirJoint;
}

// The four water kinds of the report; a water kind outside them (the
// connection box) is laid out like an air test.
bool EstEssaiEau(std::string_view k) {
    return k == kEauRegard || k == kEauBranchementRegard || k == kEauCanalisation || k == kEauBranchementCanal;
}

std::string NatureEffluent(int index) {
    static constexpr std::array<const char*, 7> kNatures = {
        "Eaux usées", "Eaux pluviales", "Eaux pluviales et eaux usées", "Unitaire",
        "Eaux industrielles", "Eau potable", "Indéfini"};
    return index >= 0 && index < 7 ? kNatures[index] : "";
}

namespace {

// Civil date of a day count from 1 March 0000, after H. Hinnant's algorithm.
void DateCivile(long jours, int& a, int& m, int& j) {
    const long z = jours + 719468;
    const long ere = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - ere * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    j = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    a = static_cast<int>(yoe + ere * 400 + (m <= 2));
}

constexpr long kUnixMoinsDelphi = 25569;  // 1 January 1970 in the dossier's day count

std::string Deux(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string DateLongue(double joursDelphi) {
    static constexpr std::array<const char*, 12> kMois = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                                          "août", "septembre", "octobre", "novembre", "décembre"};
    if (!std::isfinite(joursDelphi) || std::fabs(joursDelphi) > 3.0e6) return {};
    // The day of a date held as a day count: the count rounded to the
    // millisecond, then its whole part toward zero, so that -0.5 (noon of
    // 30 December 1899) stays on that day, as the date reading of the file
    // format has it.
    constexpr double kMsParJour = 86400000.0;
    const long jours = static_cast<long>(std::nearbyint(joursDelphi * kMsParJour) / kMsParJour);
    int a, m, j;
    DateCivile(jours - kUnixMoinsDelphi, a, m, j);
    std::string annee = std::to_string(a);
    if (annee.size() < 4) annee.insert(0, 4 - annee.size(), '0');
    return Deux(j) + " " + kMois[m - 1] + " " + annee;
}

std::optional<long> LitDateCourte(std::string_view t) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    const auto j = LitEntier(t.substr(0, 2)), m = LitEntier(t.substr(3, 2)), a = LitEntier(t.substr(6, 4));
    if (!j || !m || !a || !DateValide(static_cast<int>(*a), static_cast<int>(*m), static_cast<int>(*j)))
        return std::nullopt;
    return static_cast<long>(DateDelphi(static_cast<int>(*a), static_cast<int>(*m), static_cast<int>(*j)));
}

bool EtalonnagePerime(std::string_view dateTest, std::string_view dateEtalonnage) {
    const auto essai = LitDateCourte(dateTest), etalon = LitDateCourte(dateEtalonnage);
    return essai && etalon && *essai - *etalon > 365;
}

std::optional<Verdict> VerdictSynthese(std::string_view r) {
    if (r == kConforme) return Verdict{"CONFORME", true};
    if (r == kNonEffectue) return Verdict{"NON FAIT"};
    if (r == kNonConforme) return Verdict{"NON CONF"};
    if (r == kPressurisationImpossible) return Verdict{"PRESS IMP"};
    if (r == kNonMaintienPression) return Verdict{"N MAINTENU"};
    if (r == kInterruptionOperateur) return Verdict{"ARRETE"};
    return std::nullopt;
}

std::optional<Verdict> VerdictEssai(std::string_view r) {
    if (r == kConforme) return Verdict{"CONFORME", true};
    if (r == kNonEffectue) return Verdict{"NON FAIT"};
    if (r == kNonConforme) return Verdict{"NON CONFORME"};
    if (r == kPressurisationImpossible) return Verdict{"PRESSURISATION IMPOSSIBLE"};
    if (r == kNonMaintienPression) return Verdict{"PRESSION NON MAINTENUE"};
    if (r == kInterruptionOperateur) return Verdict{"ARRETE PAR L'OPERATEUR"};
    return std::nullopt;
}

std::string FormatDeuxDecimales(double v) {
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%2.2f", v);
    return tampon;
}

}  // namespace qrv
