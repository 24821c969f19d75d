#include "fichiersur.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace qrv {
namespace fs = std::filesystem;
namespace {

// Code of a name that exists and is not a regular file (no errno says it).
constexpr int kPasFichier = -1;

std::string Raison(int code) { return code == kPasFichier ? kRaisonPasFichier : RaisonSysteme(code); }

// Follows the symbolic links of the name itself down to the file they point
// to, which may not exist yet (a save then creates it).
bool SuitLiens(const std::string& chemin, std::string& reel, int& err) {
    fs::path p(chemin);
    for (int i = 0; i < 40; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) return err = errno, false;
            reel = p.string();
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            reel = p.string();
            return true;
        }
        std::error_code ec;
        const fs::path lien = fs::read_symlink(p, ec);
        if (ec) return err = ec.value(), false;
        p = lien.is_absolute() ? lien : p.parent_path() / lien;
    }
    return err = ELOOP, false;
}

// The administrator passes the permission bits, so they are read here too:
// a file or folder without its owner's write bit is protected for everyone.
int Protection(const char* chemin, const struct stat& st, int acces) {
    if (::access(chemin, acces) != 0) return errno;
    return (st.st_mode & S_IWUSR) ? 0 : EACCES;
}

struct Cible {
    fs::path fichier, dossier;
    bool existe = false;
    struct stat ancien {};
};

// 0 when `chemin` may be replaced; the reason's code otherwise.
int PrepareCible(const std::string& chemin, Cible& c) {
    std::string reel;
    int err = 0;
    if (!SuitLiens(chemin, reel, err)) return err;
    c.fichier = reel;
    c.dossier = c.fichier.has_parent_path() ? c.fichier.parent_path() : fs::path(".");
    if (::lstat(reel.c_str(), &c.ancien) == 0) {
        c.existe = true;
        if (S_ISDIR(c.ancien.st_mode)) return EISDIR;
        if (!S_ISREG(c.ancien.st_mode)) return kPasFichier;
        if (const int e = Protection(reel.c_str(), c.ancien, W_OK)) return e;
    } else if (errno != ENOENT) {
        return errno;
    }
    struct stat d {};
    if (::stat(c.dossier.c_str(), &d) != 0) return errno;
    if (!S_ISDIR(d.st_mode)) return ENOTDIR;
    return Protection(c.dossier.c_str(), d, W_OK | X_OK);
}

bool TemporaireDe(const std::string& nom, const std::string& prefixe) {
    return nom.size() == prefixe.size() + 6 && nom.compare(0, prefixe.size(), prefixe) == 0 &&
           std::all_of(nom.end() - 6, nom.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
}

// Hidden temporary files of the same target, left by a save that was killed
// half-way; the save that just succeeded makes them useless.
void RetireTemporaires(const fs::path& dossier, const std::string& nom) {
    const std::string prefixe = "." + nom + ".";
    std::error_code ec;
    for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (!TemporaireDe(it->path().filename().string(), prefixe)) continue;
        std::error_code e2;
        if (it->symlink_status(e2).type() == fs::file_type::regular) ::unlink(it->path().c_str());
    }
}

mode_t ModeParDefaut() {
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

}  // namespace

std::string RaisonSysteme(int err) {
    switch (err) {
        case 0: return "erreur inconnue";
        case ENOENT: return "fichier ou dossier introuvable";
        case ENOTDIR: return "un élément du chemin n'est pas un dossier";
        case EACCES:
        case EPERM: return "accès refusé";
        case EISDIR: return "c'est un dossier";
        case ENOSPC: return "disque plein";
        case EDQUOT: return "quota du disque dépassé";
        case EFBIG: return "fichier trop grand";
        case EROFS: return "support en lecture seule";
        case EIO: return "erreur de lecture ou d'écriture sur le support";
        case ENAMETOOLONG: return "nom de fichier trop long";
        case ELOOP: return "trop de liens symboliques";
        case EMFILE:
        case ENFILE: return "trop de fichiers ouverts";
        case ENOMEM: return "mémoire insuffisante";
        case EBUSY:
        case ETXTBSY: return "fichier occupé";
        case ENXIO:
        case ENODEV: return "périphérique absent";
        case EXDEV: return "déplacement impossible d'un support à un autre";
        case EINVAL: return "nom de fichier invalide";
        case EAGAIN: return "ressource momentanément indisponible";
        default: return "erreur du système n° " + std::to_string(err);
    }
}

std::string RaisonTropGrand(std::uint64_t tailleMax) {
    return "fichier trop volumineux (plus de " + std::to_string(tailleMax >> 20) + " Mo)";
}

FichierLu::~FichierLu() {
    if (fd_ >= 0) ::close(fd_);
}

bool FichierLu::Ouvre(const std::string& chemin, std::string& erreur) {
    if (fd_ >= 0) ::close(fd_), fd_ = -1;
    taille_ = lu_ = 0;
    // Looked at before it is opened: opening a FIFO or a device may block or
    // act on the device.
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0) return erreur = RaisonSysteme(errno), false;
    if (S_ISDIR(st.st_mode)) return erreur = RaisonSysteme(EISDIR), false;
    if (!S_ISREG(st.st_mode)) return erreur = kRaisonPasFichier, false;
    fd_ = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return erreur = RaisonSysteme(errno), false;
    // The name may have been replaced in between: the open file decides.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_), fd_ = -1;
        return erreur = kRaisonPasFichier, false;
    }
    taille_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool FichierLu::Lit(std::uint64_t n, std::string& octets, std::string& erreur) {
    if (fd_ < 0) return erreur = RaisonSysteme(EBADF), false;
    const std::size_t debut = octets.size();
    std::uint64_t lus = 0;
    while (lus < n) {
        // What the size known at the open promises is read in place, in one
        // allocation; past it (the end, or a file that grew) in 64 KB steps
        // through a buffer, so that the end costs no second allocation.
        const std::uint64_t reste = taille_ > lu_ ? taille_ - lu_ : 0;
        ssize_t r = 0;
        int err = 0;
        if (reste > 0) {
            const std::uint64_t voulu = std::min(n - lus, reste);
            const std::size_t ici = debut + static_cast<std::size_t>(lus);
            octets.resize(ici + static_cast<std::size_t>(voulu));
            r = ::read(fd_, octets.data() + ici, static_cast<std::size_t>(voulu));
            err = errno;
            octets.resize(ici + static_cast<std::size_t>(std::max<ssize_t>(r, 0)));
        } else {
            char morceau[1 << 16];
            r = ::read(fd_, morceau, static_cast<std::size_t>(std::min<std::uint64_t>(n - lus, sizeof morceau)));
            err = errno;
            if (r > 0) octets.append(morceau, static_cast<std::size_t>(r));
        }
        if (r < 0 && err == EINTR) continue;
        if (r < 0) return erreur = RaisonSysteme(err), false;
        if (r == 0) break;
        lus += static_cast<std::uint64_t>(r);
        lu_ += static_cast<std::uint64_t>(r);
    }
    return true;
}

bool LitFichier(const std::string& chemin, std::string& octets, std::string& erreur, std::uint64_t tailleMax) {
    octets.clear();
    FichierLu f;
    if (!f.Ouvre(chemin, erreur)) return false;
    if (f.Taille() > tailleMax) return erreur = RaisonTropGrand(tailleMax), false;
    if (!f.Lit(tailleMax + 1, octets, erreur)) return false;
    if (octets.size() > tailleMax) {
        octets.clear();
        return erreur = RaisonTropGrand(tailleMax), false;
    }
    return true;
}

bool EcritTout(int fd, std::string_view octets) {
    while (!octets.empty()) {
        const ssize_t n = ::write(fd, octets.data(), octets.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return errno = EIO, false;
        octets.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void IgnoreSignalTailleFichier() {
    struct sigaction actuelle {};
    if (::sigaction(SIGXFSZ, nullptr, &actuelle) == 0 && actuelle.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

bool CibleInscriptible(const std::string& chemin, std::string& erreur) {
    Cible c;
    if (const int code = PrepareCible(chemin, c)) return erreur = Raison(code), false;
    return true;
}

bool MemeFichier(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool EcritFichierSur(const std::string& chemin, std::string_view octets, std::string& erreur) {
    return EcritFichierSur(
        chemin, [octets](int fd) { return EcritTout(fd, octets) ? 0 : errno; }, erreur);
}

bool EcritFichierSur(const std::string& chemin, const EcritureFichier& ecrit, std::string& erreur) {
    IgnoreSignalTailleFichier();
    Cible c;
    if (const int code = PrepareCible(chemin, c)) return erreur = Raison(code), false;
    const std::string nom = c.fichier.filename().string();
    std::string temporaire = (c.dossier / ("." + nom + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
    if (fd < 0) return erreur = RaisonSysteme(errno), false;
    int err = ecrit(fd);
    if (err == 0 && ::fchmod(fd, c.existe ? c.ancien.st_mode & 07777 : ModeParDefaut()) != 0) err = errno;
    // Only the administrator can give the file back to its owner; for anyone
    // else the new file is theirs, as a new file would be.
    if (err == 0 && c.existe && ::geteuid() == 0) (void)!::fchown(fd, c.ancien.st_uid, c.ancien.st_gid);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temporaire.c_str(), c.fichier.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temporaire.c_str());
        return erreur = RaisonSysteme(err), false;
    }
    // The rename itself must reach the disk before we call the save done.
    const int dfd = ::open(c.dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    RetireTemporaires(c.dossier, nom);
    return true;
}

std::string NomUtilisateur() {
    const passwd* moi = ::getpwuid(::geteuid());
    return moi && moi->pw_name ? moi->pw_name : std::to_string(::geteuid());
}

}  // namespace qrv
