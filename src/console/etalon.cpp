#include "etalon.h"

#include "texte.h"

namespace qrv {
namespace {

int Chiffre(char octet) {
    const int b = static_cast<unsigned char>(octet);
    return b < kDecalageChiffre ? 0 : b - kDecalageChiffre;
}

char Octet(long chiffre) {
    return static_cast<char>(static_cast<unsigned char>(chiffre + kDecalageChiffre));
}

// Right-aligned in `largeur` places with the blanks turned into "0". The
// values written here are never negative.
std::string Cadre(long long valeur, std::size_t largeur) {
    std::string s = std::to_string(valeur);
    if (s.size() < largeur) s.insert(0, largeur - s.size(), '0');
    return s;
}

}  // namespace

char ChecksumEtalon(std::string_view octets) {
    unsigned long long somme = 0;
    for (char c : octets) somme += static_cast<unsigned char>(c);
    return Octet(static_cast<long>(somme % 90));
}

std::optional<ValeursConsole> DecodeEtalon(std::string_view enregistrement) {
    if (enregistrement.size() < kLongueurEnregistrement) return std::nullopt;

    std::array<int, 14> d{};
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = Chiffre(enregistrement[i]);

    ValeursConsole v;
    v.Gain = static_cast<double>(d[0] * 8100 + d[1] * 90 + d[2]) / 10000.0;
    v.DateEtalonnage = {2000 + d[5], d[4], d[3]};

    const long long n = static_cast<long long>(d[7]) * 729000 + d[8] * 8100 + d[9] * 90 + d[10];
    // The letter is the byte itself, a Windows-1252 character like every text
    // the console and the dossier file hold; in memory texts are UTF-8.
    v.Capteur = Cp1252VersUtf8(enregistrement.substr(6, 1)) + Cadre(n / 100, 5) + "/" + Cadre(n % 100, 2);

    // Digits 0, 1 and 2 stand for the years 97, 98 and 99.
    const int yy = d[13] >= 3 ? d[13] - 3 : d[13] + 97;

    // Position 11 packs the console month with the number's high part; a
    // multiple of 12 is month 12 of the previous high part.
    const int m = d[11];
    int numero = 0, mois = 0;
    if (m % 12 != 0) {
        numero = (m / 12) * 90 + 200 + d[12];
        mois = m % 12;
    } else {
        numero = (m / 12 - 1) * 90 + 200 + d[12];
        mois = 12;
    }
    v.Numero = Cadre(numero, 3) + "-" + Cadre(yy, 2) + Cadre(mois, 2);

    const std::string_view corps = enregistrement.substr(0, enregistrement.size() - 1);
    if (ChecksumEtalon(corps) != enregistrement.back()) return std::nullopt;

    // A calibration date that is no calendar date can neither be shown nor
    // aged: such a record is as unreadable as one with a bad checksum.
    if (!DateValide(v.DateEtalonnage.annee, v.DateEtalonnage.mois, v.DateEtalonnage.jour))
        return std::nullopt;
    return v;
}

std::string EncodeChampsEtalon(const ChampsEtalon& c) {
    std::string r;
    r.reserve(kLongueurEnregistrement);
    r += Octet(c.g / 8100);
    r += Octet((c.g % 8100) / 90);
    r += Octet(c.g % 90);
    r += Octet(c.DateEtalonnage.jour);
    r += Octet(c.DateEtalonnage.mois);
    r += Octet((c.DateEtalonnage.annee % 100 + 100) % 100);
    r += c.Lettre;
    r += Octet(c.n / 729000);
    r += Octet((c.n % 729000) / 8100);
    r += Octet((c.n % 8100) / 90);
    r += Octet(c.n % 90);
    r += Octet(((c.NumeroConsole - 200) / 90) * 12 + c.q % 100);
    r += Octet((c.NumeroConsole - 200) % 90);
    r += Octet((c.q / 100 + 3) % 100);
    r += ChecksumEtalon(r);
    return r;
}

}  // namespace qrv
