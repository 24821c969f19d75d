/*
 * Checks the dossier model through its public calls: the default values of a new test, the bound
 * on valid samples, deleting, moving and selecting tests while the current test is tracked, and
 * the counts per category. The helpers build a dossier whose tests carry Operateur "1" to "n" and
 * read the order back as one string, so a row such as "31245" states the whole order after a
 * change.
 */
#include <gtest/gtest.h>

#include "instantsfixes.h"
#include "rapport.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

using test::Fixe;

// A dossier of n tests whose Operateur names them "1".."n".
TRapport Dossier(int n) {
    TRapport r(Fixe);
    for (int i = 1; i <= n; ++i) r.AjouteTest().Operateur = std::to_string(i);
    return r;
}

// Tests are read by 1-based index, from 1 to NbTests, the same numbering that IndexCourant and
// SelectionneTest use.
std::string Ordre(TRapport& r) {
    std::string s;
    for (int i = 1; i <= r.NbTests(); ++i) s += r.Test(i).Operateur;
    return s;
}

}  // namespace

TEST(Test, NewTestHoldsItsDefaults) {
    const TTest t(Fixe());
    EXPECT_EQ(t.DateTest, "11/12/2026");
    EXPECT_EQ(t.HeureTest, "14:20:00");
    EXPECT_EQ(t.TypeTest, kAirCanalisation);
    EXPECT_EQ(t.Methode, kMethodeLC);
    for (const auto* v : {&t.LongueurTestee, &t.LongueurTotale, &t.Diametre, &t.NbBranchements}) EXPECT_EQ(*v, "0");
    EXPECT_EQ(t.DureeTest, "300");
    EXPECT_EQ(t.PressionDepart, "100");
    EXPECT_EQ(t.ChutePression, "15");
    for (const auto* v : {&t.NumCapteur, &t.Reserve5, &t.DateEtalonnage, &t.NumConsole}) EXPECT_EQ(*v, "N/A");
    EXPECT_EQ(t.Branchement(1).Nom, "BBn°01");
    EXPECT_EQ(t.Branchement(35).Nom, "BBn°35");
    EXPECT_EQ(t.Branchement(35).Position, 3);
    EXPECT_EQ(t.Branchement(35).Distance, 0.0f);
    EXPECT_EQ(t.Resultat, "");
    EXPECT_TRUE(t.Mesures.empty());
    EXPECT_EQ(t.Meteo, "Pas de précipitations");
    EXPECT_EQ(t.Remblai, "Terminé");
}

TEST(Test, ValidSampleCountIsBoundedByTheStore) {
    TTest t(Fixe());
    t.DimensionneMesures(10);
    // NbMesuresValides clamps NbMesures into the range from 0 to the store size. With 10 slots, -3
    // gives 0 and 99 gives 10.
    for (auto [nb, attendu] : {std::pair{-3, 0}, {0, 0}, {7, 7}, {10, 10}, {99, 10}}) {
        t.NbMesures = nb;
        EXPECT_EQ(t.NbMesuresValides(), attendu) << nb;
    }
}

TEST(Rapport, DeletingTheCurrentTest) {
    struct Cas { int nb, courant; int indexApres; const char* reste; };
    const Cas cas[] = {
        {3, 3, 2, "12"},  // the last: the one before becomes current
        {3, 1, 1, "23"},  // the first: the next one takes its place
        {3, 2, 2, "13"},
        {1, 1, 0, ""},    // the only one: no current test left
    };
    for (const auto& c : cas) {
        TRapport r = Dossier(c.nb);
        r.SelectionneTest(c.courant);
        r.SupprimeTestCourant();
        EXPECT_EQ(r.IndexCourant(), c.indexApres) << c.nb << "/" << c.courant;
        EXPECT_EQ(Ordre(r), c.reste);
        // Deleting marks the dossier modified. Moving, tested below, does not.
        EXPECT_EQ(r.NbTests(), c.nb - 1);
        EXPECT_TRUE(r.Modifie);
        if (c.indexApres == 0) EXPECT_EQ(r.TestCourant(), nullptr);
        else EXPECT_EQ(r.TestCourant(), &r.Test(c.indexApres));
    }
}

TEST(Rapport, MovingATestKeepsTheSameCurrentTest) {
    struct Cas { int de, vers; int index; const char* ordre; };
    // DeplaceTest takes 0-based positions while IndexCourant is 1-based. With test "3" current in
    // "12345", {2, 0} moves that test itself to the front, giving "31245" and index 1. {0, 4}
    // sends "1" to the end, so "3" slides from index 3 to 2.
    const Cas cas[] = {
        {2, 0, 1, "31245"}, {4, 0, 4, "51234"}, {0, 4, 2, "23451"}, {0, 1, 3, "21345"},
        {1, 3, 2, "13425"}, {3, 4, 3, "12354"}, {2, 2, 3, "12345"},
    };
    for (const auto& c : cas) {
        TRapport r = Dossier(5);
        r.SelectionneTest(3);
        const TTest* courant = r.TestCourant();
        r.DeplaceTest(c.de, c.vers);
        EXPECT_EQ(r.IndexCourant(), c.index) << c.de << "->" << c.vers;
        EXPECT_EQ(Ordre(r), c.ordre);
        EXPECT_EQ(r.TestCourant(), courant);
        EXPECT_FALSE(r.Modifie);
    }
}

TEST(Rapport, AddingAndSelecting) {
    TRapport r = Dossier(2);
    // After two additions the last test added is current, and adding leaves Modifie false.
    EXPECT_EQ(r.IndexCourant(), 2);
    EXPECT_FALSE(r.Modifie);
    r.SelectionneTest(1);
    EXPECT_EQ(r.TestCourant()->Operateur, "1");
    // Any index outside 1 to NbTests throws, for selection as for access.
    EXPECT_THROW(r.SelectionneTest(3), std::out_of_range);
    EXPECT_THROW(r.Test(0), std::out_of_range);
}

TEST(Rapport, StatisticsByCategory) {
    TRapport r(Fixe);
    const std::pair<std::string_view, std::string_view> tests[] = {
        {kAirCanalisation, kNonEffectue}, {kAirRegard, kNonConforme}, {kEauCanalisation, kConforme},
        {kEauBranchementRegard, kConforme}, {kAirBranchementCanal, kPressurisationImpossible},
        {kAirJoint, kNonConforme}, {kEauBoiteBranchement, kConforme}, {kEauRegard, ""},
    };
    for (auto [type, verdict] : tests) {
        TTest& t = r.AjouteTest();
        t.TypeTest = type;
        t.Resultat = verdict;
    }
    r.CalculeStatistiques();
    const auto& s = r.Stats;
    // The four totals add up to seven for eight tests, so one of the types is counted in no
    // category.
    EXPECT_EQ((std::array{s.NbCana, s.FaitsCana, s.NonConfCana}), (std::array{2, 1, 0}));
    EXPECT_EQ((std::array{s.NbBranch, s.FaitsBranch, s.NonConfBranch}), (std::array{2, 1, 0}));
    EXPECT_EQ((std::array{s.NbRegard, s.FaitsRegard, s.NonConfRegard}), (std::array{2, 1, 1}));
    EXPECT_EQ((std::array{s.NbJoint, s.FaitsJoint, s.NonConfJoint}), (std::array{1, 1, 1}));
}

