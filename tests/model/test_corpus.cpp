// The dossier files of the fuzzing seed corpus, one for every file version
// the reader accepts, as the program of that version wrote them. Each opens
// with the reading rules of its version; saving it writes the current
// version, which opens to the same dossier; any file cut short is refused.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dossiertemp.h"
#include "fichierqrv.h"
#include "instantsfixes.h"
#include "rapport.h"

using namespace qrv;
namespace fs = std::filesystem;

namespace {

using test::Fixe;

// What opening a file of the corpus must give. AvecHeure and NbSignatures are
// set to 0 and 5 before the open: a file without the field keeps them.
struct CasDuCorpus {
    const char* fichier;
    ResultatFichier::Etat etat;
    std::int32_t version;
    int nbTests;
    const char* methodeEcrite;  // as stored; the reader renames the first versions' spelling
    std::uint8_t avecHeure;
    std::int32_t nbSignatures;
    std::string logoSuppl;
};

void PrintTo(const CasDuCorpus& c, std::ostream* os) { *os << c.fichier; }

using E = ResultatFichier::Etat;
const CasDuCorpus kCas[] = {
    {"v53249.QRV", E::Ok, 53249, 3, "EN1610 100- 85mB", 0, 5, ""},
    {"v53250.QRV", E::Ok, 53250, 1, "100mB-85mB", 0, 5, ""},
    {"v53251.QRV", E::Ok, 53251, 2, "100mB-85mB", 0, 5, ""},
    {"v53252.QRV", E::Ok, 53252, 3, "100mB-85mB", 1, 5, ""},
    {"v53253.QRV", E::Ok, 53253, 1, "100mB-85mB", 1, 5, ""},
    {"v53254.QRV", E::Ok, 53254, 2, "100mB-85mB", 1, 5, "\xFF\xD8\xFF"},
    {"v53255.QRV", E::Ok, 53255, 3, "100mB-85mB", 1, 3, "\xFF\xD8\xFF"},
};

std::string Corpus(const std::string& fichier) { return std::string(QRV_CORPUS_DOSSIER) + "/" + fichier; }

// A text as the file stores it, length first: the writer's own bytes for the
// first text of the header, which starts at byte 12.
std::string TexteStocke(const std::string& texte) {
    TRapport r(Fixe);
    r.Entete1 = texte;
    std::string octets;
    EncodeDossier(r, octets);
    return octets.substr(12, 4 + texte.size());
}

class CorpusDossier : public qrv::test::DossierTemporaire, public testing::WithParamInterface<CasDuCorpus> {};

TEST_P(CorpusDossier, OpensWithItsVersionsRulesAndSavesToTheSameDossier) {
    const CasDuCorpus& c = GetParam();
    const std::string chemin = Corpus(c.fichier);
    TRapport r(Fixe);
    r.AvecHeure = 0;
    r.NbSignatures = 5;
    const auto res = r.Ouvre(chemin);
    ASSERT_EQ(res.etat, c.etat) << res.message;
    if (c.etat != E::Ok) {
        EXPECT_EQ(r.NomFichier, kNomNouveau);
        EXPECT_EQ(r.NbTests(), 0);
        return;
    }

    EXPECT_EQ(r.VersionFichier, c.version);
    EXPECT_EQ(r.NomFichier, chemin);
    EXPECT_FALSE(r.Modifie);
    EXPECT_EQ(r.AvecHeure, c.avecHeure);
    EXPECT_EQ(r.NbSignatures, c.nbSignatures);
    EXPECT_EQ(r.Entete1, "Société");
    EXPECT_DOUBLE_EQ(r.Cartouche.DateDebut, 46367.0);  // 11/12/2026
    EXPECT_EQ(r.Cartouche.Remarques, (TMaStringList{"a", "é"}));
    EXPECT_EQ(r.Cartouche.LogoSuppl, c.logoSuppl);
    ASSERT_EQ(r.NbTests(), c.nbTests);
    EXPECT_EQ(r.IndexCourant(), 1);
    EXPECT_NE(Lit(chemin).find(TexteStocke(c.methodeEcrite)), std::string::npos) << c.methodeEcrite;
    for (int i = 1; i <= r.NbTests(); ++i) {
        SCOPED_TRACE("test " + std::to_string(i));
        const TTest& t = r.Test(i);
        EXPECT_EQ(t.DateTest, "11/12/2026");
        EXPECT_EQ(t.Methode, "100mB-85mB");
        EXPECT_EQ(t.DureeEffective, "300");  // 320 in the file, beyond the planned 300 s
        EXPECT_EQ(t.LongueurTotale, t.LongueurTestee);
        EXPECT_EQ(t.Meteo, "Pas de précipitations");
        EXPECT_EQ(t.Ecoulement, "gravitaire");
        EXPECT_EQ(t.TypeReseau, r.Cartouche.TypeReseau);
        EXPECT_EQ(t.Branchement(35).Nom, "BBn°35");
        EXPECT_EQ(t.Observations, TMaStringList{"obs"});
        EXPECT_EQ(t.NbMesures, 3);
        EXPECT_EQ(t.Mesures, (std::vector<float>{100.0f, 99.5f, 99.0f}));
    }

    // Saved, the dossier is a file of the current version holding exactly
    // what was read; opened again it gives the same dossier.
    std::string lu;
    ASSERT_TRUE(EncodeDossier(r, lu));
    r.NomFichier = Chemin("COPIE.QRV");
    ASSERT_TRUE(r.Enregistre());
    EXPECT_EQ(Lit(r.NomFichier), lu);
    TRapport relu(Fixe);
    ASSERT_TRUE(relu.Ouvre(r.NomFichier));
    EXPECT_EQ(relu.VersionFichier, kVersionCourante);
    EXPECT_EQ(relu.NbTests(), r.NbTests());
    EXPECT_EQ(relu.IndexCourant(), 1);
    std::string octetsRelus;
    ASSERT_TRUE(EncodeDossier(relu, octetsRelus));
    EXPECT_EQ(octetsRelus, lu);
}

// A file cut anywhere, even between two tests, is refused whole.
TEST_P(CorpusDossier, EveryShorterPrefixIsRefusedAsCorrupt) {
    const CasDuCorpus& c = GetParam();
    if (c.etat != E::Ok) GTEST_SKIP() << "refused whole already";
    const std::string octets = Lit(Corpus(c.fichier));
    TRapport r(Fixe);
    for (std::size_t n = 0; n < octets.size(); ++n) {
        const auto res = DecodeDossier(r, std::string_view(octets).substr(0, n), "COUPE.QRV");
        ASSERT_EQ(res.etat, E::Corrompu) << "cut at " << n << " of " << octets.size();
    }
    EXPECT_EQ(r.NomFichier, kNomNouveau);
    EXPECT_EQ(r.NbTests(), 0);
}

std::string NomDuCas(const testing::TestParamInfo<CasDuCorpus>& i) {
    std::string nom = fs::path(i.param.fichier).stem().string();
    for (char& ch : nom)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return nom;
}
INSTANTIATE_TEST_SUITE_P(Fichiers, CorpusDossier, testing::ValuesIn(kCas), NomDuCas);

// A seed added to the corpus (a file that once crashed the reader, say) gets
// its line in the table, with what opening it must give.
TEST(CorpusDossierTable, NamesEveryFileOfTheCorpus) {
    std::set<std::string> dansTable;
    for (const CasDuCorpus& c : kCas) dansTable.insert(c.fichier);
    for (const auto& e : fs::directory_iterator(QRV_CORPUS_DOSSIER))
        EXPECT_TRUE(dansTable.count(e.path().filename().string())) << e.path() << " is not in the table";
}

}  // namespace
