#pragma once
// The recovery copy of a dossier modified and not saved. A crash, a flat
// battery or a killed session must not lose a measured test: while the open
// dossier differs from its file, the program keeps a copy of it in the
// dossier file format in the user's state folder, with the path of the
// dossier it belongs to. One copy per running program, named after its
// process, so that two programs never share one; a copy whose program is no
// longer running was left by a program that did not end normally.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "texte.h"

namespace qrv {

class TRapport;

struct CopieSecours {
    std::string fichier;      // the copy itself, a dossier file
    std::string dossier;      // the path of the dossier it is a copy of; empty when its description is lost
    std::string date, heure;  // when it was written: "dd/mm/yyyy", "hh:nn:ss"
    long proprietaire = 0;    // the process that wrote it
};

// Whether process `pid` is a running instance of this same program (the
// same executable), so that a process number taken again by another program
// does not hold a copy back.
bool ProcessusEnVie(long pid);

class CopiesSecours {
public:
    // The copies of folder `dossier` (ending with its separator); this
    // program's own is the one of process `processus`.
    CopiesSecours(std::string dossier, long processus);

    // This program's copy of `rapport`, written as a save writes a dossier
    // (the old copy stays whole until the new one is complete), then its
    // description. False with the reason when either cannot be written.
    bool Ecrit(TRapport& rapport, const Instant& quand, std::string& erreur);
    // This program's copy is done with: the dossier was saved, or closed
    // after the operator chose not to save it.
    void Supprime();
    bool Existe() const;

    // The copies of programs no longer running (`enVie` says which are),
    // newest first. A copy whose description is missing or unreadable is
    // one too, under what can be read of it (its file's time otherwise).
    std::vector<CopieSecours> Abandonnees(const std::function<bool(long)>& enVie = ProcessusEnVie) const;
    // A copy the operator did not take back: renamed out of the way of the
    // next start ("ecartee-..."), never deleted. Where the copy is now, or
    // nullopt when it could not be moved (it is then offered again).
    std::optional<std::string> MetDeCote(const CopieSecours& copie, const Instant& quand) const;
    // A copy taken back into the program, which now keeps its own.
    static void Retire(const CopieSecours& copie);

    const std::string& Dossier() const { return dossier_; }
    std::string Fichier() const;

private:
    std::string Description() const;

    std::string dossier_;
    long processus_;
};

}  // namespace qrv
