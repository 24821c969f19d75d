#pragma once
// A serial line for tests: no device, no real time. The line has a clock of
// its own that only moves in Attendre() (the program's waits) and in
// Avance()/AvanceJusqua() (the test's); while it moves, bytes due arrive and
// the timer fires in the order of their instants, bytes before the timer
// when both fall on the same millisecond. Bytes come from Programme() or from
// a Correspondant, the device at the other end (a simulated console, the
// playback of a recorded log); what the program writes is kept with its
// instant.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "transport.h"

namespace qrv {

// The device at the other end of a scripted line, answering in its own time.
class Correspondant {
public:
    virtual ~Correspondant() = default;
    // Bytes the program wrote at `instantMs`.
    virtual void Recoit(std::int64_t instantMs, std::string_view octets) = 0;
    // The instant of its next emission, if one is coming.
    virtual std::optional<std::int64_t> ProchaineEmission(std::int64_t maintenantMs) = 0;
    // What it sends at `instantMs`, the instant it gave.
    virtual std::string Emet(std::int64_t instantMs) = 0;
};

class TransportScript : public TransportConsole {
public:
    struct Ecriture {
        std::int64_t instantMs;
        std::string octets;
    };

    explicit TransportScript(std::string peripherique = "/dev/ttyS0") : peripherique_(std::move(peripherique)) {}

    bool Ouvre() override;
    void Ferme() override { ouvert_ = false; }
    bool EstOuvert() const override { return ouvert_; }
    void FixeRts(bool etat) override { rts_.emplace_back(maintenant_, etat); }
    void VideEntree() override;
    void Attendre(int ms) override { AvanceA(maintenant_ + std::max(ms, 0), nullptr); }
    std::int64_t Maintenant() const override { return maintenant_; }
    void ArmeMinuterie(int ms) override { echeance_ = maintenant_ + std::max(ms, 0); }
    void ArreteMinuterie() override { echeance_.reset(); }
    std::string Peripherique() const override { return peripherique_; }

    // The test's side. The device at the other end is not owned: it outlives the line.
    void Relie(Correspondant* c) { correspondant_ = c; }
    // Bytes that arrive `delaiMs` from now.
    void Programme(int delaiMs, std::string octets);
    // Lets `ms` pass, as a wait of the program would.
    void Avance(int ms) { Attendre(ms); }
    // Lets time pass event by event until `condition` holds, at most `maxMs`;
    // whether it holds.
    bool AvanceJusqua(const std::function<bool()>& condition, int maxMs) {
        return AvanceA(maintenant_ + std::max(maxMs, 0), &condition);
    }
    // The device goes away: the port closes, opening and writing fail.
    void Debranche();
    void Rebranche() { present_ = true; }

    const std::vector<Ecriture>& Ecrits() const { return ecrits_; }
    // Everything written from the `depuis`-th write on, in one string.
    std::string Envoye(std::size_t depuis = 0) const;
    const std::vector<std::pair<std::int64_t, bool>>& Rts() const { return rts_; }
    std::optional<std::int64_t> EcheanceMinuterie() const { return echeance_; }
    // Instants the input was discarded, and the bytes it dropped.
    const std::vector<std::int64_t>& Vidages() const { return vidages_; }
    std::size_t OctetsJetes() const { return jetes_; }
    int Ouvertures() const { return ouvertures_; }

protected:
    bool EcritPort(std::string_view octets) override;

private:
    enum class Evenement { Programme, Correspondant, Minuterie };
    bool AvanceA(std::int64_t fin, const std::function<bool()>* condition);
    std::optional<std::pair<std::int64_t, Evenement>> Prochain();
    void Execute(Evenement e);
    std::optional<std::int64_t> EmissionCorrespondant();

    std::string peripherique_;
    std::int64_t maintenant_ = 0;
    bool ouvert_ = false;
    bool present_ = true;
    int ouvertures_ = 0;
    std::optional<std::int64_t> echeance_;
    std::multimap<std::int64_t, std::string> programme_;
    Correspondant* correspondant_ = nullptr;
    std::int64_t correspondantPasAvant_ = 0;  // it promised bytes and sent none
    std::vector<Ecriture> ecrits_;
    std::vector<std::pair<std::int64_t, bool>> rts_;
    std::vector<std::int64_t> vidages_;
    std::size_t jetes_ = 0;
};

// Plays the console's side of a recorded byte log: each recorded reception
// comes back as long after the program's write as it came then, and what the
// program writes is compared, byte by byte, with what it wrote then. With a
// tolerance, each write must also come as long after the passage before it
// as it came then, give or take the tolerance (a recording in real time has
// a few milliseconds of jitter).
class RejeuJournal : public Correspondant {
public:
    explicit RejeuJournal(std::vector<PassageOctets> journal, std::optional<int> toleranceMs = std::nullopt);

    void Recoit(std::int64_t instantMs, std::string_view octets) override;
    std::optional<std::int64_t> ProchaineEmission(std::int64_t maintenantMs) override;
    std::string Emet(std::int64_t instantMs) override;

    // Every passage of the log went by, as recorded.
    bool Termine() const { return ecart_.empty() && suivant_ == journal_.size() && aEmettre_.empty(); }
    // The first difference between the program and the log; empty while none.
    const std::string& Ecart() const { return ecart_; }

private:
    void PlanifieReceptions(std::int64_t instantMs, std::int64_t enregistreMs);
    void VerifieInstant(std::int64_t instantMs);

    std::vector<PassageOctets> journal_;
    std::optional<int> tolerance_;
    std::vector<std::int64_t> rejoue_;  // the instant of each passage played so far
    std::size_t suivant_ = 0;  // the next passage: a write the program has not made in full yet
    std::size_t recus_ = 0;    // bytes of that write already made
    std::deque<std::pair<std::int64_t, std::string>> aEmettre_;
    std::string ecart_;
};

}  // namespace qrv
