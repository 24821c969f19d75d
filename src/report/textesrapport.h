#pragma once
// The texts the report pages make out of a dossier: the method and verdict columns, titles, dates, totals. No Qt.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qrv {

class TRapport;
class TTest;

// A value the page needs as a number and cannot read: the drawing of the page
// stops there and the operator is told.
class ErreurConversion : public std::runtime_error {
public:
    explicit ErreurConversion(const std::string& texte);
};

// "Eaux usées"... by TypeReseau; empty outside 0..6.
std::string NatureEffluent(int index);

// "dd mmmm yyyy" with the French month name ("03 novembre 2026").
std::string DateLongue(double joursDelphi);
// Days since 30 December 1899 of a "dd/mm/yyyy" text; nullopt for anything else.
std::optional<long> LitDateCourte(std::string_view texte);
// A calibration more than 365 days older than the test; false when either
// text is not a date.
bool EtalonnagePerime(std::string_view dateTest, std::string_view dateEtalonnage);

struct Verdict {
    std::string texte;
    bool conforme = false;  // green, otherwise red
};
std::optional<Verdict> VerdictSynthese(std::string_view resultat);  // "NON CONF"...
std::optional<Verdict> VerdictEssai(std::string_view resultat);     // "NON CONFORME"...

// The synthesis table.
std::string OuvrageSynthese(const TTest& t);
std::string DimensionsSynthese(const TTest& t);
std::string LongueurSynthese(const TTest& t);
std::string MethodeAir(const TTest& t);
std::string MethodeEau(const TTest& t);
struct ColonnesBranchements {
    std::string nombre, longueur;
};
ColonnesBranchements BranchementsSynthese(const TTest& t);
// Tests' dates in dossier order without repeats, the last ", " made " et".
std::string ListeDates(const TRapport& r);

// Totals under the synthesis table, kept in single precision as always.
struct LigneTotal {
    int essais = 0;
    float longueur = 0.0f;
    int branchements = 0;
    float longueurBranchements = 0.0f;
};
struct Totaux {
    LigneTotal troncons, branchementsRegard, total;
};
Totaux TotauxSynthese(const TRapport& r);  // throws ErreurConversion
std::string FormatDeuxDecimales(double v);  // "%2.2f"

// The result page.
std::string TitreEssai(const TTest& t);       // "TEST A L'AIR DE LA CANALISATION R1 - R2"
std::string ProtocoleTexte(std::string_view methode);
int NombreBranchements(const TTest& t);       // throws ErreurConversion
std::string TexteBranchementsRaccordes(int c);  // "Aucun", "1 unité", "3 unités"
bool LongueurBrancheAffichee(std::string_view longueur);

}  // namespace qrv
