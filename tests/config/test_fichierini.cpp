/*
 * Checks FichierIni by parsing byte strings. The tests cover how sections, keys and values are
 * found, how the file's encoding is read, and how integers and booleans fall back to a default.
 * They also cover how a write changes only the lines it must, and how whole sections are listed
 * and erased. The last fixture checks RemplaceFichier and ContenuFichier on a real temporary
 * folder, including a write that a file size limit cuts short.
 */
#include "fichierini.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace qrv {
namespace {

// ---- Reading a value: how lines, names and values are recognised -------

struct CasLecture {
    // Also used as the gtest parameter name, so it may hold only letters, digits and underscores.
    const char* nom;
    const char* fichier;
    const char* section;
    const char* cle;
    // nullopt means the key must not be found at all, which is not the same as an empty value.
    std::optional<std::string> attendu;
};

// Makes failure output show the case name instead of the struct's raw bytes.
void PrintTo(const CasLecture& c, std::ostream* os) { *os << c.nom; }

class LectureIni : public ::testing::TestWithParam<CasLecture> {};

TEST_P(LectureIni, TrouveLaValeur) {
    const auto& c = GetParam();
    EXPECT_EQ(FichierIni::DepuisOctets(c.fichier).Valeur(c.section, c.cle), c.attendu);
}

// Names of sections and keys match without regard to case. The value is everything after the first
// '=', kept exactly, with no comment or quote removal. When sections or keys repeat, the first
// match wins.
const CasLecture kLectures[] = {
    {"SectionEtCleSansCasse", "[Serie]\nport=3\n", "SERIE", "Port", "3"},
    {"BlancsAutourDeLaCle", "[IMPRESSION]\n  Nombre signatures\t =2\n", "impression", "Nombre signatures", "2"},
    {"ValeurApresLePremierEgal", "[A]\nk=a=b\n", "A", "k", "a=b"},
    {"PointVirguleDansLaValeur", "[A]\nk=x ; pas un commentaire\n", "A", "k", "x ; pas un commentaire"},
    {"ValeurEntiere", "[A]\nk= x \n", "A", "k", " x "},
    {"GuillemetsGardes", "[A]\nk=\"x\"\n", "A", "k", "\"x\""},
    {"ValeurVide", "[A]\nk=", "A", "k", ""},
    {"FinsDeLigneWindows", "[A]\r\nk=v\r\n", "A", "k", "v"},
    {"BlancsDansLEntete", "  [ A ]  \nk=v\n", "a", "k", "v"},
    {"LigneSansEgalNEstPasUneCle", "[A]\nk\n", "A", "k", std::nullopt},
    {"AvantToutePremiereSectionIgnore", "k=1\n[A]\nj=2\n", "A", "k", std::nullopt},
    {"PremiereSectionGagne", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
    {"PremiereCleGagne", "[A]\nk=1\nK=2\n", "A", "k", "1"},
    {"CleDUneAutreSection", "[A]\nk=1\n[B]\nj=2\n", "A", "j", std::nullopt},
    {"SectionAbsente", "[A]\nk=1\n", "B", "k", std::nullopt},
    {"EnteteSansCrochetFermant", "[A\nk=1\n", "A", "k", std::nullopt},
    // The name runs to the last "]" of the line, as the Windows profile functions read it.
    {"CrochetDansLeNomDeSection", "[a]b]\nk=1\n", "a]b", "k", "1"},
    {"CrochetDansLeNomPasLaPremierePartie", "[a]b]\nk=1\n", "a", "k", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Cas, LectureIni, ::testing::ValuesIn(kLectures),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// ---- Encoding of the file ------------------------------------------------

TEST(EncodageIni, Utf8CommeTelWindows1252SinonBomIgnore) {
    struct Cas {
        const char* octets;
        const char* attendu;
    };
    // Valid UTF-8 is read as it is, other bytes are read as Windows-1252, and any number of byte
    // order marks at the start are skipped.
    const Cas cas[] = {
        {"[A]\nk=\xC3\x89t\xC3\xA9\n", "Été"},     // valid UTF-8
        {"[A]\nk=\xC9t\xE9 \x80\n", "Été €"},      // the Windows program's file
        {"\xEF\xBB\xBF[A]\nk=ok\n", "ok"},         // a byte order mark before the first section
        {"\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=ok\n", "ok"},  // two of them
    };
    for (const auto& c : cas)
        EXPECT_EQ(FichierIni::DepuisOctets(c.octets).Valeur("A", "k"), c.attendu) << c.octets;
}

// ---- Integers and booleans -----------------------------------------------

TEST(NombresIni, EntierDecimalSinonDefaut) {
    struct Cas {
        const char* valeur;
        std::int32_t attendu;
    };
    // Only a whole decimal number within 32-bit range is read, with blanks allowed around it.
    // Anything else gives the default 7, including one past the maximum.
    const Cas cas[] = {
        {"12", 12},          {" 12 ", 12},          {"-3", -3},           {"+4", 4},
        {"abc", 7},          {"12abc", 7},          {"", 7},              {"1.5", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", 7},
    };
    for (const auto& c : cas) {
        const auto ini = FichierIni::DepuisOctets(std::string("[A]\nk=") + c.valeur + "\n");
        EXPECT_EQ(ini.LitEntier("A", "k", 7), c.attendu) << '"' << c.valeur << '"';
    }
    // A file with no such section also gives the default.
    EXPECT_EQ(FichierIni().LitEntier("A", "k", 7), 7);
}

TEST(NombresIni, BooleenToutEntierNonNulEstVrai) {
    struct Cas {
        const char* valeur;
        bool defaut;
        bool attendu;
    };
    // Any integer other than 0 is true. A non-number or an empty value gives the default,
    // whichever it is.
    const Cas cas[] = {{"1", false, true}, {"0", true, false}, {"-2", false, true},
                       {"oui", true, true}, {"oui", false, false}, {"", true, true}};
    for (const auto& c : cas) {
        const auto ini = FichierIni::DepuisOctets(std::string("[A]\nk=") + c.valeur + "\n");
        EXPECT_EQ(ini.LitBooleen("A", "k", c.defaut), c.attendu) << '"' << c.valeur << '"';
    }
}

// ---- Writing ---------------------------------------------------------------

const char* const kFichierExistant =
    "; notes de l'atelier\n"
    "[A]\n"
    "X=1\n"
    "Cle=ancienne\n"
    "[Inconnue]\n"
    "z = 9\n"
    "\n"
    "[B]\n"
    "y=2\n";

TEST(EcritureIni, MiseAJourLaisseToutLeResteEnPlace) {
    struct Cas {
        const char* nom;
        const char* section;
        const char* cle;
        const char* attendu;
    };
    // An update rewrites only the key's line and keeps the key's spelling. A new key goes after
    // the last non-blank line of its section, so the blank line between sections stays. A new
    // section is appended after a blank line.
    const Cas cas[] = {
        {"cle existante: sa ligne seule change, son orthographe reste", "a", "CLE",
         "; notes de l'atelier\n[A]\nX=1\nCle=v\n[Inconnue]\nz = 9\n\n[B]\ny=2\n"},
        {"cle nouvelle: apres la derniere ligne de sa section, avant les blancs", "INCONNUE", "n",
         "; notes de l'atelier\n[A]\nX=1\nCle=ancienne\n[Inconnue]\nz = 9\nn=v\n\n[B]\ny=2\n"},
        {"cle nouvelle de la derniere section", "B", "n",
         "; notes de l'atelier\n[A]\nX=1\nCle=ancienne\n[Inconnue]\nz = 9\n\n[B]\ny=2\nn=v\n"},
        {"section nouvelle: a la fin", "C", "n",
         "; notes de l'atelier\n[A]\nX=1\nCle=ancienne\n[Inconnue]\nz = 9\n\n[B]\ny=2\n\n[C]\nn=v\n"},
    };
    for (const auto& c : cas) {
        auto ini = FichierIni::DepuisOctets(kFichierExistant);
        ini.EcritTexte(c.section, c.cle, "v");
        EXPECT_EQ(ini.Texte(), c.attendu) << c.nom;
    }
}

TEST(EcritureIni, UnSautDeLigneNeCreeNiCleNiSection) {
    FichierIni ini;
    // CR, LF and CRLF in a value each become spaces, so the value stays on one line. The CRLF
    // becomes two spaces in the text expected below.
    ini.EcritTexte("A", "k", "x\r\n[Piege]\nboom=1\rfin");
    ini.EcritTexte("A", "j", "2");
    const auto relu = FichierIni::DepuisOctets(ini.Texte());
    EXPECT_EQ(relu.Sections(), std::vector<std::string>{"A"});
    EXPECT_EQ(relu.Valeur("A", "k"), "x  [Piege] boom=1 fin");
    EXPECT_EQ(relu.Valeur("A", "boom"), std::nullopt);
    EXPECT_EQ(relu.Valeur("Piege", "boom"), std::nullopt);
    EXPECT_EQ(relu.Valeur("A", "j"), "2");
}

TEST(EcritureIni, EntiersEtBooleens) {
    FichierIni ini;
    ini.EcritEntier("S", "n", -15);
    ini.EcritBooleen("S", "vrai", true);
    ini.EcritBooleen("S", "faux", false);
    // Integers are written in decimal and booleans as 1 or 0, each key appended under a single new
    // section.
    EXPECT_EQ(ini.Texte(), "[S]\nn=-15\nvrai=1\nfaux=0\n");
}

// ---- Sections as wholes -----------------------------------------------------

TEST(SectionsIni, ListeLignesEtEffacement) {
    // Sections are listed in file order with their own spelling, duplicates included; lines before
    // the first header belong to none.
    auto ini = FichierIni::DepuisOctets(
        "avant=0\n[SERIE]\n Port = 2 \nsans egal\n\n[Cofrac]\nLigneMentions1=A=B\n[serie]\nPort=9\n");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"SERIE", "Cofrac", "serie"}));
    // Only the first matching section's key lines are returned, untrimmed; lines with no '=' and
    // blank lines are left out.
    EXPECT_EQ(ini.LignesSection("Serie"), std::vector<std::string>{" Port = 2 "});
    EXPECT_EQ(ini.LignesSection("COFRAC"), std::vector<std::string>{"LigneMentions1=A=B"});
    EXPECT_TRUE(ini.LignesSection("Absente").empty());

    // Each call removes only the first matching section, so two calls are needed for the two Serie
    // sections, and false comes once none is left.
    EXPECT_TRUE(ini.EffaceSection("Serie"));  // the first one only
    EXPECT_EQ(ini.Valeur("SERIE", "Port"), "9");
    EXPECT_TRUE(ini.EffaceSection("Serie"));
    EXPECT_TRUE(ini.EffaceSection("cofrac"));
    EXPECT_FALSE(ini.EffaceSection("cofrac"));
    // Erasing removes headers and their lines, so only the line before any section remains.
    EXPECT_EQ(ini.Texte(), "avant=0\n");
}

// ---- Safe replacement of a file ---------------------------------------------

class RemplacementFichier : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, hence the writable string.
        std::string modele = (std::filesystem::temp_directory_path() / "qrv-ini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::filesystem::path dossier_;
};

TEST_F(RemplacementFichier, RemplaceEtRelit) {
    const std::string chemin = (dossier_ / "f.ini").string();
    ASSERT_EQ(RemplaceFichier(chemin, "ancien"), std::nullopt);
    // The content holds a zero byte, so its length is given, and the byte must survive the round
    // trip.
    ASSERT_EQ(RemplaceFichier(chemin, std::string("nou\0veau", 8)), std::nullopt);
    EXPECT_EQ(ContenuFichier(chemin), std::string("nou\0veau", 8));
    // After two replacements the folder holds only the target: no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier_), {}), 1);
    EXPECT_EQ(ContenuFichier((dossier_ / "absent").string()), std::nullopt);
    EXPECT_EQ(ContenuFichier(dossier_.string()), std::nullopt);  // a folder is no file
}

// A write that fails half-way (the file size limit stands in for a full
// disk) leaves the previous file whole and no temporary file behind.
TEST_F(RemplacementFichier, EchecEnCoursDEcritureGardeLAncienFichier) {
    const std::string chemin = (dossier_ / "Configuration.ini").string();
    ASSERT_EQ(RemplaceFichier(chemin, "[SERIE]\nPort=1\n"), std::nullopt);

    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    // SIGXFSZ is ignored so that going past the limit gives the write an error instead of killing
    // the process.
    const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit petit = avant;
    // 64 bytes makes the 4096-byte write fail partway.
    petit.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petit), 0);
    const auto erreur = RemplaceFichier(chemin, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancienSignal);

    ASSERT_TRUE(erreur.has_value());
    // rfind from position 0 checks that the message starts with this text.
    EXPECT_EQ(erreur->rfind("Impossible d'enregistrer le fichier " + chemin, 0), 0u) << *erreur;
    EXPECT_EQ(ContenuFichier(chemin), "[SERIE]\nPort=1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier_), {}), 1);
}

TEST_F(RemplacementFichier, DossierAbsentDonneLeMessage) {
    const std::string chemin = (dossier_ / "absent" / "f.ini").string();
    const auto erreur = RemplaceFichier(chemin, "x");
    ASSERT_TRUE(erreur.has_value());
    // The error message names the full path.
    EXPECT_NE(erreur->find(chemin), std::string::npos);
}

}  // namespace
}  // namespace qrv
