#include "libelles.h"

#include "vocabulaire.h"

namespace qrv {
namespace {

// The part of a test's name that says what was tested; empty for a kind
// the program does not know.
std::string Objet(const TTest& t, bool arbre) {
    const std::string& k = t.TypeTest;
    if (k == kAirRegard || k == kEauRegard) return "Regard " + t.Regard1;
    if (k == kAirBranchementRegard || k == kEauBranchementRegard)
        return "Br. " + t.RefBranchement + " / reg. " + t.Regard1;
    if (k == kAirCanalisation || k == kEauCanalisation) return "Cana. " + t.Regard1 + " - " + t.Regard2;
    if (k == kAirBranchementCanal || k == kEauBranchementCanal)
        return "Br. " + t.RefBranchement + " / cana. " + t.Regard1 + " - " + t.Regard2;
    if (k == kAirJoint) return "Joint " + t.RefBranchement + " / cana. " + t.Regard1 + " - " + t.Regard2;
    return arbre ? k : std::string();
}

}  // namespace

std::string LibelleNoeud(const TTest& t) {
    return Objet(t, true) + " le " + t.DateTest + " à " + t.HeureTest;
}

std::string LigneListe(const TTest& t) {
    const std::string objet = Objet(t, false);
    return "le " + t.DateTest + " à " + t.HeureTest + (objet.empty() ? "" : " " + objet) + " ==> " + t.Resultat;
}

Milieu MilieuDe(const std::string& k) {
    if (k.rfind("TEST A L'AIR DE ", 0) == 0) return Milieu::Air;
    if (k.rfind("TEST A L'EAU DE ", 0) == 0) return Milieu::Eau;
    return Milieu::Autre;
}

}  // namespace qrv
