#pragma once
// The rules of the water test entry window, apart from any window: the
// wetted surface, the tolerated and the measured water addition, the
// theoretical test pressure, the kind, method and verdict an opened test is
// shown with, and the consistency question of OK. The window reads its
// controls, calls these and writes back what they return; qrv en1610 eau
// drives the same calls.
//
// Nothing is written into the test record before Ecrit: the window's kind,
// method, verdict and branches live here until OK, so that Cancel leaves the
// test as it was.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue.h"
#include "test.h"
#include "vocabulaire.h"

namespace qrv {

class TRapport;

// --- Vocabulary ---------------------------------------------------------------

// A kind or method string the window can show: nothing for one it does not
// offer.
const GenreEssai* GenreEauDe(std::string_view typeTest);
const MethodeEssai* MethodeEauDe(std::string_view methode);

// Verdict positions 1 to 6 of the up-down control.
enum class CouleurVerdict { Noir, Vert, Rouge };
inline constexpr int kPositionsVerdict = 6;
std::string_view ChaineVerdict(int position);      // 1 to 6
CouleurVerdict CouleurDuVerdict(int position);     // 1 to 6
// The position a record's verdict opens at: "NON EFFECTUE" (1) for any
// verdict outside the list, an empty one included: a test is never CONFORME
// before its measure is taken.
int PositionVerdictDe(std::string_view resultat);

// What an opened record is shown with.
inline constexpr std::string_view kTypeEauParDefaut = kEauRegard;
std::string_view TypeEauAOuvrir(std::string_view typeTest);
std::string_view MethodeEauAOuvrir(std::string_view methode);

// A new water test starts from the dossier's last test: kind, method, site,
// operator, section, location, material, test pressure and date (a kind or
// method that is not a water one is replaced when the window opens).
void PreRemplitTestEau(TTest& nouveau, const TTest& precedent);
// Appends a test to the dossier, pre-filled so from its last test (the
// dossier's first test takes the commune and the address of its cover); it
// becomes the current test. The dossier's modified flag is left alone.
TTest& AjouteTestEau(TRapport& rapport);

// A water test whose record is changed by hand in this window: the water
// kinds ("BOITE DE BRANCHEMENT" included), except the method "SANS APPOINT",
// whose test the console records.
bool EstModifiableALEau(const TTest& test);

// --- Numbers ------------------------------------------------------------------

// A length, diameter or side as this window reads it: the number whose text
// is "0" followed by the field's text, so "" reads 0 and ".5" 0.5, while a
// negative or non-numeric text does not read.
std::optional<double> LitChampEau(std::string_view texte);

// Litres per m² of wetted surface: 0.40 for a manhole, 0.15 otherwise.
double TauxAppoint(std::string_view typeTest);
// S × rate in litres, rounded to the hundredth, an exact half to the even
// hundredth; nothing when the result has no finite value.
std::optional<double> AppointTolere(double surface, double taux);

// "(Théorique : 300mB)" for a length of 3 (m of water column, 100 mbar each),
// "(Théorique : ???mB)" when the length field is not a number as it stands.
std::string LibelleTheorique(std::string_view longueur);
inline constexpr std::string_view kTheoriqueInconnue = "(Théorique : ???mB)";

inline constexpr std::string_view kSurfaceInconnue = "?.?? m²";
inline constexpr std::string_view kTauxInconnu = "(?.?? l/m²)";
inline constexpr std::string_view kVolumeInconnu = "( soit 0 l )";

// --- OK -----------------------------------------------------------------------

inline constexpr std::string_view kQuestionCoherence =
    "Le résultat du test n'est pas cohérent avec\n\r"
    "les données saisies.\n\r"
    "Etes-vous sûr de vouloir valider ?";
// The question to ask before OK, if any: a verdict "NON CONFORME" with
// A >= M, or "CONFORME" with A < M. Other verdicts are not compared.
std::optional<std::string_view> QuestionCoherence(double appointTolere, double appointEffectif,
                                                  std::string_view verdict);

inline constexpr std::string_view kMesureIllisible =
    "La mesure n'est pas une valeur correcte ou ne peut être calculée !?\n\r"
    "Vérifiez la mesure et les dimensions de l'ouvrage.";

// --- The window's rule-bearing fields -------------------------------------------

// The fields the window's rules link together, with the values it keeps.
// Every call applies the change handling the window runs; read the texts
// and states back to draw the controls.
class SaisieEau {
public:
    // Showing the window on a test.
    void Charge(const TTest& test);

    void ChoisitGenre(const GenreEssai& genre);     // one of GenresProposes(Milieu::Eau)
    void ChoisitMethode(const MethodeEssai& methode);  // one of MethodesProposees(Milieu::Eau)
    void ChangeLongueur(std::string texte);
    void ChangeDiametre(std::string texte);
    void ChangeCoteA(std::string texte);
    void ChangeCoteB(std::string texte);
    void ChangeMesure(std::string texte);
    void ChangeDuree(std::string texte);
    // Typed by the operator where the field is editable.
    void ChangePressionTest(std::string texte) { pressionTest_ = std::move(texte); }
    void ChangeAppointTolere(std::string texte) { appointTexte_ = std::move(texte); }
    // "Branchement :" typed, for the two branch kinds.
    void ChangeBranchement(std::string texte) { branchement_ = std::move(texte); }
    // The branch list closed with OK, its transfer made into `liste`: its
    // slots and count are kept and the field shows the count. Then, as after
    // a Cancel of the list, the surface is recalculated.
    void RetientBranchements(const TTest& liste);
    void ListeBranchementsAnnulee() { Recalcule(); }
    // What the branch list is loaded from.
    const std::array<TBranchement, kNbBranchementsMax>& Branchements() const { return branchements_; }
    const std::string& NbBranchementsFiche() const { return nbBranchementsFiche_; }
    // Up-down: moves by delta within 1 to 6, no wrap-around.
    void DeplaceVerdict(int delta);
    void ChoisitVerdict(int position);

    // OK: what refuses it, if anything (a verdict CONFORME or NON CONFORME
    // whose measure does not read or cannot be computed), then the question
    // to ask, if any.
    std::optional<std::string_view> ErreurOK() const;
    std::optional<std::string_view> QuestionOK() const;
    // OK answered: kind, method, verdict, branches, length, diameter, sides,
    // test pressure, tolerated addition as shown, duration (in DureeTest and
    // DureeEffective), M as "%.2f", "Branchement :" into NbBranchements and
    // RefBranchement, "N/A" into the four instrument texts, no recorded
    // sample left (NbMesures 0). The other fields
    // are plain copies of their controls, written by the window.
    void Ecrit(TTest& test) const;

    // Texts and states.
    const GenreEssai& Genre() const { return *genre_; }
    const DescriptionOuvrage& Ouvrage() const { return DescriptionDe(*genre_->ouvrage); }
    std::string_view TypeTest() const { return genre_->typeTest; }
    const MethodeEssai& Methode() const { return *methode_; }
    std::string_view MethodeTexte() const { return methode_->chaine; }
    const std::string& Longueur() const { return longueur_; }
    const std::string& Diametre() const { return diametre_; }
    const std::string& CoteA() const { return coteA_; }
    const std::string& CoteB() const { return coteB_; }
    const std::string& Branchement() const { return branchement_; }

    const std::string& PressionTest() const { return pressionTest_; }
    bool PressionTestVisible() const { return !methode_->exfiltration; }
    bool PressionTestEditable() const { return methode_->p0.empty(); }
    bool TheoriqueVisible() const { return methode_->theorique; }
    const std::string& Theorique() const { return theorique_; }

    const std::string& Surface() const { return surface_; }
    const std::string& Taux() const { return taux_; }
    std::string_view AvecSans() const { return avecBranches_ ? "avec" : "sans"; }
    bool AvecSansRouge() const { return avecBranches_; }

    double A() const { return a_; }
    const std::string& AppointTolereTexte() const { return appointTexte_; }
    bool AppointTolereRouge() const { return appointRouge_; }
    bool AppointTolereEditable() const { return methode_->libre; }

    const std::string& Duree() const { return duree_; }
    bool DureeEditable() const { return methode_->libre; }
    const std::string& Apres() const { return apres_; }  // "30 min"

    std::string_view LibelleMesure() const;
    const std::string& Mesure() const { return mesure_; }
    bool MesureRouge() const { return mesureRouge_; }
    double M() const { return m_; }
    std::string AppointEffectif() const { return FormatReel("%.2f", m_); }  // as OK stores it
    const std::string& Volume() const { return volume_; }
    bool VolumeVisible() const { return methode_->exfiltration; }

    int PositionVerdict() const { return position_; }
    std::string_view Verdict() const { return ChaineVerdict(position_); }
    CouleurVerdict CouleurStatut() const { return CouleurDuVerdict(position_); }
    // The measured field, its label, "après :" and the duration after it.
    bool BlocResultatVisible() const { return position_ == 2 || position_ == 3; }

private:
    void Recalcule();
    void CalculeMesure();
    std::optional<double> SurfaceMouillee() const;
    std::optional<double> SurfaceLibre() const;

    const GenreEssai* genre_ = GenreDe(kTypeEauParDefaut);
    const MethodeEssai* methode_ = &MethodeParDefaut(Milieu::Eau);
    bool methodeChoisie_ = false;  // no method selected yet while the window opens
    std::string longueur_, diametre_, coteA_, coteB_;
    std::string branchement_;            // "Branchement :"
    std::string nbBranchementsFiche_;    // the count held by the record
    std::array<TBranchement, kNbBranchementsMax> branchements_{};
    std::string pressionTest_, appointTexte_, duree_, apres_, mesure_;
    double a_ = 0.0, m_ = 0.0;
    bool avecBranches_ = false, appointRouge_ = false, mesureRouge_ = false;
    std::string surface_, taux_, volume_;
    // Written only while "METHODE W" is selected; a failed computation leaves
    // it as it stands.
    std::string theorique_ = std::string(kTheoriqueInconnue);
    int position_ = 2;
};

}  // namespace qrv
