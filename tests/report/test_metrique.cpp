// Conversions of the layout unit, picture fitting and the page plan.

#include <gtest/gtest.h>

#include <limits>

#include "metrique.h"
#include "planpages.h"
#include "rapport.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// Default margins of 10 mm add 100 units to each position, while lengths and font heights pass
// through unchanged.
TEST(Conversions, PdfUnDixiemeDeMillimetreParUnite) {
    Conversions c;  // PDF metrics, margins 10 mm
    EXPECT_EQ(c.PosX(0), 100);
    EXPECT_EQ(c.PosY(2740), 2840);
    EXPECT_EQ(c.LongX(193), 193);
    EXPECT_EQ(c.HauteurPolice(46), 46);
    // Margins are given in millimetres: 12 mm adds 120 units, so 970 becomes 1090. A zero top
    // margin leaves Y as given.
    c.margeGauche = 12;
    c.margeHaute = 0;
    EXPECT_EQ(c.PosX(970), 1090);
    EXPECT_EQ(c.PosY(970), 970);
}

TEST(Conversions, ImprimanteAvecDecalagesEtZoom) {
    Conversions c;
    // By the traces below, the values are 600 dots per inch on each axis, then offsets of 100 and
    // 120 taken off X and Y positions. The last four values play no part in the cases checked
    // here.
    c.metrique = {600, 600, 100, 120, 4760, 6779, 4960, 7016};
    const struct { const char* nom; int obtenu, attendu; } cas[] = {
        // ((50 + 100) x 600 / 254 - 100) = 254.33
        {"PosX", c.PosX(50), 254},
        // ((0 + 100) x 600 / 254 - 120) = 116.22
        {"PosY", c.PosY(0), 116},
        {"LongX 193", c.LongX(193), 456},      // 455.9
        {"LongY 5", c.LongY(5), 12},           // 11.81
        {"HauteurPolice 41 coupee", c.HauteurPolice(41), 96},  // 96.85 cut, not rounded
        {"EpaisseurTrait 0 au moins 1", c.EpaisseurTrait(0), 1},
        {"EpaisseurTrait 4", c.EpaisseurTrait(4), 9},  // 9.45
    };
    for (const auto& k : cas) EXPECT_EQ(k.obtenu, k.attendu) << k.nom;
    // Zoom scales lengths after conversion: 254 units give 600 dots, and half of that is 300.
    c.zoom = 0.5;
    EXPECT_EQ(c.LongX(254), 300);
    c.metrique.pppX = 127;  // 127 x 1 / 254 = 0.5: the half goes to the even neighbour
    c.zoom = 1.0;
    // Under the even-neighbour rule, 1 gives 0.5 and ends at 0, 3 gives 1.5 and ends at 2, and 5
    // gives 2.5 and also ends at 2.
    EXPECT_EQ(c.LongX(1), 0);
    EXPECT_EQ(c.LongX(3), 2);
    EXPECT_EQ(c.LongX(5), 2);
}

TEST(Conversions, TaillePolicesReduitLesTextesPasLesPositions) {
    Conversions c;
    // The scale is a percentage of font heights only: 46 at 50% gives 23. Positions and lengths
    // keep their plain values.
    c.taillePolices = 50;
    EXPECT_EQ(c.HauteurPolice(46), 23);
    EXPECT_EQ(c.HauteurPolice(41), 20);  // 20.5 cut
    EXPECT_EQ(c.PosX(900), 1000);
    EXPECT_EQ(c.LongY(60), 60);
    c.taillePolices = 0;  // below what the options offer: the smallest scale
    // The smallest scale works out as 10%: 460 gives 46.
    EXPECT_EQ(c.HauteurPolice(460), 46);
}

TEST(AjusteImage, ProportionsGardeesEtCentre) {
    // Rectangles read as left, top, right, bottom. A 100 x 200 picture in a 400 x 100 frame scales
    // to 50 x 100, and (400 - 50) / 2 = 175 centres it. A 400 x 100 picture in a 200 x 210 frame
    // scales to 200 x 50 and starts at (210 - 50) / 2 = 80.
    const struct { const char* nom; int w, h; Rectangle r, attendu; } cas[] = {
        {"plus haute: pleine hauteur, centree en largeur", 100, 200, {0, 0, 400, 100}, {175, 0, 225, 100}},
        {"plus large: largeur du cadre, centree en hauteur", 400, 100, {0, 0, 200, 210}, {0, 80, 200, 130}},
        {"meme forme", 300, 100, {10, 20, 310, 120}, {10, 20, 310, 120}},
    };
    for (const auto& c : cas) EXPECT_EQ(AjusteImage(c.w, c.h, c.r), c.attendu) << c.nom;
}

// A fixed clock keeps any date the report takes from it repeatable. Tests are added one by one
// with default contents.
TRapport Dossier(int nbTests) {
    TRapport r([] { return Instant{2026, 3, 12, 9, 0, 0}; });
    for (int i = 0; i < nbTests; ++i) r.AjouteTest();
    return r;
}

struct CasPlan {
    const char* nom;
    int tests;
    bool garde, synthese, resultats;
    int pages, syntheses;
};

// The counts follow one title page, one synthesis page per started block of 20 tests, and one page
// per test. For example, 21 tests give 1 + 2 + 21 = 24 pages, and 900 tests give 1 + 45 + 900 =
// 946.
TEST(PlanDesPages, NombreDePages) {
    const CasPlan cas[] = {
        {"sans essai", 0, true, true, true, 1, 0},
        {"sans essai ni garde", 0, false, true, true, 0, 0},
        {"20 essais, une synthese", 20, true, true, true, 22, 1},
        {"21 essais, deux syntheses", 21, true, true, true, 24, 2},
        {"sans garde", 21, false, true, true, 23, 2},
        {"sans synthese", 21, true, false, true, 22, 0},
        {"sans resultats", 21, true, true, false, 3, 2},
        {"900 essais: pas de plafond", 900, true, true, true, 946, 45},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TRapport r = Dossier(c.tests);
        r.AvecPageGarde = c.garde, r.AvecSynthese = c.synthese, r.AvecResultats = c.resultats;
        const auto pages = PlanDesPages(r);
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
        int syntheses = 0;
        for (const auto& p : pages) syntheses += p.type == tpSynthese;
        EXPECT_EQ(syntheses, c.syntheses);
        if (c.tests && c.resultats) {
            // Test pages come after every synthesis page, in dossier order.
            EXPECT_EQ(pages[c.pages - c.tests].type, tpEssai);
            // Tests are numbered from 1, and the last test's page number equals the page count.
            EXPECT_EQ(r.Test(c.tests).PageRapport, c.pages);
            // A test page's parametre holds the number of its test.
            EXPECT_EQ(pages.back().parametre, c.tests);
        }
    }
}

TEST(PlanDesPages, SansResultatsLesNumerosDePageRestent) {
    TRapport r = Dossier(2);
    PlanDesPages(r);
    r.AvecResultats = 0;
    r.AjouteTest();
    PlanDesPages(r);
    // The page is 3 because title and synthesis come first and the first test follows them.
    EXPECT_EQ(r.Test(1).PageRapport, 3);  // left by the last plan with result pages
    EXPECT_EQ(r.Test(3).PageRapport, 0);  // never placed on one
}

TEST(PlanDesPages, OptionsNonValidesSansPage) {
    TRapport r = Dossier(3);
    // Invalid options give an empty plan, even with tests in the dossier.
    r.OptionsValides = 0;
    EXPECT_TRUE(PlanDesPages(r).empty());
}

TEST(PlanDesPages, Titres) {
    TRapport r = Dossier(0);
    const struct { std::string_view type; const char* titre; } cas[] = {
        {kAirRegard, " : Regard R1"},
        {kEauBranchementRegard, " : Branchement B7 sur regard R1"},
        {kAirCanalisation, " : Canalisation R1 - R2"},
        {kEauBranchementCanal, " : Branchement B7 sur tronçon R1 - R2"},
        {kAirJoint, " : Joint B7 sur tronçon R1 - R2"},
    };
    for (const auto& c : cas) {
        TTest& t = r.AjouteTest();
        t.TypeTest = c.type, t.Regard1 = "R1", t.Regard2 = "R2", t.RefBranchement = "B7";
    }
    // A first page of 5 adds the printed number in parentheses after the page's place in the plan.
    r.PremierePage = 5;
    const auto pages = PlanDesPages(r);
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(pages[0].titre, "p1 (5) : Page de garde");
    EXPECT_EQ(pages[1].titre, "p2 (6) : Récapitulatif des essais 1");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pages[2 + i].titre, PrefixePage(3 + i, 5) + cas[i].titre);
    // With the first page at 1, the parenthesised number is left out.
    r.PremierePage = 1;
    EXPECT_EQ(PlanDesPages(r)[6].titre, "p7 : Joint B7 sur tronçon R1 - R2");
}

// The first page number counts exactly within a billion either way from 1;
// beyond, up to the ends of an int, it stops at the bound, and no page
// number or total overflows.
TEST(PlanDesPages, NumerosImprimesBornes) {
    // By the table, the first page is clamped to kPremierePageMin..kPremierePageMax, and page n
    // prints as that value + n - 1, held within an int. For example, kMin with n = 0 gives -1e9 -
    // 1.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int premiere, n, imprime;
    } cas[] = {
        {1, 1, 1},
        {5, 3, 7},
        {10000, 34407, 44406},
        {0, 1, 0},
        {kPremierePageMax, 1, 1'000'000'000},
        {kPremierePageMax, 34407, 1'000'034'406},
        {kPremierePageMax + 1, 1, 1'000'000'000},
        {kMax, 1, 1'000'000'000},
        {kMax, kMax, kMax},  // n itself at its end: kept within an int
        {kPremierePageMin, 1, -1'000'000'000},
        {kPremierePageMin - 1, 1, -1'000'000'000},
        {kMin, 0, -1'000'000'001},  // the total of an empty report
    };
    for (const auto& c : cas) {
        EXPECT_EQ(NumeroImprime(c.n, c.premiere), c.imprime) << c.premiere << " page " << c.n;
    }
    TRapport r = Dossier(2);
    // kMax is clamped to 1e9, so the fourth page prints 1000000003.
    r.PremierePage = kMax;
    const auto pages = PlanDesPages(r);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].titre, "p1 (1000000000) : Page de garde");
    EXPECT_EQ(pages[3].titre.substr(0, 16), "p4 (1000000003) ");
}

}  // namespace
}  // namespace qrv
