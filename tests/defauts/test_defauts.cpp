#include <gtest/gtest.h>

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
