/*
 * Links the settings to a dossier's page setup. A table of member-pointer pairs ties each
 * header/footer text in Reglages to its field in TEntete. The signature count is paired the same
 * way, separately, because it is an integer. Copying, listing the proposed replacements and
 * applying changes all walk these pairs, so a new pair needs only a table entry.
 */
#include "defauts.h"

#include <array>
#include <cstdint>

namespace qrv {
namespace {

// A page setting of the dossier and the setting it is taken from, with the
// caption the options give it.
template <class T>
struct ChampPage {
    const char* libelle;
    T Reglages::*reglage;
    T TEntete::*dossier;
};

// Adding a text here extends copying, replacement listing and applying at once.
constexpr std::array<ChampPage<std::string>, 5> kTextesPages = {{
    {"Entête 1", &Reglages::Cartouche1, &TEntete::Entete1},
    {"Entête 2", &Reglages::Cartouche2, &TEntete::Entete2},
    {"Entête 3", &Reglages::Cartouche3, &TEntete::Entete3},
    {"Bas de page 1", &Reglages::Pages1, &TEntete::BasDePage1},
    {"Bas de page 2", &Reglages::Pages2, &TEntete::BasDePage2},
}};
constexpr ChampPage<std::int32_t> kSignatures{"Nombre de signatures", &Reglages::NombreSignatures,
                                              &TEntete::NbSignatures};

std::string Texte(const std::string& valeur) { return valeur; }
// Only used to caption the signature count in a Remplacement.
std::string Texte(std::int32_t valeur) { return std::to_string(valeur); }

// The texts and the number of signatures, in the order of the options.
template <class Action>
void PourChaqueChamp(Action&& action) {
    for (const auto& champ : kTextesPages) action(champ);
    action(kSignatures);
}

}  // namespace

void CopieTextesPages(const Reglages& r, TEntete& e) {
    for (const auto& champ : kTextesPages) e.*champ.dossier = r.*champ.reglage;
}

TEntete EnteteDepuis(const Reglages& r) {
    TEntete e;
    e.MargeHaute = r.MargeH;
    e.MargeGauche = r.Marge;
    e.PremierePage = r.PremierePage;
    CopieTextesPages(r, e);
    e.AvecPageGarde = r.Cartouche;
    e.AvecSynthese = r.TableauRecap;
    e.AvecResultats = r.ResultatEssai;
    e.AvecHeure = r.HeureEssai;
    e.NbSignatures = r.NombreSignatures;
    return e;
}

// The Cofrac logo is set only when the report is Cofrac. Otherwise LogoSuppl keeps whatever
// Reinitialise left.
void ReinitialiseDossier(TRapport& rapport, const Reglages& r) {
    rapport.Reinitialise(r.Rapports, EnteteDepuis(r));
    TCartouche& c = rapport.Cartouche;
    c.Cofrac = r.RapportCofrac;
    c.NumAccreditation = r.NumeroAccreditation;
    c.MentionsCofrac = r.Mentions;
    if (c.Cofrac) c.LogoSuppl = r.LogoCofrac;
}

std::vector<Remplacement> RemplacementsPages(const Reglages& avant, const Reglages& apres, const TEntete& dossier) {
    std::vector<Remplacement> remplacements;
    PourChaqueChamp([&](const auto& champ) {
        const auto& nouveau = apres.*champ.reglage;
        // A setting is offered only when it changed and the dossier does not already hold the new
        // value. If a footer went from "A" to "B" and the dossier already says "B", nothing is
        // listed.
        if (avant.*champ.reglage != nouveau && dossier.*champ.dossier != nouveau)
            remplacements.push_back({champ.libelle, Texte(dossier.*champ.dossier), Texte(nouveau)});
    });
    return remplacements;
}

void AppliqueChangementsPages(const Reglages& avant, const Reglages& apres, TEntete& dossier) {
    PourChaqueChamp([&](const auto& champ) {
        // Unlike RemplacementsPages, this does not compare with the dossier's own value. Every
        // changed setting overwrites it.
        if (avant.*champ.reglage != apres.*champ.reglage) dossier.*champ.dossier = apres.*champ.reglage;
    });
}

}  // namespace qrv
