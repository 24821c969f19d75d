#pragma once
// The simulated console of quorvel-console-sim at the other end of a scripted
// line, on the line's clock: the program under test talks to the same console
// as over a pseudo-terminal, without waiting in real time. Built from the
// simulator's own options ("--type", "HP/NG", "--garbage"...). Needs
// qrv_console_sim and qrv_console_script.

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console_simulee.h"
#include "options.h"
#include "transportscript.h"

namespace qrv {

class ConsoleScript : public Correspondant {
public:
    // The options of the simulator; its calibration date defaults to the
    // first of `aujourdhui`'s month.
    explicit ConsoleScript(const std::vector<std::string>& options, DateCalendrier aujourdhui = {2026, 12, 11})
        : console_(Reglages(options, aujourdhui)) {}

    sim::ConsoleSimulee& Console() { return console_; }

    void Recoit(std::int64_t instantMs, std::string_view octets) override {
        AvanceA(instantMs);
        console_.Recoit(octets);
    }
    std::optional<std::int64_t> ProchaineEmission(std::int64_t maintenantMs) override {
        AvanceA(maintenantMs);
        const auto dans = console_.ProchaineEmission();
        if (!dans) return std::nullopt;
        return maintenantMs + static_cast<std::int64_t>(std::ceil(*dans * 1000.0 - 1e-7));
    }
    std::string Emet(std::int64_t instantMs) override {
        AvanceA(instantMs);
        return console_.Emet();
    }

private:
    static sim::ReglagesConsole Reglages(const std::vector<std::string>& options, DateCalendrier aujourdhui) {
        std::string erreur;
        const auto r = sim::LitOptions(options, aujourdhui, erreur);
        if (!r) throw std::invalid_argument(erreur);
        return r->console;
    }
    void AvanceA(std::int64_t instantMs) {
        if (instantMs <= ms_) return;
        console_.Avance(static_cast<double>(instantMs - ms_) / 1000.0);
        ms_ = instantMs;
    }

    sim::ConsoleSimulee console_;
    std::int64_t ms_ = 0;
};

}  // namespace qrv
