// The recovery copy of an unsaved dossier: written and found again by the
// next program, ignored while its program runs, set aside, removed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "copiesecours.h"
#include "dossiertemp.h"
#include "instantsfixes.h"
#include "rapport.h"

using namespace qrv;
namespace fs = std::filesystem;

namespace {

using test::kQuand;
const auto kPersonne = [](long) { return false; };

class Secours : public test::DossierTemporaire {
protected:
    std::string Dossier() const { return Chemin("etat") + "/"; }

    // A dossier of `commune` with one test, as the program holds it.
    static TRapport Rapport(const std::string& commune) {
        TRapport r([] { return kQuand; });
        r.NomFichier = "/chantiers/" + commune + ".QRV";
        r.Cartouche.Commune = commune;
        r.AjouteTest().NbMesures = 0;
        r.Test(1).Regard1 = "R1";
        return r;
    }
};

TEST_F(Secours, UneCopieLaisseeEstRetrouveeEtRelue) {
    TRapport r = Rapport("Voiron");
    CopiesSecours a(Dossier(), 100);
    std::string erreur;
    ASSERT_TRUE(a.Ecrit(r, kQuand, erreur)) << erreur;
    EXPECT_TRUE(a.Existe());
    // Not for its own program, nor while its program runs.
    EXPECT_TRUE(a.Abandonnees(kPersonne).empty());
    EXPECT_TRUE(CopiesSecours(Dossier(), 200).Abandonnees([](long pid) { return pid == 100; }).empty());

    const auto copies = CopiesSecours(Dossier(), 200).Abandonnees(kPersonne);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].dossier, "/chantiers/Voiron.QRV");
    EXPECT_EQ(copies[0].date, "13/12/2026");
    EXPECT_EQ(copies[0].heure, "10:11:12");
    EXPECT_EQ(copies[0].proprietaire, 100);
    TRapport relu;
    ASSERT_TRUE(relu.Ouvre(copies[0].fichier));
    EXPECT_EQ(relu.Cartouche.Commune, "Voiron");
    ASSERT_EQ(relu.NbTests(), 1);
    EXPECT_EQ(relu.Test(1).Regard1, "R1");

    a.Supprime();
    EXPECT_FALSE(a.Existe());
    EXPECT_TRUE(test::NomsDans(Dossier()).empty());
}

// Newest first. A copy is offered whatever is left of its description,
// under what can be read of it, its file's time otherwise; a description
// without its copy, or another name, is not a copy.
TEST_F(Secours, LaPlusRecenteDAbordEtToutesLesCopies) {
    TRapport r = Rapport("A");
    std::string erreur;
    ASSERT_TRUE(CopiesSecours(Dossier(), 101).Ecrit(r, {2026, 12, 12, 23, 0, 0}, erreur));
    ASSERT_TRUE(CopiesSecours(Dossier(), 102).Ecrit(r, {2036, 12, 13, 8, 0, 0}, erreur));
    ASSERT_TRUE(CopiesSecours(Dossier(), 103).Ecrit(r, {2001, 1, 1, 9, 0, 0}, erreur));
    Ecrit(Dossier() + "secours-104.txt", "/x.QRV\n13/12/2026\n09:00:00\n");
    Ecrit(Dossier() + "secours-105.QRV", "x");
    Ecrit(Dossier() + "secours-105.txt", "/x.QRV\n");
    Ecrit(Dossier() + "secours-106.QRV", "x");
    Ecrit(Dossier() + "secours-107.QRV", "x");
    Ecrit(Dossier() + "secours-107.txt", "/y.QRV\n32/13/2026\n25:61:00\nplus\n");
    Ecrit(Dossier() + "secours-1x.QRV", "x");
    Ecrit(Dossier() + "autre.QRV", "");
    const auto copies = CopiesSecours(Dossier(), 1).Abandonnees(kPersonne);
    ASSERT_EQ(copies.size(), 6u);
    EXPECT_EQ(copies.front().proprietaire, 102);
    EXPECT_EQ(copies.back().proprietaire, 103);
    const Instant maintenant = Maintenant();
    for (const CopieSecours& c : copies) {
        if (c.proprietaire < 105) continue;
        SCOPED_TRACE(c.proprietaire);
        EXPECT_EQ(c.dossier, c.proprietaire == 105 ? "/x.QRV" : c.proprietaire == 107 ? "/y.QRV" : "");
        EXPECT_EQ(c.date, FormatDate(maintenant));  // the file's, written just now
    }
}

TEST_F(Secours, MiseDeCoteSansRienEffacer) {
    TRapport r = Rapport("A");
    std::string erreur;
    ASSERT_TRUE(CopiesSecours(Dossier(), 100).Ecrit(r, kQuand, erreur));
    const CopiesSecours suivant(Dossier(), 200);
    const auto copies = suivant.Abandonnees(kPersonne);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(suivant.MetDeCote(copies[0], {2026, 12, 13, 10, 30, 5}),
              Dossier() + "ecartee-100-20261213-103005.QRV");
    EXPECT_TRUE(suivant.Abandonnees(kPersonne).empty());
    EXPECT_EQ(test::NomsDans(Dossier()),
              (std::vector<std::string>{"ecartee-100-20261213-103005.QRV", "ecartee-100-20261213-103005.txt"}));
}

// This program is running; a process that has ended is not; another program
// is not this one.
TEST(ProcessusEnVie, CeProgrammeSeulement) {
    EXPECT_TRUE(ProcessusEnVie(::getpid()));
    EXPECT_FALSE(ProcessusEnVie(0));
    const pid_t fils = ::fork();
    if (fils == 0) ::_exit(0);
    ASSERT_GT(fils, 0);
    ::waitpid(fils, nullptr, 0);
    EXPECT_FALSE(ProcessusEnVie(fils));
    EXPECT_FALSE(ProcessusEnVie(1));  // init, not this program
}

}  // namespace
