/*
 * Tests the settings store against a throwaway configuration home. Each fixture test gets a fresh
 * temporary folder set as XDG_CONFIG_HOME, with the settings folder already created, and the
 * folder is removed afterwards. The tests write Configuration.ini, the old single settings file or
 * the logo file with RemplaceFichier. They then call ChargeReglages or EnregistreReglages and
 * inspect the returned Reglages, the error text and the bytes left on disk. Parameterised tables
 * cover number widths and defaults, and looped case tables cover texts, mention lines and the
 * logo.
 */
#include "reglages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "finiavant.h"
#include "fichierini.h"
#include "fichiersur.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// A fresh XDG_CONFIG_HOME per test, holding the settings folder.
class Reglages_ : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable
        // buffer; afterwards modele holds the path of the folder that was created.
        std::string modele = (fs::temp_directory_path() / "qrv-reglages-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        racine_ = modele;
        ::setenv("XDG_CONFIG_HOME", racine_.c_str(), 1);
        // The expected paths are built by hand so the tests compare DossierReglages and
        // AncienFichierReglages against an independent result; dossier_ keeps its trailing slash
        // because file names are appended to it directly.
        dossier_ = racine_ + "/Quorvel2/";
        ancien_ = racine_ + "/Quorvel2.ini";
        // The settings folder must exist before each test, because Charge writes Configuration.ini
        // straight into it.
        ASSERT_EQ(CreeDossierReglages(dossier_), std::nullopt);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        // Removes everything the test left, including the FIFO and the folders made by the failure
        // tests.
        fs::remove_all(racine_);
    }

    void Ecrit(const std::string& chemin, const std::string& octets) {
        // A failed ASSERT here ends only this helper, not the calling test, which goes on.
        ASSERT_EQ(RemplaceFichier(chemin, octets), std::nullopt);
    }
    // A missing file reads as "<absent>", so an empty file and no file at all stay distinguishable
    // in the expectations.
    std::string Lit(const std::string& chemin) { return ContenuFichier(chemin).value_or("<absent>"); }
    std::string Configuration() const { return dossier_ + kFichierReglages; }

    // Loads with the given "Configuration.ini".
    Reglages Charge(const std::string& ini) {
        Ecrit(Configuration(), ini);
        auto c = ChargeReglages(dossier_, ancien_);
        // EXPECT rather than ASSERT because the helper returns a value; on a load error the
        // failure is recorded and c.reglages is still returned.
        EXPECT_EQ(c.erreur, std::nullopt);
        return c.reglages;
    }

    std::string racine_, dossier_, ancien_;
};

// When HOME is unset this yields "", so the expected paths then start at "/".
std::string Home() { return std::getenv("HOME") ? std::getenv("HOME") : ""; }

// ---- The settings folder ----------------------------------------------------

TEST_F(Reglages_, DossierSuitXdgConfigHome) {
    EXPECT_EQ(DossierReglages(), racine_ + "/Quorvel2/");
    EXPECT_EQ(AncienFichierReglages(), racine_ + "/Quorvel2.ini");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // An empty XDG_CONFIG_HOME counts as unset, and the folder falls back under $HOME/.config.
    EXPECT_EQ(DossierReglages(), Home() + "/.config/Quorvel2/");
}

// The recovery copies: $XDG_STATE_HOME when absolute, else under the home.
TEST_F(Reglages_, DossierDesCopiesDeSecours) {
    ::setenv("XDG_STATE_HOME", "/var/etat/", 1);
    EXPECT_EQ(DossierSecours(), "/var/etat/Quorvel2/");
    ::setenv("XDG_STATE_HOME", "relatif", 1);
    // A relative XDG_STATE_HOME is ignored just like an unset one.
    EXPECT_EQ(DossierSecours(), Home() + "/.local/state/Quorvel2/");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(DossierSecours(), Home() + "/.local/state/Quorvel2/");
}

TEST_F(Reglages_, CreationDuDossierAvecSesParents) {
    const std::string profond = racine_ + "/a/b/Quorvel2/";
    EXPECT_EQ(CreeDossierReglages(profond), std::nullopt);
    EXPECT_TRUE(fs::is_directory(profond));
    // A second call on a folder that already exists is not an error.
    EXPECT_EQ(CreeDossierReglages(profond), std::nullopt);  // already there
}

TEST_F(Reglages_, CreationImpossibleDonneLeMessage) {
    // A regular file where a parent folder should be makes the creation fail.
    Ecrit(racine_ + "/fichier", "x");
    const std::string dessous = racine_ + "/fichier/Quorvel2/";
    EXPECT_EQ(CreeDossierReglages(dessous), "Impossible de créer le dossier " + dessous);
}

// ---- First start and migration ----------------------------------------------

TEST_F(Reglages_, PremierDemarrageSansFichierDonneLesDefauts) {
    // With no Configuration.ini and no old file, the load succeeds with every default and creates
    // an empty settings file.
    const auto c = ChargeReglages(dossier_, ancien_);
    ASSERT_EQ(c.erreur, std::nullopt);
    const Reglages& r = c.reglages;
    EXPECT_EQ(r.Port, 0);
    // Port 0 maps to /dev/ttyS0 when no COM key overrides it.
    EXPECT_EQ(PeripheriquePort(r, r.Port), "/dev/ttyS0");
    EXPECT_EQ(r.Debit, 9600);
    EXPECT_EQ(r.DataBits, 4);
    EXPECT_EQ(r.Parite, 2);
    EXPECT_EQ(r.StopBits, 0);
    EXPECT_EQ(r.FrequenceAcquisition, 100);
    EXPECT_EQ(r.Rapports, Home() + "/Rapports Quorvel2/");
    EXPECT_EQ(r.Drive, "/media/");
    EXPECT_EQ(r.Marge, 10);
    EXPECT_EQ(r.TaillePolices, 100);
    EXPECT_EQ(r.NombreSignatures, 3);
    EXPECT_EQ(r.Organisme, "ORVALINEX");
    EXPECT_EQ(r.Cartouche3, "<Téléphone et fax de la société>");
    EXPECT_TRUE(r.Cartouche && r.TableauRecap && r.ResultatEssai && r.HeureEssai);
    EXPECT_FALSE(r.RapportCofrac || r.SerieTest);
    EXPECT_EQ(r.PressionMaxDegonflage, 15);
    EXPECT_EQ(r.NumeroAccreditation, "X-XXXX");
    EXPECT_EQ(r.Mentions, (std::vector<std::string>{"LISTE DES SITES", "ACCRÉDITÉS", "ET PORTÉE",
                                                    "DISPONIBLES SUR", "WWW.COFRAC.FR"}));
    EXPECT_EQ(r.LogoCofrac, LogoCofracDefaut());
    // Without a logo file, the pending logo starts equal to the current one.
    EXPECT_EQ(r.LogoCofracEnAttente, r.LogoCofrac);
    EXPECT_EQ(Lit(Configuration()), "");  // created empty
    // No old file is created when there was none to migrate.
    EXPECT_FALSE(fs::exists(ancien_));
}

TEST_F(Reglages_, MigrationCopieLesSectionsEtVideLAncienFichier) {
    // Only lines inside sections move. The key before the first header stays behind, the blank
    // line is dropped, and the other lines are copied as written, spaces included.
    Ecrit(ancien_,
          "orphelin=1\n"
          "[SERIE]\n"
          "Port=2\n"
          " Debit = 19200\n"
          "\n"
          "[IMPRESSION]\n"
          "Organisme=\xC9TS Dupr\xE9\n"  // written by the Windows program
          "Perso=a=b\n");
    const auto c = ChargeReglages(dossier_, ancien_);
    ASSERT_EQ(c.erreur, std::nullopt);
    EXPECT_EQ(Lit(Configuration()),
              "[SERIE]\nPort=2\n Debit = 19200\n[IMPRESSION]\nOrganisme=ÉTS Dupré\nPerso=a=b\n");
    // Reading trims the spaces around " Debit = 19200", even though the migrated line keeps them.
    EXPECT_EQ(c.reglages.Port, 2);
    EXPECT_EQ(c.reglages.Debit, 19200);
    EXPECT_EQ(c.reglages.Organisme, "ÉTS Dupré");
    // The old file keeps no section but is not deleted; only the orphan line remains in it.
    EXPECT_TRUE(FichierIni::Lit(ancien_).Sections().empty());
    EXPECT_EQ(Lit(ancien_), "orphelin=1\n");
}

// An existing Configuration.ini wins over the old file, and neither file is rewritten.
TEST_F(Reglages_, PasDeMigrationQuandConfigurationExiste) {
    Ecrit(ancien_, "[SERIE]\nPort=2\n");
    Ecrit(Configuration(), "[SERIE]\nPort=1\n");
    const auto c = ChargeReglages(dossier_, ancien_);
    EXPECT_EQ(c.reglages.Port, 1);
    EXPECT_EQ(Lit(Configuration()), "[SERIE]\nPort=1\n");
    EXPECT_EQ(Lit(ancien_), "[SERIE]\nPort=2\n");
}

// ---- Numbers and switches: defaults and widths ------------------------------

struct CasNombre {
    const char* nom;
    const char* ini;
    // Widens any field, whether unsigned, signed or bool, to long long, so one table covers fields
    // of every width.
    std::function<long long(const Reglages&)> champ;
    long long attendu;
};

// gtest prints a parameter through PrintTo; printing only the name keeps failure output readable
// and avoids printing the std::function.
void PrintTo(const CasNombre& c, std::ostream* os) { *os << c.nom; }

class NombresLus : public Reglages_, public ::testing::WithParamInterface<CasNombre> {};

TEST_P(NombresLus, LargeurEtDefaut) {
    // Each case writes its own Configuration.ini through Charge, so the cases share nothing.
    EXPECT_EQ(GetParam().champ(Charge(GetParam().ini)), GetParam().attendu);
}

const auto kMarge = [](const Reglages& r) { return static_cast<long long>(r.Marge); };
const auto kPort = [](const Reglages& r) { return static_cast<long long>(r.Port); };
const auto kDebit = [](const Reglages& r) { return static_cast<long long>(r.Debit); };

// Out-of-range numbers wrap to the field width instead of falling back: 70000 in a 16-bit field
// gives 70000 − 65536 = 4464, 300 in a byte gives 300 − 256 = 44, −1 gives 65535 and 256 gives 0.
// Only text that is not a number, or a number past 32 bits, gives the default. A Debit outside the
// usual list is kept, names ignore case, keys may hold spaces, and any nonzero switch is true.
const CasNombre kNombres[] = {
    {"Uint16TronqueMarge", "[IMPRESSION]\nMarge=70000\n", kMarge, 4464},
    {"ByteTronquePort", "[SERIE]\nPort=300\n", kPort, 44},
    {"NonNombreDonneLeDefaut", "[IMPRESSION]\nMarge=dix\n", kMarge, 10},
    {"HorsDe32BitsDonneLeDefaut", "[SERIE]\nDebit=99999999999\n", kDebit, 9600},
    {"NegatifDansUnUint16", "[SERIE]\nFrequenceAcquisition=-1\n",
     [](const Reglages& r) { return static_cast<long long>(r.FrequenceAcquisition); }, 65535},
    {"ByteTaillePolices256", "[IMPRESSION]\nTaillePolices=256\n",
     [](const Reglages& r) { return static_cast<long long>(r.TaillePolices); }, 0},
    {"DebitHorsListeGarde", "[SERIE]\nDebit=2000\n", kDebit, 2000},
    {"NomsSansCasse", "[serie]\nPORT=3\n", kPort, 3},
    {"CleAvecBlanc", "[IMPRESSION]\nNombre signatures=1\n",
     [](const Reglages& r) { return static_cast<long long>(r.NombreSignatures); }, 1},
    {"BooleenNonNulVrai", "[Peripheriques]\nSerie Test=2\n",
     [](const Reglages& r) { return static_cast<long long>(r.SerieTest); }, 1},
    {"BooleenZeroFaux", "[Rapport]\nCartouche=0\n",
     [](const Reglages& r) { return static_cast<long long>(r.Cartouche); }, 0},
    {"BooleenIllisibleDonneLeDefaut", "[Rapport]\nCartouche=oui\n",
     [](const Reglages& r) { return static_cast<long long>(r.Cartouche); }, 1},
};
// The case name becomes the test name, so each nom must consist of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Cas, NombresLus, ::testing::ValuesIn(kNombres),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// ---- Texts -------------------------------------------------------------------

TEST_F(Reglages_, TextesLus) {
    struct Cas {
        const char* ini;
        std::function<std::string(const Reglages&)> champ;
        std::string attendu;
    };
    const auto rapports = [](const Reglages& r) { return r.Rapports; };
    const auto organisme = [](const Reglages& r) { return r.Organisme; };
    // Rapports always gains a trailing '/', even after a backslash path, and an empty value gives
    // the default under the home. Base is written on save but never loaded. COM1 sets port 0 only,
    // and port 3 without its own key falls back to /dev/ttyS3.
    const Cas cas[] = {
        {"[Repertoires]\nRapports=D:\\Dossiers\n", rapports, "D:\\Dossiers/"},
        {"[Repertoires]\nRapports=/srv/rapports/\n", rapports, "/srv/rapports/"},
        {"[Repertoires]\nRapports=\n", rapports, Home() + "/Rapports Quorvel2/"},
        {"[Repertoires]\nBase=/ailleurs/\n", [](const Reglages& r) { return r.Base; }, ""},  // never read back
        {"[IMPRESSION]\nOrganisme=SARL \xC5\x81\xC3\xB3" "d\xC5\xBA\n", organisme, "SARL ?ód?"},
        {"[SIGNATAIRES]\nNomVerifie=J. Lef\xE8vre\n", [](const Reglages& r) { return r.NomVerifie; },
         "J. Lefèvre"},
        {"[SERIE]\nCOM1=/dev/ttyUSB0\n", [](const Reglages& r) { return PeripheriquePort(r, 0); },
         "/dev/ttyUSB0"},
        {"[SERIE]\nCOM1=/dev/ttyUSB0\n", [](const Reglages& r) { return PeripheriquePort(r, 3); },
         "/dev/ttyS3"},
    };
    // Charge overwrites Configuration.ini on every call, so each case loads alone.
    for (const auto& c : cas) EXPECT_EQ(c.champ(Charge(c.ini)), c.attendu) << c.ini;
}

TEST_F(Reglages_, LignesDeMentions) {
    struct Cas {
        const char* ini;
        std::vector<std::string> attendu;
    };
    // A NbLignesMentions of -1, or one that is unreadable, keeps the default lines, while 0 and -4
    // give none. A count above the lines present pads with empty strings, as the last case shows.
    const Cas cas[] = {
        {"", MentionsDefaut()},
        {"[Cofrac]\nNbLignesMentions=-1\nLigneMentions1=X\n", MentionsDefaut()},
        {"[Cofrac]\nNbLignesMentions=rien\n", MentionsDefaut()},
        {"[Cofrac]\nNbLignesMentions=0\nLigneMentions1=X\n", {}},
        {"[Cofrac]\nNbLignesMentions=-4\n", {}},
        {"[Cofrac]\nNbLignesMentions=2\nLigneMentions1=ACCR\xC9" "DIT\xC9\n", {"ACCRÉDITÉ", ""}},
    };
    for (const auto& c : cas) EXPECT_EQ(Charge(c.ini).Mentions, c.attendu) << c.ini;
    // A huge count is capped at kMaxMentions lines.
    EXPECT_EQ(Charge("[Cofrac]\nNbLignesMentions=1000\n").Mentions.size(), kMaxMentions);
}

// ---- The logo ----------------------------------------------------------------

TEST_F(Reglages_, LogoDuFichierSinonLeLogoIntegre) {
    const std::string logo = dossier_ + kFichierLogo;
    // Built with an explicit length because the bytes contain a NUL, where the const char*
    // constructor would stop.
    const std::string octets("BM\0\x01\xFF image", 11);
    struct Cas {
        const char* nom;
        std::optional<std::string> fichier;
        std::string attendu;
    };
    // An empty logo file counts as missing, just like an absent one.
    const Cas cas[] = {
        {"absent", std::nullopt, LogoCofracDefaut()},
        {"vide", std::string(), LogoCofracDefaut()},
        {"present", octets, octets},
    };
    for (const auto& c : cas) {
        // Each case starts without the file left by the previous case.
        fs::remove(logo);
        if (c.fichier) Ecrit(logo, *c.fichier);
        const Reglages r = Charge("");
        EXPECT_EQ(r.LogoCofrac, c.attendu) << c.nom;
        // The pending logo must match the logo that was loaded, in every case.
        EXPECT_EQ(r.LogoCofracEnAttente, c.attendu) << c.nom;
    }
}

// A logo file that is a FIFO or larger than any picture is not read: the
// start goes on at once with the built-in logo and says why. A picture of
// exactly the limit is read.
TEST_F(Reglages_, LogoSpecialOuTropGrandRefuseSansBloquer) {
    const std::string logo = dossier_ + kFichierLogo;
    const struct {
        const char* nom;
        std::function<void()> prepare;
        std::optional<std::string> raison;  // nullopt: the file is the logo
    } cas[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(logo.c_str(), 0600), 0); }, std::string(kRaisonPasFichier)},
        {"a la limite", [&] { Ecrit(logo, "L"); fs::resize_file(logo, kTailleMaxFichierImage); }, std::nullopt},
        {"un octet de trop", [&] { Ecrit(logo, "L"); fs::resize_file(logo, kTailleMaxFichierImage + 1); },
         std::string("fichier trop volumineux (plus de 64 Mo)")},
    };
    for (const auto& c : cas) {
        // Removes the previous case's FIFO or file first, since mkfifo fails when the name already
        // exists.
        fs::remove(logo);
        // An ASSERT inside prepare returns only from the lambda, so a failed setup shows as a
        // failure while the case still runs.
        c.prepare();
        ReglagesCharges charge;
        // The load runs through test::FiniAvant, which must return true. Opening a FIFO for
        // reading with no writer would otherwise wait indefinitely.
        EXPECT_TRUE(test::FiniAvant([&] { charge = ChargeReglages(dossier_, ancien_); }, logo)) << c.nom << " blocks";
        if (c.raison) {
            EXPECT_EQ(charge.reglages.LogoCofrac, LogoCofracDefaut()) << c.nom;
            EXPECT_EQ(charge.erreur, "Impossible de lire le fichier " + logo + " : " + *c.raison + ".") << c.nom;
        } else {
            // A file of exactly kTailleMaxFichierImage bytes (zeros after the first byte, from
            // resize_file) is loaded whole and reports no error.
            EXPECT_EQ(charge.reglages.LogoCofrac.size(), kTailleMaxFichierImage) << c.nom;
            EXPECT_EQ(charge.erreur, std::nullopt) << c.nom;
        }
    }
}

TEST(LogoIntegre, EstUneImageJpeg) {
    const std::string logo = LogoCofracDefaut();
    ASSERT_GT(logo.size(), 4u);
    // FF D8 FF opens a JPEG image and FF D9 closes it.
    EXPECT_EQ(logo.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(logo.substr(logo.size() - 2), "\xFF\xD9");
}

// ---- Saving --------------------------------------------------------------------

TEST_F(Reglages_, EnregistrementPuisRelecture) {
    // The comment line, the unknown Perso section and the unknown VitesseMax key are there to
    // prove that saving leaves them in place.
    Reglages r = Charge("; notes\n[Perso]\nx=1\n[SERIE]\nDebit=2000\nVitesseMax=3\n");
    r.Rapports = "/srv/rapports";
    r.Marge = 25;
    r.TaillePolices = 80;
    r.Parite = 0;
    r.HeureEssai = false;
    r.RapportCofrac = true;
    r.Peripheriques[1] = "/dev/ttyACM0";
    r.Mentions = {"UN", "DEUX", "TROIS"};
    r.LogoCofracEnAttente = "nouveau logo";

    // EnregistreReglages updates r in place. Base takes the given folder with a trailing '/',
    // Rapports gains one, and the pending logo becomes the current logo and is written to its
    // file.
    ASSERT_EQ(EnregistreReglages(r, "/opt/quorvel2", dossier_), std::nullopt);
    EXPECT_EQ(r.Base, "/opt/quorvel2/");
    EXPECT_EQ(r.Rapports, "/srv/rapports/");
    EXPECT_EQ(r.LogoCofrac, "nouveau logo");
    EXPECT_EQ(Lit(dossier_ + kFichierLogo), "nouveau logo");

    const auto ini = FichierIni::Lit(Configuration());
    EXPECT_EQ(ini.Valeur("Repertoires", "Base"), "/opt/quorvel2/");
    // Keys never present in the file, such as PressionMaxDegonflage, are still written with their
    // current value, here the default of 15.
    EXPECT_EQ(ini.Valeur("Testeur", "PressionMaxDegonflage"), "15");
    EXPECT_EQ(ini.Valeur("Cofrac", "NbLignesMentions"), "3");
    // Peripheriques[1] is stored as COM2, one past its index; the empty entry 0 writes no COM1
    // key.
    EXPECT_EQ(ini.Valeur("SERIE", "COM2"), "/dev/ttyACM0");
    EXPECT_EQ(ini.Valeur("SERIE", "COM1"), std::nullopt);
    EXPECT_EQ(ini.Valeur("Perso", "x"), "1");          // unknown keys stay
    EXPECT_EQ(ini.Valeur("SERIE", "VitesseMax"), "3");
    // rfind at position 0 tests a prefix: the original lines stay first, in order, and everything
    // saved comes after them.
    EXPECT_EQ(Lit(Configuration()).rfind("; notes\n[Perso]\nx=1\n[SERIE]\nDebit=2000\nVitesseMax=3\n", 0), 0u);

    const Reglages relu = ChargeReglages(dossier_, ancien_).reglages;
    EXPECT_EQ(relu.Debit, 2000);
    EXPECT_EQ(relu.Rapports, "/srv/rapports/");
    EXPECT_EQ(relu.Marge, 25);
    EXPECT_EQ(relu.TaillePolices, 80);
    EXPECT_EQ(relu.Parite, 0);
    EXPECT_FALSE(relu.HeureEssai);
    EXPECT_TRUE(relu.RapportCofrac);
    EXPECT_EQ(PeripheriquePort(relu, 1), "/dev/ttyACM0");
    EXPECT_EQ(relu.Mentions, r.Mentions);
    EXPECT_EQ(relu.LogoCofrac, "nouveau logo");
    // Base is saved but not read back, so a reload leaves it empty.
    EXPECT_EQ(relu.Base, "");
}

TEST_F(Reglages_, UneValeurAvecSautDeLigneNeCreePasDeCle) {
    Reglages r = Charge("");
    // CR and LF in a value become spaces on save, so the text cannot start a new section or key;
    // the CR LF pair gives the two spaces expected below.
    r.NumeroAccreditation = "1-2345\r\n[SERIE]\nPort=3";
    r.Mentions = {"LIGNE\nNbLignesMentions=0"};
    ASSERT_EQ(EnregistreReglages(r, "/opt/quorvel2", dossier_), std::nullopt);

    const Reglages relu = ChargeReglages(dossier_, ancien_).reglages;
    EXPECT_EQ(relu.NumeroAccreditation, "1-2345  [SERIE] Port=3");
    // Port stays at its default of 0, so no SERIE key was injected.
    EXPECT_EQ(relu.Port, 0);
    EXPECT_EQ(relu.Mentions, std::vector<std::string>{"LIGNE NbLignesMentions=0"});
}

TEST_F(Reglages_, RapportsVideAuMomentDEnregistrer) {
    Reglages r = Charge("");
    // An empty Rapports is replaced by the default before saving, and r shows it.
    r.Rapports.clear();
    ASSERT_EQ(EnregistreReglages(r, "/opt/quorvel2", dossier_), std::nullopt);
    EXPECT_EQ(r.Rapports, Home() + "/Rapports Quorvel2/");
}

TEST_F(Reglages_, EchecDEnregistrementDonneUnMessage) {
    Reglages r = Charge("[SERIE]\nPort=1\n");
    // A non-empty folder sits at the logo's path and cannot be replaced by a file, so the save
    // must fail with a message naming that path.
    fs::create_directory(dossier_ + kFichierLogo);  // a folder where the logo file goes
    fs::create_directory(dossier_ + kFichierLogo + "/occupe");
    const auto erreur = EnregistreReglages(r, "/opt/quorvel2", dossier_);
    ASSERT_TRUE(erreur.has_value());
    EXPECT_EQ(erreur->rfind("Impossible d'enregistrer le fichier " + dossier_ + kFichierLogo, 0), 0u) << *erreur;

    // The same trap is then set on Configuration.ini itself.
    fs::remove(Configuration());
    fs::create_directory(Configuration());
    fs::create_directory(Configuration() + "/occupe");
    EXPECT_TRUE(EnregistreReglages(r, "/opt/quorvel2", dossier_).has_value());
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), {}), 2);
}

}  // namespace
}  // namespace qrv
