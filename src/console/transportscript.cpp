/*
 * Simulates a serial line on its own clock and replays recorded console sessions. TransportScript
 * moves maintenant_ only in AvanceA, which takes the earliest of three things from Prochain
 * (scheduled bytes, the linked device's emission, the timer) and runs it with Execute. Writes
 * reach that device through Recoit. RejeuJournal, acting as the device, matches each write byte by
 * byte against the log. Once a write is complete, it schedules the receptions recorded after it,
 * which ProchaineEmission and Emet then deliver.
 */
#include "transportscript.h"

#include <cstdio>

namespace qrv {

bool TransportScript::Ouvre() {
    // Opening succeeds only while the device is plugged in (see Debranche), and each success is
    // counted for Ouvertures.
    ouvert_ = present_;
    if (ouvert_) ++ouvertures_;
    return ouvert_;
}

void TransportScript::Debranche() {
    present_ = false;
    ouvert_ = false;
}

bool TransportScript::EcritPort(std::string_view octets) {
    // A refused write is not recorded. An accepted one is kept with the current instant, then
    // passed to the device at the other end, if one is linked.
    if (!ouvert_ || !present_) return false;
    ecrits_.push_back({maintenant_, std::string(octets)});
    if (correspondant_) correspondant_->Recoit(maintenant_, octets);
    return true;
}

void TransportScript::Programme(int delaiMs, std::string octets) {
    // A negative delay counts as zero. Equal instants keep the order of the calls, because a
    // multimap inserts after its equal keys.
    programme_.emplace(maintenant_ + std::max(delaiMs, 0), std::move(octets));
}

std::string TransportScript::Envoye(std::size_t depuis) const {
    std::string tout;
    for (std::size_t i = depuis; i < ecrits_.size(); ++i) tout += ecrits_[i].octets;
    return tout;
}

void TransportScript::VideEntree() {
    // What is due now has reached the port's buffer without being handed
    // over yet.
    vidages_.push_back(maintenant_);
    // Only what is due by now goes: at 500, entries at 480 and 500 are dropped and counted, while
    // one at 520 still arrives.
    while (!programme_.empty() && programme_.begin()->first <= maintenant_) {
        jetes_ += programme_.begin()->second.size();
        programme_.erase(programme_.begin());
    }
    // EmissionCorrespondant never returns an instant before now, so this holds just when the
    // device's emission is due now. Its bytes are then counted as dropped instead of arriving.
    if (const auto e = EmissionCorrespondant(); e && *e <= maintenant_)
        jetes_ += correspondant_->Emet(maintenant_).size();
}

std::optional<std::int64_t> TransportScript::EmissionCorrespondant() {
    if (!correspondant_) return std::nullopt;
    const auto e = correspondant_->ProchaineEmission(maintenant_);
    if (!e) return std::nullopt;
    // An instant the device missed becomes now. After an empty emission, nothing comes before
    // correspondantPasAvant_.
    return std::max({*e, maintenant_, correspondantPasAvant_});
}

std::optional<std::pair<std::int64_t, TransportScript::Evenement>> TransportScript::Prochain() {
    std::optional<std::pair<std::int64_t, Evenement>> p;
    // Ties go to the first candidate: bytes before the timer.
    auto candidat = [&](std::optional<std::int64_t> instant, Evenement e) {
        // The strict comparison keeps the earlier candidate on a tie, so equal instants run
        // scheduled bytes first, then the device, then the timer.
        if (instant && (!p || *instant < p->first)) p = std::make_pair(*instant, e);
    };
    if (!programme_.empty()) candidat(programme_.begin()->first, Evenement::Programme);
    candidat(EmissionCorrespondant(), Evenement::Correspondant);
    candidat(echeance_, Evenement::Minuterie);
    return p;
}

void TransportScript::Execute(Evenement e) {
    switch (e) {
        case Evenement::Programme: {
            // Taken out of the schedule before Arrive runs: a receiver that waits re-enters
            // AvanceA, which would otherwise deliver the same entry again.
            const std::string octets = std::move(programme_.begin()->second);
            programme_.erase(programme_.begin());
            if (ouvert_) Arrive(octets);  // a closed port loses them
            break;
        }
        case Evenement::Correspondant: {
            const std::string octets = correspondant_->Emet(maintenant_);
            // A device that promised bytes and sent none is asked again one
            // millisecond later, not at the same instant for ever.
            if (octets.empty()) correspondantPasAvant_ = maintenant_ + 1;
            else if (ouvert_) Arrive(octets);
            break;
        }
        case Evenement::Minuterie:
            // Disarmed before Echu, so a handler that arms the timer again keeps its new deadline.
            echeance_.reset();
            Echu();
            break;
    }
}

bool TransportScript::AvanceA(std::int64_t fin, const std::function<bool()>* condition) {
    for (;;) {
        // The condition is tried before each event, so AvanceJusqua stops as soon as it holds. The
        // clock is then left at that event's instant, not at fin.
        if (condition && (*condition)()) return true;
        const auto p = Prochain();
        if (!p || p->first > fin) break;
        // A handler that waits moves the clock on by itself: time never goes back.
        maintenant_ = std::max(maintenant_, p->first);
        Execute(p->second);
    }
    // Example: Attendre(100) at 1000, with bytes and the timer both at 1030, delivers the bytes,
    // then fires the timer, and leaves the clock at 1100.
    maintenant_ = std::max(maintenant_, fin);
    return condition && (*condition)();
}

RejeuJournal::RejeuJournal(std::vector<PassageOctets> journal, std::optional<int> toleranceMs)
    : journal_(std::move(journal)), tolerance_(toleranceMs) {
    // A write with no bytes could never be matched by Recoit.
    std::erase_if(journal_, [](const PassageOctets& p) { return p.octets.empty(); });
    // What the console sent before the program wrote anything comes at its
    // recorded time.
    PlanifieReceptions(0, 0);
}

// Schedules the console's passages that follow a completed write, each as long after `instantMs`
// as it came after `enregistreMs` in the log, and leaves suivant_ on the next write or at the end.
// Example: a write recorded at 1520 finishes at 300 on the line; a reception recorded at 1545 is
// then sent at 325.
void RejeuJournal::PlanifieReceptions(std::int64_t instantMs, std::int64_t enregistreMs) {
    for (; suivant_ < journal_.size() && journal_[suivant_].sens == Sens::DeConsole; ++suivant_) {
        const std::int64_t a = instantMs + std::max<std::int64_t>(journal_[suivant_].instantMs - enregistreMs, 0);
        aEmettre_.emplace_back(a, journal_[suivant_].octets);
        rejoue_.push_back(a);
    }
}

void RejeuJournal::VerifieInstant(std::int64_t instantMs) {
    // Only the start of a write is timed, against the played instant of the passage before it.
    // Example: with a tolerance of 5 and passages recorded at 1520 and 1600, a played gap of 75 to
    // 85 passes and 90 is reported.
    if (!tolerance_ || suivant_ == 0) return;
    const std::int64_t ecart = instantMs - rejoue_[suivant_ - 1];
    const std::int64_t enregistre = journal_[suivant_].instantMs - journal_[suivant_ - 1].instantMs;
    if (ecart >= enregistre - *tolerance_ && ecart <= enregistre + *tolerance_) return;
    char t[160];
    std::snprintf(t, sizeof t,
                  "passage %zu (recorded at %lld ms): written %lld ms after the passage before, recorded %lld ms",
                  suivant_ + 1, static_cast<long long>(journal_[suivant_].instantMs), static_cast<long long>(ecart),
                  static_cast<long long>(enregistre));
    ecart_ = t;
}

void RejeuJournal::Recoit(std::int64_t instantMs, std::string_view octets) {
    // Once a difference is recorded, this call and every later one stop, so Ecart keeps the first
    // difference.
    for (std::size_t i = 0; i < octets.size() && ecart_.empty(); ++i) {
        // Past the end of the log the recording stopped; the program goes on.
        if (suivant_ == journal_.size()) return;
        // suivant_ is always a write here, because PlanifieReceptions steps over every reception.
        const PassageOctets& attendu = journal_[suivant_];
        if (recus_ == 0) {
            VerifieInstant(instantMs);
            if (!ecart_.empty()) return;
            rejoue_.push_back(instantMs);
        }
        if (octets[i] != attendu.octets[recus_]) {
            char t[160];
            std::snprintf(t, sizeof t, "passage %zu (recorded at %lld ms), byte %zu: written %02X, recorded %02X",
                          suivant_ + 1, static_cast<long long>(attendu.instantMs), recus_ + 1,
                          static_cast<unsigned>(static_cast<unsigned char>(octets[i])),
                          static_cast<unsigned>(static_cast<unsigned char>(attendu.octets[recus_])));
            ecart_ = t;
            return;
        }
        // A write may span several calls, and one call may finish a write and go on into the next.
        if (++recus_ == attendu.octets.size()) {
            recus_ = 0;
            ++suivant_;
            PlanifieReceptions(instantMs, attendu.instantMs);
        }
    }
}

std::optional<std::int64_t> RejeuJournal::ProchaineEmission(std::int64_t) {
    if (aEmettre_.empty()) return std::nullopt;
    return aEmettre_.front().first;
}

std::string RejeuJournal::Emet(std::int64_t instantMs) {
    std::string octets;
    // Everything due by `instantMs` goes out as one string.
    while (!aEmettre_.empty() && aEmettre_.front().first <= instantMs) {
        octets += aEmettre_.front().second;
        aEmettre_.pop_front();
    }
    return octets;
}

}  // namespace qrv
