/*
 * Binds each editable control of the test sheet to one field of TTest through a single table, and
 * works out from a test what the sheet shows for its kind. ValeursDe reads every bound field into
 * a vector of control values in table order, and Ecrit writes such a vector back field by field.
 * PresentationDe picks the labels, the visible rows and the test block from the test's genre and
 * medium. FeuilleEssai keeps a filling flag and a snapshot of what was last displayed: nothing is
 * stored while filling, and a save counts as a change only when the values differ from that
 * snapshot.
 */
#include "feuilleessai.h"

#include <array>
#include <type_traits>

#include "texte.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

using G = GenreControle;

// In the order of the sheet: where, what, in which conditions, then the remarks.
const std::array<LiaisonChamp, 23> kLiaisons = {{
    {"EditCommune", G::Ligne, &TTest::Commune},
    {"EditRue", G::Ligne, &TTest::Adresse},
    {"CBSituation", G::ListeLibre, &TTest::Emplacement},
    {"EditOperateur", G::Ligne, &TTest::Operateur},
    {"Reg1", G::Ligne, &TTest::Regard1},
    {"Reg2", G::Ligne, &TTest::Regard2},
    {"RefBranch", G::Ligne, &TTest::RefBranchement},
    {"LongTotal", G::Ligne, &TTest::LongueurTotale},
    {"Long", G::Ligne, &TTest::LongueurTestee},
    {"Diam", G::Ligne, &TTest::Diametre, Stockage::AvecLeSuivant},
    {"CoteA", G::Ligne, &TTest::CoteA},
    {"CoteB", G::Ligne, &TTest::CoteB},
    {"ComboMater", G::ListeLibre, &TTest::Materiau},
    {"CBImpregnation", G::Case, &TTest::Impregnation},
    {"ComboTypeReseau", G::ListeCodee, &TTest::TypeReseau},
    {"ComboEcoulement", G::ListeFixe, &TTest::Ecoulement},
    {"ComboMeteo", G::ListeLibre, &TTest::Meteo},
    {"ComboVoirie", G::ListeFixe, &TTest::Voirie},
    {"ComboRemblai", G::ListeFixe, &TTest::Remblai},
    {"CBTempInfZero", G::Case, &TTest::TempInfZero},
    {"CBSousNappe", G::Case, &TTest::SousNappe, Stockage::SousNappe},
    {"EditProfNappe", G::Ligne, &TTest::ProfNappe},
    {"MemoObs", G::Memo, &TTest::Observations},
}};

constexpr std::string_view kAvec = "AVEC";
constexpr std::string_view kSans = "SANS";

// A string field under a Case control reads as ticked only when it equals "AVEC"; a uint8_t field
// becomes a bool (nonzero) for a Case, otherwise an int; any other field type is returned as it
// is.
ValeurControle ValeurChamp(const LiaisonChamp& l, const TTest& t) {
    return std::visit(
        [&](auto champ) -> ValeurControle {
            const auto& v = t.*champ;
            using Type = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<Type, std::string>) {
                if (l.genre == G::Case) return v == kAvec;
                return v;
            } else if constexpr (std::is_same_v<Type, std::uint8_t>) {
                if (l.genre == G::Case) return v != 0;
                return int{v};
            } else {
                return v;
            }
        },
        l.champ);
}

// A monostate value leaves the field untouched. A Case bound to a string writes "AVEC" or "SANS",
// and a uint8_t gets 1 or 0, or the int narrowed by static_cast, so 300 is stored as 44. std::get
// throws bad_variant_access when the value's alternative does not match what the control's genre
// expects.
void EcritChamp(const LiaisonChamp& l, const ValeurControle& valeur, TTest& t) {
    if (std::holds_alternative<std::monostate>(valeur)) return;
    std::visit(
        [&](auto champ) {
            auto& v = t.*champ;
            using Type = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<Type, std::string>) {
                v = l.genre == G::Case ? std::string(std::get<bool>(valeur) ? kAvec : kSans)
                                       : std::get<std::string>(valeur);
            } else if constexpr (std::is_same_v<Type, std::uint8_t>) {
                v = l.genre == G::Case ? std::uint8_t{std::get<bool>(valeur)}
                                       : static_cast<std::uint8_t>(std::get<int>(valeur));
            } else {
                v = std::get<TMaStringList>(valeur);
            }
        },
        l.champ);
}

// Only these two verdicts count as a finished test; any other result, empty included, hides the
// final row of a pressure block.
bool EstEffectue(const std::string& resultat) { return resultat == kConforme || resultat == kNonConforme; }

// An air test, or a water test without water added: pressures in mB and
// durations in seconds, the final row once the test has a verdict.
BlocTest BlocPression(const TTest& t, std::string_view titre, bool elevation) {
    return {titre,
            elevation ? "Elévation de pression tolérée :" : "Chute de pression tolérée :",
            t.ChutePression + " mB",
            t.DureeTest + " s",
            "Pression finale :",
            t.PressionFinale + " mB",
            t.DureeEffective + " s",
            EstEffectue(t.Resultat)};
}

BlocTest BlocDe(const TTest& t, Milieu milieu) {
    if (milieu == Milieu::Air) {
        // Below zero the test is a vacuum: the pressure may rise by the tolerance.
        const auto p0 = LitNombre(t.PressionDepart);
        // When LitNombre yields no value, or a value of zero or more, the block shows the pressure
        // drop; "-50" makes it show the tolerated rise.
        return BlocPression(t, "Test à l'air", p0 && *p0 < 0);
    }
    // Without water added the test reads as an air test.
    if (t.Methode == kEauSansAppoint) return BlocPression(t, "Test à l'eau", false);
    // With water added, the block is in litres and minutes, and its final row is always shown,
    // whatever the verdict.
    return {"Test à l'eau",
            "Appoint en eau toléré :",
            t.AppointTolere + " Litres",
            t.DureeTest + " min",
            "Appoint effectif :",
            t.AppointEffectif + " l",
            t.DureeEffective + " min",
            true};
}

}  // namespace

std::optional<PresentationFeuille> PresentationDe(const TTest& t) {
    const GenreEssai* genre = GenreDe(t.TypeTest);
    // A type code with no genre, or a genre without a structure, leaves nothing to present.
    if (!genre || !genre->ouvrage) return std::nullopt;
    const DescriptionOuvrage& o = DescriptionDe(*genre->ouvrage);
    // Only a water test records the two sides of a rectangular section.
    const bool cotes = o.longueur && genre->milieu == Milieu::Eau && !t.CoteA.empty();
    // The branch count shows only when the structure has no reference, and a depth structure
    // relabels both lengths. The single-length row and the two-sides row are never true together:
    // a water test whose CoteA holds "1.2" shows the sides instead.
    return PresentationFeuille{o.titreGroupe,
                               o.libelleRegard1,
                               o.regard2,
                               o.libelleReference,
                               o.reference,
                               o.reference ? std::string() : t.NbBranchements,
                               o.listeBranchements,
                               o.longueur,
                               o.profondeur ? "Profondeur totale (m):" : kLongueurTotale,
                               o.profondeur ? "Profondeur testée (m):" : kLongueurTestee,
                               o.longueur && !cotes,
                               cotes,
                               BlocDe(t, genre->milieu)};
}

std::span<const LiaisonChamp> Liaisons() { return kLiaisons; }

ValeursFeuille ValeursDe(const TTest& t) {
    ValeursFeuille valeurs;
    valeurs.reserve(kLiaisons.size());
    for (const LiaisonChamp& l : kLiaisons) valeurs.push_back(ValeurChamp(l, t));
    return valeurs;
}

void Ecrit(const ValeursFeuille& valeurs, TTest& t) {
    // Values pair with the table by index, so they must come in Liaisons() order; at() throws
    // std::out_of_range if there are fewer values than table entries.
    for (std::size_t i = 0; i < kLiaisons.size(); ++i) EcritChamp(kLiaisons[i], valeurs.at(i), t);
}

// Ticking asks for nothing. Unticking with an empty depth stores at once; with a depth filled, the
// depth is to be emptied.
SuiteSousNappe ChangeSousNappe(bool coche, bool profondeurVide) {
    if (coche) return SuiteSousNappe::Rien;
    return profondeurVide ? SuiteSousNappe::Stocke : SuiteSousNappe::VideProfondeur;
}

// Given values become the new reference for comparison; without them the old snapshot stays.
// Either way, storing is enabled again.
void FeuilleEssai::FinRemplissage(std::optional<ValeursFeuille> affiche) {
    if (affiche) instantane_ = std::move(*affiche);
    remplissage_ = false;
}

bool FeuilleEssai::Stocke(const ValeursFeuille& controles, TTest* test) const {
    if (!test || remplissage_) return false;
    Ecrit(controles, *test);
    return true;
}

// The test is written first; equal values are still stored, but the method returns false, so no
// modification is reported.
bool FeuilleEssai::Sauve(const ValeursFeuille& controles, TTest* test) const {
    return Stocke(controles, test) && controles != instantane_;
}

}  // namespace qrv
