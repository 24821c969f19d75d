// The test sheet's rules, without a window: the layout of each kind, the
// record field of each control, the guard and the snapshot of its stores.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "feuilleessai.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// Every record in these tests is built from this one fixed instant, so a fresh TTest(kCreation)
// can serve as the reference for fields the sheet never writes, such as RefBranchement.
const Instant kCreation{2026, 12, 12, 10, 0, 0};

// Returns the position of a control's binding in Liaisons(). The tests use that position to index
// the values ValeursDe returns, so they rely on both following the same order.
std::size_t Indice(std::string_view controle) {
    const auto l = Liaisons();
    const auto i = std::find_if(l.begin(), l.end(), [&](const LiaisonChamp& x) { return x.controle == controle; });
    // A control name missing from the bindings is reported with the name itself in the failure
    // message.
    EXPECT_NE(i, l.end()) << controle;
    return static_cast<std::size_t>(i - l.begin());
}

// Every field the sheet edits, each with a value of its own.
TTest Rempli() {
    // Each bound field gets a value distinct from its default and from the other fields, so a
    // binding that reads or writes the wrong field shows up as a mismatch.
    TTest t(kCreation);
    t.Commune = "Lyon";
    t.Adresse = "Rue A";
    t.Emplacement = "Sous un pont";
    t.Operateur = "Op";
    t.Regard1 = "R1";
    t.Regard2 = "R2";
    t.LongueurTotale = "12";
    t.LongueurTestee = "10";
    t.Diametre = "300";
    t.CoteA = "400";
    t.CoteB = "500";
    t.Materiau = "Fonte";
    t.Impregnation = "AVEC";
    t.TypeReseau = 3;
    t.Ecoulement = "refoulement";
    t.Meteo = "Pluie";
    t.Voirie = "Forme en cours";
    t.Remblai = "Partiel";
    t.TempInfZero = 1;
    t.SousNappe = 1;
    t.ProfNappe = "1.5";
    // Two lines, one of them with a non-ASCII character, so the memo's round trip covers several
    // lines and accented text.
    t.Observations = {"fissure", "à reprendre"};
    return t;
}

// Values read from a filled record and written into a fresh one must reproduce every bound field.
TEST(LiaisonsFeuille, ChaqueChampVersSonControleEtRetour) {
    const TTest source = Rempli();
    TTest copie(kCreation);
    Ecrit(ValeursDe(source), copie);
    for (auto champ : {&TTest::Commune, &TTest::Adresse, &TTest::Emplacement, &TTest::Operateur, &TTest::Regard1,
                       &TTest::Regard2, &TTest::LongueurTotale, &TTest::LongueurTestee, &TTest::Diametre,
                       &TTest::CoteA, &TTest::CoteB, &TTest::Materiau, &TTest::Impregnation, &TTest::Ecoulement,
                       &TTest::Meteo, &TTest::Voirie, &TTest::Remblai, &TTest::ProfNappe})
        EXPECT_EQ(copie.*champ, source.*champ);
    // These three fields are compared through int, while the others above are compared as strings.
    for (auto champ : {&TTest::TypeReseau, &TTest::TempInfZero, &TTest::SousNappe})
        EXPECT_EQ(int(copie.*champ), int(source.*champ));
    EXPECT_EQ(copie.Observations, source.Observations);
    // Nothing else of the record is the sheet's.
    EXPECT_EQ(copie.RefBranchement, TTest(kCreation).RefBranchement);
}

// A box stores "AVEC" or "SANS" in a text field, 1 or 0 in a number; a coded
// list its item's code.
TEST(LiaisonsFeuille, Conversions) {
    // One row per control: how the record is set, what the control should show, and a check on the
    // record after the values are written back.
    struct Cas {
        const char* controle;
        std::function<void(TTest&)> enregistre;
        ValeurControle affiche;
        std::function<bool(const TTest&)> stocke;
    };
    // Worked cases: "avec" in lower case shows the box unticked and is stored back as "SANS", so
    // only the exact text "AVEC" ticks it. A TempInfZero of 7 shows ticked and comes back as 1.
    const Cas cas[] = {
        {"CBImpregnation", [](TTest& t) { t.Impregnation = "AVEC"; }, true,
         [](const TTest& t) { return t.Impregnation == "AVEC"; }},
        {"CBImpregnation", [](TTest& t) { t.Impregnation = ""; }, false,
         [](const TTest& t) { return t.Impregnation == "SANS"; }},
        {"CBImpregnation", [](TTest& t) { t.Impregnation = "avec"; }, false,
         [](const TTest& t) { return t.Impregnation == "SANS"; }},
        {"CBTempInfZero", [](TTest& t) { t.TempInfZero = 7; }, true, [](const TTest& t) { return t.TempInfZero == 1; }},
        {"CBTempInfZero", [](TTest& t) { t.TempInfZero = 0; }, false, [](const TTest& t) { return t.TempInfZero == 0; }},
        {"ComboTypeReseau", [](TTest& t) { t.TypeReseau = 6; }, 6, [](const TTest& t) { return t.TypeReseau == 6; }},
        {"MemoObs", [](TTest& t) { t.Observations = {}; }, TMaStringList{},
         [](const TTest& t) { return t.Observations.empty(); }},
    };
    for (const Cas& c : cas) {
        // Each case starts from a fresh record, so no row inherits another row's fields.
        TTest t(kCreation);
        c.enregistre(t);
        const ValeursFeuille v = ValeursDe(t);
        EXPECT_EQ(v[Indice(c.controle)], c.affiche) << c.controle;
        // The values are written back into the same record they were read from, so the check sees
        // exactly what Ecrit stored.
        Ecrit(v, t);
        EXPECT_TRUE(c.stocke(t)) << c.controle;
    }
}

// A fixed list showing none of its items keeps what the record holds.
TEST(LiaisonsFeuille, ListeSansSelectionGardeLeRecord) {
    // The record holds values the sheet does not show ("Chemin", 9). The four lists then get
    // std::monostate, meaning no item is selected.
    TTest t = Rempli();
    t.Voirie = "Chemin";
    t.TypeReseau = 9;
    ValeursFeuille v = ValeursDe(Rempli());
    for (const char* c : {"ComboVoirie", "ComboRemblai", "ComboEcoulement", "ComboTypeReseau"})
        v[Indice(c)] = std::monostate{};
    // After Ecrit the lists keep the record's own values, not those of Rempli. Remblai is
    // "Partiel" on both sides, so its check only shows it was not cleared.
    Ecrit(v, t);
    EXPECT_EQ(t.Voirie, "Chemin");
    EXPECT_EQ(int(t.TypeReseau), 9);
    EXPECT_EQ(t.Remblai, "Partiel");
}

TEST(FeuilleEssai, RienNEstStockeSansTestNiPendantLeRemplissage) {
    FeuilleEssai f;
    TTest t(kCreation);
    ValeursFeuille v = ValeursDe(t);
    // A single control is changed so that any store shows up in Commune.
    v[Indice("EditCommune")] = std::string("Bron");
    // Between DebutRemplissage and FinRemplissage, Stocke and Sauve both return false and leave
    // the record untouched.
    f.DebutRemplissage();
    EXPECT_FALSE(f.Stocke(v, &t));
    EXPECT_FALSE(f.Sauve(v, &t));
    EXPECT_EQ(t.Commune, "");
    f.FinRemplissage(ValeursDe(t));
    // After the fill, a null record is still refused; only a real record takes the values.
    EXPECT_FALSE(f.Stocke(v, nullptr));
    EXPECT_TRUE(f.Stocke(v, &t));
    EXPECT_EQ(t.Commune, "Bron");
}

// The page left: the controls are compared with what the fill showed, not
// with the record.
TEST(FeuilleEssai, SauveComparAvecLInstantane) {
    FeuilleEssai f;
    TTest t(kCreation);  // no impregnation: the box shows it unticked
    f.DebutRemplissage();
    const ValeursFeuille affiche = ValeursDe(t);
    // The values the fill displayed become the snapshot that Sauve compares against.
    f.FinRemplissage(affiche);
    // With the controls equal to the snapshot, Sauve returns false but still writes them: the
    // empty impregnation becomes "SANS".
    EXPECT_FALSE(f.Sauve(affiche, &t));
    EXPECT_EQ(t.Impregnation, "SANS");  // stored all the same

    ValeursFeuille tape = affiche;
    tape[Indice("Diam")] = std::string("250");
    // Changing Diam from the snapshot makes Sauve return true and store "250".
    EXPECT_TRUE(f.Sauve(tape, &t));
    EXPECT_EQ(t.Diametre, "250");
    // Retient makes the typed values the new snapshot, so the same values no longer count as a
    // change.
    f.Retient(tape);
    EXPECT_FALSE(f.Sauve(tape, &t));
    // Emptied without a test, the sheet keeps its snapshot.
    f.DebutRemplissage();
    // FinRemplissage given std::nullopt keeps the previous snapshot (tape), so saving tape again
    // still reports no change.
    f.FinRemplissage(std::nullopt);
    EXPECT_FALSE(f.Sauve(tape, &t));
}

TEST(FeuilleEssai, OuvrageSousNappe) {
    // With the first argument true the outcome is Rien whatever the second. With it false, the
    // second argument chooses VideProfondeur (false) or Stocke (true).
    EXPECT_EQ(ChangeSousNappe(true, true), SuiteSousNappe::Rien);
    EXPECT_EQ(ChangeSousNappe(true, false), SuiteSousNappe::Rien);
    EXPECT_EQ(ChangeSousNappe(false, false), SuiteSousNappe::VideProfondeur);
    EXPECT_EQ(ChangeSousNappe(false, true), SuiteSousNappe::Stocke);
}

TEST(PresentationFeuille, SelonLeGenre) {
    struct Cas {
        std::string_view type;
        bool referenceSaisie;
        std::string branchements;
        std::string_view longueurTotale;  // empty: no lengths
        bool diametre, cotes;
        std::string_view titreTest;
    };
    const Cas cas[] = {
        {kAirCanalisation, false, "4", "Longueur totale (ml) :", true, false, "Test à l'air"},
        {kAirRegard, false, "4", "Profondeur totale (m):", true, false, "Test à l'air"},
        {kAirJoint, true, "", "", false, false, "Test à l'air"},
        {kAirBranchementCanal, true, "", "Longueur totale (ml) :", true, false, "Test à l'air"},
        {kEauBranchementCanal, true, "", "Longueur totale (ml) :", false, true, "Test à l'eau"},
    };
    for (const Cas& c : cas) {
        TTest t(kCreation);
        t.TypeTest = c.type;
        // The count and reference are set on every kind. Only the first two kinds show the count
        // "4"; the joint and branch kinds instead have an entered reference.
        t.NbBranchements = "4";
        t.RefBranchement = "J-7";
        t.CoteA = "400";  // sides count for a water test only
        const auto p = PresentationDe(t);
        ASSERT_TRUE(p) << c.type;
        EXPECT_EQ(p->referenceSaisie, c.referenceSaisie) << c.type;
        EXPECT_EQ(p->branchements, c.branchements) << c.type;
        // Lengths are expected exactly when the row gives a label, and the label is checked only
        // when lengths are shown.
        EXPECT_EQ(p->longueurs, !c.longueurTotale.empty()) << c.type;
        if (p->longueurs) {
            EXPECT_EQ(p->libelleLongueurTotale, c.longueurTotale) << c.type;
        }
        EXPECT_EQ(p->diametre, c.diametre) << c.type;
        EXPECT_EQ(p->cotes, c.cotes) << c.type;
        EXPECT_EQ(p->test.titre, c.titreTest) << c.type;
    }
    // No structure, no layout: the sheet keeps the one shown before.
    for (std::string_view type : {kEauBoiteBranchement, std::string_view("TEST INCONNU")}) {
        TTest t(kCreation);
        t.TypeTest = type;
        // An unknown kind, and the water kind that has no structure, give no layout.
        EXPECT_FALSE(PresentationDe(t)) << type;
    }
}

// Below zero an air test is a vacuum; a water test without water added reads
// as an air test, its tolerance always a drop.
TEST(PresentationFeuille, BlocTest) {
    struct Cas {
        std::string_view type, methode, p0, resultat;
        std::string_view libelleTolerance;
        std::string tolerance, duree;
        bool ligneFinale;
    };
    // Worked cases: a starting pressure of "0" gives a drop, while "-1" gives a rise. "NON
    // EFFECTUE" hides the final line. Water without added water reads as air (15 mB, 300 s).
    // Method W shows the added-water tolerance: "1.50 Litres" over 300 min.
    const Cas cas[] = {
        {kAirCanalisation, kMethodeLC, "0", "NON CONFORME", "Chute de pression tolérée :", "15 mB", "300 s", true},
        {kAirCanalisation, kMethodeLC, "-1", "CONFORME", "Elévation de pression tolérée :", "15 mB", "300 s", true},
        {kAirCanalisation, kMethodeLC, "100", "NON EFFECTUE", "Chute de pression tolérée :", "15 mB", "300 s", false},
        {kEauCanalisation, kEauSansAppoint, "-1", "", "Chute de pression tolérée :", "15 mB", "300 s", false},
        {kEauCanalisation, kEauMethodeW, "100", "", "Appoint en eau toléré :", "1.50 Litres", "300 min", true},
    };
    for (const Cas& c : cas) {
        TTest t(kCreation);
        t.TypeTest = c.type;
        t.Methode = c.methode;
        t.PressionDepart = c.p0;
        t.Resultat = c.resultat;
        // Set on every row, but it only appears in the tolerance for method W.
        t.AppointTolere = "1.50";
        // Dereferenced without a check, which relies on every kind in the table having a layout.
        const BlocTest b = PresentationDe(t)->test;
        EXPECT_EQ(b.libelleTolerance, c.libelleTolerance) << c.p0 << " " << c.methode;
        EXPECT_EQ(b.tolerance, c.tolerance) << c.methode;
        EXPECT_EQ(b.duree, c.duree) << c.methode;
        EXPECT_EQ(b.ligneFinale, c.ligneFinale) << c.resultat << " " << c.methode;
    }
}

}  // namespace
}  // namespace qrv
