// What the byte-family orders do to the pressure over time, and the faults
// a console shows on demand.

#include "console_simulee.h"
#include "identite.h"
#include "lecteur.h"
#include "operateur.h"

#include "etalon.h"
#include "texte.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qrv::sim {
namespace {

using essai::Echange;
using essai::Octets;
using essai::Trames;

std::string RecordEtalonne() {
    Identite id;
    id.etalonnage = {2008, 1, 14};
    std::string erreur;
    return *EnregistrementDe(id, erreur);
}

ReglagesConsole Reglages(TypeConsole type = TypeConsole::BPNG) {
    ReglagesConsole r;
    r.type = type;
    r.enregistrement = RecordEtalonne();
    r.pression.fuite = 1.0;   // mbar/min at 100 mbar
    r.pression.pompe = 5.0;   // mbar/s
    r.pression.degonflageLent = 1.0;
    r.pression.degonflageRapide = 20.0;
    return r;
}

// The pressure a program reads with B1.
double Mesure(ConsoleSimulee& c) {
    const auto trames = Echange(c, Octets({0xB1}));
    EXPECT_EQ(trames.size(), 1u);
    return trames.empty() ? -999 : LitNombre(trames[0]).value_or(-999);
}

// A pressure test of 100 mbar as a program runs it: pressurise to 110,
// stabilise, slow deflation to 100, stop, test, deflate to 15, stop.
TEST(SimOrdres, EssaiEnPressionComplet) {
    ConsoleSimulee c(Reglages());
    c.Recoit(Octets({0xB9, 0x00, 0x6E}));
    c.Avance(10.0);
    EXPECT_NEAR(Mesure(c), 50.0, 0.5);  // pumping at 5 mbar/s
    c.Avance(20.0);
    EXPECT_NEAR(Mesure(c), 110.0, 0.01);
    c.Avance(300.0);                       // the pump holds the target against the leak
    EXPECT_NEAR(Mesure(c), 110.0, 0.01);

    c.Recoit(Octets({0xBA, 0x00, 0x64}));
    c.Avance(5.0);
    EXPECT_NEAR(Mesure(c), 105.0, 0.2);   // slow deflation, 1 mbar/s
    c.Avance(10.0);
    EXPECT_NEAR(Mesure(c), 100.0, 0.1);   // the valve closed at the target
    EXPECT_EQ(c.Pression().ActionEnCours(), Action::Repos);
    c.Recoit(Octets({0xB8}));
    c.Avance(60.0);
    EXPECT_NEAR(Mesure(c), 99.0, 0.1);    // then only the leak: 1 mbar in a minute

    c.Recoit(Octets({0xBB, 0x00, 0x0F}));
    c.Avance(2.0);
    EXPECT_NEAR(Mesure(c), 59.0, 0.5);    // fast deflation, 20 mbar/s
    c.Avance(3.0);
    EXPECT_NEAR(Mesure(c), 15.0, 0.1);
    c.Recoit(Octets({0xB8}));
    EXPECT_EQ(c.Pression().ActionEnCours(), Action::Repos);
}

TEST(SimOrdres, ArretCoupeLaPompe) {
    ConsoleSimulee c(Reglages());
    c.Recoit(Octets({0xB9, 0x01, 0x2C}));  // 300 mbar
    c.Avance(4.0);
    c.Recoit(Octets({0xB8}));
    c.Avance(60.0);
    EXPECT_NEAR(Mesure(c), 20.0 * 0.99, 0.1);
}

TEST(SimOrdres, SansEffetSurUneConsoleTexte) {
    ConsoleSimulee c(Reglages(TypeConsole::BP));
    c.Recoit(Octets({0xB9, 0x00, 0x6E}));
    c.Avance(30.0);
    EXPECT_DOUBLE_EQ(c.Pression().Vraie(), 0.0);
}

// The text family follows the pressure set by hand, then leaks.
TEST(SimOrdres, PressionALaMainPourLaFamilleTexte) {
    ConsoleSimulee c(Reglages(TypeConsole::BP));
    EXPECT_EQ(CommandeOperateur(c, "p 100").texte.substr(0, 7), "type BP");
    c.Avance(60.0);
    const auto trames = Echange(c, "$1ND\r");
    ASSERT_EQ(trames.size(), 1u);
    EXPECT_NEAR(*LitNombre(trames[0]) * 15.5423, 99.0, 0.05);
}

TEST(SimPannes, TramesLonguesFinissentParLaReponse) {
    auto r = Reglages();
    r.pression.initiale = 95.0;
    r.pression.fuite = 0.0;
    r.defauts.tramesLongues = true;
    ConsoleSimulee c(r);
    for (int code : {0xC8, 0xB1, 0xC7}) {
        c.Recoit(Octets({code}));
        c.Avance(1.0);
        const std::string octets = c.Emet();
        ASSERT_EQ(octets.front(), '*');
        EXPECT_EQ(octets.size(), 1 + 45 + 1u) << code;  // "*", 45 characters, "\r"
        const auto trames = Trames(octets);             // what a reader keeps: the last 30
        ASSERT_EQ(trames.size(), 1u);
        if (code == 0xC8) {
            EXPECT_EQ(DecodeEtalon(trames[0])->Numero, "287-0306");
        } else if (code == 0xB1) {
            EXPECT_DOUBLE_EQ(*LitNombre(trames[0]), 95.0);
        } else {
            EXPECT_TRUE(octets.ends_with("01.04\r"));  // a version is not widened
        }
    }
}

TEST(SimPannes, UneReponseSurKPerdue) {
    auto r = Reglages();
    r.defauts.perte = 3;
    ConsoleSimulee c(r);
    std::string recues;
    for (int i = 1; i <= 7; ++i) recues += Echange(c, Octets({0xB1})).empty() ? '-' : 'R';
    EXPECT_EQ(recues, "RR-RR-R");
}

// Which of `n` measures get an answer: "R" received, "-" lost.
std::string Recues(ConsoleSimulee& c, int n) {
    std::string recues;
    for (int i = 0; i < n; ++i) recues += Echange(c, Octets({0xB1})).empty() ? '-' : 'R';
    return recues;
}

ReglagesConsole AvecPerteAleatoire(double probabilite, unsigned graine = 1) {
    auto r = Reglages();
    r.defauts.perteAleatoire = probabilite;
    r.graine = graine;
    return r;
}

TEST(SimPannes, PerteAleatoireSelonLaProbabilite) {
    const struct {
        double probabilite;
        long minimum, maximum;  // replies lost out of 1000
    } cas[] = {{0.0, 0, 0}, {0.05, 20, 80}, {0.5, 440, 560}, {1.0, 1000, 1000}};
    for (const auto& k : cas) {
        ConsoleSimulee c(AvecPerteAleatoire(k.probabilite));
        const std::string recues = Recues(c, 1000);
        const long perdues = std::count(recues.begin(), recues.end(), '-');
        EXPECT_GE(perdues, k.minimum) << k.probabilite;
        EXPECT_LE(perdues, k.maximum) << k.probabilite;
    }
}

// A seed gives the same losses run after run, whatever the other faults draw
// and on any standard library; another seed gives others.
TEST(SimPannes, PerteAleatoireRepeteeParLaGraine) {
    ConsoleSimulee a(AvecPerteAleatoire(0.3, 7)), b(AvecPerteAleatoire(0.3, 7)), autre(AvecPerteAleatoire(0.3, 8));
    b.Pannes().garbage = true;
    b.Pannes().tramesLongues = true;
    const std::string recues = Recues(a, 200);
    EXPECT_EQ(Recues(b, 200), recues);
    EXPECT_NE(Recues(autre, 200), recues);

    // The first losses of the default seed, drawn from the raw output of the
    // 64-bit Mersenne Twister that the standard specifies.
    ConsoleSimulee defaut(AvecPerteAleatoire(0.3));
    EXPECT_EQ(Recues(defaut, 24), "--R-RRR-RR-RR-R--RR--RRR");
}

// The periodic loss keeps its rhythm, and the random one loses the same
// replies as without it.
TEST(SimPannes, PerteAleatoireEtPeriodiqueEnsemble) {
    ConsoleSimulee seule(AvecPerteAleatoire(0.2, 3));
    auto r = AvecPerteAleatoire(0.2, 3);
    r.defauts.perte = 4;
    ConsoleSimulee ensemble(r);
    const std::string attendues = Recues(seule, 400), recues = Recues(ensemble, 400);
    for (std::size_t i = 0; i < recues.size(); ++i)
        EXPECT_EQ(recues[i], (i + 1) % 4 == 0 ? '-' : attendues[i]) << "reply " << i + 1;
}

// From standard input: "graine N" then the same probability loses what a
// console started with that seed loses.
TEST(SimPannes, PerteAleatoireDepuisLEntreeStandard) {
    ConsoleSimulee c(Reglages());
    Recues(c, 10);  // the generators have moved on
    CommandeOperateur(c, "perte-aleatoire 1");
    EXPECT_EQ(Recues(c, 5), "-----");
    CommandeOperateur(c, "perte-aleatoire 0");
    EXPECT_EQ(Recues(c, 5), "RRRRR");
    CommandeOperateur(c, "graine 11");
    CommandeOperateur(c, "perte-aleatoire 0.4");
    ConsoleSimulee semee(AvecPerteAleatoire(0.4, 11));
    EXPECT_EQ(Recues(c, 100), Recues(semee, 100));
}

TEST(SimPannes, MuetteApresNSecondesPuisParle) {
    auto r = Reglages();
    r.defauts.muetApres = 10.0;
    ConsoleSimulee c(r);
    EXPECT_EQ(Echange(c, Octets({0xC8})).size(), 1u);
    c.Avance(9.9);
    EXPECT_EQ(Echange(c, Octets({0xB1})).size(), 1u);
    c.Avance(0.1);
    EXPECT_TRUE(Echange(c, Octets({0xB1})).empty());
    EXPECT_TRUE(Echange(c, Octets({0xC8})).empty());
    CommandeOperateur(c, "parle");
    EXPECT_EQ(Echange(c, Octets({0xB1})).size(), 1u);
    CommandeOperateur(c, "muet");
    EXPECT_TRUE(Echange(c, Octets({0xB1})).empty());
}

// Noise and "?" frames come between the frames; a reader keeps getting the
// same replies.
TEST(SimPannes, BruitEtInterrogationNeDecalentPasLesTrames) {
    auto r = Reglages();
    r.pression.initiale = 42.0;
    r.pression.fuite = 0.0;
    r.defauts.garbage = true;
    r.defauts.interrogation = true;
    ConsoleSimulee c(r);
    for (int i = 0; i < 100; ++i) {
        c.Recoit(Octets({0xB1}));
        c.Avance(0.1);
        const std::string octets = c.Emet();
        EXPECT_NE(octets.find("?E01\r*"), std::string::npos);
        EXPECT_EQ(std::count(octets.begin(), octets.end(), '*'), 1);
        EXPECT_EQ(Trames(octets), std::vector<std::string>{"42.00"});
    }
}

}  // namespace
}  // namespace qrv::sim
