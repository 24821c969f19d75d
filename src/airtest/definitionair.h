#pragma once
// The rules of an air test's definition, apart from any window: the choice
// of a catalogue method and the duration rule, the linked pressure fields, the checks of
// ">>", the branch grid, the pre-filling of a new test and the calibration
// age. The characteristics form reads its controls, calls these and writes
// back what they return; qrv en1610 air drives the same calls.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue.h"
#include "listebranchements.h"
#include "texte.h"

namespace qrv {

class TTest;
class TRapport;

// Contains the exact, case-sensitive "Béton" ("Segments de béton" does not).
bool EstBeton(std::string_view materiau);

// --- Duration ---------------------------------------------------------------

struct DonneesDuree {
    std::string_view typeTest;
    std::string_view diametre;  // the diameter field's text
    std::string_view materiau;
    bool impregnation = false;
    double p0 = 0.0, chute = 0.0;  // last start pressure and drop read as numbers
};

// The EN 1610 duration in whole seconds: 0 when the diameter is not a positive
// number; possibly negative or 0 for a vacuum test; nullopt where the formula
// has no value (p0 equal to the drop, p0 / (p0 - drop) not positive, or a
// result no whole number of seconds can hold).
std::optional<int> CalculeDureeTest(const DonneesDuree& d);

inline constexpr std::string_view kDureeIllisible = "####";
// The duration field's text: the whole number, or "####" below 1 second and
// where the formula has no value (">>" then refuses it).
std::string TexteDuree(std::optional<int> secondes);

// --- Linked pressure fields -------------------------------------------------

inline constexpr std::string_view kLibelleChute = "Chute de pression tolérée (mB) :";
inline constexpr std::string_view kLibelleElevation = "Elévation de pression tolérée (mB) :";

// Start pressure or drop changed: the final pressure with one decimal ("" when
// either is not a number) and the drop's label for the sign of p0 (none when
// either is not a number: the label stays as it was).
struct PressionFinaleLiee {
    std::string finale;
    std::optional<std::string_view> libelle;
};
PressionFinaleLiee LiePressionFinale(std::string_view p0, std::string_view chute);

// Final pressure changed by the operator: the drop with one decimal, or
// nothing and the final field to be emptied, unless it holds exactly "-"
// (the first character of a negative number being typed).
struct ChuteLiee {
    std::optional<std::string> chute;
    bool videFinale = false;
};
ChuteLiee LieChute(std::string_view p0, std::string_view finale);

// --- The form's rule-bearing fields ----------------------------------------

enum class ChampDefinition { Diametre, Longueur, Materiau, Methode, PressionDepart, Chute, PressionFinale, Duree };

struct ErreurDefinition {
    ChampDefinition champ;  // the field to give the focus to
    std::string_view message;
};

// The fields of the characteristics form that rules link together, with the
// values the form remembers. Every call applies the change handling the form
// would run; read the texts back to write the controls.
class DefinitionAir {
public:
    // Showing the form on a test: empties the protocol fields, selects the
    // default method,
    // loads diameter, material, impregnation and tested length, and shows the
    // duration computed from them.
    void Charge(const TTest& test);

    void ChoisitMethode(const MethodeEssai& methode);  // one of MethodesProposees(Milieu::Air)
    void ChangeDiametre(std::string texte);
    void ChangeMateriau(std::string texte);
    void ChangeImpregnation(bool cochee);  // ignored while the box is disabled
    void ChangeLongueur(std::string texte) { longueur_ = std::move(texte); }
    // Typed by the operator (the fields are editable only with "Non Standard").
    void ChangePressionDepart(std::string texte);
    void ChangeChute(std::string texte);
    void ChangePressionFinale(std::string texte);
    void ChangeDuree(std::string texte);

    // ">>": the checks in the form's order. On success the diameter has been
    // rewritten as a whole number and the duration as whole seconds.
    std::optional<ErreurDefinition> Valide();
    // After a successful Valide: diameter, tested length, material,
    // impregnation, method, pressures and duration into the record, and no
    // samples. The other fields are plain copies of their controls.
    void Ecrit(TTest& test) const;

    std::optional<int> CalculeDureeTest() const;

    const std::string& Diametre() const { return diametre_; }
    const std::string& Longueur() const { return longueur_; }
    const std::string& Materiau() const { return materiau_; }
    bool ImpregnationCochee() const { return impregnation_; }
    bool ImpregnationActive() const { return EstBeton(materiau_); }
    const MethodeEssai* Methode() const { return methode_; }
    bool ProtocoleEditable() const { return methode_ && methode_->libre; }
    const std::string& PressionDepart() const { return p0_; }
    const std::string& Chute() const { return chute_; }
    const std::string& PressionFinale() const { return finale_; }
    const std::string& Duree() const { return duree_; }
    std::string_view LibelleChute() const { return libelleChute_; }

private:
    void EcritPressionDepart(std::string texte);
    void EcritChute(std::string texte);
    void EcritPressionFinale(std::string texte);
    void LieDepuisDepartEtChute();
    void Memorise();
    void AfficheDuree();

    std::string typeTest_;
    std::string diametre_, longueur_, materiau_;
    bool impregnation_ = false;
    const MethodeEssai* methode_ = nullptr;
    std::string p0_, chute_, finale_, duree_;
    std::string_view libelleChute_ = kLibelleChute;
    // The last values of the four protocol fields that read as numbers.
    double memoP0_ = 0.0, memoChute_ = 0.0, memoFinale_ = 0.0, memoDuree_ = 0.0;
};

// --- Branch grid -------------------------------------------------------------

// Row r (1 to 35) at [r - 1], a LigneBranchement.
using GrilleBranchements = std::array<LigneBranchement, 35>;

// Rows 1 to n show slots 1 to n (n: the record's branch count capped at 35,
// 0 when it is no number); the other rows are empty.
GrilleBranchements ChargeGrille(const TTest& test);
// A click in the "Nom" column of row 2 or below whose length, diameter and
// material are empty copies the diameter and the material of the row above.
// Returns whether the row changed.
bool CopieLigneAuDessus(GrilleBranchements& grille, int ligne, int colonne);
// Keeps the complete rows (all four cells non-empty), in order, in slots 1,
// 2, ...; sets the count and empties the texts of every slot after them.
void RetientBranchements(TTest& test, const GrilleBranchements& grille);

// --- Entry -------------------------------------------------------------------

inline constexpr std::string_view kMessageLiaison =
    "La transmission avec le matériel de test semble interrompue.\r\n"
    "Veuillez vérifier le câblage et l'alimentation du testeur\r\n"
    "avant de renouveler l'opération.";
inline constexpr std::string_view kMessageEtalonnage =
    "L'étalonage de la console date de plus d'un an\r\n"
    "Souhaitez-vous quand même lancer un nouveau test ?";

// More than 365 days between the calibration date and today. A calibration
// date that is not a calendar day cannot show its age and counts as too old.
bool EtalonnageTropAncien(int annee, int mois, int jour, const Instant& aujourdhui);

enum class EntreeAir { Autorisee, LiaisonInterrompue, EtalonnageAncien };
// The two preconditions of "Nouveau test...", in order: the link (unless in
// debug mode), then the calibration age (a warning the operator may pass).
EntreeAir VerifieEntree(bool connecte, bool modeDebug, int annee, int mois, int jour,
                        const Instant& aujourdhui);

// Copies from the previous test what a new air test starts with: the site,
// the operator, the location, the section, the material, the groundwater and
// the effluent nature.
void PreRemplitTestAir(TTest& nouveau, const TTest& precedent);
// Appends a test of that kind to the dossier, pre-filled from its last test
// (the dossier's first test takes the commune and the address of its
// cover); it becomes the current test. The dossier's modified flag is left
// alone.
TTest& AjouteTestAir(TRapport& rapport, const GenreEssai& genre);

}  // namespace qrv
