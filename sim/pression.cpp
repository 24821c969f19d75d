/*
 * Integrates the pressure in steps of at most kPasMax seconds. Avance splits the elapsed time, and
 * Pas either replays the running profile or applies the exponential leak followed by the current
 * pump or valve action. Every order goes through Commande, which drops any running profile, so an
 * order, a hand setting or a new profile ends whatever was running before. The sensor offset set
 * by Zero is separate from all of this and only shifts what Lue reports.
 */
#include "pression.h"

#include <algorithm>
#include <cmath>

namespace qrv::sim {
namespace {

// Longest step of the integration: the pump and the valves stop at their
// targets within this much time.
constexpr double kPasMax = 0.05;

}  // namespace

const char* NomAction(Action a) {
    switch (a) {
    case Action::Repos: return "repos";
    case Action::Pompe: return "pressurisation";
    case Action::DegonflageLent: return "degonflage lent";
    case Action::Degonflage: return "degonflage rapide";
    }
    return "?";
}

ModelePression::ModelePression(ParametresPression parametres)
    : parametres_(parametres), pression_(parametres.initiale) {}

// A duration of zero or less does nothing; 0.12 s runs as steps of about 0.05, 0.05 and 0.02.
void ModelePression::Avance(double secondes) {
    while (secondes > 0) {
        const double dt = std::min(secondes, kPasMax);
        Pas(dt);
        secondes -= dt;
    }
}

void ModelePression::Pas(double dt) {
    // While a profile runs it alone sets the pressure, and leak and action are skipped. Once its
    // time reaches the last point the profile is dropped, and the following steps resume leak and
    // action, which SuitProfil left at Repos.
    if (profil_) {
        tempsProfil_ += dt;
        pression_ = profil_->A(tempsProfil_);
        if (tempsProfil_ >= profil_->Fin()) profil_.reset();
        return;
    }
    // Leak proportional to the pressure: `fuite` mbar/min at 100 mbar.
    pression_ *= std::exp(-parametres_.fuite / 6000.0 * dt);
    // The action runs after the leak, so a pump holding its target refills what this step leaked.
    Actionne(dt);
}

void ModelePression::Actionne(double dt) {
    switch (action_) {
    case Action::Repos:
        break;
    case Action::Pompe:
        // The pump only ever raises the pressure, and it stays in pumping mode above the target,
        // which is how Pressurise keeps holding. With pompe 5 and dt 0.05, one step adds at most
        // 0.25 mbar, clamped at cible_.
        if (pression_ < cible_) pression_ = std::min(cible_, pression_ + parametres_.pompe * dt);
        break;
    case Action::DegonflageLent:
    case Action::Degonflage: {
        const double debit =
            action_ == Action::Degonflage ? parametres_.degonflageRapide : parametres_.degonflageLent;
        // A deflation ordered to a target at or above the present pressure changes nothing and
        // closes the valve on the first step.
        if (pression_ > cible_) pression_ = std::max(cible_, pression_ - debit * dt);
        if (pression_ <= cible_) action_ = Action::Repos;  // valve closes at the target
        break;
    }
    }
}

void ModelePression::Commande(Action action, double cible) {
    profil_.reset();
    action_ = action;
    cible_ = cible;
}

void ModelePression::Pressurise(double cible) { Commande(Action::Pompe, cible); }
void ModelePression::DegonfleLent(double cible) { Commande(Action::DegonflageLent, cible); }
void ModelePression::Degonfle(double cible) { Commande(Action::Degonflage, cible); }
void ModelePression::Arrete() { Commande(Action::Repos, 0.0); }

void ModelePression::Fixe(double mbar) {
    Commande(Action::Repos, 0.0);
    pression_ = mbar;
}

void ModelePression::SuitProfil(Profil profil) {
    Commande(Action::Repos, 0.0);
    tempsProfil_ = 0.0;
    pression_ = profil.A(0.0);
    profil_ = std::move(profil);
}

// Lue subtracts decalage_, so right after this call Lue() returns lue. For example, a true 12 read
// as 0 gives an offset of 12, and a later true 15 then reads 3.
void ModelePression::Zero(double lue) { decalage_ = pression_ - lue; }

}  // namespace qrv::sim
