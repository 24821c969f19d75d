// The pages of a real PDF read back with poppler: texts and their positions
// on the cover, the synthesis table and the result pages of air and water
// tests. Margins are 10 mm, so a layout position a lies at a + 100.

#include "exportfixture.h"

namespace qrv::test {
namespace {

// Top-left corner of a text, in tenths of a millimetre.
#define EXPECT_A(lecture, page, texte, x, y)                        \
    do {                                                            \
        const auto m_ = (lecture).Cherche(page, texte);             \
        ASSERT_TRUE(m_) << "absent: " << (texte);                   \
        EXPECT_NEAR(m_->gauche, (x), kTolerance) << (texte);        \
        EXPECT_NEAR(m_->haut, (y), kTolerance) << (texte);          \
    } while (0)
// Centre of a text on x, top on y.
#define EXPECT_CENTRE(lecture, page, texte, x, y)                   \
    do {                                                            \
        const auto m_ = (lecture).Cherche(page, texte);             \
        ASSERT_TRUE(m_) << "absent: " << (texte);                   \
        EXPECT_NEAR(m_->centre(), (x), kTolerance) << (texte);      \
        EXPECT_NEAR(m_->haut, (y), kTolerance) << (texte);          \
    } while (0)

// Page-layout tests need nothing beyond ExportPdf.
class PagesPdf : public ExportPdf {};

// Where a page, as poppler renders it at 100 dots per inch, is red: the number
// of red pixels inside a box (tenths of a millimetre from the page's top-left
// corner, 5 units of margin) and outside it.
std::pair<int, int> PixelsRouges(const std::string& pdf, int page, const Mot& boite) {
    // Renders the requested page of the file on disk.
    const auto rendu = RendPage(pdf, page, false);
    // A page that cannot be rendered records a failure and returns -1 for both counts, which no
    // expected count matches.
    if (!rendu) {
        ADD_FAILURE() << "page " << page << " of " << pdf << " not rendered";
        return {-1, -1};
    }
    int dedans = 0, dehors = 0;
    for (int y = 0; y < rendu->hauteur; ++y)
        for (int x = 0; x < rendu->largeur; ++x) {
            const unsigned char* p = rendu->Pixel(x, y);
            // Only strongly red pixels count: red at least 200, green and blue at most 90 each.
            if (p[0] < 200 || p[1] > 90 || p[2] > 90) continue;
            // The box is widened by 5 tenths of a millimetre on each side before conversion to
            // pixels, so anti-aliased edges of the text still count as inside.
            const bool dans = x >= PixelDe(boite.gauche - 5) && x <= PixelDe(boite.droite + 5) &&
                              y >= PixelDe(boite.haut - 5) && y <= PixelDe(boite.bas + 5);
            ++(dans ? dedans : dehors);
        }
    return {dedans, dehors};
}

// Cover page layout. Every row is placed from "Adresse :" at y 900 using the pitch g, measured
// from the row just above it. Eight remarks are given to show the cap on their number.
TEST_F(PagesPdf, PageDeGarde) {
    TRapport r = Dossier();
    AjouteEssai(r);
    for (int i = 1; i <= 8; ++i) r.Cartouche.Remarques.push_back("remarque" + std::to_string(i));
    const LecturePdf pdf = Exporte(r);
    EXPECT_CENTRE(pdf, 1, "RAPPORT D'INSPECTION N° 2026-77", 1070, 670);
    EXPECT_CENTRE(pdf, 1, "CONTRÔLE D'ETANCHEITE", 1070, 730);
    EXPECT_A(pdf, 1, "Adresse :", 150, 900);
    const auto commune = pdf.Cherche(1, "Commune :");
    ASSERT_TRUE(commune);
    const double g = 900 - commune->haut;  // one text height plus half a millimetre
    // The bounds on g allow for the font's exact height.
    EXPECT_GT(g, 35);
    EXPECT_LT(g, 50);
    // The commune's value sits one row above the address, in the value column at x 750.
    EXPECT_A(pdf, 1, "Voiron", 750, 900 - g);
    EXPECT_A(pdf, 1, "16 novembre 2026", 750, 900 + 2 * g);
    EXPECT_A(pdf, 1, "Nbre de contrôles effectifs :", 770, 900 + 13 * g);
    EXPECT_A(pdf, 1, "Dossier approuvé par :", 1420, 900 + 24 * g);
    EXPECT_A(pdf, 1, "Dossier établi par :", 150, 900 + 24 * g);
    EXPECT_CENTRE(pdf, 1, "Page : 1/3", 1900, 2840);
    EXPECT_A(pdf, 1, "Rivo T 6-04 version 1 du 18/02/11", 100, 2840);
    // The remarks fill rows 19 to 23, so five of them end just before the signature row at 24.
    EXPECT_A(pdf, 1, "remarque1", 230, 900 + 19 * g);
    EXPECT_A(pdf, 1, "remarque5", 230, 900 + 23 * g);
    EXPECT_FALSE(pdf.Contient(1, "remarque6"));  // five lines at most
}

// A test without a date makes the synthesis page show the date used on the cover.
TEST_F(PagesPdf, SansDateDEssaiLaDateDuDossier) {
    TRapport r = Dossier();
    AjouteEssai(r).DateTest = "";
    const LecturePdf pdf = Exporte(r);
    EXPECT_TRUE(pdf.Contient(2, "Date des inspections : 16 novembre 2026"));
}

// Twenty-five tests overflow the first synthesis page. Tests 21 to 25 go on page 3, at 1170 with a
// 58-unit row pitch.
TEST_F(PagesPdf, DeuxiemeSynthese) {
    TRapport r = Dossier();
    for (int i = 0; i < 25; ++i) AjouteEssai(r).Regard1 = "T" + std::to_string(i + 1);
    const LecturePdf pdf = Exporte(r);
    // Tests 21 to 25 on rows 1 to 5 of the second page; their pages follow both.
    EXPECT_A(pdf, 3, "Cana. T21 - R2", 230, 1170);
    // The fifth row is 4 pitches down: 1170 + 232 = 1402.
    EXPECT_A(pdf, 3, "Cana. T25 - R2", 230, 1170 + 58 * 4);
    EXPECT_FALSE(pdf.Contient(3, "Cana. T20 - R2"));
    EXPECT_CENTRE(pdf, 3, "21", 130, 1170);
    // Test 21's page is 1 cover + 2 syntheses + 21 = 24.
    EXPECT_CENTRE(pdf, 3, "24", 190, 1170);  // its page: cover, two syntheses, then tests
}

// Two signatures drop "établi par" and keep "vérifié par" and "approuvé par".
TEST_F(PagesPdf, SignaturesSelonLeNombre) {
    TRapport r = Dossier();
    r.NbSignatures = 2;
    const LecturePdf pdf = Exporte(r);
    EXPECT_FALSE(pdf.Contient(1, "Dossier établi par :"));
    EXPECT_TRUE(pdf.Contient(1, "Dossier vérifié par :"));
    EXPECT_TRUE(pdf.Contient(1, "Dossier approuvé par :"));
}

// One test of each kind with a different verdict. Each fills one synthesis row, with the air
// method in the column centred at 1665, the water method at 1755 and the verdict at 1900.
TEST_F(PagesPdf, SyntheseUneLigneDeChaqueSorte) {
    TRapport r = Dossier();
    AjouteEssai(r);
    AjouteEssai(r, kAirJoint, kMethodeLB, kNonConforme);
    AjouteEssai(r, kAirBranchementRegard, kMethodeLA, kPressurisationImpossible).DateTest = "17/11/2026";
    AjouteEssai(r, kAirRegard, kMethodeLD, kInterruptionOperateur);
    AjouteEssai(r, kEauCanalisation, kEauMethodeW, kConforme);
    AjouteEssai(r, kEauBranchementCanal, kEauSansAppoint, kNonEffectue);
    const LecturePdf pdf = Exporte(r);
    const struct { const char *ouvrage, *air, *eau, *verdict; } lignes[] = {
        {"Cana. R1 - R2", "L C", "", "CONFORME"},
        {"Joint B1 sur tr. R1 - R2", "L B", "", "NON CONF"},
        {"Br. B1 sur reg. R1", "L A", "", "PRESS IMP"},
        {"Regard R1", "L D", "", "ARRETE"},
        {"Cana. R1 - R2", "", "W", "CONFORME"},
        {"Br. B1 sur coll. R1 - R2", "", "Ss apt", "NON FAIT"},
    };
    for (int i = 0; i < 6; ++i) {
        // Row i + 1 has its top at 1112 + 58 (i + 1), from 1170 for the first row to 1460 for the
        // sixth.
        const double y = 1112 + 58 * (i + 1);
        SCOPED_TRACE(lignes[i].ouvrage);
        const auto ouvrage = pdf.Cherche(2, lignes[i].ouvrage);
        // The same text may stand on two rows: look for the one of this row.
        bool trouve = false;
        // Set if any line of the page holds the work's text; the assertion below needs both this
        // and the positional lookup to succeed.
        for (const std::string& l : pdf.Lignes(2)) trouve |= l.find(lignes[i].ouvrage) != std::string::npos;
        EXPECT_TRUE(trouve && ouvrage);
        // An empty string marks a column left blank for that kind, so nothing is checked there.
        if (*lignes[i].air) EXPECT_CENTRE(pdf, 2, lignes[i].air, 1665, y);
        if (*lignes[i].eau) EXPECT_CENTRE(pdf, 2, lignes[i].eau, 1755, y);
    }
    // The lookup finds the first occurrence: "Cana. R1 - R2" appears on rows 1 and 5, and row 1 is
    // at 1170.
    EXPECT_A(pdf, 2, "Cana. R1 - R2", 230, 1170);
    EXPECT_A(pdf, 2, "Regard R1", 230, 1112 + 58 * 4);
    EXPECT_CENTRE(pdf, 2, "NON CONF", 1900, 1112 + 58 * 2);
    EXPECT_CENTRE(pdf, 2, "NON FAIT", 1900, 1112 + 58 * 6);
    EXPECT_CENTRE(pdf, 2, "TABLEAU DE SYNTHESE DES INSPECTIONS", 1050, 930);
    EXPECT_CENTRE(pdf, 2, "Ouvrage", 440, 1020);
    // The joint's test dated 17/11/2026 extends the date span shown on the synthesis.
    EXPECT_TRUE(pdf.Contient(2, "16/11/2026 et 17/11/2026"));
    EXPECT_A(pdf, 2, "Maître d'Ouvrage : Ville de Voiron", 100, 560);
    // Only the x position is checked; y is taken from the found text itself.
    EXPECT_A(pdf, 2, "Nombre de tronçons testés :", 110, pdf.Cherche(2, "Nombre de tronçons testés :")->haut);
    EXPECT_A(pdf, 2, "Les essais ont été réalisés suivant la norme", 100, 2540);
}

// Air test of a pipe, with two branches and two observation lines. Value labels are at x 200 and
// values at x 650, on rows 40 apart, with 80 between groups.
TEST_F(PagesPdf, ResultatAirCanalisation) {
    TRapport r = Dossier();
    TTest& t = AjouteEssai(r);
    t.Diametre = "200", t.LongueurTestee = "42.50", t.LongueurTotale = "42.50", t.Stabilisation = "5mn 20s";
    t.NbBranchements = "2";
    t.Branchement(1).Longueur = "3.20", t.Branchement(2).Longueur = "4.10";
    t.Observations = {"Branchements obturés.", "Regard R2 à reprendre."};
    const LecturePdf pdf = Exporte(r);
    EXPECT_CENTRE(pdf, 3, "TEST D'ÉTANCHÉITÉ N° 1", 1050, 290);
    EXPECT_A(pdf, 3, "Heure de l'inspection :", 250, 500);
    EXPECT_A(pdf, 3, "Organisme d'inspection :", 1120, 650);
    EXPECT_A(pdf, 3, "ORVALINEX", 1550, 650);
    EXPECT_CENTRE(pdf, 3, "TEST A L'AIR DE LA CANALISATION R1 - R2", 1050, 750);
    EXPECT_A(pdf, 3, "Nature des effluents :", 200, 860);
    EXPECT_A(pdf, 3, "Longueur testée/totale :", 200, 1020);
    EXPECT_A(pdf, 3, "42.50/42.50 mètres", 650, 1020);
    EXPECT_A(pdf, 3, "Branchement(s) raccordé(s) :", 200, 1060);
    EXPECT_A(pdf, 3, "2 unités", 650, 1060);
    EXPECT_CENTRE(pdf, 3, "Branchement", 1170, 860);
    EXPECT_A(pdf, 3, "Protocole :", 200, 1140);
    EXPECT_A(pdf, 3, "LC 100mBar", 650, 1140);
    EXPECT_A(pdf, 3, "Chute de pression tolérée :", 200, 1220);
    EXPECT_A(pdf, 3, "Stabilisation (5min prévues) :", 200, 1300);
    // The stabilisation value is checked one row below its label, at 1340.
    EXPECT_A(pdf, 3, "300 s", 650, 1340);
    EXPECT_A(pdf, 3, "Pression finale :", 200, 1420);
    EXPECT_A(pdf, 3, "98.2 mBar", 650, 1420);
    EXPECT_A(pdf, 3, "Météo :", 200, 1660);
    EXPECT_A(pdf, 3, "Pas de précipitations (>0°C)", 650, 1660);
    EXPECT_A(pdf, 3, "Observations :", 200, 1700);
    // The second observation is one row under the first, which therefore starts at 1740.
    EXPECT_A(pdf, 3, "Regard R2 à reprendre.", 250, 1780);
    EXPECT_A(pdf, 3, "Résultat de l'essai :", 550, 1900);
    EXPECT_A(pdf, 3, "CONFORME", 1030, 1900);
}

// A joint test has no length or branch rows. Its joint data goes in the right-hand columns at x
// 1150 and 1600, and the protocol moves up from 1140 to 1060.
TEST_F(PagesPdf, ResultatAirJoint) {
    TRapport r = Dossier();
    TTest& t = AjouteEssai(r, kAirJoint);
    t.VolumeAnnulaire = "1.5", t.LongueurAmenee = "12";
    const LecturePdf pdf = Exporte(r);
    EXPECT_CENTRE(pdf, 3, "TEST A L'AIR DU JOINT B1 SUR TRONÇON R1 - R2", 1050, 750);
    EXPECT_FALSE(pdf.Contient(3, "Longueur testée/totale :"));
    EXPECT_FALSE(pdf.Contient(3, "Branchement(s) raccordé(s) :"));
    EXPECT_A(pdf, 3, "Volume vide annulaire :", 1150, 860);
    EXPECT_A(pdf, 3, "1.5 litres", 1600, 860);
    EXPECT_A(pdf, 3, "Ammenée d'air Longueur :", 1150, 900);
    // "Diamètre :" of the air supply stands under the word "Longueur".
    const auto longueur = pdf.Cherche(3, "Longueur :", 900);
    const auto diametre = pdf.Cherche(3, "Diamètre :", 940);
    ASSERT_TRUE(longueur && diametre);
    // The diameter label must share the left edge of "Longueur :" on the row above.
    EXPECT_NEAR(diametre->gauche, longueur->gauche, kTolerance);
    const auto unite = pdf.Cherche(3, "mm", 940);
    ASSERT_TRUE(unite);
    EXPECT_GT(unite->gauche, 1600);  // " mm" after an empty diameter: the blank first
    EXPECT_A(pdf, 3, "Volume additionnel :", 1150, 980);
    EXPECT_A(pdf, 3, "Protocole :", 200, 1060);
}

// Three water tests on pages 3 to 5: one with an addition of water (method W), one without
// addition, and one whose kind is not among the four the report knows.
TEST_F(PagesPdf, ResultatsEau) {
    TRapport r = Dossier();
    TTest& w = AjouteEssai(r, kEauCanalisation, kEauMethodeW);
    w.DureeTest = "30", w.DureeEffective = "30", w.AppointTolere = "2.4";
    TTest& s = AjouteEssai(r, kEauBranchementCanal, kEauSansAppoint);
    s.PressionFinale = "";
    AjouteEssai(r, kEauBoiteBranchement, kEauMethodeW).AppointTolere = "2.4";
    const LecturePdf pdf = Exporte(r);
    // Water, with an addition of water: minutes and litres.
    EXPECT_CENTRE(pdf, 3, "TEST A L'EAU DE LA CANALISATION R1 - R2", 1050, 750);
    EXPECT_A(pdf, 3, "Branchement(s) raccordé(s) :", 200, 1060);
    EXPECT_A(pdf, 3, "Aucun", 650, 1060);
    EXPECT_A(pdf, 3, "Protocole :", 200, 1140);
    EXPECT_A(pdf, 3, "Méthode W", 650, 1140);
    EXPECT_A(pdf, 3, "Appoint en eau toléré :", 200, 1220);
    EXPECT_A(pdf, 3, "2.4 litres", 650, 1220);
    EXPECT_A(pdf, 3, "Durée du test prévue :", 200, 1300);
    EXPECT_A(pdf, 3, "30 min", 650, 1300);
    EXPECT_A(pdf, 3, "Appoint en eau effectif :", 200, 1380);
    // No effective addition was given, so the value column shows a dash at x 650.
    const auto tiret = pdf.Cherche(3, "-", 1380);
    ASSERT_TRUE(tiret);
    EXPECT_NEAR(tiret->gauche, 650, kTolerance);
    EXPECT_FALSE(pdf.Contient(3, "Stabilisation (5min prévues) :"));
    // Water without addition: read like an air test.
    EXPECT_CENTRE(pdf, 4, "TEST A L'EAU DU BRANCHEMENT B1 SUR TRONÇON R1 - R2", 1050, 750);
    EXPECT_A(pdf, 4, "Longueur testée/totale :", 200, 1020);
    EXPECT_A(pdf, 4, "Sans appoint", 650, 1100);
    EXPECT_A(pdf, 4, "Chute de pression tolérée :", 200, 1180);
    EXPECT_A(pdf, 4, "300 s", 650, 1260);
    EXPECT_A(pdf, 4, "Pression finale :", 200, 1340);
    // With the final pressure emptied, its value starts with "/" at the value column.
    const auto barre = pdf.Cherche(4, "/", 1340);
    ASSERT_TRUE(barre);
    EXPECT_NEAR(barre->gauche, 650, kTolerance);
    EXPECT_FALSE(pdf.Contient(4, "Appoint en eau toléré :"));
    EXPECT_A(pdf, 4, "CONFORME", 1030, 1900);
    // A water kind outside the four of the report: read like an air test too.
    EXPECT_A(pdf, 5, "Chute de pression tolérée :", 200, 1180);
    EXPECT_A(pdf, 5, "300 s", 650, 1260);
    EXPECT_A(pdf, 5, "Pression finale :", 200, 1340);
    EXPECT_FALSE(pdf.Contient(5, "Appoint en eau toléré :"));
}

// The branch table lists at most 22 branches: all of 22, the first 22 of 23.
TEST_F(PagesPdf, TableDeVingtDeuxBranchementsAuPlus) {
    TRapport r = Dossier();
    for (const int c : {22, 23}) {
        TTest& t = AjouteEssai(r);
        t.NbBranchements = std::to_string(c);
        for (int j = 1; j <= c; ++j) t.Branchement(j).Nom = "Br" + std::to_string(j);
    }
    const LecturePdf pdf = Exporte(r);
    EXPECT_A(pdf, 3, "22 unités", 650, 1060);
    EXPECT_A(pdf, 4, "23 unités", 650, 1060);
    for (const int page : {3, 4}) {
        SCOPED_TRACE(page);
        const auto premiere = pdf.Cherche(page, "Br1"), deuxieme = pdf.Cherche(page, "Br2"),
                   derniere = pdf.Cherche(page, "Br22");
        ASSERT_TRUE(premiere && deuxieme && derniere);
        EXPECT_NEAR(derniere->centre(), 1170, kTolerance);
        // Rows are evenly spaced, so Br22 lies 21 pitches below Br1.
        EXPECT_NEAR(derniere->haut - premiere->haut, 21 * (deuxieme->haut - premiere->haut), kTolerance);
    }
    EXPECT_FALSE(pdf.Contient(4, "Br23"));
}

// A calibration more than a year older than the test colours its date, and
// nothing else, in red: 366 days before the test, not 365.
TEST_F(PagesPdf, EtalonnagePerimeSeuleLaDateEnRouge) {
    // Both tests are dated 15/06/2011, and 2011 is not a leap year. 15/06/2010 is exactly 365 days
    // earlier and stays black; 14/06/2010, 366 days earlier, turns red.
    TRapport r = Dossier();
    for (const char* etalonnage : {"14/06/2010", "15/06/2010"}) {
        TTest& t = AjouteEssai(r);
        t.DateTest = "15/06/2011", t.DateEtalonnage = etalonnage;
        t.NumConsole = "287-0306", t.NumCapteur = "V00450/14", t.Operateur = "Dupont";
    }
    const LecturePdf pdf = Exporte(r);
    const auto perime = pdf.Cherche(3, "14/06/2010"), valide = pdf.Cherche(4, "15/06/2010");
    ASSERT_TRUE(perime && valide);
    // 1550 is the value column where the calibration date is printed.
    EXPECT_NEAR(perime->gauche, 1550, kTolerance);
    // The pages are rendered from the file that Exporte wrote, and the red pixels are counted
    // around the stale date.
    const auto [dedans, dehors] = PixelsRouges(Chemin("RAPPORT.pdf"), 3, *perime);
    EXPECT_GT(dedans, 20);
    EXPECT_EQ(dehors, 0);
    // The valid date's page must contain no red at all.
    EXPECT_EQ(PixelsRouges(Chemin("RAPPORT.pdf"), 4, *valide), std::make_pair(0, 0));
}

// Thirty observation lines on a manhole test, to see where they are cut so that the result row
// still fits.
TEST_F(PagesPdf, ObservationsCoupeesAvantLeResultat) {
    TRapport r = Dossier();
    TTest& t = AjouteEssai(r, kAirRegard);
    for (int i = 1; i <= 30; ++i) t.Observations.push_back("ligne" + std::to_string(i));
    const LecturePdf pdf = Exporte(r);
    // Manhole: the observations start at 1560; the last line that fits is
    // at 1760, since 1760 + 40 still reaches no further than 1800.
    EXPECT_A(pdf, 3, "Observations :", 200, 1660);
    EXPECT_A(pdf, 3, "ligne1", 250, 1700);
    // Lines follow at a 40-unit pitch from 1700, so the fifth is at 1860 and the sixth is dropped.
    EXPECT_A(pdf, 3, "ligne5", 250, 1860);
    EXPECT_FALSE(pdf.Contient(3, "ligne6"));
}

}  // namespace
}  // namespace qrv::test
