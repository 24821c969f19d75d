#pragma once
// The branch list of an existing test, apart from any window: loading it
// from the record, the rows' rules of "Ajouter", "Supprimer" and "Modifier",
// OK of the list and saving it back. The list dialog shows the rows, calls
// these and reads the enabled state of its buttons from them; the test sheet
// and the water window transfer the list the same way.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test.h"

namespace qrv {

// One branch as the air form's grid and the branch dialog hold it: "Nom",
// "Longueur (m)", "Diamètre (mm)", "Matériau".
using LigneBranchement = std::array<std::string, 4>;
inline constexpr int kColonneNom = 0;
inline constexpr int kColonneMateriau = 3;

// Columns of a row: "Nom", "Longueur (m)", "Diamètre (mm)", "Matériau", then
// the hidden distance ("%2.2f") and clock position ("3h") that travel with it.
using LigneListeBranchements = std::array<std::string, 6>;
inline constexpr int kColonneLongueur = 1;
inline constexpr int kColonneDiametre = 2;
inline constexpr int kColonneDistance = 4;
inline constexpr int kColonnePosition = 5;
extern const LigneListeBranchements kEnteteListeBranchements;

inline constexpr std::string_view kMessageLongueurBranche = "La valeur de la longueur n'est pas correcte !";

// The branch count of a record as the list reads it: "0" put in front of the
// text, so an empty count is 0; a text that is then no whole number (a water
// branch test keeps its connection's reference there) reads as 0, a count
// above the slots as the last slot.
int CompteBranchementsListe(std::string_view nbBranchements);

// OK of the branch dialog: the length must read as a number; nothing else is
// checked. The message to show when it does not.
std::optional<std::string_view> VerifieBranche(const LigneBranchement& valeurs);

class ListeBranchements {
public:
    // One row per branch in use, at least one: with a count of 0 the single
    // row shows slot 1 with whatever it holds. The first row is current.
    static ListeBranchements Charge(const TTest& test);

    // Into the record, after OK of the list: nothing but the count "0" when
    // the first row has no length; otherwise row r into slot r and the count
    // of rows. Slots after the rows are left as they are.
    void Sauve(TTest& test) const;

    int NbLignes() const { return static_cast<int>(lignes_.size()); }
    const LigneListeBranchements& Ligne(int r) const { return lignes_.at(static_cast<std::size_t>(r - 1)); }
    int Courante() const { return courante_; }
    void SelectionneLigne(int r);  // bounded to the rows

    // "Supprimer" is disabled only on a single row without length.
    bool SupprimerActif() const;
    // The record holds 35 branches: "Ajouter" is refused from then on.
    bool AjouterActif() const { return NbLignes() < kNbBranchementsMax; }

    // "Ajouter": appends a row named "BBn°%2.2d" after its number and makes it
    // current; the caller then runs "Modifier" on it. Nothing at 35 rows.
    std::optional<int> Ajoute();
    // "Modifier": the four values the branch dialog is loaded with...
    LigneBranchement ValeursCourantes() const;
    // ...and its OK: the values into the current row, its distance to "0"
    // and its position to "12h". Values the dialog would refuse change
    // nothing (returns false).
    bool Modifie(const LigneBranchement& valeurs);
    // "Supprimer" on the current row: the only row is emptied, another is
    // removed and the following rows move up with all their columns.
    void Supprime();
    // OK of the list: rows without length go, the others keep their order;
    // when none remains a single empty row stays.
    void Valide();

private:
    ListeBranchements() = default;  // made by Charge, never without a row

    std::vector<LigneListeBranchements> lignes_;
    int courante_ = 1;
};

}  // namespace qrv
