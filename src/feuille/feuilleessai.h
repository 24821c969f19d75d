#pragma once
// The rules of the test sheet, apart from any window: what it shows of a test
// of each kind, which record field each editable control holds and how its
// value goes back into the record, when an edit is stored, and the snapshot
// that tells a changed test from one only looked at. The sheet fills, stores
// and compares its controls by walking the one table of Liaisons(), and shows
// what PresentationDe returns.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "catalogue.h"
#include "test.h"

namespace qrv {

// --- What the sheet shows of a test -------------------------------------------

inline constexpr std::string_view kLongueurTotale = "Longueur totale (ml) :";
inline constexpr std::string_view kLongueurTestee = "Longueur testée (ml) :";

// The test block, air or water, and its figures with their units.
struct BlocTest {
    std::string_view titre;
    std::string_view libelleTolerance;
    std::string tolerance;
    std::string duree;
    std::string_view libelleFinale;
    std::string finale;
    std::string dureeFinale;
    bool ligneFinale;  // the final pressure or addition and its time
};

struct PresentationFeuille {
    std::string_view titreGroupe;  // caption of the structure group
    std::string_view libelleRegard1;
    bool regard2;                      // "Au regard :" and its field
    std::string_view libelleReference;  // "Branchement :" or "Joint :"
    bool referenceSaisie;               // the branch's or joint's own reference is typed there
    std::string branchements;           // otherwise the count of connected branches shown there
    bool boutonBranchements;            // "Visualiser / Modifier"
    bool longueurs;                     // total and tested length (a joint has none)
    std::string_view libelleLongueurTotale, libelleLongueurTestee;  // depths for a manhole
    bool diametre;
    bool cotes;  // a water test with sides: the two sides in place of the diameter
    BlocTest test;
};

// Nothing for a kind without a structure: the sheet then keeps the layout of
// the test shown before and empties the figures of its test block.
std::optional<PresentationFeuille> PresentationDe(const TTest& t);

// --- The editable controls -------------------------------------------------------

// How a control holds its value.
enum class GenreControle {
    Ligne,       // a line field
    ListeLibre,  // a list whose text may also be typed
    ListeFixe,   // a list of fixed items whose text is stored
    ListeCodee,  // a list of fixed items carrying, as item data, the code stored
    Case,        // a tick box
    Memo,        // a multi-line field
};

// A control's value: the text of a field or a list, the code of a coded
// list's item, a box's state, the lines of a memo; nothing for a fixed list
// without a selection (the record holds none of its items).
using ValeurControle = std::variant<std::monostate, std::string, int, bool, TMaStringList>;
// The values of the controls of Liaisons(), in its order.
using ValeursFeuille = std::vector<ValeurControle>;

// When an edit reaches the record.
enum class Stockage {
    AChaqueChange,  // at every change
    AvecLeSuivant,  // with the next store: the diameter has no change event
    SousNappe,      // the groundwater box: ChangeSousNappe
};

// One editable control of the sheet and the record field it holds. A box
// holds "AVEC" in a text field, 1 in a number.
struct LiaisonChamp {
    std::string_view controle;  // object name of the control
    GenreControle genre;
    std::variant<std::string TTest::*, std::uint8_t TTest::*, TMaStringList TTest::*> champ;
    Stockage stockage = Stockage::AChaqueChange;
};

// Each editable control of the sheet, once.
std::span<const LiaisonChamp> Liaisons();
// What the controls show of the test.
ValeursFeuille ValeursDe(const TTest& t);
// The controls into the test; a fixed list without a selection keeps what
// the test holds.
void Ecrit(const ValeursFeuille& valeurs, TTest& t);

// "Ouvrage sous nappe" changed by the operator. Ticked, the depth is only
// enabled; unticked, the depth is emptied, which stores the sheet, or the
// sheet is stored at once when the depth is empty already, so that
// unticking is never lost.
enum class SuiteSousNappe { Rien, VideProfondeur, Stocke };
SuiteSousNappe ChangeSousNappe(bool coche, bool profondeurVide);

// --- Between the fills and the stores ---------------------------------------------

class FeuilleEssai {
public:
    // The sheet fills its controls: nothing is stored meanwhile.
    void DebutRemplissage() { remplissage_ = true; }
    // The fill is over. `affiche`: the controls' values as the fill left
    // them, the snapshot; nothing when the sheet was emptied (no test).
    void FinRemplissage(std::optional<ValeursFeuille> affiche);
    bool EnRemplissage() const { return remplissage_; }

    // An edit: the controls into the test, unless no test is current or the
    // sheet fills itself. Returns whether it stored; the dossier is then
    // modified.
    bool Stocke(const ValeursFeuille& controles, TTest* test) const;
    // The page left: the controls into the test as Stocke. Returns whether
    // the dossier is modified by it: the controls are compared with the
    // snapshot, not with the record, so that a test only looked at is not
    // taken for a changed one (an empty "Impregnation" is stored as "SANS").
    bool Sauve(const ValeursFeuille& controles, TTest* test) const;
    // The dossier marked modified: the controls become the snapshot.
    void Retient(ValeursFeuille controles) { instantane_ = std::move(controles); }

private:
    bool remplissage_ = false;
    ValeursFeuille instantane_;
};

}  // namespace qrv
