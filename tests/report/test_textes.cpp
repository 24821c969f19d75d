// The texts the pages make of a dossier: columns of the synthesis table,
// verdicts, dates, totals, and the values of the result page.

#include <gtest/gtest.h>

#include "rapport.h"
#include "catalogue.h"
#include "textesrapport.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// Every test it returns shares the same instant and the names R1, R2 and B3, which is why those
// three names recur in each expected title and ouvrage text; the commas only chain the
// assignments.
TTest Essai(std::string_view type, std::string_view methode = kMethodeLC) {
    TTest t(Instant{2026, 3, 12, 9, 0, 0});
    t.TypeTest = type, t.Methode = methode;
    t.Regard1 = "R1", t.Regard2 = "R2", t.RefBranchement = "B3";
    return t;
}

// Each method is expected in just one column, chosen by the air or water kind of the test, and a
// method neither column knows, as "inconnue", leaves both empty; the lowercase "non standard"
// still gives N Std in the water column.
TEST(ColonnesSynthese, Methodes) {
    const struct { std::string_view type, methode; const char *air, *eau; } cas[] = {
        {kAirCanalisation, "QUEBEC", "Quebec", ""},
        {kAirCanalisation, kMethodeLA, "L A", ""},
        {kAirRegard, kMethodeLB, "L B", ""},
        {kAirJoint, kMethodeLC, "L C", ""},
        {kAirCanalisation, kMethodeLD, "L D", ""},
        {kEauCanalisation, kEauMethodeW, "", "W"},
        {kEauRegard, kEau4Metres, "", "4m CE"},
        {kEauRegard, kEau5Metres, "", "5m CE"},
        {kEauCanalisation, kEauExfiltration, "", "Exfil"},
        {kEauCanalisation, kEauSansAppoint, "", "Ss apt"},
        {kAirCanalisation, kMethodeNonStandard, "N Std", ""},
        {kEauCanalisation, kMethodeNonStandard, "", "N Std"},
        {kEauCanalisation, "non standard", "", "N Std"},
        {kAirCanalisation, "inconnue", "", ""},
    };
    for (const auto& c : cas) {
        const TTest t = Essai(c.type, c.methode);
        EXPECT_EQ(MethodeAir(t), c.air) << c.methode;
        EXPECT_EQ(MethodeEau(t), c.eau) << c.methode;
    }
}

// Each result has a short text for the synthesis table and a long one for the test page; of the
// six, only the conforming result is expected to be green.
TEST(Verdicts, TextesEtCouleurs) {
    const struct { std::string_view resultat; const char *synthese, *essai; bool vert; } cas[] = {
        {kConforme, "CONFORME", "CONFORME", true},
        {kNonConforme, "NON CONF", "NON CONFORME", false},
        {kNonEffectue, "NON FAIT", "NON FAIT", false},
        {kPressurisationImpossible, "PRESS IMP", "PRESSURISATION IMPOSSIBLE", false},
        {kNonMaintienPression, "N MAINTENU", "PRESSION NON MAINTENUE", false},
        {kInterruptionOperateur, "ARRETE", "ARRETE PAR L'OPERATEUR", false},
    };
    for (const auto& c : cas) {
        // Asserting first ends the case before the -> below could dereference an empty result.
        ASSERT_TRUE(VerdictSynthese(c.resultat) && VerdictEssai(c.resultat)) << c.resultat;
        EXPECT_EQ(VerdictSynthese(c.resultat)->texte, c.synthese);
        EXPECT_EQ(VerdictEssai(c.resultat)->texte, c.essai);
        EXPECT_EQ(VerdictSynthese(c.resultat)->conforme, c.vert);
    }
    // An empty result string and the lowercase word "conforme" are both expected to give no
    // verdict.
    EXPECT_FALSE(VerdictSynthese(""));
    EXPECT_FALSE(VerdictEssai("conforme"));
}

// A manhole length is written in m and a pipe length in ml; the branch column sums branches 1 to
// NbBranchements, and a joint shows a dash in both branch columns.
TEST(ColonnesSynthese, OuvrageDimensionsLongueursBranchements) {
    TTest regard = Essai(kAirRegard);
    regard.LongueurTestee = "2.10", regard.LongueurTotale = "2.50";
    EXPECT_EQ(OuvrageSynthese(regard), "Regard R1");
    EXPECT_EQ(LongueurSynthese(regard), "2.10/2.50 m");

    TTest cana = Essai(kAirCanalisation);
    cana.LongueurTestee = "2.10", cana.LongueurTotale = "2.50";
    cana.NbBranchements = "2";
    cana.Branchement(1).Longueur = "1.5";
    // An unreadable length adds nothing, so the sum is 1.5, formatted 1.50.
    cana.Branchement(2).Longueur = "abc";
    EXPECT_EQ(OuvrageSynthese(cana), "Cana. R1 - R2");
    EXPECT_EQ(LongueurSynthese(cana), "2.10/2.50 ml");
    EXPECT_EQ(BranchementsSynthese(cana).nombre, "2");
    EXPECT_EQ(BranchementsSynthese(cana).longueur, "1.50");
    // A negative count reads no branch at all, so the sum falls to 0.00 though branch 1 still
    // holds 1.5.
    cana.NbBranchements = "-1";
    EXPECT_EQ(BranchementsSynthese(cana).longueur, "0.00");

    TTest joint = Essai(kAirJoint);
    joint.LongueurTestee = "";
    EXPECT_EQ(OuvrageSynthese(joint), "Joint B3 sur tr. R1 - R2");
    EXPECT_EQ(LongueurSynthese(joint), "");
    EXPECT_EQ(BranchementsSynthese(joint).nombre, "-");
    EXPECT_EQ(BranchementsSynthese(joint).longueur, "-");
    EXPECT_EQ(OuvrageSynthese(Essai(kEauBranchementRegard)), "Br. B3 sur reg. R1");
    EXPECT_EQ(OuvrageSynthese(Essai(kAirBranchementCanal)), "Br. B3 sur coll. R1 - R2");

    TTest rect = Essai(kEauRegard);
    // With no diameter the two sides are joined by x; cana sets neither a diameter nor sides and
    // is expected to give 0 mm.
    rect.Diametre = "", rect.CoteA = "800", rect.CoteB = "600";
    EXPECT_EQ(DimensionsSynthese(rect), "800x600");
    EXPECT_EQ(DimensionsSynthese(cana), "0 mm");
}

// Repeated dates are listed once, commas separate the items and et joins the last two: 12, 12 and
// 13 March become two items.
TEST(ListeDates, SansRepetitionEtDernierEt) {
    const struct { std::vector<const char*> dates; const char* liste; } cas[] = {
        {{}, ""},
        {{"12/03/2010"}, "12/03/2010"},
        {{"12/03/2010", "12/03/2010", "13/03/2010"}, "12/03/2010 et 13/03/2010"},
        {{"12/03/2010", "13/03/2010", "15/03/2010"}, "12/03/2010, 13/03/2010 et 15/03/2010"},
    };
    for (const auto& c : cas) {
        TRapport r;
        for (const char* d : c.dates) r.AjouteTest().DateTest = d;
        EXPECT_EQ(ListeDates(r), c.liste);
    }
}

TEST(TotauxSynthese, TronconsEtBranchementsEnRegardSeulement) {
    TRapport r;
    const auto ajoute = [&](std::string_view type, const char* longueur, const char* nb, std::vector<const char*> branches) {
        TTest& t = r.AjouteTest();
        t.TypeTest = type, t.LongueurTotale = longueur, t.NbBranchements = nb;
        for (std::size_t j = 0; j < branches.size(); ++j) t.Branchement(int(j) + 1).Longueur = branches[j];
    };
    ajoute(kAirCanalisation, "42.5", "2", {"3.2", "4.1"});
    ajoute(kEauCanalisation, "", "0", {});
    ajoute(kAirBranchementRegard, "6.8", "1", {"1.25"});
    ajoute(kAirRegard, "2.5", "3", {"1", "1", "1"});       // counted nowhere
    ajoute(kAirJoint, "abc", "0", {});                     // nor read
    // Its 5.4 is not in the 49.30 total, and it adds no test to the three counted.
    ajoute(kAirBranchementCanal, "5.4", "0", {});
    // Traced: pipes are the air and water canalisations, 2 tests and 42.5 + 0 = 42.50 with
    // branches 3.2 + 4.1 = 7.30; the branch on a manhole adds 1 test, 6.8 and 1.25, so the total
    // is 3 tests, 49.30 and 8.55.
    const Totaux t = TotauxSynthese(r);
    EXPECT_EQ(t.troncons.essais, 2);
    EXPECT_EQ(FormatDeuxDecimales(t.troncons.longueur), "42.50");
    EXPECT_EQ(t.troncons.branchements, 2);
    EXPECT_EQ(FormatDeuxDecimales(t.troncons.longueurBranchements), "7.30");
    EXPECT_EQ(t.branchementsRegard.essais, 1);
    EXPECT_EQ(t.branchementsRegard.branchements, 1);
    EXPECT_EQ(t.total.essais, 3);
    EXPECT_EQ(FormatDeuxDecimales(t.total.longueur), "49.30");
    EXPECT_EQ(FormatDeuxDecimales(t.total.longueurBranchements), "8.55");
    // A length that begins with digits but is not a number makes the totals throw rather than be
    // read as 4 or as zero.
    r.Test(1).LongueurTotale = "4x";
    EXPECT_THROW(TotauxSynthese(r), ErreurConversion);
}

TEST(Dates, LongueEnFrancaisEtEtalonnage) {
    EXPECT_EQ(DateLongue(DateDelphi(2026, 11, 16)), "16 novembre 2026");
    EXPECT_EQ(DateLongue(DateDelphi(2010, 2, 3)), "03 février 2010");
    EXPECT_EQ(DateLongue(DateDelphi(2024, 8, 31)), "31 août 2024");
    EXPECT_EQ(DateLongue(-0.5), "30 décembre 1899");               // the whole part toward zero
    // -1.25 keeps the whole part -1, one day before the 30 December that -0.5 gives.
    EXPECT_EQ(DateLongue(-1.25), "29 décembre 1899");
    EXPECT_EQ(DateLongue(DateDelphi(2011, 6, 15) - 1e-9), "15 juin 2011");  // within the millisecond
    EXPECT_EQ(DateLongue(DateDelphi(99, 1, 2)), "02 janvier 0099");  // four-digit year
    // Calibration more than 365 days before the test turns red; N/A on either side, or a date that
    // cannot exist such as 31/02, gives no red.
    const struct { const char *essai, *etalonnage; bool rouge; } cas[] = {
        {"15/06/2011", "14/06/2010", true},   // 366 days
        {"15/06/2011", "15/06/2010", false},  // 365 days
        {"15/06/2011", "N/A", false},
        {"N/A", "15/06/2000", false},
        {"31/02/2011", "01/01/2000", false},
    };
    for (const auto& c : cas) EXPECT_EQ(EtalonnagePerime(c.essai, c.etalonnage), c.rouge) << c.etalonnage;
}

TEST(PageEssai, TitresProtocolesEtBranchements) {
    EXPECT_EQ(TitreEssai(Essai(kAirCanalisation)), "TEST A L'AIR DE LA CANALISATION R1 - R2");
    EXPECT_EQ(TitreEssai(Essai(kEauRegard)), "TEST A L'EAU DU REGARD R1");
    EXPECT_EQ(TitreEssai(Essai(kAirJoint)), "TEST A L'AIR DU JOINT B3 SUR TRONÇON R1 - R2");
    EXPECT_EQ(TitreEssai(Essai(kEauBranchementCanal)), "TEST A L'EAU DU BRANCHEMENT B3 SUR TRONÇON R1 - R2");
    EXPECT_EQ(TitreEssai(Essai(kAirBranchementRegard)), "TEST A L'AIR DU BRANCHEMENT B3 SUR REGARD R1");
    EXPECT_EQ(TitreEssai(Essai("TEST A L'AIR DE BOITE")), "TEST A L'EAU ");  // not one of the five air kinds
    // The branch-box water kind is not reported as a water test by EstEssaiEau.
    EXPECT_FALSE(EstEssaiEau(kEauBoiteBranchement));
    // The LA and LD texts are both ten characters, the LA one padded by a second space; a method
    // no protocol knows gives an empty text.
    const struct { std::string_view methode; const char* texte; } protocoles[] = {
        {kMethodeLA, "LA  10mBar"}, {kMethodeLD, "LD 200mBar"}, {"NON STANDARD", "Non Standard"},
        {kEauMethodeW, "Méthode W"}, {kEau4Metres, "4m C.E."}, {kEauSansAppoint, "Sans appoint"}, {"?", ""}};
    for (const auto& p : protocoles) EXPECT_EQ(ProtocoleTexte(p.methode), p.texte);
    // Zero reads Aucun, one takes the singular unité, and 30 the plural.
    EXPECT_EQ(TexteBranchementsRaccordes(0), "Aucun");
    EXPECT_EQ(TexteBranchementsRaccordes(1), "1 unité");
    EXPECT_EQ(TexteBranchementsRaccordes(30), "30 unités");
    TTest t = Essai(kAirCanalisation);
    // An empty count reads as 0, while a count that is not a whole number, such as 2.5, throws.
    t.NbBranchements = "";
    EXPECT_EQ(NombreBranchements(t), 0);
    t.NbBranchements = "2.5";
    EXPECT_THROW(NombreBranchements(t), ErreurConversion);
    // Only a length that reads as a number above zero is shown; 0 and abc are not.
    EXPECT_TRUE(LongueurBrancheAffichee("3.20"));
    EXPECT_FALSE(LongueurBrancheAffichee("0"));
    EXPECT_FALSE(LongueurBrancheAffichee("abc"));
    // Code 3 is expected to name Unitaire and code 7 to give no text.
    EXPECT_EQ(NatureEffluent(3), "Unitaire");
    EXPECT_EQ(NatureEffluent(7), "");
}

}  // namespace
}  // namespace qrv
