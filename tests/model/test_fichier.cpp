/*
 * Tests of reading and writing dossier files. A byte layout is built by hand, apart from the
 * writer (Octets, FichierVersion), and checked against the reader for every accepted version, and
 * for the current version against the writer's own bytes. Octets appends numbers as their
 * in-memory bytes and texts as an int32 length followed by bytes shifted by the key that
 * CleDuFichier reads back from the writer. The Fichier fixture gives each test its own temporary
 * folder and removes it afterwards. The other tests drive Ouvre, Fusionne, Enregistre,
 * EncodeDossier and TailleEncodee through limits, damaged input and refused saves, and check that
 * each failure leaves the dossier and the disk as they were.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dossiertemp.h"
#include "fichierqrv.h"
#include "fichiersur.h"
#include "finiavant.h"
#include "instantsfixes.h"
#include "rapport.h"
#include "vocabulaire.h"

using namespace qrv;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using test::Fixe;

// The scrambling key as the writer uses it: a text of zero bytes is stored
// as the key itself, K[1] first. The header's first text starts at byte 16.
std::array<std::uint8_t, 256> CleDuFichier() {
    TRapport r(Fixe);
    // Each stored byte is the text byte plus a key byte. A text of 256 zero bytes is therefore
    // stored as the key bytes themselves, one for every position modulo 256.
    r.Entete1 = std::string(256, '\0');
    std::string octets;
    EncodeDossier(r, octets);
    std::array<std::uint8_t, 256> k{};
    // Text position p, counted from 1, uses K[p % 256]. So p = 1 is K[1] at byte 16, and p = 256
    // is K[0] at byte 271.
    for (size_t p = 1; p <= 256; ++p) k[p % 256] = static_cast<std::uint8_t>(octets[16 + p - 1]);
    return k;
}

// Bytes of a dossier file laid out item by item, apart from the program's own
// layout code, so that the two can be compared.
struct Octets {
    // The bytes built so far. Each call appends to them and returns *this, so items can be
    // chained.
    std::string b;
    template <class T>
    Octets& n(T v) {
        // The value's bytes are copied as they lie in memory, so the layout follows the host's
        // byte order.
        char tmp[sizeof(T)];
        std::memcpy(tmp, &v, sizeof(T));
        b.append(tmp, sizeof(T));
        return *this;
    }
    Octets& s(std::string_view plain) {
        // Taken from the writer once, on first use.
        static const auto kCle = CleDuFichier();
        // The length counts the bytes given. Accented letters are passed in their one-byte form,
        // as "r\xE9serve 13" is below.
        n<std::int32_t>(static_cast<std::int32_t>(plain.size()));
        for (size_t p = 1; p <= plain.size(); ++p)
            b += static_cast<char>(static_cast<std::uint8_t>(plain[p - 1]) + kCle[p % 256]);
        return *this;
    }
    // Texts named after their rank, "t1", "t2"..., so a misplaced field shows.
    Octets& textes(int nb, int& rang) {
        // rang is shared across calls, so within one file the texts run t1, t2, ... and none
        // repeats.
        for (int i = 0; i < nb; ++i) s("t" + std::to_string(++rang));
        return *this;
    }
};

// A file of the given version with one test, every text distinct.
std::string FichierVersion(std::int32_t v, int& rang) {
    Octets o;
    // Version, then 11 and 12 as 16-bit values (MargeHaute reads 11), a 32-bit 7, and the five
    // header texts t1 to t5.
    o.n<std::int32_t>(v).n<std::uint16_t>(11).n<std::uint16_t>(12).n<std::int32_t>(7).textes(5, rang);
    o.n<std::uint8_t>(1).n<std::uint8_t>(0).n<std::uint8_t>(1).n<std::uint8_t>(1);
    // From 53252 on, one more byte holds AvecHeure. Older files leave the value the dossier had
    // before opening.
    if (v >= 53252) o.n<std::uint8_t>(0);
    // From 53255 on, the signature count, 2. Older files keep the preset count.
    if (v >= 53255) o.n<std::int32_t>(2);
    // cover
    o.s("C:\\Logos\\LOGO1.BMP").s("LOGO2.JPG").textes(7, rang).n<double>(45000.5).textes(2, rang);
    // 4 is the cover's network type, which tests from files before 53251 take as their own. Then
    // come t15 to t21 and two 32-bit values; the second is read as Reserve12.
    o.n<std::uint8_t>(4).textes(7, rang).n<std::uint32_t>(77).n<std::uint32_t>(88);
    // A list is a 16-bit line count followed by the lines. \xE9 is the one-byte form that the
    // reader turns into é.
    o.n<std::int16_t>(1).s("r\xE9serve 13");
    // Texts t22 to t28, then a byte read as Reserve18, then the two-line Remarques list.
    o.textes(7, rang).n<std::uint8_t>(9).n<std::int16_t>(2).s("rem 1").s("rem 2");
    // From 53254 on, the Cofrac block: flag, number, a one-line list of mentions, and the extra
    // logo as a 32-bit length plus three raw bytes that are not shifted by the key.
    if (v >= 53254) o.n<std::uint8_t>(1).s("3-1234").n<std::int16_t>(1).s("mention").n<std::int32_t>(3).b += "\xFF\xD8\x00"s;
    // one test
    o.n<std::int16_t>(1);
    // The method is stored in the spelling the reader renames. It is followed by texts from t29,
    // Commune first, and the tested length 4.5.
    o.s("10/05/2019").s("08:30:00").s("TEST A L'AIR DE REGARD").s("EN1610 100- 85mB").textes(11, rang).s("4.5");
    // Files before 53253 hold no total length, so the reader gives it the tested length.
    if (v >= 53253) o.s("6.5");
    o.textes(10, rang);
    // 35 connections, each made of four texts, a float distance i/4 and a position i % 12. The
    // 35th therefore gives t186 to t189, 8.75 and 11.
    for (int i = 1; i <= 35; ++i) o.textes(4, rang).n<float>(static_cast<float>(i) / 4).n<std::uint8_t>(static_cast<std::uint8_t>(i % 12));
    // Effective duration 320 and, two texts later, 300. The reader gives back 300, the bound that
    // ReadingRulesOnDurations checks.
    o.s("320").textes(2, rang).s("300").textes(6, rang);
    // The observations list, then t198 to t201; the last is read as NumConsole.
    o.n<std::int16_t>(2).s("obs 1").s("obs 2").textes(4, rang);
    // From 53250 on: weather, two flags, road and backfill. Older files read the defaults that the
    // test expects.
    if (v >= 53250) o.s("Pluie").n<std::uint8_t>(1).n<std::uint8_t>(1).s("Voirie neuve").s("En cours");
    // From 53251 on, the test's own network type, 5.
    if (v >= 53251) o.n<std::uint8_t>(5);
    if (v >= 53253) o.s("refoulement");
    // NbMesures is stored as 2 while three samples follow, counted by the second int32. The reader
    // keeps both as given.
    o.n<std::int32_t>(2).n<std::int32_t>(3).n<float>(100.5f).n<float>(99.25f).n<float>(-1.0f);
    return o.b;
}

class Fichier : public ::testing::Test {
protected:
    // One folder per process and test name, so tests and concurrent runs do not share files.
    fs::path dossier = fs::temp_directory_path() /
                       ("qrv-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dossier); }
    void TearDown() override { fs::remove_all(dossier); }
    std::string Chemin(const std::string& nom) const { return (dossier / nom).string(); }
    std::string Ecrit(const std::string& nom, const std::string& octets) const {
        // The temporary stream is flushed and closed at the end of the statement, before the path
        // is handed to a reader.
        std::ofstream(Chemin(nom), std::ios::binary) << octets;
        return Chemin(nom);
    }
    static std::string Contenu(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
};

}  // namespace

TEST(Brouillage, KeyAndPositions) {
    const auto k = CleDuFichier();
    // Three key bytes are pinned, so any change to the key fails here.
    EXPECT_EQ(k[0], 0xF7);
    EXPECT_EQ(k[1], 0x4B);
    EXPECT_EQ(k[255], 0xE9);
    // 300 characters use K[1]..K[255], K[0], K[1]..K[44]; bytes 0 and 255 and
    // accented letters come back as they were.
    TRapport r(Fixe);
    std::string texte;
    // Even characters are 0x00 and odd ones 0xFF, so characters 256 and 300, both at odd indices,
    // are 0xFF.
    for (int i = 0; i < 300; ++i) texte += static_cast<char>(i % 2 ? '\xFF' : '\0');
    // The text is converted to UTF-8, as the dossier holds text. The writer turns it back into one
    // byte per character, so positions in the file match the positions here.
    r.Entete1 = Cp1252VersUtf8(texte) + "éÀ€";
    std::string octets;
    ASSERT_TRUE(EncodeDossier(r, octets));
    // Character 256 sits at byte 16 + 255 and takes K[0], since 256 % 256 is 0. The sum wraps at
    // one byte.
    EXPECT_EQ(static_cast<std::uint8_t>(octets[16 + 255]), (0xFF + k[0]) & 0xFF);  // 256th
    // Character 300 takes K[300 % 256], which is K[44].
    EXPECT_EQ(static_cast<std::uint8_t>(octets[16 + 300 - 1]), (0xFF + k[44]) & 0xFF);  // 300th
}

TEST_F(Fichier, EmptyStringIsFourZeroBytesAndEmptyDossierRoundTrips) {
    TRapport r(Fixe);
    std::string octets;
    ASSERT_TRUE(EncodeDossier(r, octets));
    // Bytes 12 to 15 are the zero length of the empty first header text.
    EXPECT_EQ(octets.substr(0, 16), "\x07\xD0\x00\x00\x0A\x00\x0A\x00\x01\x00\x00\x00\x00\x00\x00\x00"s);
    r.NomFichier = Chemin("vide.QRV");
    ASSERT_TRUE(r.Enregistre());
    TRapport lu(Fixe);
    ASSERT_TRUE(lu.Ouvre(r.NomFichier));
    EXPECT_EQ(lu.NbTests(), 0);
    // An opened dossier with no tests has no current test: the index is 0 and the pointer is null.
    EXPECT_EQ(lu.IndexCourant(), 0);
    EXPECT_EQ(lu.TestCourant(), nullptr);
}

// Files of every version read with the rules for the fields they lack, and the
// current version is byte for byte what the writer produces.
TEST_F(Fichier, EveryVersionLoadsWithItsReadingRules) {
    // Every version the reader accepts, oldest to newest.
    for (std::int32_t v = 53249; v <= 53255; ++v) {
        SCOPED_TRACE(v);
        // rang restarts for each file so that the expected tN names hold for every version.
        int rang = 0;
        const std::string octets = FichierVersion(v, rang);
        TRapport r(Fixe);
        // These are the opposite of what newer files hold, so a field missing from a file shows up
        // as kept.
        r.AvecHeure = 1;
        r.NbSignatures = 3;
        // On failure the file is opened a second time only to print the message.
        ASSERT_TRUE(r.Ouvre(Ecrit("v.QRV", octets))) << r.Ouvre(Chemin("v.QRV")).message;
        EXPECT_EQ(r.VersionFichier, v);
        EXPECT_EQ(r.MargeHaute, 11);
        EXPECT_EQ(r.Entete1, "t1");
        EXPECT_EQ(r.BasDePage2, "t5");
        EXPECT_EQ(r.AvecPageGarde, 0);
        EXPECT_EQ(r.AvecHeure, v >= 53252 ? 0 : 1);
        EXPECT_EQ(r.NbSignatures, v >= 53255 ? 2 : 3);
        const TCartouche& c = r.Cartouche;
        // Only the file name of the stored logo path is kept.
        EXPECT_EQ(c.Logo, "LOGO1.BMP");
        EXPECT_EQ(c.Logo2, "LOGO2.JPG");
        EXPECT_EQ(c.NumDossier, "t6");
        EXPECT_EQ(c.Adresse, "t12");
        EXPECT_EQ(c.DateDebut, 45000.5);
        EXPECT_EQ(c.Objectif, "t14");
        EXPECT_EQ(c.Reserve10, "t21");
        EXPECT_EQ(c.Reserve12, 88u);
        EXPECT_EQ(c.Reserve13, TMaStringList{"réserve 13"});
        EXPECT_EQ(c.MaitreOuvrage, "t22");
        EXPECT_EQ(c.Reserve17, "t28");
        EXPECT_EQ(c.Reserve18, 9);
        EXPECT_EQ(c.Remarques, (TMaStringList{"rem 1", "rem 2"}));
        EXPECT_EQ(c.Cofrac, v >= 53254 ? 1 : 0);
        EXPECT_EQ(c.NumAccreditation, v >= 53254 ? "3-1234" : "");
        EXPECT_EQ(c.MentionsCofrac.size(), v >= 53254 ? 1u : 0u);
        EXPECT_EQ(c.LogoSuppl, v >= 53254 ? "\xFF\xD8\x00"s : "");
        ASSERT_EQ(r.NbTests(), 1);
        const TTest& t = r.Test(1);
        EXPECT_EQ(t.TypeTest, kAirRegard);
        EXPECT_EQ(t.Methode, "100mB-85mB");
        EXPECT_EQ(t.Commune, "t29");
        EXPECT_EQ(t.LongueurTestee, "4.5");
        EXPECT_EQ(t.LongueurTotale, v >= 53253 ? "6.5" : "4.5");
        EXPECT_EQ(t.Diametre, "t40");
        EXPECT_EQ(t.NbBranchements, "t49");
        EXPECT_EQ(t.Branchement(1).Nom, "t50");
        // The 35th connection's fourth text has rank 50 + 34 × 4 + 3 = 189.
        EXPECT_EQ(t.Branchement(35).Materiau, "t189");
        EXPECT_EQ(t.Branchement(35).Distance, 8.75f);
        EXPECT_EQ(t.Branchement(35).Position, 11);
        EXPECT_EQ(t.DureeEffective, "300");
        EXPECT_EQ(t.PressionFinale, "t190");
        EXPECT_EQ(t.Stabilisation, "t197");
        EXPECT_EQ(t.Observations, (TMaStringList{"obs 1", "obs 2"}));
        EXPECT_EQ(t.NumConsole, "t201");
        EXPECT_EQ(t.Meteo, v >= 53250 ? "Pluie" : "Pas de précipitations");
        EXPECT_EQ(t.SousNappe, v >= 53250 ? 1 : 0);
        EXPECT_EQ(t.Voirie, v >= 53250 ? "Voirie neuve" : "Voirie existante");
        EXPECT_EQ(t.Remblai, v >= 53250 ? "En cours" : "Terminé");
        // Older files have no network type for the test, so it takes the cover's 4.
        EXPECT_EQ(t.TypeReseau, v >= 53251 ? 5 : 4);  // else the cover's
        EXPECT_EQ(t.Ecoulement, v >= 53253 ? "refoulement" : "gravitaire");
        EXPECT_EQ(t.NbMesures, 2);
        EXPECT_EQ(t.Mesures, (std::vector<float>{100.5f, 99.25f, -1.0f}));

        // Saved again it is a current-version file that opens the same.
        r.NomFichier = Chemin("nouveau.QRV");
        ASSERT_TRUE(r.Enregistre());
        TRapport relu(Fixe);
        ASSERT_TRUE(relu.Ouvre(r.NomFichier));
        // Saving writes the newest layout, 53255, whatever version was read.
        EXPECT_EQ(relu.VersionFichier, 53255);
        std::string a, b;
        EncodeDossier(r, a);
        EncodeDossier(relu, b);
        // The saved dossier and its reread encode to the same bytes, so the round trip lost and
        // added nothing.
        EXPECT_TRUE(a == b);
        if (v == 53255) {
            // The writer's layout is the independent one, except for the rules
            // applied on reading (method renamed, duration bounded).
            int r2 = 0;
            // Built again from rank 0 so that its texts match those of the file just read.
            std::string attendu = FichierVersion(v, r2);
            // A text's stored bytes depend only on its own content, because the key restarts at
            // position 1 for each text. The encoded form can therefore be found anywhere in the
            // file and swapped.
            auto remplace = [&](std::string_view de, std::string_view par) {
                Octets x, y;
                x.s(de);
                y.s(par);
                const auto p = attendu.find(x.b);
                ASSERT_NE(p, std::string::npos);
                attendu.replace(p, x.b.size(), y.b);
            };
            // These are the three texts the reader changes on loading: the folder is dropped from
            // the logo, the method is renamed, and the duration is lowered to the planned one.
            remplace("C:\\Logos\\LOGO1.BMP", "LOGO1.BMP");
            remplace("EN1610 100- 85mB", "100mB-85mB");
            remplace("320", "300");
            EXPECT_TRUE(Contenu(r.NomFichier) == attendu);
        }
    }
}

TEST_F(Fichier, EveryFieldRoundTrips) {
    TRapport r(Fixe);
    // Extremes: the largest 16-bit margin, a negative page, a NaN date, the largest 32-bit
    // reserve, a line longer than 65535 bytes, and raw bytes that include a zero.
    r.MargeHaute = 65535;
    r.PremierePage = -4;
    r.Entete3 = "Société Ünïcode € œ";
    r.OptionsValides = 7;
    r.NbSignatures = 1;
    r.Cartouche.DateDebut = std::nan("");
    r.Cartouche.Reserve11 = 0xFFFFFFFFu;
    r.Cartouche.MentionsCofrac = {"", "ligne", std::string(70000, 'x')};
    r.Cartouche.LogoSuppl = "\0\x81\xFF raw"s;
    TTest& t = r.AjouteTest();
    t.TypeTest = kEauBranchementCanal;
    t.Observations = {"première", "", "\x7F"};
    t.Branchement(17).Distance = -2.5f;
    t.Branchement(17).Position = 255;
    t.TempInfZero = 1;
    // NaN, infinity, negative zero and a subnormal float, which must all come back bit for bit.
    t.Mesures = {std::nanf(""), INFINITY, -0.0f, 1e-40f};
    // 99 does not match the four samples, and both are stored as given.
    t.NbMesures = 99;
    t.DureeEffective = "12";
    TTest& t2 = r.AjouteTest();
    t2.Commune = "Saint-Étienne";
    t2.DureeEffective = "0";
    r.NomFichier = Chemin("tout.QRV");
    ASSERT_TRUE(r.Enregistre());
    // A successful save clears the modified flag.
    EXPECT_FALSE(r.Modifie);
    TRapport lu(Fixe);
    ASSERT_TRUE(lu.Ouvre(r.NomFichier));
    std::string a, b;
    EncodeDossier(r, a);
    EncodeDossier(lu, b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(lu.Entete3, r.Entete3);
    EXPECT_EQ(lu.Cartouche.LogoSuppl, r.Cartouche.LogoSuppl);
    EXPECT_TRUE(std::isnan(lu.Cartouche.DateDebut));
    EXPECT_EQ(lu.Test(1).Observations, t.Observations);
    // Compared as memory, because NaN never equals itself and -0.0 equals 0.0. The 16 bytes are
    // the four floats.
    EXPECT_EQ(std::memcmp(lu.Test(1).Mesures.data(), t.Mesures.data(), 16), 0);
    EXPECT_EQ(lu.Test(2).Commune, "Saint-Étienne");
    // Opening a dossier that has tests makes the first one current.
    EXPECT_EQ(lu.IndexCourant(), 1);
}

TEST_F(Fichier, ReadingRulesOnDurations) {
    struct Cas { const char *effective, *prevue, *attendu; };
    // An effective time beyond the planned one gives the planned one, and an empty one gives "0".
    // A non-numeric effective or planned value leaves the effective text as it is, and 299.5
    // stays.
    const Cas cas[] = {{"320", "300", "300"}, {"", "300", "0"}, {"12abc", "300", "12abc"},
                       {"320", "abc", "320"}, {"299.5", "300", "299.5"}};
    for (const auto& c : cas) {
        TRapport r(Fixe);
        TTest& t = r.AjouteTest();
        t.DureeEffective = c.effective;
        t.DureeTest = c.prevue;
        r.NomFichier = Chemin("d.QRV");
        ASSERT_TRUE(r.Enregistre());
        // Reopened into the same dossier, so each value goes through the reader's rules.
        ASSERT_TRUE(r.Ouvre(r.NomFichier));
        EXPECT_EQ(r.Test(1).DureeEffective, c.attendu) << c.effective;
    }
}

// A text whose length reads as zero or less is empty and takes no byte: the
// next item starts right after its four length bytes.
TEST_F(Fichier, NegativeTextLengthReadsAsEmptyAndConsumesNothing) {
    // Zero, a small negative and a large negative length must all read the same.
    for (const std::int32_t longueur : {0, -1, -70000}) {
        int rang = 0;
        std::string octets = FichierVersion(53255, rang);
        // Entete1 ("t1" and its length, from byte 12) becomes a bare length.
        ASSERT_EQ(octets.substr(12, 6), Octets().s("t1").b);
        // Six bytes become four, so every later item moves two bytes earlier. The checks on later
        // fields confirm that the reader follows.
        octets.replace(12, 6, Octets().n(longueur).b);
        TRapport r(Fixe);
        ASSERT_TRUE(r.Ouvre(Ecrit("n.QRV", octets))) << longueur;
        EXPECT_EQ(r.Entete1, "") << longueur;
        EXPECT_EQ(r.Entete2, "t2");
        EXPECT_EQ(r.BasDePage2, "t5");
        EXPECT_EQ(r.Cartouche.NumDossier, "t6");
        ASSERT_EQ(r.NbTests(), 1);
        EXPECT_EQ(r.Test(1).Mesures, (std::vector<float>{100.5f, 99.25f, -1.0f}));
    }
}

TEST_F(Fichier, OpenFailuresLeaveTheDossierAsItWas) {
    int rang = 0;
    const std::string bon = FichierVersion(53255, rang);
    // A version value as its four stored bytes.
    auto version = [](std::int32_t v) { std::string s(4, '\0'); std::memcpy(s.data(), &v, 4); return s; };
    struct Cas { const char* nom; std::string octets; ResultatFichier::Etat etat; };
    // 53256 and 53248 lie just outside 53249 to 53255 and are refused as unknown. A file cut
    // short, an empty file, and a first text claiming more bytes than the file holds are all
    // corrupt.
    const Cas cas[] = {
        {"trop recent", version(53256) + bon.substr(4), ResultatFichier::Etat::NonReconnu},
        {"trop ancien", version(53248) + bon.substr(4), ResultatFichier::Etat::NonReconnu},
        {"tronque", bon.substr(0, bon.size() - 3), ResultatFichier::Etat::Corrompu},
        {"vide", "", ResultatFichier::Etat::Corrompu},
        {"longueur enorme", version(53255) + "\x0A\x00\x0A\x00\x01\x00\x00\x00\xFF\xFF\xFF\x7F"s, ResultatFichier::Etat::Corrompu},
    };
    for (const auto& c : cas) {
        TRapport r(Fixe);
        // Unsaved work that a failed open must not touch.
        r.AjouteTest().Commune = "garde";
        r.Modifie = true;
        const auto res = r.Ouvre(Ecrit("x.QRV", c.octets));
        EXPECT_EQ(res.etat, c.etat) << c.nom;
        if (c.etat == ResultatFichier::Etat::NonReconnu)
            EXPECT_EQ(res.message, "Fichier non reconnu ou réalisé avec\n\rune version plus récente du logiciel...");
        else
            EXPECT_EQ(res.message, "Impossible de lire le fichier " + Chemin("x.QRV") +
                                       "\n\rLes données sont corrompues et doivent être récupérées d'une précédente sauvegarde");
        EXPECT_EQ(r.NbTests(), 1) << c.nom;
        EXPECT_EQ(r.Test(1).Commune, "garde");
        EXPECT_TRUE(r.Modifie);
    }
    TRapport r(Fixe);
    // A missing path and a folder both fail at the system level.
    EXPECT_EQ(r.Ouvre(Chemin("absent.QRV")).etat, ResultatFichier::Etat::ErreurSysteme);
    EXPECT_EQ(r.Ouvre(dossier.string()).etat, ResultatFichier::Etat::ErreurSysteme);
}

TEST_F(Fichier, MergeAppendsTestsAndTakesThePageSettings) {
    TRapport autre(Fixe);
    autre.MargeHaute = 33;
    autre.Entete1 = "Autre société";
    autre.AvecResultats = 0;
    autre.NbSignatures = 1;
    autre.Cartouche.Commune = "Ailleurs";
    autre.AjouteTest().Operateur = "B1";
    autre.AjouteTest().Operateur = "B2";
    // Both spellings of the extension are accepted.
    for (const char* nom : {"autre.QRV", "petit.qrv"}) {
        autre.NomFichier = Chemin(nom);
        ASSERT_TRUE(autre.Enregistre());
        TRapport r(Fixe);
        r.Cartouche.Commune = "Ici";
        r.NomFichier = Chemin("ici.QRV");
        r.AjouteTest().Operateur = "A1";
        ASSERT_TRUE(r.Fusionne(autre.NomFichier)) << nom;
        EXPECT_EQ(r.NbTests(), 3);
        EXPECT_EQ(r.Test(3).Operateur, "B2");
        // The current test stays the same. The merge marks the dossier modified and keeps its
        // cover and file name, while the page settings come from the merged file.
        EXPECT_EQ(r.IndexCourant(), 1);
        EXPECT_TRUE(r.Modifie);
        EXPECT_EQ(r.Cartouche.Commune, "Ici");
        EXPECT_EQ(r.NomFichier, Chemin("ici.QRV"));
        EXPECT_EQ(r.MargeHaute, 33);
        EXPECT_EQ(r.Entete1, "Autre société");
        EXPECT_EQ(r.AvecResultats, 0);
        EXPECT_EQ(r.NbSignatures, 1);
    }
}

// The cover read from a merged file is dropped, so a test of a version
// without a network type takes the one of the dossier's own cover.
TEST_F(Fichier, MergedOlderTestsTakeTheNetworkTypeOfTheDossiersOwnCover) {
    for (std::int32_t v = 53249; v <= 53255; ++v) {
        SCOPED_TRACE(v);
        int rang = 0;
        TRapport r(Fixe);
        // The dossier's cover says 2, while the file's cover says 4.
        r.Cartouche.TypeReseau = 2;
        ASSERT_TRUE(r.Fusionne(Ecrit("f.QRV", FichierVersion(v, rang))));
        ASSERT_EQ(r.NbTests(), 1);
        EXPECT_EQ(r.Cartouche.TypeReseau, 2);
        // Files from 53251 on carry the test's own 5. Older ones take 2 from the dossier, not the
        // file's 4.
        EXPECT_EQ(r.Test(1).TypeReseau, v >= 53251 ? 5 : 2);  // the file's cover holds 4
    }
}

TEST_F(Fichier, MergeRefusesOtherFilesAndKeepsWholeTestsOfADamagedOne) {
    TRapport autre(Fixe);
    autre.AjouteTest().Operateur = "B1";
    autre.AjouteTest().Operateur = "B2";
    autre.NomFichier = Chemin("bon.QRV");
    ASSERT_TRUE(autre.Enregistre());
    const std::string octets = Contenu(autre.NomFichier);
    TRapport r(Fixe);
    r.AjouteTest();
    // Names without the .QRV extension are refused by name alone, with bytes that merge fine
    // further down.
    for (const char* nom : {"bon.txt", "bon", "bon.QRVX"}) {
        const auto res = r.Fusionne(Ecrit(nom, octets));
        EXPECT_EQ(res.etat, ResultatFichier::Etat::NonReconnu) << nom;
        EXPECT_EQ(res.message, "Fichier non reconnu !");
    }
    EXPECT_EQ(r.NbTests(), 1);
    // A refused merge leaves the dossier unmodified.
    EXPECT_FALSE(r.Modifie);
    // Cut inside the second test: the first stays, the half-read one does not.
    const auto res = r.Fusionne(Ecrit("coupe.QRV", octets.substr(0, octets.size() - 40)));
    EXPECT_EQ(res.etat, ResultatFichier::Etat::Corrompu);
    EXPECT_EQ(r.NbTests(), 2);
    // The complete test B1 is kept, appended after the dossier's own test.
    EXPECT_EQ(r.Test(2).Operateur, "B1");
    EXPECT_TRUE(r.Modifie);
}

TEST_F(Fichier, WriterRefusesWhatTheFormatCannotHold) {
    struct Cas { const char* nom; std::function<void(TRapport&)> prepare; const char* champ; };
    // The failing field is named with indices counted from 0: the second test's third connection
    // reads Tests[1].Branchements[2]. 32768 is one more than a 16-bit count holds.
    const Cas cas[] = {
        {"caractere", [](TRapport& r) { r.AjouteTest(); r.AjouteTest().Branchement(3).Materiau = "PVC→"; },
         "Tests[1].Branchements[2].Materiau"},
        {"couverture", [](TRapport& r) { r.Cartouche.Client = "日本"; }, "Cartouche.Client"},
        {"lignes", [](TRapport& r) { r.AjouteTest().Observations.resize(32768); }, "Tests[0].Observations"},
        {"tests", [](TRapport& r) { for (int i = 0; i < 32768; ++i) r.AjouteTest(); }, "Tests"},
    };
    for (const auto& c : cas) {
        TRapport ancien(Fixe);
        ancien.NomFichier = Chemin("d.QRV");
        // An existing file that a refused save must leave byte for byte.
        ASSERT_TRUE(ancien.Enregistre());
        const std::string avant = Contenu(ancien.NomFichier);
        TRapport r(Fixe);
        c.prepare(r);
        r.NomFichier = ancien.NomFichier;
        r.Modifie = true;
        const auto res = r.Enregistre();
        EXPECT_EQ(res.etat, ResultatFichier::Etat::NonEnregistrable) << c.nom;
        EXPECT_NE(res.message.find(std::string("Le champ ") + c.champ + " "), std::string::npos) << res.message;
        EXPECT_TRUE(r.Modifie);
        EXPECT_TRUE(Contenu(ancien.NomFichier) == avant);
        // The folder holds only d.QRV, so no temporary file is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}), 1);
    }
}

// The size counted ahead is the size the writer produces, whatever the texts
// (accented letters take one byte in the file), the raw picture, the lists,
// the samples and the layout of the version written.
TEST(TailleEncodee, IsTheSizeOfTheBytesWritten) {
    const auto complet = [](TRapport& r) {
        r.Entete3 = "Société Ünïcode € œ";
        r.Cartouche.MentionsCofrac = {"", "ligne", std::string(70000, 'x')};
        r.Cartouche.LogoSuppl = "\0\x81\xFF raw"s;
        TTest& t = r.AjouteTest();
        t.Observations = {"première", "", "\x7F"};
        t.Mesures = {1.5f, -0.0f, 1e-40f};
        r.AjouteTest().Commune = "Saint-Étienne";
    };
    struct Cas { const char* nom; std::function<void(TRapport&)> prepare; std::int32_t version; };
    // The same content is counted and written in both the current and the oldest layout, which
    // hold different fields.
    const Cas cas[] = {
        {"vide", [](TRapport&) {}, kVersionCourante},
        {"complet", complet, kVersionCourante},
        {"complet, premiere version", complet, kVersionMin},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TRapport r(Fixe);
        c.prepare(r);
        std::uint64_t taille = 0;
        std::string octets;
        ASSERT_TRUE(TailleEncodee(r, taille, c.version));
        ASSERT_TRUE(EncodeDossier(r, octets, c.version));
        EXPECT_EQ(taille, octets.size());
    }
}

// No file is written that the reader would refuse: a dossier of exactly
// kTailleMaxDossier bytes is accepted, one byte more is refused with the
// reader's reason before any byte is produced, and the previous file stays.
// One test's samples fill the file up to the limit (256 MB of memory, once).
TEST_F(Fichier, WriterRefusesADossierLargerThanTheReaderTakes) {
    TRapport r(Fixe);
    r.NomFichier = Chemin("d.QRV");
    ASSERT_TRUE(r.Enregistre());
    const std::string avant = Contenu(r.NomFichier);
    TTest& t = r.AjouteTest();
    std::uint64_t fixe = 0;
    // fixe is the size with one test whose Commune and samples are empty.
    ASSERT_TRUE(TailleEncodee(r, fixe));
    // A text of 0 to 3 bytes leaves the rest a whole number of samples.
    t.Commune.assign(static_cast<size_t>((kTailleMaxDossier - fixe) % 4), 'x');
    t.Mesures.resize(static_cast<size_t>((kTailleMaxDossier - fixe) / 4));
    const std::string trop =
        "Impossible d'enregistrer le fichier " + r.NomFichier + " : fichier trop volumineux (plus de 256 Mo).";

    struct Cas { const char* nom; std::uint64_t taille; bool accepte; };
    const Cas cas[] = {
        {"a la limite", kTailleMaxDossier, true},
        {"un octet de plus", kTailleMaxDossier + 1, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // This runs after the accepted case: one more letter makes the dossier one byte too large.
        if (!c.accepte) t.Commune += 'x';
        std::uint64_t taille = 0;
        const auto res = TailleEncodee(r, taille);
        EXPECT_EQ(taille, c.taille);
        if (c.accepte) {
            EXPECT_TRUE(res) << res.message;
        } else {
            EXPECT_EQ(res.etat, ResultatFichier::Etat::NonEnregistrable);
            EXPECT_EQ(res.message, trop);
        }
    }

    // The save of the dossier one byte too large: refused, nothing written.
    std::string octets = "garde";
    // A refused encode leaves the output string untouched.
    const auto encode = EncodeDossier(r, octets);
    EXPECT_EQ(encode.etat, ResultatFichier::Etat::NonEnregistrable);
    EXPECT_EQ(encode.message, trop);
    EXPECT_EQ(octets, "garde");
    r.Modifie = true;
    const auto res = r.Enregistre();
    EXPECT_EQ(res.etat, ResultatFichier::Etat::NonEnregistrable);
    EXPECT_EQ(res.message, trop);
    EXPECT_TRUE(r.Modifie);
    EXPECT_TRUE(Contenu(r.NomFichier) == avant);
    // Only the earlier file is in the folder.
    EXPECT_EQ(qrv::test::NomsDans(dossier), (std::vector<std::string>{"d.QRV"}));
}

// The accepted side of the list limit: 32767 lines, the most an int16 count
// holds, save and read back whole.
TEST_F(Fichier, ListOfExactly32767LinesRoundTrips) {
    TRapport r(Fixe);
    TTest& t = r.AjouteTest();
    // 32767 is the largest int16. One more line is refused in
    // WriterRefusesWhatTheFormatCannotHold.
    t.Observations.assign(32767, "ligne");
    t.Observations.back() = "dernière";
    r.NomFichier = Chemin("d.QRV");
    ASSERT_TRUE(r.Enregistre());
    TRapport lu(Fixe);
    ASSERT_TRUE(lu.Ouvre(r.NomFichier));
    ASSERT_EQ(lu.Test(1).Observations.size(), 32767u);
    EXPECT_EQ(lu.Test(1).Observations.back(), "dernière");
}

// A write that fails half-way (here the file-size limit of the process, as a
// full disk would) keeps the previous dossier intact and says so.
TEST_F(Fichier, FailedSaveKeepsThePreviousFile) {
    TRapport r(Fixe);
    r.AjouteTest().Commune = "ancien";
    r.NomFichier = Chemin("d.QRV");
    ASSERT_TRUE(r.Enregistre());
    const std::string avant = Contenu(r.NomFichier);
    r.Test(1).Commune = "nouveau";
    // About 400000 bytes of samples, far beyond the limit set below.
    r.Test(1).Mesures.resize(100000);
    r.Modifie = true;

    // Ignored so that going over the size limit makes the write fail with an error instead of
    // ending the process.
    const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit ancienne{};
    ::getrlimit(RLIMIT_FSIZE, &ancienne);
    rlimit petite = ancienne;
    // Room for a file a little larger than the old one, but not for the new one.
    petite.rlim_cur = avant.size() + 1000;
    ::setrlimit(RLIMIT_FSIZE, &petite);
    const auto res = r.Enregistre();
    ::setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, ancienSignal);

    EXPECT_EQ(res.etat, ResultatFichier::Etat::ErreurSysteme);
    // rfind at position 0 checks that the message starts with this prefix; the system's reason may
    // follow it.
    EXPECT_EQ(res.message.rfind("Impossible d'enregistrer le fichier " + r.NomFichier, 0), 0u) << res.message;
    EXPECT_TRUE(r.Modifie);
    EXPECT_TRUE(Contenu(r.NomFichier) == avant);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}), 1);
    // Into a folder that does not exist: nothing is created, the error is told.
    r.NomFichier = Chemin("absent/d.QRV");
    EXPECT_EQ(r.Enregistre().etat, ResultatFichier::Etat::ErreurSysteme);
}

namespace {

// What a name holds, to tell that a refused save changed nothing.
std::string Etat(const std::string& chemin) {
    struct stat st {};
    // lstat describes the name itself, so a symbolic link is not followed.
    if (::lstat(chemin.c_str(), &st) != 0) return "absent";
    if (S_ISREG(st.st_mode)) {
        std::ifstream f(chemin, std::ios::binary);
        // Permission bits and content together, so a change to either one shows.
        return "fichier " + std::to_string(st.st_mode & 07777) + " " +
               std::string(std::istreambuf_iterator<char>(f), {});
    }
    // For anything other than a regular file, only its type.
    return "type " + std::to_string(st.st_mode & S_IFMT);
}

}  // namespace

// Where a save goes: through a symbolic link to the file it points to; over a
// file with another hard link under this name only (the atomic replace keeps
// the other name on the previous content); never over a folder, a device, a
// FIFO, a file its owner made read-only or into a folder that denies writing,
// whoever runs the program. A refused save changes nothing and leaves the
// dossier modified.
TEST_F(Fichier, SaveFollowsLinksAndRefusesSpecialOrProtectedFiles) {
    const std::string ancien = "ancien contenu";
    struct Cas {
        const char* nom;
        std::function<std::string(const fs::path&)> prepare;  // the name to save under
        const char* raison;                                   // nullptr: saved
    };
    const Cas cas[] = {
        {"lien symbolique", [&](const fs::path& ici) {
             fs::create_directory(ici / "vrai");
             std::ofstream(ici / "vrai" / "d.QRV") << ancien;
             // The link points by a relative path into vrai.
             fs::create_symlink("vrai/d.QRV", ici / "d.QRV");
             return (ici / "d.QRV").string();
         }, nullptr},
        {"lien physique", [&](const fs::path& ici) {
             std::ofstream(ici / "d.QRV") << ancien;
             // autre.QRV shares the file, and the save must leave it on the old content.
             fs::create_hard_link(ici / "d.QRV", ici / "autre.QRV");
             return (ici / "d.QRV").string();
         }, nullptr},
        {"fichier en lecture seule", [&](const fs::path& ici) {
             std::ofstream(ici / "d.QRV") << ancien;
             fs::permissions(ici / "d.QRV", fs::perms(0444));
             return (ici / "d.QRV").string();
         }, "accès refusé"},
        {"dossier en lecture seule", [&](const fs::path& ici) {
             std::ofstream(ici / "d.QRV") << ancien;
             // Creating files in the folder is denied; access is given back after the case.
             fs::permissions(ici, fs::perms(0555));
             return (ici / "d.QRV").string();
         }, "accès refusé"},
        {"peripherique", [](const fs::path&) { return std::string("/dev/null"); }, kRaisonPasFichier},
        {"FIFO", [](const fs::path& ici) {
             ::mkfifo((ici / "d.QRV").c_str(), 0600);
             return (ici / "d.QRV").string();
         }, kRaisonPasFichier},
        {"dossier", [](const fs::path& ici) {
             fs::create_directory(ici / "d.QRV");
             return (ici / "d.QRV").string();
         }, "c'est un dossier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case gets its own subfolder, named after the case.
        const fs::path ici = dossier / c.nom;
        fs::create_directory(ici);
        const std::string nom = c.prepare(ici);
        // Captured before the save, to show that a refused save touched nothing.
        const std::string avant = Etat(nom);
        const auto nomsAvant = qrv::test::NomsDans(ici);
        TRapport r(Fixe);
        r.AjouteTest().Commune = "nouveau";
        r.Modifie = true;
        r.NomFichier = nom;
        const auto res = r.Enregistre();
        if (c.raison) {
            EXPECT_EQ(res.etat, ResultatFichier::Etat::ErreurSysteme);
            EXPECT_EQ(res.message, "Impossible d'enregistrer le fichier " + nom + " : " + c.raison + ".");
            EXPECT_TRUE(r.Modifie);
            EXPECT_EQ(Etat(nom), avant);
            EXPECT_EQ(qrv::test::NomsDans(ici), nomsAvant);  // no temporary file left
        } else {
            ASSERT_TRUE(res) << res.message;
            TRapport lu(Fixe);
            ASSERT_TRUE(lu.Ouvre(nom));
            EXPECT_EQ(lu.Test(1).Commune, "nouveau");
            // A successful save leaves no extra name in the folder either.
            EXPECT_EQ(qrv::test::NomsDans(ici), nomsAvant);
        }
        // Gives the owner write access back so that the fixture can remove even the read-only
        // folder.
        fs::permissions(ici, fs::perms::owner_all, fs::perm_options::add);
    }
    // The link is still a link, and the file it points to holds the new content.
    EXPECT_TRUE(fs::is_symlink(dossier / "lien symbolique" / "d.QRV"));
    EXPECT_NE(Contenu(Chemin("lien symbolique/vrai/d.QRV")), ancien);
    EXPECT_EQ(Contenu(Chemin("lien physique/autre.QRV")), ancien);
    // d.QRV is now a file of its own, no longer shared with autre.QRV.
    EXPECT_EQ(fs::hard_link_count(Chemin("lien physique/d.QRV")), 1u);
}

// What is no dossier is refused without being read: a 1 GB file after its
// first four bytes, a FIFO without waiting for a writer, a file larger than
// any dossier before its content is read.
TEST_F(Fichier, OpenAndMergeRefuseAtOnceWhatIsNoDossier) {
    // Writes the given start, then extends the file to taille with zero bytes without writing
    // them.
    const auto creux = [&](const std::string& nom, const std::string& debut, std::uint64_t taille) {
        Ecrit(nom, debut);
        fs::resize_file(Chemin(nom), taille);
        return Chemin(nom);
    };
    // A FIFO with no writer, which an open for reading could wait on.
    ASSERT_EQ(::mkfifo(Chemin("tube.QRV").c_str(), 0600), 0);
    std::string version(4, '\0');
    const std::int32_t v = kVersionCourante;
    std::memcpy(version.data(), &v, 4);
    const std::string trop = "Impossible d'ouvrir le fichier " + Chemin("trop.QRV") + " : fichier trop volumineux (plus de 256 Mo).";
    struct Cas {
        std::string nom;
        ResultatFichier::Etat etat;
        std::string ouvre, fusionne;  // the messages
    };
    // The 1 GB file of zero bytes has version 0 and is refused as unknown. The FIFO is refused as
    // not an ordinary file, and the current-version file one byte over the limit by its size. An
    // empty merge message means the open message is expected.
    const Cas cas[] = {
        {creux("gros.QRV", "", std::uint64_t{1} << 30), ResultatFichier::Etat::NonReconnu,
         "Fichier non reconnu ou réalisé avec\n\rune version plus récente du logiciel...", "Fichier non reconnu !"},
        {Chemin("tube.QRV"), ResultatFichier::Etat::ErreurSysteme,
         "Impossible d'ouvrir le fichier " + Chemin("tube.QRV") + " : ce n'est pas un fichier ordinaire.", ""},
        {creux("trop.QRV", version, kTailleMaxDossier + 1), ResultatFichier::Etat::ErreurSysteme, trop, trop},
    };
    for (const auto& c : cas) {
        // Each case goes through both Ouvre and Fusionne.
        for (const bool fusion : {false, true}) {
            TRapport r(Fixe);
            r.AjouteTest().Commune = "garde";
            ResultatFichier res;
            // FiniAvant must report that the call finished; the FIFO's path is passed to it as
            // well.
            EXPECT_TRUE(test::FiniAvant([&] { res = fusion ? r.Fusionne(c.nom) : r.Ouvre(c.nom); }, Chemin("tube.QRV")))
                << c.nom << " blocks";
            EXPECT_EQ(res.etat, c.etat) << c.nom;
            EXPECT_EQ(res.message, fusion && !c.fusionne.empty() ? c.fusionne : c.ouvre) << c.nom;
            // Every refusal leaves the dossier's own test in place.
            EXPECT_EQ(r.NbTests(), 1);
        }
    }
}
