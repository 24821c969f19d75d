/*
 * Works out why a serial device cannot be opened, and words the answer for the operator in French.
 * DiagnostiquePort checks the path in order (stat, non-blocking open, terminal test, flock, the
 * exclusive flag, lock files in the usual lock folders) and returns a cause with an optional
 * detail. For a busy port, the holder is taken from a lock file's process number or found by
 * scanning the descriptor links under /proc. MessageOuverture and RaisonCourte turn that diagnosis
 * into a long or short text; for a refused access they reread the device's owner, group and mode
 * and compare them with this user's groups. ChoixPeripheriques, IndexEnregistre and NomStable
 * build the device list a settings dialog offers, keeping a saved device that is not plugged in.
 */
#include "inventaireserie.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "fichiersur.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// Detail of the Autre diagnosis when the path opens but is not a terminal.
constexpr const char* kPasUnPortSerie = "ce n'est pas un port série";

// An empty name never matches, so an empty setting cannot select a device whose stable name is
// also empty.
bool EstCelui(const PeripheriqueSerie& p, const std::string& nom) {
    return !nom.empty() && (nom == p.peripherique || nom == p.stable);
}

// Example: stable "/dev/serial/by-id/x", description "FT232R", serial number "A1" and kernel name
// "/dev/ttyUSB0" give "/dev/serial/by-id/x — FT232R, n° A1 (/dev/ttyUSB0)". Empty fields are
// skipped, and so are their separators.
std::string Libelle(const PeripheriqueSerie& p) {
    std::string details;
    const std::pair<const char*, const std::string*> champs[] = {
        {"", &p.description}, {"", &p.fabricant}, {"n° ", &p.numeroSerie}};
    for (const auto& [prefixe, texte] : champs)
        if (!texte->empty()) details += (details.empty() ? "" : ", ") + std::string(prefixe) + *texte;
    std::string libelle = p.stable.empty() ? p.peripherique : p.stable;
    if (!details.empty()) libelle += " — " + details;
    if (!p.stable.empty()) libelle += " (" + p.peripherique + ")";
    return libelle;
}

// A descriptor closed when it goes out of scope.
class Descripteur {
public:
    // Takes ownership of the descriptor; a negative value, as a failed open returns, is never
    // closed.
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Falls back to the given text when resolution fails, so a missing or broken path still compares
// by its spelling.
std::string Canonique(const std::string& chemin) {
    std::error_code e;
    const fs::path c = fs::canonical(chemin, e);
    return e ? chemin : c.string();
}

// "minicom, processus 1234", or "processus 1234" when its name cannot be read.
std::string NomProcessus(pid_t pid) {
    // The comm file holds the name followed by a newline, which getline drops; a process that is
    // gone or unreadable leaves the name empty.
    std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
    std::string nom;
    std::getline(f, nom);
    return (nom.empty() ? "" : nom + ", ") + "processus " + std::to_string(pid);
}

// Signal 0 only checks that the process exists; EPERM means it exists but belongs to another user.
// A pid of 0 or below would address a process group, hence the pid > 0 test.
bool Vivant(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The other processes that have `peripherique` open, among those this user
// may look at: "minicom, processus 1234", several separated by " ; ".
std::string Detenteurs(const std::string& peripherique) {
    // The fd links under /proc point to resolved paths, so the target is resolved in the same way
    // before comparing.
    const std::string cible = Canonique(peripherique);
    std::vector<pid_t> pids;
    std::error_code e;
    for (auto p = fs::directory_iterator("/proc", e); !e && p != fs::directory_iterator(); p.increment(e)) {
        const std::string nom = p->path().filename().string();
        // Only all-digit entries of /proc are processes.
        if (nom.empty() || !std::all_of(nom.begin(), nom.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(nom));
        // Skips this process, whose own descriptor to the port would otherwise name it as a
        // holder.
        if (pid == ::getpid()) continue;
        std::error_code e2;
        // The fd folder of another user's process usually cannot be listed; the error ends that
        // inner loop silently.
        for (auto f = fs::directory_iterator(p->path() / "fd", e2); !e2 && f != fs::directory_iterator();
             f.increment(e2)) {
            std::error_code e3;
            // Breaking after the first match records each process once, however many descriptors
            // it has on the device.
            if (fs::read_symlink(f->path(), e3) == cible && !e3) {
                pids.push_back(pid);
                break;
            }
        }
    }
    // Sorting keeps the message the same whatever order /proc lists processes in.
    std::sort(pids.begin(), pids.end());
    std::string noms;
    for (pid_t pid : pids) noms += (noms.empty() ? "" : " ; ") + NomProcessus(pid);
    return noms;
}

// Qt's name of the lock file of a device: "/dev/ttyUSB0" -> "LCK..ttyUSB0",
// "/tmp/console" -> "LCK.._tmp_console".
std::string NomVerrou(std::string peripherique) {
    // Only a leading "/dev/" is stripped: rfind from position 0 tests for a prefix.
    if (peripherique.rfind("/dev/", 0) == 0) peripherique.erase(0, 5);
    std::replace(peripherique.begin(), peripherique.end(), '/', '_');
    return "LCK.." + peripherique;
}

// Whether a lock file is in force: flock'ed (Qt's lock files) or naming a
// live process first ("1234", or "      1234 minicom user" as uucp's). The
// process it names when that one lives, otherwise 0.
std::optional<pid_t> VerrouEnVigueur(const std::string& chemin) {
    // O_NONBLOCK keeps a FIFO found under that name from blocking the open; the regular-file test
    // then refuses it.
    const Descripteur f(::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (f.fd() < 0 || ::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The buffer is zeroed and read one byte short, so sscanf always sees a terminated string;
    // "%ld" skips leading blanks, which reads uucp's padded form. Text that starts with no number
    // gives 0.
    char tampon[64] = {};
    const ssize_t n = ::read(f.fd(), tampon, sizeof tampon - 1);
    long lu = 0;
    if (n <= 0 || std::sscanf(tampon, "%ld", &lu) != 1) lu = 0;
    const pid_t pid = Vivant(static_cast<pid_t>(lu)) ? static_cast<pid_t>(lu) : 0;
    // A shared non-blocking flock fails with EWOULDBLOCK only when another descriptor holds an
    // exclusive lock; a granted lock is released when the descriptor closes.
    const bool verrouille = ::flock(f.fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // No lock and no live process: a stale file, ignored. A locked file naming a dead or
    // unreadable process yields 0, so the caller searches /proc instead.
    if (!verrouille && pid == 0) return std::nullopt;
    return pid;
}

// The lock file in force for the device, under the name it is opened by or
// under its real one.
std::optional<pid_t> Verrou(const std::string& peripherique, const std::vector<std::string>& dossiers) {
    // Example: a link "/dev/serial/by-id/x" to /dev/ttyUSB0 checks "LCK..serial_by-id_x" and
    // "LCK..ttyUSB0". Folders form the outer loop and names the inner one; the first lock in force
    // wins.
    std::vector<std::string> noms = {NomVerrou(peripherique)};
    if (const std::string reel = NomVerrou(Canonique(peripherique)); reel != noms.front()) noms.push_back(reel);
    for (const std::string& dossier : dossiers)
        for (const std::string& nom : noms)
            if (const auto pid = VerrouEnVigueur(dossier + "/" + nom)) return pid;
    return std::nullopt;
}

// Held by another: named by its lock file when it left one (it is the program
// that opened the port), otherwise every process that has it open.
DiagnosticPort Occupe(const std::string& peripherique, const std::vector<std::string>& dossiers) {
    const std::optional<pid_t> pid = Verrou(peripherique, dossiers);
    return {CauseOuverture::Occupe, pid && *pid > 0 ? NomProcessus(*pid) : Detenteurs(peripherique)};
}

// What the device's owner, group and mode say about this user.
struct Droits {
    // False when stat fails; the other fields then keep their defaults.
    bool connus = false;
    std::string proprietaire, groupe;
    mode_t mode = 0;
    bool groupeOuvre = true;  // the group may read and write, and may be joined
    bool dansGroupe = false;  // this process has the group's rights
    bool inscrit = false;     // the user is in the group, for the sessions opened from now on
};

std::string NomGroupe(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? g->gr_name : std::to_string(gid);
}

Droits LitDroits(const std::string& peripherique) {
    Droits d;
    struct stat st {};
    if (::stat(peripherique.c_str(), &st) != 0) return d;
    d.connus = true;
    const passwd* proprietaire = ::getpwuid(st.st_uid);
    d.proprietaire = proprietaire ? proprietaire->pw_name : std::to_string(st.st_uid);
    d.groupe = NomGroupe(st.st_gid);
    // Keeps the permission and special bits only, dropping the file type, for Octal.
    d.mode = st.st_mode & 07777;
    // No one is told to join the group root: a device of that group wants its
    // rights changed instead.
    d.groupeOuvre = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) && st.st_gid != 0;
    // getgroups(0, nullptr) returns the count of supplementary groups; these are fixed when the
    // session starts. A failure (-1) is clamped to an empty list.
    std::vector<gid_t> groupes(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int n = ::getgroups(static_cast<int>(groupes.size()), groupes.data());
    groupes.resize(static_cast<std::size_t>(std::max(n, 0)));
    // The effective group is checked on its own because the supplementary list need not include
    // it.
    d.dansGroupe = ::getegid() == st.st_gid || std::find(groupes.begin(), groupes.end(), st.st_gid) != groupes.end();
    if (const passwd* moi = ::getpwuid(::geteuid())) {
        // getgrouplist reads the group database, so it sees an addition made after login; that is
        // what separates inscrit from dansGroupe. When 32 entries are too few, it returns -1 with
        // nombre set to the count it needs, and is called once more.
        int nombre = 32;
        std::vector<gid_t> siens(static_cast<std::size_t>(nombre));
        if (::getgrouplist(moi->pw_name, moi->pw_gid, siens.data(), &nombre) < 0) {
            siens.resize(static_cast<std::size_t>(nombre));
            ::getgrouplist(moi->pw_name, moi->pw_gid, siens.data(), &nombre);
        }
        siens.resize(static_cast<std::size_t>(std::max(nombre, 0)));
        d.inscrit = std::find(siens.begin(), siens.end(), st.st_gid) != siens.end();
    }
    return d;
}

// Four octal digits, e.g. 0660 for read and write by owner and group.
std::string Octal(mode_t mode) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "%04o", static_cast<unsigned>(mode));
    return texte;
}

}  // namespace

// The value offered is the stable name when there is one, otherwise the kernel name. A saved
// device matching no present one is appended last, labelled " (absent)", with false as its third
// field.
std::vector<ChoixPeripherique> ChoixPeripheriques(const std::vector<PeripheriqueSerie>& presents,
                                                  const std::string& enregistre) {
    std::vector<ChoixPeripherique> choix;
    for (const PeripheriqueSerie& p : presents)
        choix.push_back({p.stable.empty() ? p.peripherique : p.stable, Libelle(p), true});
    const bool present = std::any_of(presents.begin(), presents.end(),
                                     [&](const PeripheriqueSerie& p) { return EstCelui(p, enregistre); });
    if (!enregistre.empty() && !present) choix.push_back({enregistre, enregistre + " (absent)", false});
    return choix;
}

// Relies on ChoixPeripheriques putting the present devices first, in the same order, so choix[i]
// matches presents[i] for i below presents.size(). Returns -1 for an empty setting or no match.
int IndexEnregistre(const std::vector<ChoixPeripherique>& choix, const std::vector<PeripheriqueSerie>& presents,
                    const std::string& enregistre) {
    if (enregistre.empty()) return -1;
    for (std::size_t i = 0; i < choix.size(); ++i)
        if (choix[i].valeur == enregistre || (i < presents.size() && EstCelui(presents[i], enregistre)))
            return static_cast<int>(i);
    return -1;
}

// Links are sorted so that, when several resolve to the device, the first in path order is always
// chosen. Empty when the device does not resolve or no link leads to it.
std::string NomStable(const std::string& peripherique, const std::string& dossierParId) {
    std::error_code e;
    const fs::path cible = fs::canonical(peripherique, e);
    if (e) return {};
    std::vector<fs::path> liens;
    for (auto it = fs::directory_iterator(dossierParId, e); !e && it != fs::directory_iterator(); it.increment(e))
        if (std::error_code e2; it->is_symlink(e2)) liens.push_back(it->path());
    std::sort(liens.begin(), liens.end());
    for (const fs::path& lien : liens) {
        std::error_code e2;
        const fs::path vers = fs::canonical(lien, e2);
        if (!e2 && vers == cible) return lien.string();
    }
    return {};
}

// The lock folders searched, in this order; the list is built once on first call.
const std::vector<std::string>& DossiersVerrousSerie() {
    static const std::vector<std::string> dossiers = {"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
                                                      "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
    return dossiers;
}

DiagnosticPort DiagnostiquePort(const std::string& peripherique) {
    return DiagnostiquePort(peripherique, DossiersVerrousSerie());
}

// The checks cost more at each step. stat separates a missing path from a refused one without
// opening anything. Every return closes the opened descriptor through Descripteur.
DiagnosticPort DiagnostiquePort(const std::string& peripherique, const std::vector<std::string>& dossiersVerrous) {
    struct stat st {};
    if (::stat(peripherique.c_str(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return {CauseOuverture::Absent, {}};
        if (e == EACCES) return {CauseOuverture::Permission, {}};
        return {CauseOuverture::Autre, RaisonSysteme(e)};
    }
    // O_NONBLOCK keeps the open from waiting on the line; O_NOCTTY keeps the device from becoming
    // this process's controlling terminal.
    const Descripteur port(::open(peripherique.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (port.fd() < 0) {
        switch (const int e = errno) {
            case EACCES:
            case EPERM: return {CauseOuverture::Permission, {}};
            case EBUSY: return Occupe(peripherique, dossiersVerrous);  // opened exclusively (TIOCEXCL) by another
            case ENOENT:
            case ENXIO:
            case ENODEV: return {CauseOuverture::Absent, {}};  // gone since, or no device behind the name
            default: return {CauseOuverture::Autre, RaisonSysteme(e)};
        }
    }
    // A path that opens but is no terminal, such as a regular file.
    if (!::isatty(port.fd())) return {CauseOuverture::Autre, kPasUnPortSerie};
    // A non-blocking exclusive flock refused with EWOULDBLOCK means another program holds the
    // port; any other error is ignored. A granted lock is released at once, so the diagnosis never
    // keeps the port.
    if (::flock(port.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return Occupe(peripherique, dossiersVerrous);
    } else {
        ::flock(port.fd(), LOCK_UN);
    }
#ifdef TIOCGEXCL
    // Root opens a device held exclusively all the same; the flag tells.
    if (int exclusif = 0; ::ioctl(port.fd(), TIOCGEXCL, &exclusif) == 0 && exclusif)
        return Occupe(peripherique, dossiersVerrous);
#endif
    // The lock file of a program that opened the device, without TIOCEXCL.
    if (Verrou(peripherique, dossiersVerrous)) return Occupe(peripherique, dossiersVerrous);
    // A default-constructed DiagnosticPort: none of the checks found a cause.
    return {};
}

// Every text starts with the same two lines and adds the cause. For Permission, the device's
// rights are reread and the advice is chosen in order: path unreachable, user added to the group
// in a later session, user not in the group, otherwise the mode itself.
std::string MessageOuverture(int numeroPort, const std::string& peripherique, const DiagnosticPort& d) {
    const std::string port = "Le port COM" + std::to_string(numeroPort) + " (" + peripherique + ")";
    const std::string historique = port + " est déjà occupé\r\nou n'existe pas sur ce système.";
    switch (d.cause) {
        case CauseOuverture::Aucune: return historique;
        case CauseOuverture::Absent:
            return historique +
                   "\r\nCe périphérique n'existe pas : l'adaptateur USB de la console n'est pas branché."
                   "\r\nBranchez-le : le programme le reprend de lui-même, sans redémarrer.";
        case CauseOuverture::Occupe:
            return historique + "\r\nUn autre programme l'utilise déjà" +
                   (d.detail.empty() ? "" : " (" + d.detail + ")") +
                   ".\r\nFermez-le : le programme prend alors le port de lui-même.";
        case CauseOuverture::Autre: return historique + "\r\nErreur du système : " + d.detail + ".";
        case CauseOuverture::Permission: break;
    }
    const std::string utilisateur = NomUtilisateur();
    const Droits droits = LitDroits(peripherique);
    const std::string message = port + " ne peut pas être ouvert : accès refusé.\r\n";
    if (!droits.connus)  // a folder of its path is closed to this user
        return message + "L'utilisateur " + utilisateur +
               " ne peut pas atteindre ce périphérique : un administrateur doit vérifier les droits de son chemin.";
    const std::string groupe = "« " + droits.groupe + " »";
    // Must come before the next test, which also matches !dansGroupe but would wrongly tell a user
    // already in the group to join it.
    if (droits.groupeOuvre && !droits.dansGroupe && droits.inscrit)
        return message + "L'utilisateur " + utilisateur + " est membre du groupe " + groupe +
               ", auquel appartient le périphérique, mais cette session a été ouverte avant son ajout.\r\n"
               "Fermez la session et rouvrez-la (ou redémarrez l'ordinateur) : l'ajout ne vaut que pour une "
               "nouvelle session.";
    if (droits.groupeOuvre && !droits.dansGroupe)
        return message + "L'utilisateur " + utilisateur + " n'est pas membre du groupe " + groupe +
               ", auquel appartient le périphérique.\r\n"
               "Pour l'y ajouter, un administrateur tape dans un terminal :\r\n"
               "        sudo usermod -aG " +
               droits.groupe + " " + utilisateur + "\r\npuis " + utilisateur +
               " ferme sa session et la rouvre (ou redémarre l'ordinateur) : l'ajout ne vaut que pour une "
               "nouvelle session.";
    return message + "Les droits du périphérique (propriétaire " + droits.proprietaire + ", groupe " +
           droits.groupe + ", mode " + Octal(droits.mode) + ") ne permettent pas à l'utilisateur " + utilisateur +
           " de l'ouvrir : un administrateur doit les corriger.";
}

// One-line form of the same diagnosis, for lists; Permission is refined from the device's rights
// in the same order as MessageOuverture.
std::string RaisonCourte(const std::string& peripherique, const DiagnosticPort& d) {
    switch (d.cause) {
        case CauseOuverture::Aucune: return "ouvrable";
        case CauseOuverture::Absent: return "absent";
        case CauseOuverture::Occupe: return "occupé" + (d.detail.empty() ? "" : " (" + d.detail + ")");
        case CauseOuverture::Autre: return "erreur : " + d.detail;
        case CauseOuverture::Permission: break;
    }
    const Droits droits = LitDroits(peripherique);
    if (!droits.connus) return "accès refusé";
    if (droits.groupeOuvre && !droits.dansGroupe)
        return "accès refusé (groupe " + droits.groupe + (droits.inscrit ? ", session à rouvrir)" : ")");
    return "accès refusé (mode " + Octal(droits.mode) + ")";
}

}  // namespace qrv
