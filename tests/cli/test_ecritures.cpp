// Where qrv build and qrv report write: through links to the file itself,
// never over their own input, a folder, a device, a FIFO or a protected
// file; and a file-size limit gives a message, not the end of the process.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dossiertemp.h"
#include "fichiersur.h"
#include "rapport.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

struct Sortie {
    int statut;
    std::string erreurs;
};

class Ecritures : public test::DossierTemporaire {
protected:
    // The real executable, settings of its own, no display; `avant` runs in
    // the shell first (a limit).
    Sortie Lance(const std::string& args, const std::string& avant = "") {
        const std::string ligne = avant + "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                                  Chemin("xdg") + "' '" QRV_EXE "' " + args + " >/dev/null 2>'" + Chemin("stderr") + "'";
        const int brut = std::system(ligne.c_str());
        return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, Lit(Chemin("stderr"))};
    }
    // A dossier of `tests` empty tests.
    std::string Dossier(const std::string& chemin, int tests = 1) {
        TRapport r;
        for (int i = 0; i < tests; ++i) r.AjouteTest().Commune = "ENTREE";
        r.NomFichier = chemin;
        EXPECT_TRUE(r.Enregistre());
        return chemin;
    }
};

std::string Etat(const std::string& chemin) {
    struct stat st {};
    if (::lstat(chemin.c_str(), &st) != 0) return "absent";
    if (S_ISREG(st.st_mode)) return "fichier " + std::to_string(st.st_mode & 07777) + " " + std::to_string(st.st_size);
    return "type " + std::to_string(st.st_mode & S_IFMT);
}

struct Cas {
    const char* nom;
    // Makes the output's place in `ici`, beside the input `entree`; gives the name for -o.
    std::function<std::string(const fs::path& ici, const std::string& entree)> prepare;
    const char* raison;  // nullptr: written
};

const Cas kCas[] = {
    {"lien symbolique", [](const fs::path& ici, const std::string&) {
         fs::create_directory(ici / "vrai");
         std::ofstream(ici / "vrai" / "S") << "ancien";
         fs::create_symlink("vrai/S", ici / "S");
         return (ici / "S").string();
     }, nullptr},
    {"lien physique", [](const fs::path& ici, const std::string&) {
         std::ofstream(ici / "S") << "ancien";
         fs::create_hard_link(ici / "S", ici / "autre");
         return (ici / "S").string();
     }, nullptr},
    {"fichier en lecture seule", [](const fs::path& ici, const std::string&) {
         std::ofstream(ici / "S") << "ancien";
         fs::permissions(ici / "S", fs::perms(0444));
         return (ici / "S").string();
     }, "accès refusé"},
    {"dossier en lecture seule", [](const fs::path& ici, const std::string&) {
         std::ofstream(ici / "S") << "ancien";
         fs::permissions(ici, fs::perms(0555));
         return (ici / "S").string();
     }, "accès refusé"},
    {"peripherique", [](const fs::path&, const std::string&) { return std::string("/dev/null"); },
     kRaisonPasFichier},
    {"FIFO", [](const fs::path& ici, const std::string&) {
         ::mkfifo((ici / "S").c_str(), 0600);
         return (ici / "S").string();
     }, kRaisonPasFichier},
    {"dossier", [](const fs::path& ici, const std::string&) {
         fs::create_directory(ici / "S");
         return (ici / "S").string();
     }, "c'est un dossier"},
    {"entree par un lien", [](const fs::path& ici, const std::string& entree) {
         fs::create_symlink(entree, ici / "S");
         return (ici / "S").string();
     }, ""},  // the reason is the command's own
};

struct Commande {
    const char* nom;
    std::string echec;     // the message's start, before the file name
    std::string memeEntree;  // the reason when the output is the input
};

// Each output of the table, for build then report: the exit status, the
// whole message, and what the output's place holds afterwards.
TEST_F(Ecritures, SortiesRefuseesOuSuiviesParBuildEtReport) {
    const Commande commandes[] = {
        {"build", "Impossible d'enregistrer le fichier ", "c'est le document lu"},
        {"report", "Impossible d'écrire le fichier ", "c'est le dossier dont le rapport est issu"},
    };
    Ecrit(Chemin("entree.json"), R"({"Cartouche": {"NumDossier": "SORTIE"}})");
    const std::string dossier = Dossier(Chemin("ENTREE.QRV"));
    for (const auto& cmd : commandes) {
        const bool build = std::string(cmd.nom) == "build";
        const std::string entree = build ? Chemin("entree.json") : dossier;
        const std::string entreeAvant = Lit(entree);
        for (const auto& c : kCas) {
            SCOPED_TRACE(std::string(cmd.nom) + ", " + c.nom);
            const fs::path ici = Chemin(std::string(cmd.nom) + " " + c.nom);
            fs::create_directory(ici);
            const std::string sortie = c.prepare(ici, entree);
            const std::string avant = Etat(sortie);
            const auto nomsAvant = qrv::test::NomsDans(ici);
            const Sortie s = Lance(std::string(cmd.nom) + " '" + entree + "' -o '" + sortie + "'");
            if (c.raison) {
                const std::string raison = *c.raison ? c.raison : cmd.memeEntree;
                EXPECT_EQ(s.statut, 1);
                EXPECT_EQ(s.erreurs, cmd.echec + sortie + " : " + raison + ".\n");
                EXPECT_EQ(Etat(sortie), avant);
            } else {
                EXPECT_EQ(s.statut, 0) << s.erreurs;
                const std::string ecrit = Lit(sortie);
                if (build) {
                    TRapport lu;
                    ASSERT_TRUE(lu.Ouvre(sortie));
                    EXPECT_EQ(lu.Cartouche.NumDossier, "SORTIE");
                } else {
                    EXPECT_EQ(ecrit.rfind("%PDF", 0), 0u);
                }
            }
            EXPECT_EQ(qrv::test::NomsDans(ici), nomsAvant);  // no temporary file left; a link stays a link
            EXPECT_EQ(Lit(entree), entreeAvant);
            fs::permissions(ici, fs::perms::owner_all, fs::perm_options::add);
        }
        // The atomic replace writes under the name given; the other hard link
        // keeps what it held.
        EXPECT_EQ(Lit(Chemin(std::string(cmd.nom) + " lien physique/autre")), "ancien");
        EXPECT_NE(Lit(Chemin(std::string(cmd.nom) + " lien symbolique/vrai/S")), "ancien");
    }
}

// Under a file-size limit (ulimit -f) both commands end with the French
// reason and status 1, not killed by SIGXFSZ, and leave the old file.
TEST_F(Ecritures, LimiteDeTailleDeFichierDonneUnMessage) {
    std::string json = "{\"Tests\": [{}";
    for (int i = 0; i < 40; ++i) json += ", {}";
    Ecrit(Chemin("gros.json"), json + "]}");
    const std::string dossier = Dossier(Chemin("D.QRV"), 40);
    const struct {
        std::string args, sortie, message;
    } cas[] = {
        {"build '" + Chemin("gros.json") + "' -o '" + Chemin("S.QRV") + "'", Chemin("S.QRV"),
         "Impossible d'enregistrer le fichier " + Chemin("S.QRV") + " : fichier trop grand.\n"},
        {"report '" + dossier + "' -o '" + Chemin("S.pdf") + "'", Chemin("S.pdf"),
         "Impossible d'écrire le fichier " + Chemin("S.pdf") + " : fichier trop grand.\n"},
    };
    for (const auto& c : cas) {
        Ecrit(c.sortie, "ancien");
        const Sortie s = Lance(c.args, "ulimit -f 8; ");
        EXPECT_EQ(s.statut, 1) << c.args;
        const auto fin = s.erreurs.size() >= c.message.size() ? s.erreurs.substr(s.erreurs.size() - c.message.size()) : "";
        EXPECT_EQ(fin, c.message) << s.erreurs;
        EXPECT_EQ(Lit(c.sortie), "ancien");
    }
}

}  // namespace
}  // namespace qrv
