/*
 * Checks the fields of a calibration entry and turns a valid one into its record. Verifie applies
 * every rule once and keeps each value that passes; ReglesEnEchec lists the failed rules from it,
 * and EncodeEtalon runs it again and packs the values into ChampsEtalon. The access code is
 * today's date written backwards, and known consoles are found by their exact number.
 */
#include "saisie_etalon.h"

#include <cmath>

namespace qrv {
namespace {

// Nearest whole number, ties to even, whatever the floating-point rounding
// mode in force.
long ArrondiPair(double x) {
    const double bas = std::floor(x);
    const double reste = x - bas;
    double r = bas;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A gain times 10000 that lands
    // just below a whole number still rounds up to it.
    if (reste > 0.5 || (reste == 0.5 && std::fmod(bas, 2.0) != 0.0)) r = bas + 1.0;
    return static_cast<long>(r);
}

std::string_view Morceau(std::string_view texte, std::size_t debut, std::size_t longueur) {
    // substr would throw when the start lies past the end, so a number field shorter than the mask
    // yields an empty piece instead.
    if (debut >= texte.size()) return {};
    return texte.substr(debut, longueur);
}

std::optional<long long> EntierEntre(std::string_view texte, long long min, long long max) {
    const auto v = LitEntier(texte);
    if (!v || *v < min || *v > max) return std::nullopt;
    return v;
}

// The checked values of an entry; a field is empty when its rule failed.
struct Controle {
    std::optional<long long> numero, q, capteur, suffixe;
    std::optional<char> lettre;
    std::optional<long> g;
    bool code = false;
};

Controle Verifie(const SaisieEtalon& s, const Instant& aujourdhui) {
    Controle c;
    c.numero = EntierEntre(Morceau(s.NumeroConsole, 0, 3), 200, 919);
    // For "285-0306" the number comes from "285" and q from "0306": 306 ends in 06, which passes,
    // while an ending of 00 or 13, or any q above 9912, fails.
    if (const auto q = LitEntier(Morceau(s.NumeroConsole, 4, 4)); q && *q <= 9912 && *q % 100 >= 1 && *q % 100 <= 12)
        c.q = q;
    if (s.LettreCapteur.size() == 1 && s.LettreCapteur[0] >= 'A' && s.LettreCapteur[0] <= 'Z')
        c.lettre = s.LettreCapteur[0];
    c.capteur = EntierEntre(s.NumeroCapteur, 0, 99999);
    c.suffixe = EntierEntre(s.SuffixeCapteur, 0, 99);
    if (const auto gain = LitNombre(s.Gain); gain && *gain >= 0.0 && *gain < 72.9)
        c.g = ArrondiPair(*gain * 10000.0);
    c.code = s.MotDePasse == CodeAcces(aujourdhui);
    return c;
}

}  // namespace

std::vector<RegleSaisie> ReglesEnEchec(const SaisieEtalon& saisie, const Instant& aujourdhui) {
    const Controle c = Verifie(saisie, aujourdhui);
    std::vector<RegleSaisie> echecs;
    if (!c.numero) echecs.push_back(RegleSaisie::NumeroConsole);
    if (!c.q) echecs.push_back(RegleSaisie::DateConsole);
    if (!c.lettre) echecs.push_back(RegleSaisie::LettreCapteur);
    if (!c.capteur) echecs.push_back(RegleSaisie::NumeroCapteur);
    if (!c.suffixe) echecs.push_back(RegleSaisie::SuffixeCapteur);
    if (!c.g) echecs.push_back(RegleSaisie::Gain);
    if (!c.code) echecs.push_back(RegleSaisie::CodeAcces);
    return echecs;
}

std::optional<std::string> EncodeEtalon(const SaisieEtalon& saisie, const Instant& aujourdhui) {
    const Controle c = Verifie(saisie, aujourdhui);
    // Verifie runs again here instead of relying on an earlier ReglesEnEchec, so a record is built
    // only from an entry that passes every rule.
    if (!c.numero || !c.q || !c.lettre || !c.capteur || !c.suffixe || !c.g || !c.code) return std::nullopt;
    ChampsEtalon champs;
    champs.g = *c.g;
    champs.DateEtalonnage = saisie.DateEtalonnage;
    champs.Lettre = *c.lettre;
    // The sensor number and suffix are joined as number*100 + suffix: 450 and 13 give 45013.
    champs.n = static_cast<long>(*c.capteur * 100 + *c.suffixe);
    champs.NumeroConsole = static_cast<int>(*c.numero);
    champs.q = static_cast<int>(*c.q);
    return EncodeChampsEtalon(champs);
}

std::string CodeAcces(const Instant& jour) {
    const int chiffres[3] = {jour.jour, jour.mois, jour.annee};
    std::string ddmmyy;
    for (int v : chiffres) {
        // Each part keeps its last two digits, never negative: year 2025 gives 25, so 3 February
        // 2025 writes "030225" and returns "522030".
        const int deux = (v % 100 + 100) % 100;
        ddmmyy += static_cast<char>('0' + deux / 10);
        ddmmyy += static_cast<char>('0' + deux % 10);
    }
    return std::string(ddmmyy.rbegin(), ddmmyy.rend());
}

const ConsolePredefinie* ConsolePredefinieParNumero(std::string_view numero) {
    for (const auto& c : kConsolesPredefinies)
        if (c.Numero == numero) return &c;
    return nullptr;
}

void RemplitSaisie(SaisieEtalon& saisie, const ConsolePredefinie& console) {
    saisie.LettreCapteur = console.LettreCapteur;
    saisie.NumeroCapteur = console.NumeroCapteur;
    saisie.SuffixeCapteur = console.SuffixeCapteur;
    saisie.DateEtalonnage = console.DateEtalonnage;
    saisie.Gain = console.Gain;
}

}  // namespace qrv
