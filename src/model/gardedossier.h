#pragma once
// The guard of an open dossier: a small file beside it, ".~lock.NAME#", as
// office suites leave beside the documents they have open, naming the user,
// the machine, the process and since when. Another program that opens the
// dossier (on this machine, another one sharing the folder, or from a USB
// stick) reads who has it; a guard left by a program that died on this
// machine is taken over.

#include <functional>
#include <optional>
#include <string>

#include "texte.h"

namespace qrv {

struct Detenteur {
    std::string utilisateur, machine;
    long processus = 0;
    std::string depuis;  // "dd/mm/yyyy hh:nn"
};

// This program, now.
Detenteur CeProgramme(const Instant& quand);

// ".~lock.CHANTIER.QRV#" beside "CHANTIER.QRV".
std::string FichierGarde(const std::string& dossier);
// Who guards `dossier`; nullopt when nobody, or when the guard does not read.
std::optional<Detenteur> LitGarde(const std::string& dossier);

class GardeDossier {
public:
    enum class Etat { Posee, DetenueAilleurs, Impossible };
    struct Resultat {
        Etat etat = Etat::Posee;
        Detenteur detenteur;  // DetenueAilleurs: who
        std::string raison;   // Impossible: why (a folder that denies writing)
    };
    // `enVie`: whether a process of this machine still runs.
    explicit GardeDossier(std::function<bool(long)> enVie);
    ~GardeDossier();
    GardeDossier(const GardeDossier&) = delete;
    GardeDossier& operator=(const GardeDossier&) = delete;

    // Guards `dossier` for this program, taking over a guard whose program
    // is gone; the previous guard of this program is released first.
    Resultat Pose(const std::string& dossier, const Instant& quand);
    // Whether `dossier` is held by another program that still runs.
    std::optional<Detenteur> DetenuAilleurs(const std::string& dossier) const;
    // Removes this program's guard, if it is still its own.
    void Libere();
    const std::string& Dossier() const { return dossier_; }

private:
    bool Vivant(const Detenteur& d) const;

    std::function<bool(long)> enVie_;
    std::string dossier_;  // guarded now, or empty
};

}  // namespace qrv
