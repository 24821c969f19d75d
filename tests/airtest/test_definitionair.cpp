// The rules of the air test definition: durations, linked pressures, the
// checks of ">>", the branch grid, the calibration age and the pre-filling.

#include <gtest/gtest.h>

#include <tuple>

#include "definitionair.h"
#include "rapport.h"
#include "test.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// The air form's methods by their place among its buttons: LA to LD, then the free one.
constexpr int kLB = 1, kNonStandard = 4;
// Dereferences entry i of the air medium's proposed methods, so a test can compare the form's
// method by address (d.Methode() == &Methode(kLB)) and read that method's p0 and drop texts.
const MethodeEssai& Methode(int i) { return *MethodesProposees(Milieu::Air)[static_cast<std::size_t>(i)]; }

// These are named std::string objects with static lifetime because CasDuree::type is a const
// std::string&, and each case table binds to them for as long as it exists.
const std::string kCana(kAirCanalisation);
const std::string kRegard(kAirRegard);

// --- Duration rule ---------------------------------------------------------

struct CasDuree {
    const char* nom;
    // Refers to kCana or kRegard; a regard's time is halved, as the "900 s divise" case giving 450
    // s shows.
    const std::string& type;
    const char* diametre;
    const char* materiau;
    bool impregnation;
    // The method supplies p0 and the drop, so the same DN and material give different times under
    // LA and LC.
    int methode;
    // Expected CalculeDureeTest result in seconds, after rounding.
    int secondes;
};

// Case names give the unrounded time: 7.19 min becomes 420 s and 5.39 min becomes 300 s, rounded
// to whole minutes, while DN100's 9.92 half-minutes become 300 s, rounded to half minutes; only a
// material containing "Béton" shortens the time, and impregnating it gives back PVC's 420 s here.
TEST(CalculeDureeTest, MethodesNormalisees) {
    const CasDuree cas[] = {
        {"PVC LA: t 7.19 min", kCana, "300", "PVC", false, 0, 420},
        {"beton LA: t 5.39 min", kCana, "300", "Béton", false, 0, 300},
        {"beton impregne LA", kCana, "300", "Béton", true, 0, 420},
        {"segments de beton: pas du beton", kCana, "300", "Segments de béton", false, 0, 420},
        {"PVC impregne: sans effet", kCana, "300", "PVC", true, 0, 420},
        {"DN100 LA: Kp plafonne, 9.92 demi-minutes", kCana, "100", "Fonte", false, 0, 300},
        {"DN200 PVC LC: t 2.80 min", kCana, "200", "PVC", false, 2, 180},
        {"DN400 beton LC: t 4.06 min", kCana, "400", "Béton", false, 2, 240},
        {"DN1000 PVC LD: t 6.50 min", kCana, "1000", "PVC", false, 3, 360},
        {"regard DN800 PVC LB: 900 s divise", kRegard, "800", "PVC", false, 1, 450},
        {"regard DN1000 beton LA: 1080 s divise", kRegard, "1000", "Béton armé", false, 0, 540},
        // Exact halves go to the even number of minutes or half minutes.
        {"t = 6.5 min exactement: 6 min", kCana, "479.9440916885187", "PVC", false, 2, 360},
        {"2t = 6.5 exactement: 6 demi-minutes", kCana, "239.97204584425936", "PVC", false, 2, 180},
        {"2t = 8.5 exactement: 8 demi-minutes", kCana, "313.80959841172375", "PVC", false, 2, 240},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const MethodeEssai& m = Methode(c.methode);
        // The pressures are read through LitNombre from the method's own texts, so a change to a
        // method's p0 or drop shows up here as a changed duration.
        const DonneesDuree d{c.type, c.diametre, c.materiau, c.impregnation, *LitNombre(m.p0), *LitNombre(m.chute)};
        EXPECT_EQ(CalculeDureeTest(d), c.secondes);
    }
}

// Two failures are kept apart: a diameter that is not a positive number yields 0 s, while a
// p0/drop pair with no usable ratio, or a time too large for an int, yields no value; TexteDuree
// shows "####" for both, and for a depression's negative -210 s.
TEST(CalculeDureeTest, DiametreNulFormuleSansValeurEtAffichage) {
    const struct {
        const char* nom;
        const char* diametre;
        double p0, chute;
        // 0 for an unusable diameter, std::nullopt where the formula has no value.
        std::optional<int> secondes;
        const char* affiche;
    } cas[] = {
        {"diametre pas un nombre", "abc", 100, 15, 0, "####"},
        {"diametre vide", "", 100, 15, 0, "####"},
        {"diametre 0", "0", 100, 15, 0, "####"},
        {"diametre negatif", "-300", 100, 15, 0, "####"},
        {"p0 egal a la chute", "300", 15, 15, std::nullopt, "####"},
        {"rapport negatif", "300", 10, 20, std::nullopt, "####"},
        {"p0 nul", "300", 0, 5, std::nullopt, "####"},
        {"p0 et chute nuls", "300", 0, 0, std::nullopt, "####"},
        {"depression -100/15: t negatif", "300", -100, 15, -210, "####"},
        {"plus de secondes qu'un entier", "1e12", 100, 15, std::nullopt, "####"},
        {"une demi-minute", "300", 100, 2, 30, "30"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Pressures are given as numbers instead of through a method, so these edge cases are
        // reached directly.
        const auto s = CalculeDureeTest({kCana, c.diametre, "PVC", false, c.p0, c.chute});
        EXPECT_EQ(s, c.secondes);
        EXPECT_EQ(TexteDuree(s), c.affiche);
    }
    // TexteDuree writes any positive count, even one second; zero, negative and missing values all
    // show as "####".
    EXPECT_EQ(TexteDuree(1), "1");
}

// The match is case- and accent-sensitive on "Béton" anywhere in the text, so "Segments de béton"
// and "BETON" are not concrete; in the duration table the segments case gets the same 420 s as
// PVC.
TEST(EstBeton, SousChaineExacte) {
    EXPECT_TRUE(EstBeton("Béton"));
    EXPECT_TRUE(EstBeton("Béton projeté"));
    EXPECT_TRUE(EstBeton("Vieux Béton"));
    EXPECT_FALSE(EstBeton("Segments de béton"));
    EXPECT_FALSE(EstBeton("BETON"));
    EXPECT_FALSE(EstBeton(""));
}

// --- Linked pressure fields ------------------------------------------------

TEST(LiePressions, PressionFinaleDepuisDepartEtChute) {
    // For a p0 of zero or more the final pressure is p0 minus the drop, and for a negative p0 it
    // is p0 plus the drop (-100 and 15 give -85.0); it is written with one decimal, so 100 - 0.04
    // shows as 100.0, and an unreadable p0 or drop gives an empty text and no label.
    const struct {
        const char *p0, *chute, *finale;
        // kLibelleElevation for a negative p0, kLibelleChute otherwise, std::nullopt when nothing
        // was computed.
        std::optional<std::string_view> libelle;
    } cas[] = {
        {"10", "2.5", "7.5", kLibelleChute},
        {"50", "10", "40.0", kLibelleChute},
        {"0", "5", "-5.0", kLibelleChute},
        {"-100", "15", "-85.0", kLibelleElevation},
        {"100", "0.04", "100.0", kLibelleChute},
        {"abc", "15", "", std::nullopt},
        {"-", "15", "", std::nullopt},
        {"-100", "", "", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.p0) + " / " + c.chute);
        const PressionFinaleLiee l = LiePressionFinale(c.p0, c.chute);
        EXPECT_EQ(l.finale, c.finale);
        EXPECT_EQ(l.libelle, c.libelle);
    }
}

// The reverse link: 100 and 85 give 15.0 and 100 and 110 give -10.0, while for a negative p0 the
// drop is the final pressure minus p0 (-85 - -100 = 15.0); a lone "-" is left as unfinished
// typing, and any other unreadable final pressure or p0 asks for the final field to be emptied.
TEST(LiePressions, ChuteDepuisPressionFinale) {
    const struct {
        const char *p0, *finale;
        std::optional<std::string> chute;
        // True when the form must clear the final pressure field instead of keeping what was
        // typed.
        bool videFinale;
    } cas[] = {
        {"100", "85", "15.0", false},
        {"100", "110", "-10.0", false},
        {"-100", "-85", "15.0", false},
        {"100", "-", std::nullopt, false},  // a negative number on its way
        {"100", "-8a", std::nullopt, true},
        {"100", "", std::nullopt, true},
        {"x", "85", std::nullopt, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.p0) + " / " + c.finale);
        const ChuteLiee l = LieChute(c.p0, c.finale);
        EXPECT_EQ(l.chute, c.chute);
        EXPECT_EQ(l.videFinale, c.videFinale);
    }
}

// --- The form's fields -------------------------------------------------------

TTest Essai(const std::string& type, const char* diametre, const char* materiau) {
    // The length 42.5 lets Valide's length check pass and lets EcritLeProtocoleDansLeTest see it
    // kept.
    TTest t{Instant{}};
    t.TypeTest = type;
    t.Diametre = diametre;
    t.Materiau = materiau;
    t.LongueurTestee = "42.5";
    return t;
}

// Expected texts of the four linked fields as the form shows them.
struct Champs {
    const char *p0, *chute, *finale, *duree;
};

void AttendChamps(const DefinitionAir& d, const Champs& c) {
    EXPECT_EQ(d.PressionDepart(), c.p0);
    EXPECT_EQ(d.Chute(), c.chute);
    EXPECT_EQ(d.PressionFinale(), c.finale);
    EXPECT_EQ(d.Duree(), c.duree);
}

// Choosing a method copies the method's own texts, so LB shows "40" and not the one-decimal "40.0"
// that typing produces; each standard method also recomputes the DN300 PVC time, from 420 s for LA
// down to 120 s for LD.
TEST(DefinitionAir, ChargeSurLBPuisMethodesDuTableau) {
    DefinitionAir d;
    d.Charge(Essai(kCana, "300", "PVC"));
    EXPECT_EQ(d.Methode(), &Methode(kLB));
    EXPECT_FALSE(d.ProtocoleEditable());
    AttendChamps(d, {"50", "10", "40", "360"});
    const Champs attendus[] = {{"10", "2.5", "7.5", "420"}, {"50", "10", "40", "360"},
                               {"100", "15", "85", "240"}, {"200", "15", "185", "120"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        d.ChoisitMethode(Methode(i));
        AttendChamps(d, attendus[i]);
        EXPECT_EQ(d.LibelleChute(), kLibelleChute);
    }
}

// Loading the second test must set the duration from its own unreadable diameter rather than keep
// the first test's value.
TEST(DefinitionAir, ChargeDiametreIllisibleEtImpregnationEnregistree) {
    DefinitionAir d;
    d.Charge(Essai(kCana, "300", "PVC"));
    TTest t = Essai(kCana, "abc", "Béton");
    d.Charge(t);
    EXPECT_EQ(d.Duree(), "####");  // nothing left from the previous test
    t.Diametre = "300";
    t.Impregnation = "AVEC";
    d.Charge(t);
    EXPECT_TRUE(d.ImpregnationCochee());
    EXPECT_EQ(d.Duree(), "360");  // impregnated concrete: 12 / D
}

// Impregnation can only be ticked for concrete: ticking it on PVC is ignored, and going back to
// PVC unticks and disables it; a diameter that is not a positive number leaves the last duration
// in place, whereas CalculeDureeTest itself returns 0 for it.
TEST(DefinitionAir, MateriauImpregnationEtDiametre) {
    DefinitionAir d;
    d.Charge(Essai(kCana, "300", "PVC"));
    d.ChoisitMethode(Methode(0));
    d.ChangeImpregnation(true);  // disabled for PVC
    EXPECT_FALSE(d.ImpregnationCochee());
    d.ChangeMateriau("Béton");
    EXPECT_TRUE(d.ImpregnationActive());
    EXPECT_EQ(d.Duree(), "300");
    d.ChangeImpregnation(true);
    EXPECT_EQ(d.Duree(), "420");
    d.ChangeMateriau("PVC");
    EXPECT_FALSE(d.ImpregnationCochee());
    EXPECT_FALSE(d.ImpregnationActive());
    EXPECT_EQ(d.Duree(), "420");
    d.ChangeDiametre("100");
    EXPECT_EQ(d.Duree(), "300");
    d.ChangeDiametre("abc");  // not a positive number: the duration stays
    EXPECT_EQ(d.Duree(), "300");
    d.ChangeDiametre("0");
    EXPECT_EQ(d.Duree(), "300");
}

// In the free method typed pressures change the final pressure and its label but not the duration,
// while a material change recomputes it: the remembered -100 / 15 give a negative time, hence
// "####".
TEST(DefinitionAir, NonStandardDepressionEtSaisieDeLaPressionFinale) {
    DefinitionAir d;
    d.Charge(Essai(kCana, "300", "PVC"));
    d.ChoisitMethode(Methode(kNonStandard));
    EXPECT_TRUE(d.ProtocoleEditable());
    AttendChamps(d, {"50", "10", "40", "360"});  // kept
    d.ChangePressionDepart("-100");
    d.ChangeChute("15");
    EXPECT_EQ(d.PressionFinale(), "-85.0");
    EXPECT_EQ(d.LibelleChute(), kLibelleElevation);
    EXPECT_EQ(d.Duree(), "360");  // typing pressures does not recompute it
    d.ChangeMateriau("Grès");
    EXPECT_EQ(d.Duree(), "####");
    d.ChangeDuree("600");

    d.ChangePressionFinale("-");
    EXPECT_EQ(d.PressionFinale(), "-");
    EXPECT_EQ(d.Chute(), "15");
    // With p0 at -100, a final pressure of -9 gives a drop of -9 - -100 = 91.0.
    d.ChangePressionFinale("-9");
    EXPECT_EQ(d.Chute(), "91.0");
    EXPECT_EQ(d.PressionFinale(), "-9");  // not rewritten under the operator's cursor
    d.ChangePressionFinale("-9x");
    EXPECT_EQ(d.PressionFinale(), "");
    // The label stays an elevation because the remembered p0 is still -100.
    d.ChangePressionDepart("abc");  // remembered values stay -100 / 91
    EXPECT_EQ(d.PressionFinale(), "");
    EXPECT_EQ(d.LibelleChute(), kLibelleElevation);
    // 100 minus the remembered 91 gives 9.0, and the positive p0 turns the label back into a drop;
    // the typed 600 s is untouched throughout.
    d.ChangePressionDepart("100");
    EXPECT_EQ(d.PressionFinale(), "9.0");
    EXPECT_EQ(d.LibelleChute(), kLibelleChute);
    EXPECT_EQ(d.Duree(), "600");
}

// p0 is read first, then the drop, and the remembered values are refreshed up to the first
// unreadable one: "abc" as the drop keeps 10, so p0 10 gives 10 / 10 and no duration; once p0
// reads 10 again, both are taken and LA's 10 / 2.5 gives 420 s on DN300 PVC.
TEST(DefinitionAir, ValeursRetenuesJusquAuPremierChampIllisible) {
    DefinitionAir d;
    d.Charge(Essai(kCana, "300", "PVC"));  // remembers 50 / 10
    d.ChoisitMethode(Methode(kNonStandard));
    d.ChangeChute("abc");
    d.ChangePressionDepart("10");  // p0 read, the drop not: 10 / 10 has no duration
    EXPECT_EQ(d.CalculeDureeTest(), std::nullopt);
    d.ChangePressionDepart("z");
    d.ChangeChute("2.5");  // p0 unreadable: nothing refreshed
    EXPECT_EQ(d.CalculeDureeTest(), std::nullopt);
    d.ChangePressionDepart("10");
    EXPECT_EQ(d.CalculeDureeTest(), 420);
}

// --- ">>" ----------------------------------------------------------------------

// A form that passes every check, then one change.
struct CasValidation {
    const char* nom;
    // A captureless lambda converts to this pointer; it breaks the valid form in one or two
    // fields.
    void (*change)(DefinitionAir&);
    // std::nullopt when the changed form must still pass.
    std::optional<ChampDefinition> champ;
    const char* message;
};

// A DN300 PVC pipe of length 42.5 loaded on LB, which passes every check, as the "tout bon" case
// confirms.
DefinitionAir Valide300() {
    DefinitionAir d;
    d.Charge(Essai(kCana, "300", "PVC"));
    return d;
}

// Where a case breaks two fields, the earlier in check order must be reported: diameter, length,
// material, start pressure, drop, duration; the limits are a diameter of at least 10 mm, a length
// above 0, and a duration rounding to at least 1 s (0.5 goes to 0) and at most 429496729 s.
TEST(DefinitionAir, ValidationDansLOrdre) {
    using C = ChampDefinition;
    const CasValidation cas[] = {
        {"tout bon", [](DefinitionAir&) {}, std::nullopt, ""},
        {"diametre illisible avant la longueur",
         [](DefinitionAir& d) { d.ChangeDiametre("abc"); d.ChangeLongueur(""); },
         C::Diametre, "Le diamètre n'est pas une valeur correcte !?"},
        {"9.99 refuse", [](DefinitionAir& d) { d.ChangeDiametre("9.99"); }, C::Diametre,
         "Le diamètre doit être supérieur ou égal à 10mm !"},
        {"10 accepte", [](DefinitionAir& d) { d.ChangeDiametre("10"); }, std::nullopt, ""},
        {"longueur illisible avant le materiau",
         [](DefinitionAir& d) { d.ChangeLongueur("x"); d.ChangeMateriau(""); },
         C::Longueur, "La longueur/profondeur testée n'est pas une valeur correcte !?"},
        {"longueur 0", [](DefinitionAir& d) { d.ChangeLongueur("0"); }, C::Longueur,
         "La longueur/profondeur testée doit être supérieure à 0 !"},
        {"longueur 0.01", [](DefinitionAir& d) { d.ChangeLongueur("0.01"); }, std::nullopt, ""},
        {"materiau vide avant les pressions",
         [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangePressionDepart("?"); d.ChangeMateriau(""); },
         C::Materiau, "Le matériau n'a pas été sélectionné !?"},
        {"pression de depart avant la chute",
         [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangeChute(""); d.ChangePressionDepart("?"); },
         C::PressionDepart, "La pression de départ n'est pas une valeur correcte !?"},
        {"chute avant la duree",
         [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangeDuree("x"); d.ChangeChute("-"); },
         C::Chute, "La chute de pression tolérée n'est pas une valeur correcte !?"},
        {"pression finale '-'",
         [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangePressionFinale("-"); },
         C::PressionFinale, "La pression finale n'est pas une valeur correcte !?"},
        {"duree ####", [](DefinitionAir& d) { d.ChangeDiametre("1e12"); }, C::Duree,
         "La durée du test n'est pas une valeur correcte !?"},
        {"duree 0.5 arrondie a 0", [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangeDuree("0.5"); },
         C::Duree, "La durée du test n'est pas une valeur correcte !?"},
        {"duree 0.6 arrondie a 1", [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangeDuree("0.6"); },
         std::nullopt, ""},
        {"duree trop longue pour compter ses mesures",
         [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangeDuree("429496730"); },
         C::Duree, "La durée du test n'est pas une valeur correcte !?"},
        {"duree juste assez courte",
         [](DefinitionAir& d) { d.ChoisitMethode(Methode(kNonStandard)); d.ChangeDuree("429496729"); },
         std::nullopt, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts from a fresh valid form, so only its own changes count.
        DefinitionAir d = Valide300();
        c.change(d);
        const auto e = d.Valide();
        if (!c.champ) {
            // The streamed message is only evaluated when the expectation fails, that is when e
            // holds an error, so e-> is not reached on success.
            EXPECT_FALSE(e) << e->message;
            continue;
        }
        // ASSERT ends the whole test if the error is missing, so e is never dereferenced while
        // empty.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->champ, *c.champ);
        EXPECT_EQ(e->message, c.message);
    }
}

// A form that was never loaded has no method, and that is reported even though diameter, length
// and material are valid.
TEST(DefinitionAir, ValidationSansMethode) {
    DefinitionAir d;  // never shown: no method selected
    d.ChangeDiametre("300");
    d.ChangeLongueur("10");
    d.ChangeMateriau("PVC");
    const auto e = d.Valide();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->champ, ChampDefinition::Methode);
    EXPECT_EQ(e->message, "Le protocole n'a pas été sélectionné !?");
}

TEST(DefinitionAir, DiametreEtDureeEnNombresEntiers) {
    const struct {
        const char* nom;
        int methode;
        const char* diametre;
        const char* dureeSaisie;  // nullptr: as computed
        const char* diametreEcrit;
        const char* dureeEcrite;
    } cas[] = {
        {"200.4 ecrit 200, duree de DN200", 0, "200.4", nullptr, "200", "300"},
        {"200.5 ecrit 201 (demi vers le haut)", 0, "200.5", nullptr, "201", "300"},
        {"1000.4 LD: duree recalculee pour 1000", 3, "999.6", nullptr, "1000", "360"},
        {"non standard: la duree tapee reste", kNonStandard, "300.4", "600", "300", "600"},
        {"non standard: 300.5 s arrondi au pair", kNonStandard, "300", "300.5", "300", "300"},
        {"non standard: 301.5 s arrondi au pair", kNonStandard, "300", "301.5", "300", "302"},
        {"non standard: 3e2 s", kNonStandard, "300", "3e2", "300", "300"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DefinitionAir d = Valide300();
        d.ChoisitMethode(Methode(c.methode));
        d.ChangeDiametre(c.diametre);
        if (c.dureeSaisie) d.ChangeDuree(c.dureeSaisie);
        // The rounded texts are only written by a successful Valide, so it must pass before they
        // are read.
        ASSERT_FALSE(d.Valide());
        EXPECT_EQ(d.Diametre(), c.diametreEcrit);
        EXPECT_EQ(d.Duree(), c.dureeEcrite);
    }
}

// Ecrit copies the validated form into the test, including the diameter rounded from 299.7 to 300,
// LC's pressures and the impregnation written as "AVEC" or "SANS".
TEST(DefinitionAir, EcritLeProtocoleDansLeTest) {
    DefinitionAir d = Valide300();
    d.ChangeMateriau("Béton armé");
    d.ChangeImpregnation(true);
    d.ChoisitMethode(Methode(2));
    d.ChangeDiametre("299.7");
    ASSERT_FALSE(d.Valide());
    TTest t{Instant{}};
    // A count left from an earlier run, which Ecrit must reset to 0.
    t.NbMesures = 12;
    d.Ecrit(t);
    EXPECT_EQ(t.Diametre, "300");
    EXPECT_EQ(t.LongueurTestee, "42.5");
    EXPECT_EQ(t.Materiau, "Béton armé");
    EXPECT_EQ(t.Impregnation, "AVEC");
    EXPECT_EQ(t.Methode, kMethodeLC);
    EXPECT_EQ(t.PressionDepart, "100");
    EXPECT_EQ(t.ChutePression, "15");
    EXPECT_EQ(t.DureeTest, "240");
    EXPECT_EQ(t.NbMesures, 0);
    // Going back to PVC unticks impregnation, so the next Ecrit writes "SANS".
    d.ChangeMateriau("PVC");
    d.Ecrit(t);
    EXPECT_EQ(t.Impregnation, "SANS");
}

// --- Branch grid ---------------------------------------------------------------

TEST(GrilleBranchements, LignesCompletesSeulement) {
    // Rows with an empty field are skipped and the rest are packed to the front of the test's
    // 1-based branch slots, so B3 lands in slot 2 and the count becomes "2".
    GrilleBranchements g;
    g[0] = {"B1", "3", "160", "PVC"};
    g[1] = {"B2", "4", "160", ""};
    g[2] = {"B3", "5", "200", "Grès"};
    TTest t{Instant{}};
    // The old lengths show that every slot past the kept rows is emptied.
    for (int i = 1; i <= 5; ++i) t.Branchement(i).Longueur = "ancien";
    t.Branchement(2).Position = 9;
    RetientBranchements(t, g);
    EXPECT_EQ(t.NbBranchements, "2");
    EXPECT_EQ(t.Branchement(1).Nom, "B1");
    EXPECT_EQ(t.Branchement(2).Nom, "B3");
    EXPECT_EQ(t.Branchement(2).Materiau, "Grès");
    EXPECT_EQ(t.Branchement(2).Position, 9);  // only the four texts move
    for (int i = 3; i <= kNbBranchementsMax; ++i) {
        const TBranchement& b = t.Branchement(i);
        EXPECT_TRUE(b.Nom.empty() && b.Longueur.empty() && b.Diametre.empty() && b.Materiau.empty()) << i;
    }
    // ChargeGrille reads back into 0-based rows, so index 1 is slot 2.
    EXPECT_EQ(ChargeGrille(t)[1], (LigneBranchement{"B3", "5", "200", "Grès"}));
    EXPECT_EQ(ChargeGrille(t)[2], LigneBranchement{});
}

// The count text decides how many rows are loaded: "36" loads 35, and a negative or unreadable
// count loads none.
TEST(GrilleBranchements, ChargeSelonLeNombre) {
    TTest t{Instant{}};
    const struct { const char* nombre; int lignes; } cas[] = {{"0", 0}, {"3", 3}, {"35", 35}, {"36", 35}, {"-1", 0}, {"abc", 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nombre);
        t.NbBranchements = c.nombre;
        const GrilleBranchements g = ChargeGrille(t);
        for (int r = 1; r <= 35; ++r)
            EXPECT_EQ(g[static_cast<std::size_t>(r - 1)][0], r <= c.lignes ? t.Branchement(r).Nom : "") << r;
    }
}

// Row numbers here are 1-based, row 2 being g[1]; the copy is made only from the "Nom" column,
// needs a row above, and leaves alone a row whose length is already filled.
TEST(GrilleBranchements, CopieDiametreEtMateriauDeLaLigneAuDessus) {
    GrilleBranchements g;
    g[0] = {"B1", "3", "160", "PVC"};
    g[2] = {"", "7", "", ""};
    EXPECT_FALSE(CopieLigneAuDessus(g, 2, kColonneMateriau));  // not the "Nom" column
    EXPECT_FALSE(CopieLigneAuDessus(g, 1, kColonneNom));       // no row above
    EXPECT_TRUE(CopieLigneAuDessus(g, 2, kColonneNom));
    EXPECT_EQ(g[1], (LigneBranchement{"", "", "160", "PVC"}));  // not the length
    EXPECT_FALSE(CopieLigneAuDessus(g, 3, kColonneNom));        // its length is filled
    EXPECT_EQ(g[2], (LigneBranchement{"", "7", "", ""}));
}

// --- Entry -----------------------------------------------------------------------

TEST(Etalonnage, PlusDe365Jours) {
    const struct {
        const char* nom;
        int a, m, j;
        // Here Instant takes a year, a month and a day.
        Instant aujourdhui;
        bool ancien;
    } cas[] = {
        {"365 jours", 2023, 3, 1, {2024, 2, 29}, false},
        {"366 jours", 2023, 2, 28, {2024, 2, 29}, true},
        {"365 jours hors bissextile", 2022, 6, 15, {2023, 6, 15}, false},
        {"366 jours hors bissextile", 2022, 6, 14, {2023, 6, 15}, true},
        {"sans console: 1er janvier 2000", 2000, 1, 1, {2025, 1, 1}, true},
        {"date future", 2030, 1, 1, {2025, 1, 1}, false},
        {"jour 0: date illisible", 2024, 5, 0, {2024, 5, 2}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EtalonnageTropAncien(c.a, c.m, c.j, c.aujourdhui), c.ancien);
    }
}

// The link is checked before the calibration: with both flags false, entry stops at the link; with
// the first flag true the second no longer blocks entry, but an old calibration still does.
TEST(Etalonnage, EntreeLiaisonPuisEtalonnage) {
    const Instant ajd{2024, 6, 1};
    EXPECT_EQ(VerifieEntree(false, false, 2024, 1, 1, ajd), EntreeAir::LiaisonInterrompue);
    EXPECT_EQ(VerifieEntree(false, true, 2024, 1, 1, ajd), EntreeAir::Autorisee);
    EXPECT_EQ(VerifieEntree(false, true, 2000, 1, 1, ajd), EntreeAir::EtalonnageAncien);
    EXPECT_EQ(VerifieEntree(true, false, 2000, 1, 1, ajd), EntreeAir::EtalonnageAncien);
    EXPECT_EQ(VerifieEntree(true, false, 2024, 1, 1, ajd), EntreeAir::Autorisee);
}

// The first test takes only the site, commune and address, from the cover, and adding it leaves
// the report unmodified.
TEST(AjouteTestAir, PremierTestSurLeSiteDeLaCouverture) {
    TRapport r([] { return Instant{2024, 6, 1}; });
    r.Cartouche.Commune = "Voiron";
    r.Cartouche.Adresse = "12 rue des Tanneurs";
    r.Cartouche.Client = "Syndicat";  // the site only
    const TTest& premier = AjouteTestAir(r, *GenreDe(kAirCanalisation));
    EXPECT_EQ(premier.Commune, "Voiron");
    EXPECT_EQ(premier.Adresse, "12 rue des Tanneurs");
    EXPECT_EQ(premier.Operateur, "");
    EXPECT_EQ(premier.TypeTest, kAirCanalisation);
    EXPECT_FALSE(r.Modifie);

    // The tests after it follow the test before, not the cover.
    r.Test(1).Commune = "Moirans";
    r.Test(1).Adresse = "";
    // A later test copies the previous test's commune and address, even an empty address, instead
    // of the cover's.
    const TTest& second = AjouteTestAir(r, *GenreDe(kAirRegard));
    EXPECT_EQ(second.Commune, "Moirans");
    EXPECT_EQ(second.Adresse, "");
}

// A later air test copies the site and pipe fields of the last test, while the per-run fields go
// back to a new test's values, whatever test type the new one is.
TEST(AjouteTestAir, PreRemplitDepuisLeDernierTest) {
    TRapport r([] { return Instant{2024, 6, 1}; });
    TTest& premier = AjouteTestAir(r, *GenreDe(kAirRegard));
    EXPECT_EQ(premier.TypeTest, kAirRegard);
    // A regard's first test starts with diameter "0" and, with an empty cover, an empty commune.
    EXPECT_EQ(premier.Diametre, "0");
    EXPECT_EQ(premier.Commune, "");  // an empty cover

    // AjouteTest adds a plain test with no pre-filling, so its fields can be set by hand to act as
    // the previous test.
    TTest& p = r.AjouteTest();
    p.Commune = "Lyon";
    p.Adresse = "rue A";
    p.Operateur = "Op";
    p.Emplacement = "Sous une route";
    p.Diametre = "300";
    p.CoteA = "1";
    p.CoteB = "2";
    p.Materiau = "Béton";
    p.SousNappe = 1;
    p.ProfNappe = "1.5";
    p.TypeReseau = 3;
    // Not carried over:
    p.Impregnation = "AVEC";
    p.Regard1 = "R1";
    p.LongueurTestee = "12";
    p.NbBranchements = "1";
    p.Branchement(1).Longueur = "3";
    p.Voirie = "Forme en cours";
    p.Remblai = "Partiel";
    p.Meteo = "Pluie";
    p.TempInfZero = 1;
    p.Ecoulement = "refoulement";
    p.Methode = std::string(kMethodeLA);

    const TTest& n = AjouteTestAir(r, *GenreDe(kAirBranchementCanal));
    EXPECT_EQ(r.NbTests(), 3);
    // The new test becomes the current one, at 1-based index 3.
    EXPECT_EQ(r.IndexCourant(), 3);
    EXPECT_EQ(r.TestCourant(), &n);
    EXPECT_FALSE(r.Modifie);
    EXPECT_EQ(n.TypeTest, kAirBranchementCanal);
    EXPECT_EQ((std::tie(n.Commune, n.Adresse, n.Operateur, n.Emplacement, n.Diametre, n.CoteA, n.CoteB, n.Materiau,
                        n.ProfNappe)),
              (std::tie(p.Commune, p.Adresse, p.Operateur, p.Emplacement, p.Diametre, p.CoteA, p.CoteB, p.Materiau,
                        p.ProfNappe)));
    EXPECT_EQ(n.SousNappe, 1);
    EXPECT_EQ(n.TypeReseau, 3);
    // A test built from an empty Instant gives the values a new test starts with.
    const TTest neuf{Instant{}};
    EXPECT_EQ((std::tie(n.Impregnation, n.Regard1, n.LongueurTestee, n.NbBranchements, n.Branchement(1).Longueur,
                        n.Voirie, n.Remblai, n.Meteo, n.Ecoulement, n.Methode)),
              (std::tie(neuf.Impregnation, neuf.Regard1, neuf.LongueurTestee, neuf.NbBranchements,
                        neuf.Branchement(1).Longueur, neuf.Voirie, neuf.Remblai, neuf.Meteo, neuf.Ecoulement,
                        neuf.Methode)));
    EXPECT_EQ(n.TempInfZero, 0);

    // Removing the current test leaves the earlier test objects where they were, so the reference
    // p stays valid.
    r.SupprimeTestCourant();  // "Abandonner"
    EXPECT_EQ(r.NbTests(), 2);
    EXPECT_EQ(&r.Test(2), &p);
}

}  // namespace
}  // namespace qrv
