// The guard of an open dossier: posed beside it, read by another program,
// taken over from a program that is gone, removed only by its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dossiertemp.h"
#include "gardedossier.h"
#include "instantsfixes.h"

using namespace qrv;

namespace {

using test::kQuand;

class Garde : public test::DossierTemporaire {
protected:
    std::string Dossier() const { return Chemin("CHANTIER.QRV"); }
    void Ecrit(const std::string& texte) { std::ofstream(FichierGarde(Dossier())) << texte; }
    static std::string Ici() { return CeProgramme(kQuand).machine; }
};

TEST_F(Garde, PoseeLueEtLiberee) {
    GardeDossier g([](long) { return true; });
    EXPECT_EQ(FichierGarde(Dossier()), Chemin(".~lock.CHANTIER.QRV#"));
    ASSERT_EQ(g.Pose(Dossier(), kQuand).etat, GardeDossier::Etat::Posee);
    const auto d = LitGarde(Dossier());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->machine, Ici());
    EXPECT_EQ(d->processus, static_cast<long>(::getpid()));
    EXPECT_EQ(d->depuis, "13/12/2026 10:11");
    EXPECT_FALSE(g.DetenuAilleurs(Dossier()));  // its own is no other's
    g.Libere();
    EXPECT_FALSE(std::filesystem::exists(FichierGarde(Dossier())));
}

// Who holds the dossier already: another machine (which cannot be checked)
// and a process of this machine that runs hold it; a process gone does not,
// nor does a guard that does not read.
TEST_F(Garde, DetenteurSelonSaMachineEtSonProcessus) {
    struct Cas {
        const char* nom;
        std::string texte;
        bool enVie;
        bool detenu;
    };
    for (const Cas& c : {Cas{"autre_machine", "Quorvel 2,jean,autre-poste,12/12/2026 08:00,42;", false, true},
                         Cas{"ici_en_vie", "Quorvel 2,jean," + Ici() + ",12/12/2026 08:00,999999001;", true, true},
                         Cas{"ici_disparu", "Quorvel 2,jean," + Ici() + ",12/12/2026 08:00,999999001;", false, false},
                         Cas{"suite_de_bureau", ",jean," + Ici() + ",12.12.2026 08:00,file:///home/jean/.config;", true,
                             false},
                         Cas{"illisible", "n'importe quoi", true, false}}) {
        SCOPED_TRACE(c.nom);
        Ecrit(c.texte);
        GardeDossier g([&](long) { return c.enVie; });
        const GardeDossier::Resultat r = g.Pose(Dossier(), kQuand);
        EXPECT_EQ(r.etat, c.detenu ? GardeDossier::Etat::DetenueAilleurs : GardeDossier::Etat::Posee);
        if (c.detenu) {
            EXPECT_EQ(r.detenteur.utilisateur, "jean");
            EXPECT_EQ(r.detenteur.depuis, "12/12/2026 08:00");
            EXPECT_EQ(LitGarde(Dossier())->processus != ::getpid(), true);  // left as it was
        } else {
            EXPECT_EQ(LitGarde(Dossier())->processus, static_cast<long>(::getpid()));  // taken over
        }
        g.Libere();
        std::filesystem::remove(FichierGarde(Dossier()));
    }
}

// A guard another program took over is not removed by the one that lost it;
// a guard that cannot be written says why and guards nothing.
TEST_F(Garde, LibereSeulementLaSienneEtImpossibleDit) {
    GardeDossier g([](long) { return false; });
    ASSERT_EQ(g.Pose(Dossier(), kQuand).etat, GardeDossier::Etat::Posee);
    Ecrit("Quorvel 2,paul,autre-poste,13/12/2026 11:00,7;");
    g.Libere();
    EXPECT_EQ(LitGarde(Dossier())->utilisateur, "paul");
    std::filesystem::remove(FichierGarde(Dossier()));

    std::filesystem::create_directory(FichierGarde(Dossier()));  // in the way
    const GardeDossier::Resultat r = g.Pose(Dossier(), kQuand);
    EXPECT_EQ(r.etat, GardeDossier::Etat::Impossible);
    EXPECT_FALSE(r.raison.empty());
    EXPECT_TRUE(g.Dossier().empty());
}

}  // namespace
