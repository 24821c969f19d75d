#pragma once
// What a print or export job shows while it runs, and how it is stopped:
// the progress dialog of the windows, or standard error for the command line.

#include <string>

namespace qrv {

class Progression {
public:
    virtual ~Progression() = default;
    // Shown without blocking; the stop flag cleared, the stop button enabled.
    virtual void Montre() = 0;
    virtual void Texte(const std::string& texte) = 0;
    // Lets pending window messages through: the only moment a stop can come.
    virtual void TraiteMessages() = 0;
    virtual bool Arret() const = 0;
    virtual void Ferme() = 0;
};

// No display at all (tests, benchmarks).
class ProgressionMuette : public Progression {
public:
    void Montre() override {}
    void Texte(const std::string&) override {}
    void TraiteMessages() override {}
    bool Arret() const override { return false; }
    void Ferme() override {}
};

}  // namespace qrv
