// The water test's rules: wetted surface and tolerated addition, measured
// addition and exfiltration, what an opened test is shown with, the verdict
// control and the consistency question of OK.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rapport.h"
#include "saisieeau.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// Holds only the fields the surface and method rules read. Diameters and sides are in mm and
// lengths in m. By default it is a pipe tested at 4 metres with no branches. Each branch is a pair
// of texts: diameter, then length.
struct Fiche {
    std::string_view type = kEauCanalisation;
    std::string_view methode = kEau4Metres;
    std::string longueur{}, diametre{}, coteA{}, coteB{};
    std::string nbBranchements = "0";
    std::vector<std::pair<std::string, std::string>> branches{};  // diameter, length
};

// Branch i of the Fiche goes into slot i of Branchements. at() throws past the last slot, and the
// cases below give at most 35 branches.
TTest Cree(const Fiche& f) {
    TTest t{Instant{}};
    t.TypeTest = f.type;
    t.Methode = f.methode;
    t.LongueurTestee = f.longueur;
    t.Diametre = f.diametre;
    t.CoteA = f.coteA;
    t.CoteB = f.coteB;
    t.NbBranchements = f.nbBranchements;
    for (std::size_t i = 0; i < f.branches.size(); ++i) {
        t.Branchements.at(i).Diametre = f.branches[i].first;
        t.Branchements.at(i).Longueur = f.branches[i].second;
    }
    return t;
}

// One case of the parameterised test: the expected surface, rate, with/without word and
// tolerated-addition texts, whether the addition is red, and the theoretical pressure label.
struct CasSurface {
    const char* nom;
    Fiche fiche;
    const char* surface;
    const char* taux;
    const char* avecSans;
    const char* appoint;
    bool rouge;
    const char* theorique;  // "" when hidden
};

// Makes gtest print the case's name instead of its bytes when a case fails.
void PrintTo(const CasSurface& c, std::ostream* os) { *os << c.nom; }

class SurfaceMouillee : public testing::TestWithParam<CasSurface> {};

TEST_P(SurfaceMouillee, LibellesEtAppointTolere) {
    const CasSurface& c = GetParam();
    SaisieEau s;
    s.Charge(Cree(c.fiche));
    EXPECT_EQ(s.Surface(), c.surface);
    EXPECT_EQ(s.Taux(), c.taux);
    EXPECT_EQ(s.AvecSans(), c.avecSans);
    // The with/without word is red exactly when it reads "avec", so no separate column is needed.
    EXPECT_EQ(s.AvecSansRouge(), std::string_view(c.avecSans) == "avec");
    EXPECT_EQ(s.AppointTolereTexte(), c.appoint);
    EXPECT_EQ(s.AppointTolereRouge(), c.rouge);
    // The theoretical label is compared only while it is shown.
    EXPECT_EQ(s.TheoriqueVisible() ? s.Theorique() : "", c.theorique);
}

// Builds n identical branches of diameter d and length l.
std::vector<std::pair<std::string, std::string>> Branches(int n, const char* d, const char* l) {
    return std::vector<std::pair<std::string, std::string>>(static_cast<std::size_t>(n), {d, l});
}

INSTANTIATE_TEST_SUITE_P(
    Cas, SurfaceMouillee,
    testing::Values(
        CasSurface{"canalisation DN300 50 m, compte 0: avec",
                   {.longueur = "50", .diametre = "300"}, "47.12 m²", "(0.15 l/m²)", "avec", "7.07", false, ""},
        CasSurface{"deux branchements 150 x 5 m",
                   {.longueur = "50", .diametre = "300", .nbBranchements = "2", .branches = Branches(2, "150", "5")},
                   "51.84 m²", "(0.15 l/m²)", "avec", "7.78", false, ""},
        CasSurface{"regard DN1000 3 m methode W: fond compris, 300 mB",
                   {.type = kEauRegard, .methode = kEauMethodeW, .longueur = "3", .diametre = "1000"},
                   "10.21 m²", "(0.40 l/m²)", "sans", "4.08", false, "(Théorique : 300mB)"},
        CasSurface{"longueur vide: 0 pour la surface, ??? pour la pression",
                   {.type = kEauRegard, .methode = kEauMethodeW, .longueur = "", .diametre = "1000"},
                   "0.79 m²", "(0.40 l/m²)", "sans", "0.31", false, "(Théorique : ???mB)"},
        CasSurface{"longueur .5 lue 0.5",
                   {.type = kEauBranchementRegard, .longueur = ".5", .diametre = "200"},
                   "0.31 m²", "(0.15 l/m²)", "sans", "0.05", false, ""},
        CasSurface{"section rectangulaire de canalisation",
                   {.longueur = "10", .coteA = "1000", .coteB = "500", .nbBranchements = ""},
                   "30.00 m²", "(0.15 l/m²)", "sans", "4.50", false, ""},
        CasSurface{"diametre negatif: echec",
                   {.type = kEauRegard, .methode = kEauMethodeW, .longueur = "3", .diametre = "-1000"},
                   "?.?? m²", "(?.?? l/m²)", "sans", "0.00", true, "(Théorique : ???mB)"},
        CasSurface{"longueur illisible: echec",
                   {.longueur = "abc", .diametre = "300"}, "?.?? m²", "(?.?? l/m²)", "avec", "0.00", true, ""},
        CasSurface{"cote illisible: echec",
                   {.longueur = "2", .coteA = "1000", .coteB = "x"}, "?.?? m²", "(?.?? l/m²)", "avec", "0.00", true,
                   ""},
        CasSurface{"longueur de branchement vide: echec",
                   {.longueur = "50", .diametre = "300", .nbBranchements = "1", .branches = Branches(1, "150", "")},
                   "?.?? m²", "(?.?? l/m²)", "avec", "0.00", true, ""},
        CasSurface{"compte illisible: aucun branchement, avec",
                   {.longueur = "50", .diametre = "300", .nbBranchements = "abc", .branches = Branches(1, "", "")},
                   "47.12 m²", "(0.15 l/m²)", "avec", "7.07", false, ""},
        CasSurface{"35 branchements: tous comptes",
                   {.longueur = "0", .diametre = "300", .nbBranchements = "35", .branches = Branches(35, "1000", "1")},
                   "109.96 m²", "(0.15 l/m²)", "avec", "16.49", false, ""},
        CasSurface{"36 branchements: au-dela des emplacements, echec",
                   {.longueur = "0", .diametre = "300", .nbBranchements = "36", .branches = Branches(35, "1000", "1")},
                   "?.?? m²", "(?.?? l/m²)", "avec", "0.00", true, ""},
        CasSurface{"branchement sur canalisation: la reference ne compte pas",
                   {.type = kEauBranchementCanal, .longueur = "10", .diametre = "160", .nbBranchements = "2",
                    .branches = Branches(2, "150", "5")},
                   "5.03 m²", "(0.15 l/m²)", "sans", "0.75", false, ""}),
    [](const testing::TestParamInfo<CasSurface>& i) { return "cas" + std::to_string(i.index); });

// Typing one side clears the diameter and copies the side to the other one. Sides of 1 m at 2 m
// deep give 4 × 1 × 2 + 1 × 1 = 9.00 m², and at 0.40 l/m² that allows 3.60.
TEST(SaisieEau, CoteACopieeDansCoteBEtDiametreVide) {
    SaisieEau s;
    s.Charge(Cree({.type = kEauRegard, .longueur = "2", .diametre = "300"}));
    s.ChangeCoteA("1000");
    EXPECT_EQ(s.Diametre(), "");
    EXPECT_EQ(s.CoteB(), "1000");
    EXPECT_EQ(s.Surface(), "9.00 m²");
    EXPECT_EQ(s.AppointTolereTexte(), "3.60");
    // A diameter empties both sides again; an empty side leaves the diameter.
    s.ChangeDiametre("1000");
    EXPECT_EQ(s.CoteA(), "");
    EXPECT_EQ(s.CoteB(), "");
    s.ChangeCoteA("");
    EXPECT_EQ(s.Diametre(), "1000");
    // A record holding both opens with the sides.
    s.Charge(Cree({.type = kEauRegard, .longueur = "2", .diametre = "300", .coteA = "1000", .coteB = "500"}));
    EXPECT_EQ(s.Diametre(), "");
    EXPECT_EQ(s.CoteA(), "1000");
    EXPECT_EQ(s.CoteB(), "500");
}

// The tolerated addition is surface × rate, rounded to hundredths with ties going to the even
// digit: 0.125 gives 0.12 and 0.375 gives 0.38. A surface of 1e300 gives no value.
TEST(SaisieEau, AppointToleréArrondiAuPairLePlusProche) {
    EXPECT_EQ(AppointTolere(1.0, 0.125), 0.12);  // 12.5 hundredths
    EXPECT_EQ(AppointTolere(1.0, 0.375), 0.38);  // 37.5 hundredths
    EXPECT_FALSE(AppointTolere(1e300, 0.15));
    // A manhole is allowed 0.40 l/m², a branch on a manhole 0.15.
    EXPECT_EQ(TauxAppoint(kEauRegard), 0.40);
    EXPECT_EQ(TauxAppoint(kEauBranchementRegard), 0.15);
}

// An empty field reads as 0, where LitNombre gives no value. A negative number is refused.
TEST(SaisieEau, LectureAvecLePrefixeZero) {
    EXPECT_EQ(LitChampEau(""), 0.0);
    EXPECT_EQ(LitChampEau(".5"), 0.5);
    EXPECT_EQ(LitChampEau("12"), 12.0);
    EXPECT_FALSE(LitChampEau("-1"));
    EXPECT_FALSE(LitChampEau("abc"));
}

TEST(SaisieEau, PressionTheorique) {
    const struct {
        const char* longueur;
        const char* libelle;
    } cas[] = {{"3", "(Théorique : 300mB)"}, {"0.125", "(Théorique : 12mB)"}, {"0.135", "(Théorique : 14mB)"},
               {"-0.001", "(Théorique : 0mB)"}, {"", "(Théorique : ???mB)"}, {".5", "(Théorique : 50mB)"},
               {"abc", "(Théorique : ???mB)"}, {"1e300", "(Théorique : ???mB)"}};
    for (const auto& c : cas) EXPECT_EQ(LibelleTheorique(c.longueur), c.libelle) << c.longueur;
}

// Each method is chosen on a record saved as NON STANDARD with 250 mB and 45 min. The fixed-height
// methods impose their pressure and 30 min. W keeps the typed pressure and shows the theoretical
// one. Exfiltration hides the pressure and measures a loss in mm. Only NON STANDARD keeps 45 min
// and lets the tolerated addition be typed.
TEST(SaisieEau, Methodes) {
    const struct {
        std::string_view methode;
        const char* pression;
        bool pressionVisible, pressionEditable, theorique, appointEditable;
        const char* duree;
        const char* libelleMesure;
        bool volume;
    } cas[] = {
        {kEauMethodeW, "250", true, true, true, false, "30", "Appoint effectif (l) :", false},
        {kEau4Metres, "400", true, false, false, false, "30", "Appoint effectif (l) :", false},
        {kEau5Metres, "500", true, false, false, false, "30", "Appoint effectif (l) :", false},
        {kEauExfiltration, "0", false, false, false, false, "30", "Perte (mm) :", true},
        {kEauNonStandard, "250", true, true, false, true, "45", "Appoint effectif (l) :", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.methode);
        // The record starts as NON STANDARD, so the first four rows change the method. Apres shows
        // the record's 45 min before any choice is made.
        TTest t = Cree({.methode = kEauNonStandard, .longueur = "50", .diametre = "300"});
        t.PressionDepart = "250";
        t.DureeTest = "45";
        SaisieEau s;
        s.Charge(t);
        EXPECT_EQ(s.Apres(), "45 min");
        s.ChoisitMethode(*MethodeEauDe(c.methode));
        EXPECT_EQ(s.MethodeTexte(), c.methode);
        EXPECT_EQ(s.PressionTest(), c.pression);
        EXPECT_EQ(s.PressionTestVisible(), c.pressionVisible);
        EXPECT_EQ(s.PressionTestEditable(), c.pressionEditable);
        EXPECT_EQ(s.TheoriqueVisible(), c.theorique);
        EXPECT_EQ(s.AppointTolereEditable(), c.appointEditable);
        EXPECT_EQ(s.Duree(), c.duree);
        EXPECT_EQ(s.Apres(), std::string(c.duree) + " min");
        EXPECT_EQ(s.LibelleMesure(), c.libelleMesure);
        EXPECT_EQ(s.VolumeVisible(), c.volume);
        // The method never changes the tolerated addition of this 50 m DN300 pipe.
        EXPECT_EQ(s.AppointTolereTexte(), "7.07");
    }
}

// A tolerated addition typed under NON STANDARD is kept and written. Any later change to the
// structure recomputes it: 100 m of DN300 gives π × 0.3 × 100 × 0.15 = 14.14.
TEST(SaisieEau, AppointTapeEnNonStandardRecouvertParLeCalcul) {
    SaisieEau s;
    s.Charge(Cree({.methode = kEauNonStandard, .longueur = "50", .diametre = "300"}));
    s.ChangeAppointTolere("12");
    EXPECT_EQ(s.AppointTolereTexte(), "12");
    TTest t{Instant{}};
    s.Ecrit(t);
    EXPECT_EQ(t.AppointTolere, "12");
    s.ChangeLongueur("100");
    EXPECT_EQ(s.AppointTolereTexte(), "14.14");
}

TEST(SaisieEau, ExfiltrationEnregistreeEnLitresRouverteEnMm) {
    SaisieEau s;
    TTest t = Cree({.type = kEauRegard, .methode = kEauExfiltration, .longueur = "3", .diametre = "1000"});
    s.Charge(t);
    s.ChangeMesure("5");
    EXPECT_EQ(s.Volume(), "( soit 3.93 l )");
    EXPECT_NEAR(s.M(), 3.927, 0.001);
    EXPECT_EQ(s.AppointEffectif(), "3.93");
    // Ecrit sets the measure count to 0 whatever it held before.
    t.NbMesures = 12;
    s.Ecrit(t);
    EXPECT_EQ(t.AppointEffectif, "3.93");
    EXPECT_EQ(t.NbMesures, 0);
    SaisieEau rouverte;
    rouverte.Charge(t);
    EXPECT_EQ(rouverte.Mesure(), "5.00");
    // No free surface to divide by, or no number stored: "0".
    for (const auto& [diametre, stocke] : {std::pair{"0", "3.93"}, std::pair{"1000", "x"}}) {
        t.Diametre = diametre;
        t.AppointEffectif = stocke;
        rouverte.Charge(t);
        EXPECT_EQ(rouverte.Mesure(), "0") << diametre << ' ' << stocke;
    }
}

// Outside exfiltration M is the typed value itself. The volume line converts it over the pipe
// section π × 0.15² = 0.0707 m²: 12.5 gives 0.88 l and -2 gives -0.14 l. An empty or unreadable
// measure gives 0 and turns red; a negative one stays black.
TEST(SaisieEau, AppointEffectif) {
    const struct {
        const char* mesure;
        const char* volume;
        double m;
        bool rouge;
    } cas[] = {{"12.5", "( soit 0.88 l )", 12.5, false},
               {"", "( soit 0 l )", 0, true},
               {"abc", "( soit 0 l )", 0, true},
               {"-2", "( soit -0.14 l )", -2, false}};
    SaisieEau s;
    s.Charge(Cree({.longueur = "50", .diametre = "300"}));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mesure);
        s.ChangeMesure(c.mesure);
        EXPECT_EQ(s.Volume(), c.volume);
        EXPECT_EQ(s.M(), c.m);
        EXPECT_EQ(s.MesureRouge(), c.rouge);
    }
    // A section that cannot be read makes the measure fail too.
    s.ChangeMesure("12.5");
    s.ChangeDiametre("abc");
    EXPECT_TRUE(s.MesureRouge());
    EXPECT_EQ(s.M(), 0);
}

// The dossier's first test takes its site from the cover; the ones after it
// from the test before.
TEST(SaisieEau, PremierTestSurLeSiteDeLaCouverture) {
    TRapport r([] { return Instant{2026, 5, 1}; });
    r.Cartouche.Commune = "Voiron";
    r.Cartouche.Adresse = "12 rue des Tanneurs";
    // Adding the test makes it current at index 1 and does not mark the dossier modified.
    const TTest& premier = AjouteTestEau(r);
    EXPECT_EQ(premier.Commune, "Voiron");
    EXPECT_EQ(premier.Adresse, "12 rue des Tanneurs");
    EXPECT_EQ(r.IndexCourant(), 1);
    EXPECT_FALSE(r.Modifie);

    // The second test copies the town from the first test, not from the cover. The address still
    // matches the cover because the first test took it from there.
    r.Test(1).Commune = "Moirans";
    const TTest& second = AjouteTestEau(r);
    EXPECT_EQ(second.Commune, "Moirans");
    EXPECT_EQ(second.Adresse, "12 rue des Tanneurs");
}

TEST(SaisieEau, RemplacementsALOuverture) {
    // A new water test after an air test: copied kind and method replaced.
    TTest air{Instant{}};
    air.Commune = "Ville";
    TTest nouveau{Instant{2026, 5, 1}};
    PreRemplitTestEau(nouveau, air);
    // PreRemplitTestEau copies the air kind as it is. Only Charge replaces it, with a manhole at 4
    // metres, 400 mB and no verdict.
    EXPECT_EQ(nouveau.TypeTest, kAirCanalisation);
    EXPECT_EQ(nouveau.Commune, "Ville");
    SaisieEau s;
    s.Charge(nouveau);
    EXPECT_EQ(s.TypeTest(), "TEST A L'EAU DE REGARD");
    EXPECT_EQ(s.MethodeTexte(), "4 METRES C.E");
    EXPECT_EQ(s.PressionTest(), "400");
    EXPECT_EQ(s.Verdict(), "NON EFFECTUE");

    // Water kinds and methods the window offers pass through unchanged. A box connection opens as
    // a manhole, the method without addition opens as 4 metres, and an empty kind or method gets
    // those same defaults.
    const struct {
        std::string_view type, typeOuvert, methode, methodeOuverte;
    } cas[] = {{kEauBranchementCanal, kEauBranchementCanal, kEauExfiltration, kEauExfiltration},
               {kEauBoiteBranchement, kEauRegard, kEauSansAppoint, kEau4Metres},
               {"", kEauRegard, "", kEau4Metres}};
    for (const auto& c : cas) {
        EXPECT_EQ(TypeEauAOuvrir(c.type), c.typeOuvert);
        EXPECT_EQ(MethodeEauAOuvrir(c.methode), c.methodeOuverte);
    }
}

TEST(SaisieEau, Genres) {
    // On a branch connected to a manhole the count field holds a reference text such as BR7, not a
    // number, and the kind has no branch list.
    TTest t = Cree({.type = kEauBranchementRegard, .longueur = "1", .diametre = "160", .nbBranchements = "BR7"});
    SaisieEau s;
    s.Charge(t);
    EXPECT_EQ(s.Branchement(), "BR7");
    EXPECT_TRUE(s.Ouvrage().reference);
    EXPECT_FALSE(s.Ouvrage().listeBranchements);
    s.ChangeBranchement("BR8");
    s.ChoisitGenre(*GenreEauDe(kEauCanalisation));  // the field shows the record's count again
    EXPECT_EQ(s.Branchement(), "BR7");
    EXPECT_EQ(s.Ouvrage().titreGroupe, "Canalisation");
    // A pipe shows "avec" even when its count does not read as a number.
    EXPECT_EQ(s.AvecSans(), "avec");
    s.ChoisitGenre(*GenreEauDe(kEauRegard));
    EXPECT_EQ(s.Genre().libelleLongueur, "Profondeur (m) :");
    EXPECT_FALSE(s.Ouvrage().regard2);
}

// Branches taken from the list replace the record's: the count becomes 2 and the surface 51.84 m².
// Ecrit stores the count in both NbBranchements and RefBranchement, and the branches in slots
// numbered from 1.
TEST(SaisieEau, BranchementsDeLaListe) {
    SaisieEau s;
    s.Charge(Cree({.longueur = "50", .diametre = "300"}));
    TTest liste = Cree({.nbBranchements = "2", .branches = Branches(2, "150", "5")});
    s.RetientBranchements(liste);
    EXPECT_EQ(s.Branchement(), "2");
    EXPECT_EQ(s.Surface(), "51.84 m²");
    TTest t{Instant{}};
    s.Ecrit(t);
    EXPECT_EQ(t.NbBranchements, "2");
    EXPECT_EQ(t.RefBranchement, "2");
    EXPECT_EQ(t.Branchement(2).Diametre, "150");
}

// Positions 1 to 6 follow the order of the verdict texts. A text that matches none exactly, case
// included, opens at 1. Only CONFORME and NON CONFORME show the result block.
TEST(SaisieEau, Verdicts) {
    const struct {
        const char* resultat;
        int position;
        CouleurVerdict couleur;
        bool bloc;
    } cas[] = {{"NON EFFECTUE", 1, CouleurVerdict::Noir, false},
               {"CONFORME", 2, CouleurVerdict::Vert, true},
               {"NON CONFORME", 3, CouleurVerdict::Rouge, true},
               {"PRESSURISATION IMPOSSIBLE", 4, CouleurVerdict::Rouge, false},
               {"NON MAINTIEN DE PRESSION PAR OPERATEUR", 5, CouleurVerdict::Rouge, false},
               {"INTERRUPTION DU TEST PAR OPERATEUR", 6, CouleurVerdict::Rouge, false},
               {"", 1, CouleurVerdict::Noir, false},
               {"conforme", 1, CouleurVerdict::Noir, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.resultat);
        TTest t = Cree({});
        t.Resultat = c.resultat;
        SaisieEau s;
        s.Charge(t);
        EXPECT_EQ(s.PositionVerdict(), c.position);
        EXPECT_EQ(s.CouleurStatut(), c.couleur);
        EXPECT_EQ(s.BlocResultatVisible(), c.bloc);
    }
    SaisieEau s;
    s.Charge(Cree({}));
    s.ChoisitVerdict(6);
    s.DeplaceVerdict(1);
    EXPECT_EQ(s.PositionVerdict(), 6);  // no wrap-around
    s.ChoisitVerdict(1);
    s.DeplaceVerdict(-1);
    EXPECT_EQ(s.PositionVerdict(), 1);
}

// A question is asked only for the two verdicts that take a measure: CONFORME asks when M > A, NON
// CONFORME when M ≤ A. The other verdicts never ask.
TEST(SaisieEau, QuestionDeCoherence) {
    const struct {
        double a, m;
        std::string_view verdict;
        bool question;
    } cas[] = {{7.07, 7.08, kConforme, true},     {7.07, 7.07, kConforme, false},
               {7.07, 7.07, kNonConforme, true},  {7.07, 7.08, kNonConforme, false},
               {1.0, 2.0, kNonEffectue, false},   {2.0, 1.0, kInterruptionOperateur, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(QuestionCoherence(c.a, c.m, c.verdict).has_value(), c.question) << c.a << ' ' << c.m;
    }
    SaisieEau s;
    s.Charge(Cree({.longueur = "50", .diametre = "300"}));  // A 7.07
    s.ChoisitVerdict(2);
    // 12.5 l against the 7.07 tolerated contradicts CONFORME, so OK asks. Switching to NON
    // CONFORME makes the data consistent.
    s.ChangeMesure("12.5");
    EXPECT_EQ(s.QuestionOK(), kQuestionCoherence);
    s.ChoisitVerdict(3);
    EXPECT_FALSE(s.QuestionOK());
    EXPECT_EQ(kQuestionCoherence,
              "Le résultat du test n'est pas cohérent avec\n\rles données saisies.\n\rEtes-vous sûr de vouloir valider ?");
}

// A verdict that needs a measure is refused while the measure does not
// read or cannot be computed; the others need none.
TEST(SaisieEau, MesureExigeeParLeVerdict) {
    // "2,5" is refused because SaisieEau reads no decimal comma. A diameter of "x" makes the
    // volume uncomputable even when the measure reads.
    const struct {
        int position;
        const char* mesure;
        const char* diametre;
        bool refuse;
    } cas[] = {{2, "3", "300", false}, {2, "", "300", true},   {2, "2,5", "300", true}, {3, "abc", "300", true},
               {2, "3", "x", true},    {1, "abc", "300", false}, {4, "", "300", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.position) + " '" + c.mesure + "' " + c.diametre);
        SaisieEau s;
        s.Charge(Cree({.longueur = "50", .diametre = c.diametre}));
        s.ChoisitVerdict(c.position);
        s.ChangeMesure(c.mesure);
        EXPECT_EQ(s.ErreurOK().has_value(), c.refuse);
    }
}

TEST(SaisieEau, RienNEstEcritAvantOK) {
    // An air record with an unknown result. Ecrit turns it into a manhole at 4 metres with 400 mB
    // and 30 min. The tolerated addition is (π × 1 × 2 + 0.79) × 0.40 = 2.83, the measure is
    // written with two decimals, and each instrument field becomes N/A.
    TTest t = Cree({.type = kAirRegard, .methode = kMethodeLC, .longueur = "2", .diametre = "1000"});
    t.Resultat = "bizarre";
    const TTest avant = t;
    SaisieEau s;
    s.Charge(t);
    s.ChoisitVerdict(3);
    s.ChangeMesure("1");
    // Choosing a verdict and typing a measure leave t untouched until Ecrit.
    EXPECT_EQ(t.TypeTest, avant.TypeTest);
    EXPECT_EQ(t.Methode, avant.Methode);
    EXPECT_EQ(t.Resultat, avant.Resultat);
    s.Ecrit(t);
    EXPECT_EQ(t.TypeTest, kEauRegard);
    EXPECT_EQ(t.Methode, kEau4Metres);
    EXPECT_EQ(t.Resultat, kNonConforme);
    EXPECT_EQ(t.PressionDepart, "400");
    EXPECT_EQ(t.DureeTest, "30");
    EXPECT_EQ(t.DureeEffective, "30");
    EXPECT_EQ(t.AppointTolere, "2.83");
    EXPECT_EQ(t.AppointEffectif, "1.00");
    for (const std::string* instrument : {&t.NumCapteur, &t.Reserve5, &t.DateEtalonnage, &t.NumConsole})
        EXPECT_EQ(*instrument, "N/A");
}

}  // namespace
}  // namespace qrv
