#include "trames.h"

#include "etalon.h"

namespace qrv::sim {
namespace {

std::string ElargitNombre(std::string_view n) {
    const std::size_t signe = !n.empty() && (n[0] == '-' || n[0] == '+') ? 1 : 0;
    std::string r(n);
    r.insert(signe, kContenuMax - n.size(), '0');
    return r;
}

// Positions 0 to 13 keep their meaning; the checksum moves to the end and
// covers the filler too.
std::string ElargitEnregistrement(std::string_view e) {
    if (e.size() < kLongueurEnregistrement) return std::string(e);
    const bool juste = ChecksumEtalon(e.substr(0, e.size() - 1)) == e.back();
    std::string r(e.substr(0, e.size() - 1));
    while (r.size() < kContenuMax - 1) r += static_cast<char>('A' + r.size() % 26);  // no frame start in it
    char somme = ChecksumEtalon(r);
    if (!juste) somme = somme == '~' ? '%' : static_cast<char>(somme + 1);
    return r + somme;
}

// Noise between frames: any byte but the start of a data or "?" frame.
std::string Bruit(std::mt19937& alea) {
    std::uniform_int_distribution<int> longueur(1, 8), octet(0, 255);
    std::string r;
    for (int n = longueur(alea); n > 0; --n) {
        char c;
        do c = static_cast<char>(octet(alea));
        while (c == '*' || c == '?');
        r += c;
    }
    return r;
}

// Printable filler for the front of an over-long frame.
std::string Remplissage(std::size_t n, std::mt19937& alea) {
    std::uniform_int_distribution<int> lettre('A', 'Z');
    std::string r;
    while (r.size() < n) r += static_cast<char>(lettre(alea));
    return r;
}

}  // namespace

std::string Elargit(std::string_view contenu, Nature nature) {
    if (contenu.size() >= kContenuMax) return std::string(contenu);
    switch (nature) {
    case Nature::Mesure: return ElargitNombre(contenu);
    case Nature::Enregistrement: return ElargitEnregistrement(contenu);
    case Nature::Version: break;
    }
    return std::string(contenu);
}

std::string Trame(std::string_view contenu, Nature nature, const Defauts& defauts, std::mt19937& alea) {
    std::string sortie;
    if (defauts.garbage) sortie += Bruit(alea);
    if (defauts.interrogation) sortie += "?E01\r";
    std::string corps(contenu);
    if (defauts.tramesLongues) {
        corps = Elargit(contenu, nature);
        const std::size_t avant = corps.size() < kContenuLong ? kContenuLong - corps.size() : 1;
        corps = Remplissage(avant, alea) + corps;
    }
    return sortie + "*" + corps + "\r";
}

}  // namespace qrv::sim
