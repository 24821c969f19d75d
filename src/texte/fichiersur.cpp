#include "fichiersur.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qrv {
namespace {

std::string Raison(int err) {
    switch (err) {
        case ENOENT: return "fichier ou dossier introuvable";
        case EACCES:
        case EPERM: return "accès refusé";
        case EISDIR: return "c'est un dossier";
        case ENOSPC: return "disque plein";
        case EFBIG: return "fichier trop grand";
        case EROFS: return "support en lecture seule";
        case EIO: return "erreur d'entrée-sortie";
        default: return std::strerror(err);
    }
}

bool EcritTout(int fd, std::string_view octets) {
    while (!octets.empty()) {
        const ssize_t n = ::write(fd, octets.data(), octets.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        octets.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

mode_t ModeDuFichier(const std::string& chemin) {
    struct stat st {};
    if (::stat(chemin.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

}  // namespace

bool LitFichier(const std::string& chemin, std::string& octets, std::string& erreur) {
    std::error_code ec;
    if (std::filesystem::is_directory(chemin, ec)) {
        erreur = Raison(EISDIR);
        return false;
    }
    std::ifstream f(chemin, std::ios::binary | std::ios::ate);
    if (!f) {
        erreur = Raison(errno ? errno : ENOENT);
        return false;
    }
    const auto taille = f.tellg();
    f.seekg(0);
    octets.resize(taille > 0 ? static_cast<size_t>(taille) : 0);
    if (!f.read(octets.data(), static_cast<std::streamsize>(octets.size()))) {
        erreur = Raison(EIO);
        return false;
    }
    return true;
}

bool EcritFichierSur(const std::string& chemin, std::string_view octets, std::string& erreur) {
    const std::filesystem::path cible(chemin);
    const std::filesystem::path dossier = cible.has_parent_path() ? cible.parent_path() : ".";
    std::string nom(".");
    nom += cible.filename().string();
    nom += ".XXXXXX";
    std::string modele = (dossier / nom).string();
    const int fd = ::mkstemp(modele.data());
    if (fd < 0) {
        erreur = Raison(errno);
        return false;
    }
    const mode_t mode = ModeDuFichier(chemin);
    bool ok = EcritTout(fd, octets) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(modele.c_str(), chemin.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(modele.c_str());
        erreur = Raison(err ? err : EIO);
        return false;
    }
    // The rename itself must reach the disk before we call the save done.
    const int dfd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace qrv
