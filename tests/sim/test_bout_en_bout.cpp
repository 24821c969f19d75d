// The simulator as a program meets it: started on its own, reached through
// the symlink, answering on the terminal, cleaning up when told to stop.

#include "etalon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class Simulateur {
public:
    // The child sends stdin and stderr to /dev/null and runs the simulator at QRV_SIM with zero
    // delay; _exit(127) keeps a failed exec from running the parent's test code and destructors in
    // the child.
    explicit Simulateur(const std::string& lien) {
        pid_ = fork();
        if (pid_ == 0) {
            const int nul = open("/dev/null", O_RDWR);
            dup2(nul, STDIN_FILENO);
            dup2(nul, STDERR_FILENO);
            execl(QRV_SIM, QRV_SIM, "--type", "BP", "--lien", lien.c_str(), "--numero", "286-0306", "--delai",
                  "0", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Simulateur() {
        if (pid_ > 0) Arrete();
    }
    // Sends SIGTERM, waits for the child and returns its wait status; clearing pid_ stops the
    // destructor from signalling it a second time.
    int Arrete() {
        kill(pid_, SIGTERM);
        int statut = 0;
        waitpid(pid_, &statut, 0);
        pid_ = -1;
        return statut;
    }

private:
    pid_t pid_ = -1;
};

bool Existe(const std::string& chemin) {
    struct stat s{};
    // lstat looks at the link itself, so it is found whether or not its target can be opened.
    return lstat(chemin.c_str(), &s) == 0;
}

// Reads up to the end of one frame, or gives up after `limite`.
std::string LitTrame(int fd, std::chrono::milliseconds limite) {
    std::string recu;
    const auto fin = std::chrono::steady_clock::now() + limite;
    while (recu.find('\r') == std::string::npos && std::chrono::steady_clock::now() < fin) {
        pollfd p{fd, POLLIN, 0};
        // The 100 ms poll lets the deadline be checked again while no byte arrives.
        if (poll(&p, 1, 100) <= 0) continue;
        char tampon[64];
        const ssize_t n = read(fd, tampon, sizeof tampon);
        if (n > 0) recu.append(tampon, static_cast<std::size_t>(n));
    }
    return recu;
}

TEST(SimBoutEnBout, LectureDeLIdentificationParLeLien) {
    // The process id keeps the link name apart from other runs; the wait below allows up to 100 x
    // 20 ms = 2 s for the simulator to create it.
    const std::string lien = "/tmp/qrv-sim-essai-" + std::to_string(getpid());
    Simulateur sim(lien);
    for (int i = 0; i < 100 && !Existe(lien); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(Existe(lien));

    // Opened, used and closed twice: the console stays reachable.
    for (int fois = 0; fois < 2; ++fois) {
        const int fd = open(lien.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios t{};
        tcgetattr(fd, &t);
        // Raw mode keeps the terminal from translating the carriage return the frame ends with.
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
        ASSERT_EQ(write(fd, "$1RID\r", 6), 6);
        const std::string trame = LitTrame(fd, 5000ms);
        close(fd);
        ASSERT_TRUE(trame.size() > 2 && trame.front() == '*' && trame.back() == '\r') << trame;
        const auto v = qrv::DecodeEtalon(trame.substr(1, trame.size() - 2));
        ASSERT_TRUE(v) << trame;
        EXPECT_EQ(v->Numero, "286-0306");
    }

    const int statut = sim.Arrete();
    // On SIGTERM the simulator is expected to exit with status 0 and remove its link.
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    EXPECT_FALSE(Existe(lien));
}

}  // namespace
