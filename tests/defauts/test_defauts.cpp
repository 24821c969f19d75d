#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "defauts.h"

using namespace qrv;

TEST(Defauts, ANewDossierTakesTheSettings) {
    Reglages reglages;
    reglages.Rapports = "/srv/rapports/";
    reglages.MargeH = 12;
    reglages.Marge = 14;
    reglages.PremierePage = 5;
    reglages.Cartouche2 = "Rue des Écluses";
    reglages.TableauRecap = false;
    reglages.NombreSignatures = 2;
    reglages.NumeroAccreditation = "1-2345";
    reglages.Mentions = {"A", "B"};
    reglages.LogoCofrac = "\xFF\xD8logo";
    for (bool cofrac : {false, true}) {
        reglages.RapportCofrac = cofrac;
        TRapport r;
        r.AjouteTest();
        r.Cartouche.Commune = "Ailleurs";
        r.Modifie = true;
        ReinitialiseDossier(r, reglages);
        EXPECT_EQ(r.NomFichier, "/srv/rapports/NOUVEAU.QRV");
        EXPECT_EQ(r.NbTests(), 0);
        EXPECT_EQ(r.Cartouche.Commune, "");
        EXPECT_EQ(r.IndexCourant(), 0);
        EXPECT_EQ(r.MargeHaute, 12);
        EXPECT_EQ(r.MargeGauche, 14);
        EXPECT_EQ(r.PremierePage, 5);
        EXPECT_EQ(r.Entete2, "Rue des Écluses");
        EXPECT_EQ(r.AvecSynthese, 0);
        EXPECT_EQ(r.AvecPageGarde, 1);
        EXPECT_EQ(r.NbSignatures, 2);
        EXPECT_EQ(r.Cartouche.Cofrac, cofrac);
        EXPECT_EQ(r.Cartouche.NumAccreditation, "1-2345");
        EXPECT_EQ(r.Cartouche.MentionsCofrac, reglages.Mentions);
        EXPECT_EQ(r.Cartouche.LogoSuppl, cofrac ? reglages.LogoCofrac : "");
        EXPECT_FALSE(r.Modifie);
    }
}

// The options changed after a dossier was made with the former settings:
// what the dossier is offered, and what applying the change leaves in it.
struct CasChangement {
    const char* nom;
    std::function<void(Reglages&)> options;       // what OK in the options changed
    std::function<void(TEntete&)> miseEnPage;     // the dossier's own page set-up, before
    std::vector<Remplacement> offerts;
    std::function<void(TEntete&)> applique;       // what applying changes in the dossier
};

void PrintTo(const CasChangement& c, std::ostream* os) { *os << c.nom; }
namespace qrv {
void PrintTo(const Remplacement& r, std::ostream* os) { *os << r.libelle << " : " << r.ancien << " -> " << r.nouveau; }
}  // namespace qrv

// Every page setting of the dossier, to compare two dossiers whole.
std::vector<std::string> Vue(const TEntete& e) {
    return {e.Entete1, e.Entete2, e.Entete3, e.BasDePage1, e.BasDePage2, std::to_string(e.NbSignatures),
            std::to_string(e.MargeHaute), std::to_string(e.MargeGauche), std::to_string(e.PremierePage),
            std::to_string(e.AvecPageGarde), std::to_string(e.AvecSynthese), std::to_string(e.AvecResultats),
            std::to_string(e.AvecHeure)};
}

class ChangementReglages : public ::testing::TestWithParam<CasChangement> {};

TEST_P(ChangementReglages, OffertEtApplique) {
    const CasChangement& c = GetParam();
    const Reglages avant;
    Reglages apres = avant;
    c.options(apres);
    TEntete dossier = EnteteDepuis(avant);
    if (c.miseEnPage) c.miseEnPage(dossier);
    EXPECT_EQ(RemplacementsPages(avant, apres, dossier), c.offerts);
    TEntete attendu = dossier;
    if (c.applique) c.applique(attendu);
    AppliqueChangementsPages(avant, apres, dossier);
    EXPECT_EQ(Vue(dossier), Vue(attendu));
    EXPECT_TRUE(RemplacementsPages(avant, apres, dossier).empty());
}

const CasChangement kChangements[] = {
    {"Entete1",
     [](Reglages& r) { r.Cartouche1 = "SARL Dupont"; },
     nullptr,
     {{"Entête 1", "<Nom de la Société>", "SARL Dupont"}},
     [](TEntete& e) { e.Entete1 = "SARL Dupont"; }},
    {"Entete3Vide",
     [](Reglages& r) { r.Cartouche3 = ""; },
     nullptr,
     {{"Entête 3", "<Téléphone et fax de la société>", ""}},
     [](TEntete& e) { e.Entete3 = ""; }},
    {"Signatures",
     [](Reglages& r) { r.NombreSignatures = 2; },
     nullptr,
     {{"Nombre de signatures", "3", "2"}},
     [](TEntete& e) { e.NbSignatures = 2; }},
    {"ToutDansLOrdreDesOptions",
     [](Reglages& r) {
         r.Pages2 = "b2";
         r.NombreSignatures = 1;
         r.Cartouche1 = "e1";
         r.Pages1 = "b1";
         r.Cartouche3 = "e3";
         r.Cartouche2 = "e2";
     },
     nullptr,
     {{"Entête 1", "<Nom de la Société>", "e1"},
      {"Entête 2", "<Adresse de la société>", "e2"},
      {"Entête 3", "<Téléphone et fax de la société>", "e3"},
      {"Bas de page 1", "<Nom de la Société>", "b1"},
      {"Bas de page 2", "<Adresse de la société>", "b2"},
      {"Nombre de signatures", "3", "1"}},
     [](TEntete& e) {
         e.Entete1 = "e1";
         e.Entete2 = "e2";
         e.Entete3 = "e3";
         e.BasDePage1 = "b1";
         e.BasDePage2 = "b2";
         e.NbSignatures = 1;
     }},
    // What the dossier already holds is not offered again.
    {"DejaDansLeDossier",
     [](Reglages& r) {
         r.Cartouche1 = "SARL Dupont";
         r.NombreSignatures = 2;
     },
     [](TEntete& e) {
         e.Entete1 = "SARL Dupont";
         e.NbSignatures = 2;
     },
     {},
     nullptr},
    // A line the dossier's page set-up changed is replaced only when the
    // options changed that line; it shows the dossier's own text.
    {"MiseEnPageDuDossierGardee",
     [](Reglages& r) { r.Pages1 = "SARL Dupont"; },
     [](TEntete& e) { e.Entete2 = "Agence Nord"; },
     {{"Bas de page 1", "<Nom de la Société>", "SARL Dupont"}},
     [](TEntete& e) { e.BasDePage1 = "SARL Dupont"; }},
    {"MiseEnPageDuDossierRemplacee",
     [](Reglages& r) { r.Cartouche2 = "Rue des Écluses"; },
     [](TEntete& e) { e.Entete2 = "Agence Nord"; },
     {{"Entête 2", "Agence Nord", "Rue des Écluses"}},
     [](TEntete& e) { e.Entete2 = "Rue des Écluses"; }},
    // The signatories' names and the inspection body's name are read from the
    // settings when the report is printed; margins, numbering and the parts
    // of the report stay the dossier's.
    {"HorsDuDossier",
     [](Reglages& r) {
         r.NomEtabli = "J. Martin";
         r.NomVerifie = "A. Roux";
         r.NomApprouve = "P. Blanc";
         r.Organisme = "CONTROLE SUD";
         r.Marge = 20;
         r.MargeH = 25;
         r.PremierePage = 4;
         r.TableauRecap = false;
         r.HeureEssai = false;
         r.Port = 2;
     },
     nullptr,
     {},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cas, ChangementReglages, ::testing::ValuesIn(kChangements),
                         [](const auto& cas) { return std::string(cas.param.nom); });
