// Whole-file reads and safe writes: bounds, special files, links, leftovers
// of killed saves, and the French words for the system's errors.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fichiersur.h"
#include "finiavant.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

class FichierSur : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "qrv-fichiersur-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { fs::remove_all(dossier_); }
    std::string Chemin(const std::string& nom) const { return (dossier_ / nom).string(); }
    static void Ecrit(const std::string& chemin, const std::string& octets) {
        std::ofstream(chemin, std::ios::binary) << octets;
    }
    static std::string Contenu(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // A file of `taille` bytes that takes no room on the disk.
    std::string Creux(const std::string& nom, std::uint64_t taille) const {
        const std::string chemin = Chemin(nom);
        Ecrit(chemin, "");
        fs::resize_file(chemin, taille);
        return chemin;
    }
    std::vector<std::string> Noms() const {
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(dossier_)) noms.push_back(e.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    fs::path dossier_;
};

TEST(RaisonSysteme, ChaqueErreurDeFichierEnFrancais) {
    const struct {
        int err;
        const char* texte;
    } cas[] = {
        {ENOSPC, "disque plein"},
        {EDQUOT, "quota du disque dépassé"},
        {EIO, "erreur de lecture ou d'écriture sur le support"},
        {EACCES, "accès refusé"},
        {EPERM, "accès refusé"},
        {EROFS, "support en lecture seule"},
        {EFBIG, "fichier trop grand"},
        {ENOENT, "fichier ou dossier introuvable"},
        {ENOTDIR, "un élément du chemin n'est pas un dossier"},
        {EISDIR, "c'est un dossier"},
        {ENAMETOOLONG, "nom de fichier trop long"},
        {ELOOP, "trop de liens symboliques"},
        {EMFILE, "trop de fichiers ouverts"},
        {ENOMEM, "mémoire insuffisante"},
        {EBUSY, "fichier occupé"},
        {ENXIO, "périphérique absent"},
        {EXDEV, "déplacement impossible d'un support à un autre"},
        // One the table does not name: still French, never the system's English.
        {EPROTO, nullptr},
    };
    for (const auto& c : cas) {
        if (c.texte) EXPECT_EQ(RaisonSysteme(c.err), c.texte) << c.err;
        else EXPECT_EQ(RaisonSysteme(c.err), "erreur du système n° " + std::to_string(c.err));
    }
}

// ---- Reads -------------------------------------------------------------------

TEST_F(FichierSur, LectureBorneeALaLimiteEtUnOctetAuDela) {
    Ecrit(Chemin("dix"), "0123456789");
    std::string octets, erreur;
    EXPECT_TRUE(LitFichier(Chemin("dix"), octets, erreur, 10)) << erreur;
    EXPECT_EQ(octets, "0123456789");
    EXPECT_FALSE(LitFichier(Chemin("dix"), octets, erreur, 9));
    EXPECT_EQ(erreur, RaisonTropGrand(9));
    EXPECT_EQ(octets, "");
    EXPECT_EQ(RaisonTropGrand(kTailleMaxDossier), "fichier trop volumineux (plus de 256 Mo)");
    EXPECT_EQ(RaisonTropGrand(kTailleMaxFichierImage), "fichier trop volumineux (plus de 64 Mo)");
}

TEST_F(FichierSur, LesPremiersOctetsSansLireLeReste) {
    const std::string chemin = Creux("gros", std::uint64_t{1} << 30);
    FichierLu f;
    std::string erreur, octets;
    ASSERT_TRUE(f.Ouvre(chemin, erreur)) << erreur;
    EXPECT_EQ(f.Taille(), std::uint64_t{1} << 30);
    ASSERT_TRUE(f.Lit(4, octets, erreur));
    EXPECT_EQ(octets, std::string(4, '\0'));
    // At the end of a file, fewer bytes than asked.
    Ecrit(Chemin("court"), "abc");
    FichierLu g;
    ASSERT_TRUE(g.Ouvre(Chemin("court"), erreur));
    ASSERT_TRUE(g.Lit(2, octets, erreur));
    ASSERT_TRUE(g.Lit(100, octets, erreur));
    EXPECT_EQ(octets, std::string(4, '\0') + "abc");
}

// A 1 GB file, a FIFO nobody writes to and an endless device are refused at
// once, without being read; a FIFO would otherwise block for ever.
TEST_F(FichierSur, RefusImmediatDesFichiersSpeciauxEtTropGrands) {
    ASSERT_EQ(::mkfifo(Chemin("tube").c_str(), 0600), 0);
    fs::create_directory(Chemin("dossier"));
    const struct {
        std::string chemin, raison;
    } cas[] = {
        {Creux("gros", std::uint64_t{1} << 30), "fichier trop volumineux (plus de 256 Mo)"},
        {Chemin("tube"), kRaisonPasFichier},
        {"/dev/zero", kRaisonPasFichier},
        {Chemin("dossier"), "c'est un dossier"},
        {Chemin("absent"), "fichier ou dossier introuvable"},
    };
    for (const auto& c : cas) {
        std::string octets, erreur;
        bool lu = true;
        EXPECT_TRUE(test::FiniAvant([&] { lu = LitFichier(c.chemin, octets, erreur); }, Chemin("tube")))
            << c.chemin << " blocks";
        EXPECT_FALSE(lu) << c.chemin;
        EXPECT_EQ(erreur, c.raison) << c.chemin;
        EXPECT_TRUE(octets.empty()) << c.chemin;
    }
}

// ---- Writes ------------------------------------------------------------------

TEST_F(FichierSur, UnLienSymboliqueResteUnLienEtSaCibleEstRemplacee) {
    fs::create_directory(Chemin("vrai"));
    Ecrit(Chemin("vrai/d.QRV"), "ancien");
    fs::create_symlink("vrai/d.QRV", Chemin("lien1"));  // relative to the link's folder
    fs::create_symlink(Chemin("lien1"), Chemin("lien2"));  // a chain
    std::string erreur;
    ASSERT_TRUE(EcritFichierSur(Chemin("lien2"), "nouveau", erreur)) << erreur;
    EXPECT_TRUE(fs::is_symlink(Chemin("lien1")));
    EXPECT_TRUE(fs::is_symlink(Chemin("lien2")));
    EXPECT_EQ(Contenu(Chemin("vrai/d.QRV")), "nouveau");
    EXPECT_EQ(Noms(), (std::vector<std::string>{"lien1", "lien2", "vrai"}));
    // A link to a file not there yet creates it.
    fs::create_symlink("vrai/neuf.QRV", Chemin("lien3"));
    ASSERT_TRUE(EcritFichierSur(Chemin("lien3"), "neuf", erreur)) << erreur;
    EXPECT_TRUE(fs::is_symlink(Chemin("lien3")));
    EXPECT_EQ(Contenu(Chemin("vrai/neuf.QRV")), "neuf");
    // A loop of links is told, not followed for ever.
    fs::create_symlink("boucleB", Chemin("boucleA"));
    fs::create_symlink("boucleA", Chemin("boucleB"));
    EXPECT_FALSE(EcritFichierSur(Chemin("boucleA"), "x", erreur));
    EXPECT_EQ(erreur, "trop de liens symboliques");
}

// A replaced file keeps its mode whatever the umask; a new one gets 0666
// less the umask, as a file the program created directly would.
TEST_F(FichierSur, LeModeDuFichierRemplaceEstGarde) {
    const struct {
        int ancien;  // mode of the file there before, -1 for none
        mode_t masque;
        int attendu;
    } cas[] = {
        {0640, 022, 0640}, {0600, 022, 0600}, {0664, 077, 0664}, {-1, 022, 0644}, {-1, 077, 0600}, {-1, 002, 0664},
    };
    for (const auto& c : cas) {
        const std::string chemin = Chemin("f");
        fs::remove(chemin);
        if (c.ancien >= 0) {
            Ecrit(chemin, "ancien");
            fs::permissions(chemin, fs::perms(c.ancien));
        }
        const mode_t avant = ::umask(c.masque);
        std::string erreur;
        const bool ok = EcritFichierSur(chemin, "nouveau", erreur);
        ::umask(avant);
        ASSERT_TRUE(ok) << erreur;
        EXPECT_EQ(fs::status(chemin).permissions(), fs::perms(c.attendu))
            << (c.ancien < 0 ? "nouveau fichier" : "fichier existant") << ", umask " << std::oct << c.masque;
    }
}

// A save killed half-way leaves ".name.XXXXXX"; the next successful save of
// the same name removes it, and nothing else.
TEST_F(FichierSur, LesTemporairesAbandonnesDeLaMemeCibleSontRetires) {
    for (const char* nom : {".d.QRV.a1B2c3", ".d.QRV.zzzzzz", ".d.QRV.court", ".d.QRV.a1B2c3.x", ".e.QRV.a1B2c3",
                            "d.QRV.a1B2c3"})
        Ecrit(Chemin(nom), "reste");
    fs::create_directory(Chemin(".d.QRV.dossie"));
    std::string erreur;
    // A failed save leaves them.
    ASSERT_EQ(::mkfifo(Chemin("d.QRV").c_str(), 0600), 0);
    EXPECT_FALSE(EcritFichierSur(Chemin("d.QRV"), "x", erreur));
    EXPECT_TRUE(fs::exists(Chemin(".d.QRV.a1B2c3")));
    fs::remove(Chemin("d.QRV"));

    ASSERT_TRUE(EcritFichierSur(Chemin("d.QRV"), "nouveau", erreur)) << erreur;
    EXPECT_EQ(Noms(), (std::vector<std::string>{".d.QRV.a1B2c3.x", ".d.QRV.court", ".d.QRV.dossie", ".e.QRV.a1B2c3",
                                                "d.QRV", "d.QRV.a1B2c3"}));
}

TEST_F(FichierSur, MemeFichierSuitLesLiensEtReconnaitLesLiensPhysiques) {
    Ecrit(Chemin("a"), "x");
    Ecrit(Chemin("b"), "x");
    fs::create_symlink("a", Chemin("s"));
    fs::create_hard_link(Chemin("a"), Chemin("h"));
    EXPECT_TRUE(MemeFichier(Chemin("a"), Chemin("s")));
    EXPECT_TRUE(MemeFichier(Chemin("h"), Chemin("s")));
    EXPECT_TRUE(MemeFichier(Chemin("a"), Chemin("./a")));
    EXPECT_FALSE(MemeFichier(Chemin("a"), Chemin("b")));
    EXPECT_FALSE(MemeFichier(Chemin("absent"), Chemin("absent")));
}

// Under a file-size limit the write fails with its French reason; the
// process is not ended by SIGXFSZ even when the signal had its default.
TEST_F(FichierSur, LimiteDeTailleDonneUneErreurEtNonLaFinDuProcessus) {
    Ecrit(Chemin("f"), "ancien");
    const auto signalAvant = std::signal(SIGXFSZ, SIG_DFL);
    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    rlimit petite = avant;
    petite.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
    std::string erreur;
    const bool ok = EcritFichierSur(Chemin("f"), std::string(1000, 'x'), erreur);
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signalAvant);
    EXPECT_FALSE(ok);
    EXPECT_EQ(erreur, "fichier trop grand");
    EXPECT_EQ(Contenu(Chemin("f")), "ancien");
    EXPECT_EQ(Noms(), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace qrv
