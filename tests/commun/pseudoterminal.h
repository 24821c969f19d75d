#pragma once
// A pseudo-terminal for tests: its slave stands for a serial device. The
// master is held, and closed when the object goes.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace qrv::test {

class PseudoTerminal {
public:
    PseudoTerminal() {
        maitre_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        char nom[128] = {};
        if (maitre_ >= 0 && ::grantpt(maitre_) == 0 && ::unlockpt(maitre_) == 0 &&
            ::ptsname_r(maitre_, nom, sizeof nom) == 0)
            esclave_ = nom;
    }
    ~PseudoTerminal() {
        if (maitre_ >= 0) ::close(maitre_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The slave's path ("/dev/pts/3"); empty when none could be made.
    const std::string& Esclave() const { return esclave_; }

private:
    int maitre_ = -1;
    std::string esclave_;
};

}  // namespace qrv::test
