// qrv report: the executable writes the PDF of a dossier without a display,
// reports progress on standard error, and leaves no PDF when it fails.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "dossiertemp.h"

namespace qrv {
namespace {

// Exit status of the executable and the full text of its output and error files.
struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// Runs the built executable through the shell rather than in-process, so the test covers start-up
// without a display.
class Report : public test::DossierTemporaire {
protected:
    // The real executable, with no display and no platform chosen for it,
    // and settings of its own rather than the user's.
    Sortie Lance(const std::string& args) {
        // "env -u" removes the display variables from the child's environment only. Output and
        // errors go to files in the scratch folder, which are read back afterwards.
        const std::string ligne = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + Chemin("xdg") +
                                  "' '" QRV_EXE "' " + args + " >'" + Chemin("stdout") + "' 2>'" + Chemin("stderr") + "'";
        const int brut = std::system(ligne.c_str());
        // -1 when the process did not exit normally, for example when a signal ended it.
        return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, Lit(Chemin("stdout")), Lit(Chemin("stderr"))};
    }
    // A dossier of `tests` air pipe tests built from JSON by qrv itself.
    std::string Dossier(int tests, const std::string& champs = "") {
        // Builds JSON with `tests` entries. Each has Regard1 "R0", "R1"… plus any `champs` spliced
        // in, NbMesures 2 and three readings. The qrv build command then turns it into D.QRV.
        // EXPECT is used because the method returns a value.
        std::string json = "{\"Cartouche\": {\"NumDossier\": \"CLI-1\"}, \"Tests\": [";
        for (int i = 0; i < tests; ++i)
            json += std::string(i ? "," : "") + "{\"Regard1\": \"R" + std::to_string(i) + "\"" + champs +
                    ", \"NbMesures\": 2, \"Mesures\": [100, 99.5, 99]}";
        Ecrit(Chemin("d.json"), json + "]}");
        EXPECT_EQ(Lance("build '" + Chemin("d.json") + "' -o '" + Chemin("D.QRV") + "'").statut, 0);
        return Chemin("D.QRV");
    }
    // -1 when the pipeline fails, including when grep finds no "Pages:" line. substr(6) skips
    // "Pages:", and stoi skips the spaces after it.
    int Pages(const std::string& pdf) {
        const std::string ligne = "pdfinfo '" + pdf + "' 2>/dev/null | grep '^Pages:' >'" + Chemin("info") + "'";
        if (std::system(ligne.c_str()) != 0) return -1;
        return std::stoi(Lit(Chemin("info")).substr(6));
    }
};

// Two tests give four pages. Progress lines for the first and last page appear on standard error,
// and the standard output stays empty.
TEST_F(Report, RapportCompletEtProgression) {
    const std::string dossier = Dossier(2);
    const Sortie s = Lance("report '" + dossier + "' -o '" + Chemin("R.pdf") + "'");
    EXPECT_EQ(s.statut, 0) << s.erreurs;
    EXPECT_EQ(s.sortie, "");
    EXPECT_NE(s.erreurs.find("Impression de la page 1 (Copie 1/1)\n"), std::string::npos);
    EXPECT_NE(s.erreurs.find("Impression de la page 4 (Copie 1/1)\n"), std::string::npos);
    EXPECT_EQ(Pages(Chemin("R.pdf")), 4);
}

// A range of one page (first = last) is the smallest accepted.
TEST_F(Report, PlageDePages) {
    // With three tests, "2-3" yields two pages and "2-2" one. No "page 1 " on errors shows the
    // first page was skipped, and the trailing space keeps "page 10" from matching.
    const std::string dossier = Dossier(3);
    const struct { const char* plage; int pages; } cas[] = {{"2-3", 2}, {"2-2", 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.plage);
        const Sortie s = Lance("report '" + dossier + "' --pages " + c.plage + " -o '" + Chemin("R.pdf") + "'");
        EXPECT_EQ(s.statut, 0) << s.erreurs;
        EXPECT_EQ(s.erreurs.find("page 1 "), std::string::npos);
        EXPECT_EQ(Pages(Chemin("R.pdf")), c.pages);
    }
}

// Each must exit with status 2 and print usage. "0-2" is refused because pages count from 1.
TEST_F(Report, LigneDeCommandeFausse) {
    const std::string dossier = Dossier(1);
    const struct { const char* nom; std::string args; } cas[] = {
        {"sans -o", "report '" + dossier + "'"},
        {"sans dossier", "report -o x.pdf"},
        {"plage inversee", "report '" + dossier + "' -o x.pdf --pages 3-2"},
        {"plage sans tiret", "report '" + dossier + "' -o x.pdf --pages 3"},
        {"plage depuis 0", "report '" + dossier + "' -o x.pdf --pages 0-2"},
        {"option inconnue", "report '" + dossier + "' -o x.pdf --copies 2"},
        {"deux dossiers", "report '" + dossier + "' '" + dossier + "' -o x.pdf"},
    };
    for (const auto& c : cas) {
        const Sortie s = Lance(c.args);
        EXPECT_EQ(s.statut, 2) << c.nom;
        EXPECT_NE(s.erreurs.find("usage:"), std::string::npos) << c.nom;
    }
}

// R.pdf holds "ancien" beforehand, and each failure must leave it as is, with no other file whose
// name starts with "R.pdf". The absent dossier's message is empty, so only a non-empty error
// stream is checked for it. A one-test dossier has 3 pages, so pages 9 to 12 do not exist.
TEST_F(Report, EchecsSansPdf) {
    Ecrit(Chemin("R.pdf"), "ancien");
    const struct { const char* nom; std::string dossier, args, message; } cas[] = {
        {"dossier absent", Chemin("ABSENT.QRV"), "", ""},
        {"plage au-dela du rapport", Dossier(1), " --pages 9-12", "the report has 3 page(s)"},
        {"pression illisible", Dossier(1, ", \"PressionDepart\": \"abc\""), "", "'abc'"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Sortie s = Lance("report '" + c.dossier + "' -o '" + Chemin("R.pdf") + "'" + c.args);
        EXPECT_EQ(s.statut, 1);
        EXPECT_EQ(s.sortie, "");
        EXPECT_FALSE(s.erreurs.empty());
        EXPECT_NE(s.erreurs.find(c.message), std::string::npos) << s.erreurs;
        EXPECT_EQ(Lit(Chemin("R.pdf")), "ancien");
        std::size_t fichiers = 0;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(Chemin("R.pdf")).parent_path()))
            fichiers += f.path().filename().string().rfind("R.pdf", 0) == 0;
        EXPECT_EQ(fichiers, 1u);  // no temporary file left beside it
    }
}

// An output folder that does not exist gives status 1 and a message naming the full path.
TEST_F(Report, DossierDeSortieAbsent) {
    const std::string dossier = Dossier(1);
    const Sortie s = Lance("report '" + dossier + "' -o '" + Chemin("absent/R.pdf") + "'");
    EXPECT_EQ(s.statut, 1);
    EXPECT_NE(s.erreurs.find("Impossible d'écrire le fichier " + Chemin("absent/R.pdf")), std::string::npos) << s.erreurs;
}

}  // namespace
}  // namespace qrv
