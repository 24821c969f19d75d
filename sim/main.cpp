// quorvel-console-sim: a pressure console on a pseudo-terminal. The program
// under test opens the symlink as its serial port; the operator moves the
// pressure and switches faults on standard input.

#include "console_simulee.h"
#include "operateur.h"
#include "options.h"
#include "version.h"
#include "terminal.h"
#include "texte.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace qrv::sim;

namespace {

int g_tubeSignal[2] = {-1, -1};

void SurSignal(int) {
    const char c = 's';
    [[maybe_unused]] const auto n = write(g_tubeSignal[1], &c, 1);
}

// SIGINT, SIGTERM and SIGHUP end the loop through a pipe, so that poll()
// wakes up and the symlink is removed.
bool PrepareSignaux(std::string& erreur) {
    if (pipe(g_tubeSignal) != 0) {
        erreur = "pipe failed";
        return false;
    }
    fcntl(g_tubeSignal[1], F_SETFL, O_NONBLOCK);
    struct sigaction a{};
    a.sa_handler = SurSignal;
    sigemptyset(&a.sa_mask);
    sigaction(SIGINT, &a, nullptr);
    sigaction(SIGTERM, &a, nullptr);
    sigaction(SIGHUP, &a, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return true;
}

class Boucle {
public:
    Boucle(ConsoleSimulee& console, const Terminal& terminal) : console_(console), terminal_(terminal) {}
    void Tourne();

private:
    int Attente() const;
    void Avance();
    void LitTerminal();
    bool LitEntree();  // false on "quitter"
    void Ecrit();

    ConsoleSimulee& console_;
    const Terminal& terminal_;
    std::chrono::steady_clock::time_point dernier_ = std::chrono::steady_clock::now();
    std::string ligne_;
    bool entreeOuverte_ = true;
};

// Wakes for the next reply due; otherwise now and then, to keep the clock moving.
int Boucle::Attente() const {
    const auto prochaine = console_.ProchaineEmission();
    if (!prochaine) return 500;
    return static_cast<int>(*prochaine * 1000.0) + 1;
}

void Boucle::Avance() {
    const auto maintenant = std::chrono::steady_clock::now();
    console_.Avance(std::chrono::duration<double>(maintenant - dernier_).count());
    dernier_ = maintenant;
}

void Boucle::LitTerminal() {
    char tampon[512];
    const ssize_t n = read(terminal_.Maitre(), tampon, sizeof tampon);
    if (n > 0) console_.Recoit(std::string_view(tampon, static_cast<std::size_t>(n)));
}

bool Boucle::LitEntree() {
    char tampon[512];
    const ssize_t n = read(STDIN_FILENO, tampon, sizeof tampon);
    if (n <= 0) {
        entreeOuverte_ = false;  // no operator: the console runs on its own
        return true;
    }
    ligne_.append(tampon, static_cast<std::size_t>(n));
    for (auto fin = ligne_.find('\n'); fin != std::string::npos; fin = ligne_.find('\n')) {
        const auto reponse = CommandeOperateur(console_, std::string_view(ligne_).substr(0, fin));
        ligne_.erase(0, fin + 1);
        if (reponse.quitter) return false;
        if (!reponse.texte.empty()) std::printf("%s\n", reponse.texte.c_str());
        std::fflush(stdout);
    }
    return true;
}

void Boucle::Ecrit() {
    const std::string octets = console_.Emet();
    if (octets.empty()) return;
    // Nobody reading and the terminal's queue full: the reply is lost, as on
    // a cable with nothing at the other end.
    [[maybe_unused]] const auto n = write(terminal_.Maitre(), octets.data(), octets.size());
}

void Boucle::Tourne() {
    for (;;) {
        pollfd fds[3] = {{g_tubeSignal[0], POLLIN, 0}, {terminal_.Maitre(), POLLIN, 0},
                         {entreeOuverte_ ? STDIN_FILENO : -1, POLLIN, 0}};
        const int r = poll(fds, 3, Attente());
        if (r < 0 && errno != EINTR) return;
        Avance();
        if (fds[0].revents) return;
        if (fds[1].revents & (POLLERR | POLLNVAL)) return;  // the terminal is gone
        if (fds[1].revents & POLLIN) LitTerminal();
        if ((fds[2].revents & (POLLIN | POLLHUP)) && !LitEntree()) return;
        Ecrit();
    }
}

FILE* OuvreJournal(const std::string& chemin) {
    if (chemin.empty()) return stderr;
    FILE* f = std::fopen(chemin.c_str(), "a");
    if (f) setvbuf(f, nullptr, _IOLBF, 0);
    return f;
}

// Opens the terminal and the symlink, runs the console until told to stop,
// and removes the symlink.
int Lance(const ReglagesSim& reglages, std::optional<Profil> profil, FILE* journal) {
    std::string erreur;
    auto terminal = Terminal::Ouvre(erreur);
    if (!terminal || !PrepareSignaux(erreur) || !CreeLien(reglages.lien, terminal->Esclave(), erreur)) {
        std::fprintf(stderr, "quorvel-console-sim: %s\n", erreur.c_str());
        return 1;
    }
    ConsoleSimulee console(reglages.console, [journal](const std::string& ligne) {
        std::fprintf(journal, "%s\n", ligne.c_str());
        std::fflush(journal);
    });
    if (profil) console.Pression().SuitProfil(std::move(*profil));
    std::fprintf(stderr, "quorvel-console-sim: %s console on %s, linked at %s (\"aide\" on standard input)\n",
                 NomType(console.Type()), terminal->Esclave().c_str(), reglages.lien.c_str());
    Boucle(console, *terminal).Tourne();
    RetireLien(reglages.lien, terminal->Esclave());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const qrv::Instant maintenant = qrv::Maintenant();
    std::string erreur;
    auto reglages = LitOptions({argv + 1, argv + argc}, {maintenant.annee, maintenant.mois, maintenant.jour}, erreur);
    if (!reglages) {
        std::fprintf(stderr, "quorvel-console-sim: %s\n\n%s", erreur.c_str(), kUsage);
        return 2;
    }
    if (reglages->aide) {
        std::printf("%s\nOn standard input:\n%s\n", kUsage, kAideOperateur);
        return 0;
    }
    if (reglages->version) {
        std::printf("quorvel-console-sim %s\n", qrv::kVersion);
        return 0;
    }
    std::optional<Profil> profil;
    if (!reglages->profil.empty() && !(profil = Profil::LitFichier(reglages->profil, erreur))) {
        std::fprintf(stderr, "quorvel-console-sim: %s\n", erreur.c_str());
        return 2;
    }
    FILE* journal = OuvreJournal(reglages->journal);
    if (!journal) {
        std::perror(reglages->journal.c_str());
        return 2;
    }
    return Lance(*reglages, std::move(profil), journal);
}
