#include "finsursignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qrv {
namespace {

int paire[2] = {-1, -1};
TFinSurSignal* actif = nullptr;

extern "C" void SurSignalFin(int) {
    const char octet = 1;
    // Nothing else is safe in a handler; a full pipe already holds the news.
    [[maybe_unused]] const auto n = ::write(paire[0], &octet, 1);
}

}  // namespace

TFinSurSignal::TFinSurSignal(std::function<void()> fin, QObject* parent) : QObject(parent), fin_(std::move(fin)) {
    if (paire[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, paire) != 0) return;
    actif = this;
    notificateur_ = new QSocketNotifier(paire[1], QSocketNotifier::Read, this);
    connect(notificateur_, &QSocketNotifier::activated, this, [this] {
        char tampon[16];
        while (::read(paire[1], tampon, sizeof tampon) > 0) {
        }
        if (actif == this && fin_) fin_();
    });
    struct sigaction action {};
    action.sa_handler = SurSignalFin;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

TFinSurSignal::~TFinSurSignal() {
    if (actif != this) return;
    actif = nullptr;
    // Back to the system's default: the program ends at once, as before.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace qrv
