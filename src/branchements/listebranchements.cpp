/*
 * Holds the branch rows of one test as text, six cells per branch, with a 1-based current row that
 * the commands act on. Charge turns a test's branch records into rows and formats distance and
 * position as text. Sauve writes the rows back and reads those two cells as numbers. Ajoute,
 * Modifie, Supprime and Valide change the rows between those calls, and none of them leaves the
 * list without a row; an empty row stands for "no branch".
 */
#include "listebranchements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "texte.h"

namespace qrv {

const LigneListeBranchements kEnteteListeBranchements = {
    "Nom", "Longueur (m)", "Diamètre (mm)", "Matériau", "Distance", "Position (h)"};

namespace {

// A record gets this position when its position cell cannot be read.
constexpr std::uint8_t kPositionParDefaut = 3;

// "%2.2f", with "." whatever the C locale says.
std::string FormateDistance(float distance) {
    char b[64];
    // to_chars ignores the locale. Fixed format with precision 2 turns 3.5 into "3.50", and a
    // failure gives "0.00".
    const auto r = std::to_chars(b, b + sizeof b, static_cast<double>(distance), std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0.00");
}

// For example, 3 becomes "3h", and LitPosition strips the last character again.
std::string FormatePosition(std::uint8_t position) { return std::to_string(position) + "h"; }

// The distance cell back into the record: an empty cell is 0, and so is a
// text no float can hold (a distance that was not finite in the file).
float LitDistance(const std::string& cellule) {
    if (cellule.empty()) return 0.0f;
    const std::optional<double> v = LitNombre(cellule);
    // A finite value beyond the float range is also refused, since the cast could not hold it.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) return 0.0f;
    return static_cast<float>(*v);
}

// The position cell without its last character ("h"); a text that is no
// hour a byte can hold gives the record's default.
std::uint8_t LitPosition(const std::string& cellule) {
    if (cellule.empty()) return kPositionParDefaut;
    // "12h" reads as 12. A negative value, one above 255 or an unreadable one gives
    // kPositionParDefaut, which is 3.
    const std::optional<long long> v = LitEntier(std::string_view(cellule).substr(0, cellule.size() - 1));
    if (!v || *v < 0 || *v > std::numeric_limits<std::uint8_t>::max()) return kPositionParDefaut;
    return static_cast<std::uint8_t>(*v);
}

bool QueDesChiffres(std::string_view t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int CompteBranchementsListe(std::string_view nbBranchements) {
    // The leading "0" turns an empty count into "0", and "7" into "07", which still reads as 7.
    const std::string texte = "0" + std::string(nbBranchements);
    const std::optional<long long> n = LitEntier(texte);
    // Digits too many for any integer are still a count above the slots.
    if (!n) return QueDesChiffres(texte) ? kNbBranchementsMax : 0;
    // The count is held to 0..kNbBranchementsMax, so a stored 99 yields kNbBranchementsMax rows.
    return static_cast<int>(std::clamp<long long>(*n, 0, kNbBranchementsMax));
}

std::optional<std::string_view> VerifieBranche(const LigneBranchement& valeurs) {
    // Only the length is checked; name, diameter and material may be any text.
    if (LitNombre(valeurs[kColonneLongueur])) return std::nullopt;
    return kMessageLongueurBranche;
}

ListeBranchements ListeBranchements::Charge(const TTest& test) {
    // A test with no branches still yields one row, filled from the record in slot 1.
    const int n = std::max(CompteBranchementsListe(test.NbBranchements), 1);
    ListeBranchements liste;
    liste.lignes_.reserve(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
        const TBranchement& b = test.Branchement(r);
        liste.lignes_.push_back({b.Nom, b.Longueur, b.Diametre, b.Materiau, FormateDistance(b.Distance),
                                 FormatePosition(b.Position)});
    }
    return liste;
}

void ListeBranchements::Sauve(TTest& test) const {
    // An empty length in the first row means there are no branches. The count becomes "0" and the
    // branch records are left as they were.
    if (lignes_.front()[kColonneLongueur].empty()) {
        test.NbBranchements = "0";
        return;
    }
    for (int r = 1; r <= NbLignes(); ++r) {
        const LigneListeBranchements& l = Ligne(r);
        TBranchement& b = test.Branchement(r);
        b.Nom = l[kColonneNom];
        b.Longueur = l[kColonneLongueur];
        b.Diametre = l[kColonneDiametre];
        b.Materiau = l[kColonneMateriau];
        b.Distance = LitDistance(l[kColonneDistance]);
        b.Position = LitPosition(l[kColonnePosition]);
    }
    // The count is written last and equals the number of rows saved.
    test.NbBranchements = std::to_string(NbLignes());
}

// A row number out of range is pulled back into 1..NbLignes.
void ListeBranchements::SelectionneLigne(int r) { courante_ = std::clamp(r, 1, NbLignes()); }

bool ListeBranchements::SupprimerActif() const {
    // Deletion is offered unless the only row left is already empty.
    return NbLignes() > 1 || !lignes_.front()[kColonneLongueur].empty();
}

std::optional<int> ListeBranchements::Ajoute() {
    if (!AjouterActif()) return std::nullopt;
    const int r = NbLignes() + 1;
    LigneListeBranchements ligne;
    ligne[kColonneNom] = TBranchement::ParDefaut(r).Nom;  // "BBn°%2.2d" of the row
    lignes_.push_back(std::move(ligne));
    // The new row becomes current so that the next Modifie fills it.
    courante_ = r;
    return r;
}

LigneBranchement ListeBranchements::ValeursCourantes() const {
    const LigneListeBranchements& l = Ligne(courante_);
    // Only the four editable cells are returned; distance and position are not part of the branch
    // dialog.
    return {l[kColonneNom], l[kColonneLongueur], l[kColonneDiametre], l[kColonneMateriau]};
}

bool ListeBranchements::Modifie(const LigneBranchement& valeurs) {
    // A row whose length does not read as a number is refused, and the list stays unchanged.
    if (VerifieBranche(valeurs)) return false;
    LigneListeBranchements& l = lignes_.at(static_cast<std::size_t>(courante_ - 1));
    // The four edited values overwrite the row's first four cells. Distance and position are then
    // reset to "0" and "12h", which Sauve reads as 0.0 and 12.
    std::copy(valeurs.begin(), valeurs.end(), l.begin());
    l[kColonneDistance] = "0";
    l[kColonnePosition] = "12h";
    return true;
}

void ListeBranchements::Supprime() {
    // With a single row left, that row is cleared instead of removed, so one row always remains.
    if (NbLignes() == 1) {
        lignes_.front() = {};
        return;
    }
    lignes_.erase(lignes_.begin() + (courante_ - 1));
    // Deleting the last row moves the cursor up: with 3 rows and row 3 current, row 2 becomes
    // current.
    courante_ = std::min(courante_, NbLignes());
}

void ListeBranchements::Valide() {
    // Rows with an empty length are dropped, and if none remain, a single empty row is put back.
    std::erase_if(lignes_, [](const LigneListeBranchements& l) { return l[kColonneLongueur].empty(); });
    if (lignes_.empty()) lignes_.emplace_back();
    courante_ = std::min(courante_, NbLignes());
}

}  // namespace qrv
