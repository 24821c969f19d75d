#pragma once
// The pseudo-terminal a program opens as its serial port, and the symlink
// that gives it a stable name.

#include <optional>
#include <string>

namespace qrv::sim {

class Terminal {
public:
    // A raw pseudo-terminal. The simulator keeps a descriptor of the slave
    // side open for its whole life: the program may then open and close the
    // slave as often as it likes without the master seeing a hang-up.
    static std::optional<Terminal> Ouvre(std::string& erreur);
    Terminal(Terminal&& autre) noexcept;
    Terminal& operator=(Terminal&&) = delete;
    ~Terminal();

    int Maitre() const { return maitre_; }
    const std::string& Esclave() const { return nomEsclave_; }

private:
    Terminal(int maitre, int esclave, std::string nom);
    int maitre_ = -1;
    int esclave_ = -1;
    std::string nomEsclave_;
};

// Points `lien` at `cible`. An existing symlink is replaced; any other file
// at that path is left alone and the call fails.
bool CreeLien(const std::string& lien, const std::string& cible, std::string& erreur);
// Removes `lien` if it still points at `cible`.
void RetireLien(const std::string& lien, const std::string& cible);

}  // namespace qrv::sim
