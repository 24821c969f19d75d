// The serial devices offered for a port, their stable names under
// /dev/serial/by-id, and why a device does not open, as the system tells it
// (pseudo-terminals stand for serial ports) and as the operator reads it.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "pseudoterminal.h"
#include "dossiertemp.h"
#include "inventaireserie.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// ---- The choice of a device for a port -----------------------------------

const std::string kFtdi = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";

// An adapter with its by-id name, one without (no serial number), an
// Arduino-like ttyACM that tells nothing about itself.
const std::vector<PeripheriqueSerie> kPresents = {
    {"/dev/ttyUSB0", kFtdi, "FT232R USB UART", "FTDI", "A1B2C3"},
    {"/dev/ttyUSB1", "", "CP2102 USB to UART Bridge Controller", "Silicon Labs", ""},
    {"/dev/ttyACM0", "", "", "", ""},
};
// Expected entries for kPresents, in the same order. A device with a by-id name is offered under
// that name, and its label adds the description, maker, serial number and tty. Without such a name
// the tty is the value. With no details at all, the label is just the path.
const std::vector<ChoixPeripherique> kChoixPresents = {
    {kFtdi, kFtdi + " — FT232R USB UART, FTDI, n° A1B2C3 (/dev/ttyUSB0)", true},
    {"/dev/ttyUSB1", "/dev/ttyUSB1 — CP2102 USB to UART Bridge Controller, Silicon Labs", true},
    {"/dev/ttyACM0", "/dev/ttyACM0", true},
};

struct CasChoix {
    const char* nom;
    bool aucunPresent;
    std::string enregistre;
    std::optional<ChoixPeripherique> absent;  // the entry added after the devices present
    // Expected index of the stored device in the list, or -1 when nothing is stored.
    int index;
};

void PrintTo(const CasChoix& c, std::ostream* os) { *os << c.nom; }

class Choix : public testing::TestWithParam<CasChoix> {};

TEST_P(Choix, PresentsDansLOrdrePuisLEnregistreAbsent) {
    const CasChoix& c = GetParam();
    // With aucunPresent set, the same case runs against an empty inventory.
    const std::vector<PeripheriqueSerie> presents = c.aucunPresent ? std::vector<PeripheriqueSerie>{} : kPresents;
    std::vector<ChoixPeripherique> attendus = c.aucunPresent ? std::vector<ChoixPeripherique>{} : kChoixPresents;
    // A stored device that is not present is appended after every present one.
    if (c.absent) attendus.push_back(*c.absent);

    const std::vector<ChoixPeripherique> choix = ChoixPeripheriques(presents, c.enregistre);
    ASSERT_EQ(choix.size(), attendus.size());
    for (std::size_t i = 0; i < choix.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(choix[i].valeur, attendus[i].valeur);
        EXPECT_EQ(choix[i].libelle, attendus[i].libelle);
        EXPECT_EQ(choix[i].present, attendus[i].present);
    }
    // IndexEnregistre also receives the present devices, so a stored plain tty can match the entry
    // listed under its stable name.
    EXPECT_EQ(IndexEnregistre(choix, presents, c.enregistre), c.index);
}

// A stored name that is not plugged in is kept with " (absent)" and present set to false, and it
// takes the last index.
INSTANTIATE_TEST_SUITE_P(
    InventaireSerie, Choix,
    testing::Values(CasChoix{"RienDEnregistre", false, "", std::nullopt, -1},
                    CasChoix{"NomStablePresent", false, kFtdi, std::nullopt, 0},
                    // Stored before the adapter had a stable name: it is the same device.
                    CasChoix{"NomSimpleDontLeNomStableEstPresent", false, "/dev/ttyUSB0", std::nullopt, 0},
                    CasChoix{"SansNomStable", false, "/dev/ttyUSB1", std::nullopt, 1},
                    CasChoix{"Acm", false, "/dev/ttyACM0", std::nullopt, 2},
                    CasChoix{"AbsentGardeEnDernier", false, "/dev/ttyUSB3",
                             ChoixPeripherique{"/dev/ttyUSB3", "/dev/ttyUSB3 (absent)", false}, 3},
                    CasChoix{"NomStableAbsent", false, "/dev/serial/by-id/usb-Prolific_PL2303-if00-port0",
                             ChoixPeripherique{"/dev/serial/by-id/usb-Prolific_PL2303-if00-port0",
                                               "/dev/serial/by-id/usb-Prolific_PL2303-if00-port0 (absent)", false},
                             3},
                    CasChoix{"AucunPresentEnregistreAbsent", true, "/dev/ttyUSB0",
                             ChoixPeripherique{"/dev/ttyUSB0", "/dev/ttyUSB0 (absent)", false}, 0},
                    CasChoix{"AucunPresentRienDEnregistre", true, "", std::nullopt, -1}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// ---- Stable names ----------------------------------------------------------

// A by-id folder as udev makes it: relative links to the devices, one of them
// left dangling by an adapter pulled out.
class NomStableParId : public test::DossierTemporaire {
protected:
    void SetUp() override {
        DossierTemporaire::SetUp();
        fs::create_directories(Chemin("dev"));
        fs::create_directories(Chemin("by-id"));
        for (const char* nom : {"ttyUSB0", "ttyACM0", "ttyS0"}) Ecrit(Chemin("dev/") + nom, "");
        // The links are relative, so they resolve against by-id, not against the working folder.
        fs::create_symlink("../dev/ttyUSB0", Chemin("by-id/usb-FTDI_A1B2C3-if00-port0"));
        fs::create_symlink("../dev/ttyACM0", Chemin("by-id/usb-Arduino_75830-if00"));
        // ttyUSB9 does not exist, so this link dangles.
        fs::create_symlink("../dev/ttyUSB9", Chemin("by-id/usb-Prolific_PL2303-if00-port0"));
        // A link outside by-id that points at ttyUSB0, to check that the device path itself is
        // resolved first.
        fs::create_symlink("dev/ttyUSB0", Chemin("console"));
    }
};

TEST_F(NomStableParId, LeLienDontLaCibleEstLePeripherique) {
    const struct {
        std::string peripherique, dossier, stable;
    } cas[] = {
        {"dev/ttyUSB0", "by-id", "by-id/usb-FTDI_A1B2C3-if00-port0"},
        {"dev/ttyACM0", "by-id", "by-id/usb-Arduino_75830-if00"},
        {"console", "by-id", "by-id/usb-FTDI_A1B2C3-if00-port0"},  // through a link of its own
        {"by-id/usb-Arduino_75830-if00", "by-id", "by-id/usb-Arduino_75830-if00"},
        {"dev/ttyS0", "by-id", ""},    // no link to it
        {"dev/ttyUSB9", "by-id", ""},  // only a dangling link names it
        {"dev/ttyUSB0", "absent", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.peripherique + " in " + c.dossier);
        // An empty expectation stays "" rather than going through Chemin.
        EXPECT_EQ(NomStable(Chemin(c.peripherique), Chemin(c.dossier)), c.stable.empty() ? "" : Chemin(c.stable));
    }
}

// ---- Why a device does not open --------------------------------------------

enum class Preparation {
    Manquant,            // a name that does not exist
    Dossier,             // a folder
    Fichier,             // a regular file
    Libre,               // a pty nobody holds
    Flock,               // a pty flock'ed by another open description
    Exclusif,            // a pty opened with TIOCEXCL, as Qt's serial port does
    VerrouVivant,        // a lock file naming a live process
    VerrouMort,          // a lock file left by a process that has ended
    DroitsGroupe,        // a pty of group dialout and mode 0660, diagnosed as `nobody`
    DroitsGroupeRoot,    // the same of group root, which no one is told to join
    DroitsProprietaire,  // a pty of mode 0000, diagnosed as `nobody`
};

bool CommeNobody(Preparation p) {
    // These three cases need the diagnosis to run as an unprivileged user, because root bypasses
    // file modes.
    return p == Preparation::DroitsGroupe || p == Preparation::DroitsGroupeRoot || p == Preparation::DroitsProprietaire;
}

struct CasOuverture {
    const char* nom;
    Preparation preparation;
    CauseOuverture cause;
    // In the message: {dev} the device, {groupe} its group, {ppid} the test's parent.
    std::string debut;
    std::vector<std::string> mots;
    std::string fin;
    std::string raison;  // RaisonCourte
};

void PrintTo(const CasOuverture& c, std::ostream* os) { *os << c.nom; }

const std::string kHistorique = "Le port COM2 ({dev}) est déjà occupé\r\nou n'existe pas sur ce système.";
// {dev} is filled with the device path before comparison, and CR LF separates the lines of a
// message.
const std::string kRefuse = "Le port COM2 ({dev}) ne peut pas être ouvert : accès refusé.\r\n";

struct Resultat {
    CauseOuverture cause = CauseOuverture::Aucune;
    std::string message, raison;
};

Resultat Diagnostique(const std::string& peripherique, const std::string& verrous) {
    const DiagnosticPort d = DiagnostiquePort(peripherique, {verrous});
    // Runs the diagnosis with the given lock folder and renders it both as the message for port 2,
    // named COM2 in the text, and as the short reason.
    return {d.cause, MessageOuverture(2, peripherique, d), RaisonCourte(peripherique, d)};
}

// The diagnosis made by a child process running as `nobody`, handed back
// through a pipe.
std::optional<Resultat> DiagnostiqueCommeNobody(const std::string& peripherique, const std::string& verrous) {
    const passwd* nobody = ::getpwnam("nobody");
    // Without a nobody user this returns nullopt; the test has already skipped in that case.
    if (!nobody) return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int tube[2];
    if (::pipe(tube) != 0) return std::nullopt;
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::close(tube[0]);
        // Supplementary groups go first and the gid before the uid, because after setuid the
        // process may no longer change its groups. Any failure exits with 1, so the parent returns
        // nullopt.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(1);
        const Resultat r = Diagnostique(peripherique, verrous);
        // Wire format: one byte for the cause, then the message, a NUL, then the reason.
        const std::string octets = std::string(1, static_cast<char>(r.cause)) + r.message + '\0' + r.raison;
        const bool ecrit = ::write(tube[1], octets.data(), octets.size()) == static_cast<ssize_t>(octets.size());
        ::_exit(ecrit ? 0 : 1);
    }
    ::close(tube[1]);
    std::string octets;
    char tampon[512];
    // read returns 0 only once every write end is closed, which is why the parent closed tube[1]
    // first.
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
        octets.append(tampon, static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    // A child that could not drop privileges, could not write, or wrote nothing gives nullopt.
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0 || octets.empty()) return std::nullopt;
    // The search starts at 1 so that a cause encoded as byte 0 is not taken for the separator.
    const std::size_t zero = octets.find('\0', 1);
    return Resultat{static_cast<CauseOuverture>(octets[0]), octets.substr(1, zero - 1), octets.substr(zero + 1)};
}

std::string Remplace(std::string texte, const std::string& quoi, const std::string& par) {
    // The search resumes after the inserted text, so a replacement that contains what it replaces
    // does not loop. For example, "pts/3" with "/" replaced by "_" gives "pts_3".
    for (std::size_t i = texte.find(quoi); i != std::string::npos; i = texte.find(quoi, i + par.size()))
        texte.replace(i, quoi.size(), par);
    return texte;
}

class Ouverture : public test::DossierTemporaire, public testing::WithParamInterface<CasOuverture> {
protected:
    void TearDown() override {
        // Closes the slave held by Tiens, so nothing stays open between cases.
        if (tenu_ >= 0) ::close(tenu_);
        DossierTemporaire::TearDown();
    }
    // A new pseudo-terminal; its slave stands for the serial device.
    std::string Pty() {
        // An empty slave name means no pseudo-terminal could be made; the failure is recorded and
        // "" is returned.
        if (pty_.Esclave().empty()) ADD_FAILURE() << "no pseudo-terminal";
        return pty_.Esclave();
    }
    // The slave opened and held by this process.
    void Tiens(const std::string& esclave) { tenu_ = ::open(esclave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }

    test::PseudoTerminal pty_;
    // -1 while nothing is held.
    int tenu_ = -1;
};

TEST_P(Ouverture, CauseEtMessage) {
    const CasOuverture& c = GetParam();
    // Only root can switch to nobody in the child process.
    if (CommeNobody(c.preparation) && ::geteuid() != 0) GTEST_SKIP() << "only root can diagnose as nobody";
    if (CommeNobody(c.preparation) && !::getpwnam("nobody")) GTEST_SKIP() << "no user nobody on this system";

    const std::string verrous = Chemin("verrous");
    fs::create_directories(verrous);
    std::string dev;
    const auto verrou = [&](pid_t pid) {
        // Qt's name: the device without "/dev/", '/' as '_'.
        Ecrit(verrous + "/LCK.." + Remplace(dev.substr(5), "/", "_"), std::to_string(pid) + "\nquorvel2\nhote\n");
    };
    switch (c.preparation) {
        case Preparation::Manquant: dev = Chemin("ttyUSB0"); break;
        case Preparation::Dossier: dev = verrous; break;
        case Preparation::Fichier: Ecrit(dev = Chemin("fichier"), "texte"); break;
        case Preparation::Libre: dev = Pty(); break;
        case Preparation::Flock:
            Tiens(dev = Pty());
            ASSERT_EQ(::flock(tenu_, LOCK_EX | LOCK_NB), 0);
            break;
        case Preparation::Exclusif:
            Tiens(dev = Pty());
            ASSERT_EQ(::ioctl(tenu_, TIOCEXCL), 0);
            break;
        case Preparation::VerrouVivant:
            dev = Pty();
            // The parent of the test process lives for the whole run, so its pid names a live
            // process.
            verrou(::getppid());
            break;
        case Preparation::VerrouMort: {
            dev = Pty();
            // The child exits at once and is reaped, so its pid names a process that has ended.
            const pid_t fini = ::fork();
            if (fini == 0) ::_exit(0);
            ::waitpid(fini, nullptr, 0);
            verrou(fini);
            break;
        }
        case Preparation::DroitsGroupe: {
            // The group of serial adapters; a pty's own group may be root.
            const group* dialout = ::getgrnam("dialout");
            if (!dialout) GTEST_SKIP() << "no group dialout on this system";
            // Only the group changes; a uid of -1 keeps the owner.
            ASSERT_EQ(::chown((dev = Pty()).c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
            ASSERT_EQ(::chmod(dev.c_str(), 0660), 0);
            break;
        }
        case Preparation::DroitsGroupeRoot:
            ASSERT_EQ(::chown((dev = Pty()).c_str(), static_cast<uid_t>(-1), 0), 0);
            ASSERT_EQ(::chmod(dev.c_str(), 0660), 0);
            break;
        case Preparation::DroitsProprietaire: ASSERT_EQ(::chmod((dev = Pty()).c_str(), 0), 0); break;
    }
    // Helpers such as Ecrit and Pty record failures without leaving this test, so the test stops
    // here if setup failed.
    ASSERT_FALSE(HasFailure());

    std::optional<Resultat> r =
        CommeNobody(c.preparation) ? DiagnostiqueCommeNobody(dev, verrous) : Diagnostique(dev, verrous);
    ASSERT_TRUE(r) << "the diagnosis as nobody did not come back";
    struct stat st {};
    // The device's group fills {groupe}, or "?" when it cannot be found.
    const group* g = ::stat(dev.c_str(), &st) == 0 ? ::getgrgid(st.st_gid) : nullptr;
    const auto place = [&](const std::string& t) {
        return Remplace(Remplace(Remplace(t, "{dev}", dev), "{groupe}", g ? g->gr_name : "?"), "{ppid}",
                        std::to_string(::getppid()));
    };
    EXPECT_EQ(r->cause, c.cause);
    // Messages are checked by prefix, required fragments and suffix rather than as a whole, after
    // the placeholders are filled.
    EXPECT_EQ(r->message.rfind(place(c.debut), 0), 0u) << r->message;
    for (const std::string& mot : c.mots)
        EXPECT_NE(r->message.find(place(mot)), std::string::npos) << mot << "\n" << r->message;
    EXPECT_TRUE(r->message.ends_with(place(c.fin))) << r->message;
    // The short reason only needs to start with the expected text, so "occupé (" matches whatever
    // pid follows.
    EXPECT_EQ(r->raison.substr(0, place(c.raison).size()), place(c.raison));
}

// A free pty and a lock left by an ended process both give no cause and the historical message
// alone. Every other cause appends an explanation after a CR LF.
INSTANTIATE_TEST_SUITE_P(
    InventaireSerie, Ouverture,
    testing::Values(
        CasOuverture{"Absent",
                     Preparation::Manquant,
                     CauseOuverture::Absent,
                     kHistorique + "\r\n",
                     {"n'existe pas : l'adaptateur USB de la console n'est pas branché", "Branchez-le"},
                     "sans redémarrer.",
                     "absent"},
        CasOuverture{"Dossier",
                     Preparation::Dossier,
                     CauseOuverture::Autre,
                     kHistorique + "\r\n",
                     {},
                     "Erreur du système : c'est un dossier.",
                     "erreur : c'est un dossier"},
        CasOuverture{"PasUnTerminal",
                     Preparation::Fichier,
                     CauseOuverture::Autre,
                     kHistorique + "\r\n",
                     {},
                     "Erreur du système : ce n'est pas un port série.",
                     "erreur : ce n'est pas un port série"},
        CasOuverture{
            "Libre", Preparation::Libre, CauseOuverture::Aucune, kHistorique, {}, "sur ce système.", "ouvrable"},
        CasOuverture{"Flock",
                     Preparation::Flock,
                     CauseOuverture::Occupe,
                     kHistorique + "\r\n",
                     {"Un autre programme l'utilise déjà", "Fermez-le"},
                     "de lui-même.",
                     "occupé"},
        CasOuverture{"Exclusif",
                     Preparation::Exclusif,
                     CauseOuverture::Occupe,
                     kHistorique + "\r\n",
                     {"Un autre programme l'utilise déjà"},
                     "de lui-même.",
                     "occupé"},
        CasOuverture{"FichierVerrouVivant",
                     Preparation::VerrouVivant,
                     CauseOuverture::Occupe,
                     kHistorique + "\r\n",
                     {"Un autre programme l'utilise déjà (", "processus {ppid})."},
                     "de lui-même.",
                     "occupé ("},
        CasOuverture{"FichierVerrouMort",
                     Preparation::VerrouMort,
                     CauseOuverture::Aucune,
                     kHistorique,
                     {},
                     "sur ce système.",
                     "ouvrable"},
        CasOuverture{"HorsDuGroupe",
                     Preparation::DroitsGroupe,
                     CauseOuverture::Permission,
                     kRefuse,
                     {"L'utilisateur nobody n'est pas membre du groupe « dialout »",
                      "sudo usermod -aG dialout nobody\r\n", "ferme sa session et la rouvre"},
                     "nouvelle session.",
                     "accès refusé (groupe dialout)"},
        CasOuverture{"GroupeRoot",
                     Preparation::DroitsGroupeRoot,
                     CauseOuverture::Permission,
                     kRefuse + "Les droits du périphérique (propriétaire root, groupe root, mode 0660)",
                     {},
                     "un administrateur doit les corriger.",
                     "accès refusé (mode 0660)"},
        CasOuverture{"DroitsDuSeulProprietaire",
                     Preparation::DroitsProprietaire,
                     CauseOuverture::Permission,
                     kRefuse + "Les droits du périphérique (propriétaire root, groupe {groupe}, mode 0000)",
                     {"l'utilisateur nobody"},
                     "un administrateur doit les corriger.",
                     "accès refusé (mode 0000)"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace qrv
