// The numbers of the curve: rounding, scales and the cases with no scale.

#include <gtest/gtest.h>

#include <cstdlib>

#include "echellecourbe.h"
#include "test.h"

namespace qrv {
namespace {

TEST(ArrondiPair, DemisVersLePair) {
    const struct { double v; int attendu; } cas[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},
        // Huge values are held to +-2e9, inside what an int holds.
        {2.0e9, 2000000000}, {2.0e9 + 1, 2000000000}, {1e12, 2000000000}, {-1e12, -2000000000}};
    for (const auto& c : cas) EXPECT_EQ(ArrondiPair(c.v), c.attendu) << c.v;
}

TTest Essai(const char* depart, const char* chute, const char* duree, const char* effective, std::size_t n) {
    TTest t(Instant{});
    t.PressionDepart = depart;
    t.ChutePression = chute;
    t.DureeTest = duree;
    t.DureeEffective = effective;
    t.Mesures.assign(n, 0.0f);
    const float p0 = static_cast<float>(std::atof(depart));
    for (std::size_t i = 0; i < n; ++i) t.Mesures[i] = 0.99f * p0;  // just under the start
    t.NbMesures = static_cast<int>(n) - 1;
    return t;
}

TEST(CalculeEchelle, NiveauxEtPas) {
    const struct { const char *nom, *depart, *chute; int p0, pf; } cas[] = {
        {"pression", "100", "15", 100, 85},
        {"depression", "-100", "15", -100, -85},
        {"chute 2.5 arrondie a 3", "10", "2.5", 10, 7},
        {"chute 2.4 tronquee a 2", "10", "2.4", 10, 8},
        {"chute vide", "10", "", 10, 10},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto e = CalculeEchelle(Essai(c.depart, c.chute, "300", "300", 101));
        if (c.p0 == c.pf) {
            EXPECT_FALSE(e);  // no vertical span: nothing to scale
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->P0, c.p0);
        EXPECT_EQ(e->PF, c.pf);
        EXPECT_DOUBLE_EQ(e->Hauteur(std::abs(c.pf)), 165.0);
        EXPECT_DOUBLE_EQ(e->Hauteur(std::abs(c.p0)), 30.0);
        EXPECT_DOUBLE_EQ(100 * e->kX + 30, 275.0);
    }
}

TEST(CalculeEchelle, PasHorizontal) {
    TTest t = Essai("100", "15", "300", "120", 1501);
    t.NbMesures = 600;
    EXPECT_NEAR(600 * CalculeEchelle(t)->kX + 30, 128.0, 1e-9);
    t.NbMesures = 0;  // no count: the whole effective span for one step
    EXPECT_NEAR(CalculeEchelle(t)->kX, 98.0, 1e-9);
    t.NbMesures = 5000;  // a count the store does not hold counts what it holds
    EXPECT_NEAR(1501 * CalculeEchelle(t)->kX, 98.0, 1e-9);
    TTest vingt = Essai("100", "15", "300", "120", 20);
    vingt.NbMesures = 10;  // a store of exactly 20: the step ignores the durations
    EXPECT_NEAR(CalculeEchelle(vingt)->kX, 24.5, 1e-9);
}

TEST(CalculeEchelle, RienQuandAucuneEchelle) {
    const struct { const char *nom, *depart, *chute, *duree, *effective; std::size_t n; } cas[] = {
        {"sans mesure", "100", "15", "300", "300", 0},
        {"une seule mesure", "100", "15", "300", "300", 1},
        {"duree nulle", "100", "15", "0", "300", 100},
        {"duree vide", "100", "15", "", "300", 100},
        {"duree decimale", "100", "15", "300.5", "300", 100},
        {"pression decimale", "100.5", "15", "300", "300", 100},
        {"pression illisible", "abc", "15", "300", "300", 100},
        {"chute illisible", "100", "x", "300", "300", 100},
        {"effective illisible", "100", "15", "300", "3s", 100},
    };
    for (const auto& c : cas) EXPECT_FALSE(CalculeEchelle(Essai(c.depart, c.chute, c.duree, c.effective, c.n))) << c.nom;
}

TEST(CalculeEchelle, LeMaximumIgnoreLaPremiereMesure) {
    TTest t = Essai("100", "15", "300", "300", 101);
    t.Mesures[0] = 130.0f;  // the pressurisation overshoot before the start
    EXPECT_DOUBLE_EQ(CalculeEchelle(t)->M, 100.0);
    t.Mesures[5] = 104.2f;
    EXPECT_DOUBLE_EQ(CalculeEchelle(t)->M, 104.2f);
    EXPECT_DOUBLE_EQ(CalculeEchelle(t)->Hauteur(105.0), 30.0);  // ceil(M) at the top
}

}  // namespace
}  // namespace qrv
