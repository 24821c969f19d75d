// The section's pressure, scripted profiles, and replies widened for
// over-long frames.

#include "identite.h"
#include "pression.h"
#include "trames.h"

#include "etalon.h"
#include "texte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace qrv::sim {
namespace {

// The leak is exponential, with exponent fuite/100 per minute: 100 mbar with fuite 1 for 60 s
// gives 100·e^-0.01, and 200 mbar with fuite 6 for 10 s gives 6/100·(10/60), the same exponent.
TEST(SimModelePression, FuiteProportionnelleALaPression) {
    const struct {
        double initiale, fuite, secondes, attendue;
    } cas[] = {
        {100.0, 1.0, 60.0, 100.0 * std::exp(-0.01)},
        {200.0, 6.0, 10.0, 200.0 * std::exp(-0.01)},
        {-100.0, 3.0, 120.0, -100.0 * std::exp(-0.06)},  // a vacuum relaxes too
        {100.0, 0.0, 600.0, 100.0},
    };
    for (const auto& c : cas) {
        ModelePression m({.fuite = c.fuite, .initiale = c.initiale});
        m.Avance(c.secondes);
        EXPECT_NEAR(m.Vraie(), c.attendue, 1e-6);
    }
}

// Zero records the true pressure, here 4, as an offset. Lue then reads true minus 4, so setting
// 104 reads 100.
TEST(SimModelePression, ZeroDecaleLaLecture) {
    ModelePression m({.fuite = 0.0, .initiale = 4.0});
    m.Zero(0.0);
    EXPECT_DOUBLE_EQ(m.Lue(), 0.0);
    m.Fixe(104.0);
    EXPECT_DOUBLE_EQ(m.Lue(), 100.0);
    EXPECT_DOUBLE_EQ(m.Vraie(), 104.0);
}

// Pumping at 10 mbar/s for 1 s takes 50 to 60, then fast deflation at 20 mbar/s for 0.5 s brings
// it back to 50. A target below 50 then leaves the pressure where it is.
TEST(SimModelePression, OrdreRemplaceLOrdreEnCours) {
    ModelePression m({.fuite = 0.0, .pompe = 10.0, .initiale = 50.0});
    m.Pressurise(100.0);
    m.Avance(1.0);
    m.Degonfle(30.0);  // fast deflation: 20 mbar/s by default
    m.Avance(0.5);
    EXPECT_NEAR(m.Vraie(), 50.0, 1e-9);
    m.Pressurise(40.0);  // the pump never releases
    m.Avance(5.0);
    EXPECT_NEAR(m.Vraie(), 50.0, 1e-9);
}

// Lines starting with "#" and blank lines are skipped, and tabs and extra spaces are accepted. A
// is linear between points and flat outside them: at 25 it is halfway from 100 to 50, giving 75.
TEST(SimProfil, LectureEtInterpolation) {
    std::istringstream texte("# a test\n0 0\n\n10 100\n  20\t100  \n30 50\n");
    std::string erreur;
    const auto p = Profil::Lit(texte, erreur);
    ASSERT_TRUE(p) << erreur;
    const std::pair<double, double> points[] = {{-1, 0}, {0, 0}, {5, 50}, {15, 100}, {25, 75}, {30, 50}, {99, 50}};
    for (auto [t, attendue] : points) EXPECT_DOUBLE_EQ(p->A(t), attendue) << t;
    EXPECT_DOUBLE_EQ(p->Fin(), 30.0);
}

// Each message is a prefix; a file made only of comments is refused for having no point.
TEST(SimProfil, ErreursDeLecture) {
    const std::pair<const char*, const char*> cas[] = {
        {"0 0\n10\n", "line 2: expected"},
        {"0 0\n10 1 2\n", "line 2: expected"},
        {"0 x\n", "line 1: expected"},
        {"10 0\n5 1\n", "line 2: time goes backwards"},
        {"# nothing\n", "no point"},
    };
    for (auto [texte, message] : cas) {
        std::istringstream entree(texte);
        std::string erreur;
        EXPECT_FALSE(Profil::Lit(entree, erreur)) << texte;
        EXPECT_EQ(erreur.rfind(message, 0), 0u) << erreur;
    }
}

// While the profile runs the leak does not act: at 5 s the pressure is exactly 60. Once it ends at
// 10 s, only the leak remains: 110·e^-0.01 after 60 s.
TEST(SimModelePression, SuitLeProfilPuisFuit) {
    std::istringstream texte("0 10\n10 110\n");
    std::string erreur;
    ModelePression m({.fuite = 1.0});
    m.SuitProfil(*Profil::Lit(texte, erreur));
    EXPECT_DOUBLE_EQ(m.Vraie(), 10.0);
    m.Avance(5.0);
    EXPECT_NEAR(m.Vraie(), 60.0, 1e-9);
    m.Avance(5.0);
    EXPECT_FALSE(m.ProfilEnCours());
    m.Avance(60.0);
    EXPECT_NEAR(m.Vraie(), 110.0 * std::exp(-0.01), 1e-6);
}

// Measures are padded with zeros to 30 characters, keeping a minus sign first. A version is left
// alone. A widened record still decodes the same, a bad checksum still fails, and a string too
// short to be a record is returned unchanged.
TEST(SimElargit, ReponsesATrenteCaracteres) {
    const std::pair<const char*, const char*> nombres[] = {
        {"95.00", "000000000000000000000000095.00"},
        {"-5.25", "-00000000000000000000000005.25"},
        {"0.0061124", "0000000000000000000000.0061124"},
    };
    for (auto [reponse, attendue] : nombres) EXPECT_EQ(Elargit(reponse, Nature::Mesure), attendue);
    EXPECT_EQ(Elargit("01.04", Nature::Version), "01.04");

    Identite id;
    id.etalonnage = {2008, 1, 14};
    std::string erreur;
    const std::string juste = *EnregistrementDe(id, erreur);
    const std::string large = Elargit(juste, Nature::Enregistrement);
    EXPECT_EQ(large.size(), 30u);
    EXPECT_EQ(DecodeEtalon(large), DecodeEtalon(juste));
    EXPECT_FALSE(DecodeEtalon(Elargit(AvecFausseSomme(juste), Nature::Enregistrement)));
    EXPECT_EQ(Elargit("short", Nature::Enregistrement), "short");
}

}  // namespace
}  // namespace qrv::sim
