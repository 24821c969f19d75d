/*
 * Opens a POSIX pseudo-terminal pair for the simulator and manages a symlink to its slave's name.
 * Ouvre creates the master, grants and unlocks it, opens the slave, sets the slave to raw mode at
 * 9600 baud and makes the master non-blocking. Any failure closes whatever was already opened and
 * reports errno through erreur. The Terminal then owns both descriptors, which its destructor
 * closes; a move sets the source's descriptors to -1, so each descriptor is closed once.
 */
#include "terminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace qrv::sim {
namespace {

// Has to run right after the failing call, before another call can change errno.
std::string Erreur(const char* quoi) { return std::string(quoi) + ": " + std::strerror(errno); }

bool Brut(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    // Raw mode turns off echo, line editing and carriage-return translation, so frames pass byte
    // for byte.
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

std::optional<Terminal> Terminal::Ouvre(std::string& erreur) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the simulator's controlling terminal.
    const int maitre = posix_openpt(O_RDWR | O_NOCTTY);
    if (maitre < 0) {
        erreur = Erreur("posix_openpt");
        return std::nullopt;
    }
    const char* nom = nullptr;
    if (grantpt(maitre) != 0 || unlockpt(maitre) != 0 || (nom = ptsname(maitre)) == nullptr) {
        erreur = Erreur("pseudo-terminal");
        close(maitre);
        return std::nullopt;
    }
    const int esclave = open(nom, O_RDWR | O_NOCTTY);
    // With the master non-blocking, a read returns at once when the program has sent nothing.
    if (esclave < 0 || !Brut(esclave) || fcntl(maitre, F_SETFL, O_NONBLOCK) != 0) {
        erreur = Erreur(nom);
        if (esclave >= 0) close(esclave);
        close(maitre);
        return std::nullopt;
    }
    return Terminal(maitre, esclave, nom);
}

Terminal::Terminal(int maitre, int esclave, std::string nom)
    : maitre_(maitre), esclave_(esclave), nomEsclave_(std::move(nom)) {}

Terminal::Terminal(Terminal&& autre) noexcept
    : maitre_(autre.maitre_), esclave_(autre.esclave_), nomEsclave_(std::move(autre.nomEsclave_)) {
    autre.maitre_ = autre.esclave_ = -1;
}

Terminal::~Terminal() {
    if (esclave_ >= 0) close(esclave_);
    if (maitre_ >= 0) close(maitre_);
}

bool CreeLien(const std::string& lien, const std::string& cible, std::string& erreur) {
    struct stat s{};
    // lstat examines the link itself rather than its target, so a dangling symlink is still
    // recognised and replaced.
    if (lstat(lien.c_str(), &s) == 0) {
        if (!S_ISLNK(s.st_mode)) {
            erreur = lien + " exists and is not a symlink";
            return false;
        }
        unlink(lien.c_str());
    }
    if (symlink(cible.c_str(), lien.c_str()) != 0) {
        erreur = Erreur(lien.c_str());
        return false;
    }
    return true;
}

void RetireLien(const std::string& lien, const std::string& cible) {
    char tampon[4096];
    // readlink adds no terminator, so the string is built from n. A link that now points elsewhere
    // is left in place.
    const ssize_t n = readlink(lien.c_str(), tampon, sizeof tampon - 1);
    if (n > 0 && std::string(tampon, static_cast<std::size_t>(n)) == cible) unlink(lien.c_str());
}

}  // namespace qrv::sim
