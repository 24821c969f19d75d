/*
 * Turns raw dossier values into the French texts of the report pages: effluent names, long dates,
 * verdict labels and two-decimal numbers. It also reads "dd/mm/yyyy" texts as day counts, through
 * LitEntier, DateValide and DateDelphi, which is how a calibration date is compared with its test
 * date.
 */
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

std::string NatureEffluent(int index) {
    static constexpr std::array<const char*, 7> kNatures = {
        "Eaux usées", "Eaux pluviales", "Eaux pluviales et eaux usées", "Unitaire",
        "Eaux industrielles", "Eau potable", "Indéfini"};
    // An index outside 0..6, such as -1 or 7, gives an empty name rather than reading outside the
    // array.
    return index >= 0 && index < 7 ? kNatures[index] : "";
}

namespace {

// Only 0..9 get a leading zero, so 3 gives "03" and 12 stays "12".
std::string Deux(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string DateLongue(double joursDelphi) {
    static constexpr std::array<const char*, 12> kMois = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                                          "août", "septembre", "octobre", "novembre", "décembre"};
    const auto date = DateDeJours(joursDelphi);
    // A day count that DateDeJours rejects (infinite, NaN or beyond 3e6 days) gives an empty text.
    if (!date) return {};
    std::string annee = std::to_string(date->annee);
    // Years below 1000 are zero-padded to four digits, so 987 prints as "0987".
    if (annee.size() < 4) annee.insert(0, 4 - annee.size(), '0');
    return Deux(date->jour) + " " + kMois[date->mois - 1] + " " + annee;
}

std::optional<long> LitDateCourte(std::string_view t) {
    // Only the exact ten-character shape with slashes at offsets 2 and 5 is looked at; "1/3/2025"
    // is refused here.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    // LitEntier trims spaces and drops a leading '+', so a field such as " 3" still reads as 3.
    const auto j = LitEntier(t.substr(0, 2)), m = LitEntier(t.substr(3, 2)), a = LitEntier(t.substr(6, 4));
    if (!j || !m || !a || !DateValide(static_cast<int>(*a), static_cast<int>(*m), static_cast<int>(*j)))
        return std::nullopt;
    return static_cast<long>(DateDelphi(static_cast<int>(*a), static_cast<int>(*m), static_cast<int>(*j)));
}

bool EtalonnagePerime(std::string_view dateTest, std::string_view dateEtalonnage) {
    const auto essai = LitDateCourte(dateTest), etalon = LitDateCourte(dateEtalonnage);
    // With a test on 01/03/2025 and a calibration on 01/03/2024 the gap is exactly 365 days, which
    // is not stale; a calibration one day earlier is.
    return essai && etalon && *essai - *etalon > 365;
}

// Only kConforme is marked conforme; a text matching none of the six results gives nullopt.
std::optional<Verdict> VerdictSynthese(std::string_view r) {
    if (r == kConforme) return Verdict{"CONFORME", true};
    if (r == kNonEffectue) return Verdict{"NON FAIT"};
    if (r == kNonConforme) return Verdict{"NON CONF"};
    if (r == kPressurisationImpossible) return Verdict{"PRESS IMP"};
    if (r == kNonMaintienPression) return Verdict{"N MAINTENU"};
    if (r == kInterruptionOperateur) return Verdict{"ARRETE"};
    return std::nullopt;
}

// Same six results as VerdictSynthese, with the full wording used on the result page.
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
    // The width 2 is only a minimum and two decimals are always printed: 3.14159 gives "3.14". The
    // separator follows LC_NUMERIC, which SeparateurDecimalPoint sets to the "C" locale.
    std::snprintf(tampon, sizeof tampon, "%2.2f", v);
    return tampon;
}

}  // namespace qrv
