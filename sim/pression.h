#pragma once
// The pressure in the closed section under test, as the console's sensor
// sees it. The section leaks: left alone, its pressure relaxes towards the
// atmosphere (0 mbar) at a rate proportional to the pressure itself. A
// console with a pump and valves (the byte family) can pressurise it to a
// target, let it down slowly or quickly to a target, and stop; consoles
// without them follow what the operator sets by hand or a scripted profile.

#include "profil.h"

#include <optional>

namespace qrv::sim {

struct ParametresPression {
    double fuite = 1.0;             // mbar lost per minute at 100 mbar
    double pompe = 5.0;             // mbar/s while pressurising
    double degonflageLent = 1.0;    // mbar/s of the slow deflation
    double degonflageRapide = 20.0; // mbar/s of the fast deflation
    double initiale = 0.0;          // mbar at start
};

enum class Action { Repos, Pompe, DegonflageLent, Degonflage };
const char* NomAction(Action a);

class ModelePression {
public:
    explicit ModelePression(ParametresPression parametres);

    // Lets `secondes` of time pass.
    void Avance(double secondes);

    // Pumps up to `cible` and holds it there, topping up what leaks away,
    // until the next order.
    void Pressurise(double cible);
    // Releases down to `cible`, slowly or quickly; the valve closes there and
    // the section is left to its leak.
    void DegonfleLent(double cible);
    void Degonfle(double cible);
    // Pump off, valves closed.
    void Arrete();

    // The operator sets the pressure by hand; this ends any order or profile.
    void Fixe(double mbar);
    // From now on the pressure follows the profile until its last point, then
    // is left to the leak.
    void SuitProfil(Profil profil);

    // The sensor is zeroed: the present pressure reads as `lue` from now on.
    void Zero(double lue);

    double Vraie() const { return pression_; }
    double Lue() const { return pression_ - decalage_; }
    Action ActionEnCours() const { return action_; }
    double Cible() const { return cible_; }
    bool ProfilEnCours() const { return profil_.has_value(); }
    ParametresPression& Parametres() { return parametres_; }

private:
    void Pas(double dt);
    void Actionne(double dt);
    void Commande(Action action, double cible);

    ParametresPression parametres_;
    double pression_;
    double decalage_ = 0.0;
    Action action_ = Action::Repos;
    double cible_ = 0.0;
    std::optional<Profil> profil_;
    double tempsProfil_ = 0.0;
};

}  // namespace qrv::sim
