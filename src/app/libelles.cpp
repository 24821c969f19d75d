#include "libelles.h"

#include "catalogue.h"

namespace qrv {
namespace {

// The part of a test's name that says what was tested; empty for a kind
// the program does not know.
std::string Objet(const TTest& t, bool arbre) {
    if (const std::optional<Ouvrage> o = OuvrageDe(t.TypeTest)) return Remplit(DescriptionDe(*o).arbre, t);
    return arbre ? t.TypeTest : std::string();
}

}  // namespace

std::string LibelleNoeud(const TTest& t) {
    return Objet(t, true) + " le " + t.DateTest + " à " + t.HeureTest;
}

std::string LigneListe(const TTest& t) {
    const std::string objet = Objet(t, false);
    return "le " + t.DateTest + " à " + t.HeureTest + (objet.empty() ? "" : " " + objet) + " ==> " + t.Resultat;
}

}  // namespace qrv
