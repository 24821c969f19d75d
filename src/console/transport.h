#pragma once
// What the link needs of its serial line, and of time: open, close, write,
// the RTS line, discarding the input, the bytes that arrive, a wait during
// which the line keeps living, and the single-shot timer of the cycle.
//
// The serial port adapter (portserie.h) runs on the Qt event loop in real
// time; the scripted line (transportscript.h) runs on a clock of its own, so
// that a test replays minutes of polling in a few milliseconds.
//
// Every byte written and every byte received passes this class, which hands
// it to the byte log with its direction and the transport's time: a session
// with a console can be recorded and played back as a test.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

enum class Sens : char {
    VersConsole = '>',  // written by the program
    DeConsole = '<',    // received from the console
};

// One passage of bytes through the transport.
struct PassageOctets {
    std::int64_t instantMs = 0;
    Sens sens = Sens::VersConsole;
    std::string octets;
    bool operator==(const PassageOctets&) const = default;
};

class TransportConsole {
public:
    using Reception = std::function<void(std::string_view octets)>;
    using Echeance = std::function<void()>;
    using Journal = std::function<void(const PassageOctets&)>;

    virtual ~TransportConsole() = default;

    virtual bool Ouvre() = 0;
    virtual void Ferme() = 0;
    virtual bool EstOuvert() const = 0;
    // Writes every byte and waits until they are gone; false (and the port
    // closed) when the device refuses them.
    bool Ecrit(std::string_view octets);
    virtual void FixeRts(bool etat) = 0;
    // Drops what has arrived and has not been handed over yet.
    virtual void VideEntree() = 0;
    // Lets at least `ms` milliseconds pass; bytes keep arriving and the timer
    // keeps firing meanwhile.
    virtual void Attendre(int ms) = 0;
    // Milliseconds on the transport's clock.
    virtual std::int64_t Maintenant() const = 0;
    // The timer of the cycle: it fires once, `ms` after being armed, unless
    // it is stopped or armed again first.
    virtual void ArmeMinuterie(int ms) = 0;
    virtual void ArreteMinuterie() = 0;
    // The device the port opens, for the operator: "/dev/ttyUSB0".
    virtual std::string Peripherique() const = 0;

    void SurReception(Reception r) { reception_ = std::move(r); }
    void SurEcheance(Echeance e) { echeance_ = std::move(e); }
    // The byte log: every passage in and out, as it happens.
    void SurJournal(Journal j) { journal_ = std::move(j); }

protected:
    virtual bool EcritPort(std::string_view octets) = 0;
    // Bytes arrived: logged, then handed to the receiver.
    void Arrive(std::string_view octets);
    // The timer ran out.
    void Echu();

private:
    void Journalise(Sens sens, std::string_view octets);

    Reception reception_;
    Echeance echeance_;
    Journal journal_;
};

// The byte log as text, one passage a line: the time in milliseconds, ">" or
// "<", the bytes in hexadecimal, then the bytes as readable text:
//     1520 > 24 31 4E 44 0D  "$1ND\r"
std::string LigneJournal(const PassageOctets& p);
// Reads a log written by lines of LigneJournal; blank lines and lines that
// begin with "#" are skipped. Nothing, and `erreur` naming the line, when a
// line cannot be read.
std::optional<std::vector<PassageOctets>> LitJournal(std::string_view texte, std::string& erreur);

}  // namespace qrv
