/*
 * Implements the water test entry rules without any widget. Free functions map kind, method and
 * verdict strings to what the window offers, and compute the tolerated addition and the
 * theoretical pressure. SaisieEau holds the dialog's field texts. Each dimension, kind, method or
 * branch change stores its text and runs Recalcule, which derives the wetted surface, A and their
 * labels, then ends in CalculeMesure, which derives the volume and M from the measure and the free
 * surface. Charge resets the object and replays a record through those same calls, kind, method
 * and verdict last. Ecrit copies the result into a record.
 */
#include "saisieeau.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "rapport.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// The order is the up-down position minus one: position 1 is kNonEffectue, 2 kConforme, 3
// kNonConforme. ChaineVerdict, CouleurDuVerdict, PositionVerdictDe and BlocResultatVisible all
// depend on that order.
constexpr std::array<std::string_view, kPositionsVerdict> kVerdicts = {
    kNonEffectue, kConforme, kNonConforme, kPressurisationImpossible, kNonMaintienPression, kInterruptionOperateur};

constexpr double kPi = std::numbers::pi;
// Litres per m² of wetted surface, chosen by TauxAppoint: kTauxRegard for a manhole kind,
// kTauxAutres for any other.
constexpr double kTauxRegard = 0.40;
constexpr double kTauxAutres = 0.15;
// A rounding to a whole number fails beyond what a 64-bit integer holds.
constexpr double kEntierMax = 9.2e18;

// Uses nearbyint's current rounding mode (to nearest, ties to even, by default): 2.5 gives 2 and
// 3.5 gives 4. Adding 0.0 turns the -0 of -0.4 into 0. NaN, infinities and magnitudes of
// kEntierMax or more give nothing.
std::optional<double> Arrondi(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= kEntierMax) return std::nullopt;
    return std::nearbyint(v) + 0.0;  // an exact half to the even one; no "-0"
}

}  // namespace

const GenreEssai* GenreEauDe(std::string_view typeTest) {
    // Only the kinds offered for water are searched, so any other string gives nullptr.
    for (const GenreEssai* g : GenresProposes(Milieu::Eau))
        if (g->typeTest == typeTest) return g;
    return nullptr;
}

const MethodeEssai* MethodeEauDe(std::string_view methode) {
    for (const MethodeEssai* m : MethodesProposees(Milieu::Eau))
        if (m->chaine == methode) return m;
    return nullptr;
}

// at() throws std::out_of_range for a position outside 1 to 6.
std::string_view ChaineVerdict(int position) { return kVerdicts.at(static_cast<std::size_t>(position - 1)); }

CouleurVerdict CouleurDuVerdict(int position) {
    // Position 1 (not done) is black, 2 (conforming) green, and every other position red.
    if (position == 1) return CouleurVerdict::Noir;
    if (position == 2) return CouleurVerdict::Vert;
    return CouleurVerdict::Rouge;
}

int PositionVerdictDe(std::string_view resultat) {
    // The comparison is exact: a verdict differing only in case or spacing opens at position 1.
    for (std::size_t i = 0; i < kVerdicts.size(); ++i)
        if (kVerdicts[i] == resultat) return static_cast<int>(i) + 1;
    return 1;
}

std::string_view TypeEauAOuvrir(std::string_view typeTest) {
    // An unknown or empty kind opens as kTypeEauParDefaut, and Charge looks up the string returned
    // here.
    return GenreEauDe(typeTest) ? typeTest : kTypeEauParDefaut;
}

std::string_view MethodeEauAOuvrir(std::string_view methode) {
    return MethodeEauDe(methode) ? methode : MethodeParDefaut(Milieu::Eau).chaine;
}

// Only these twelve fields are copied. Results, measures, branches, remarks and time of day stay
// as the new record holds them.
void PreRemplitTestEau(TTest& nouveau, const TTest& precedent) {
    nouveau.TypeTest = precedent.TypeTest;
    nouveau.Methode = precedent.Methode;
    nouveau.Commune = precedent.Commune;
    nouveau.Adresse = precedent.Adresse;
    nouveau.Operateur = precedent.Operateur;
    nouveau.Diametre = precedent.Diametre;
    nouveau.CoteA = precedent.CoteA;
    nouveau.CoteB = precedent.CoteB;
    nouveau.Emplacement = precedent.Emplacement;
    nouveau.Materiau = precedent.Materiau;
    nouveau.PressionDepart = precedent.PressionDepart;
    nouveau.DateTest = precedent.DateTest;
}

TTest& AjouteTestEau(TRapport& rapport) { return AjouteTestPreRempli(rapport, PreRemplitTestEau); }

bool EstModifiableALEau(const TTest& test) {
    return MilieuDe(test.TypeTest) == Milieu::Eau && test.Methode != kEauSansAppoint;
}

// The "0" prefix makes "" read 0, ".5" read 0.5 and "12" read 12. "-3" becomes "0-3", which
// LitNombre rejects, so a negative dimension never reads.
std::optional<double> LitChampEau(std::string_view texte) {
    std::string t = "0";
    t += texte;
    return LitNombre(t);
}

double TauxAppoint(std::string_view typeTest) {
    return OuvrageDe(typeTest) == Ouvrage::Regard ? kTauxRegard : kTauxAutres;
}

std::optional<double> AppointTolere(double surface, double taux) {
    // Working in hundredths makes the rounding fall on the hundredth. For example, 6.28 m² at 0.15
    // gives 94.2, which rounds to 94 and returns 0.94 l.
    const std::optional<double> centiemes = Arrondi(surface * taux * 100);
    if (!centiemes) return std::nullopt;
    return *centiemes / 100;
}

std::string LibelleTheorique(std::string_view longueur) {
    // LitNombre is used here, not LitChampEau, so an empty length gives the unknown label rather
    // than 0 mB. A length of 2.5 gives 250 and "(Théorique : 250mB)".
    const std::optional<double> metres = LitNombre(longueur);
    const std::optional<double> mbar = metres ? Arrondi(*metres * 100) : std::nullopt;
    if (!mbar) return std::string(kTheoriqueInconnue);
    return "(Théorique : " + FormatReel("%.0f", *mbar) + "mB)";
}

std::optional<std::string_view> QuestionCoherence(double appointTolere, double appointEffectif,
                                                  std::string_view verdict) {
    // A equal to M counts as within tolerance. A 1.00 with M 1.20 asks under CONFORME, and M 1.00
    // asks under NON CONFORME.
    if ((verdict == kNonConforme && appointTolere >= appointEffectif) ||
        (verdict == kConforme && appointTolere < appointEffectif))
        return kQuestionCoherence;
    return std::nullopt;
}

// --- SaisieEau ------------------------------------------------------------------

void SaisieEau::Charge(const TTest& test) {
    *this = SaisieEau{};  // A and M back to 0, no method selected yet
    // The record's count and slots come first: ChoisitGenre below resets the Branchement field
    // from nbBranchementsFiche_, and every Recalcule reads branchements_.
    nbBranchementsFiche_ = test.NbBranchements;
    branchements_ = test.Branchements;
    // These calls recompute with the default kind and no method chosen yet, so theorique_ is left
    // alone until ChoisitMethode.
    ChangeLongueur(test.LongueurTestee);
    // Through their change rules: a record holding both a diameter and
    // sides opens with the sides.
    ChangeDiametre(test.Diametre);
    // A record holding diameter 300 and sides 800 × 600 ends with an empty diameter: ChangeCoteA
    // clears it and copies A into B, then ChangeCoteB restores B.
    ChangeCoteA(test.CoteA);
    ChangeCoteB(test.CoteB);
    pressionTest_ = test.PressionDepart;
    // The Recalcule run by ChoisitGenre below replaces this text with the computed A in "%.2f".
    appointTexte_ = test.AppointTolere;
    ChangeDuree(test.DureeTest);

    // An exfiltration test stores litres and is shown as the level loss in mm.
    if (const MethodeEssai* m = MethodeEauDe(test.Methode); m && m->exfiltration) {
        // Litres divided by the free surface in m² give millimetres: 2 l over 0.5 m² shows 4.00.
        // An unreadable volume, an unreadable dimension or a zero surface (infinite or NaN
        // quotient) shows "0".
        const std::optional<double> litres = LitNombre(test.AppointEffectif);
        const std::optional<double> surface = SurfaceLibre();
        const double mm = litres && surface ? *litres / *surface : NAN;
        mesure_ = std::isfinite(mm) ? FormatReel("%.2f", mm) : "0";
    } else {
        mesure_ = test.AppointEffectif;
    }

    // Kind, method and verdict go last, so their recomputation sees every dimension and the
    // measure already set. The closing CalculeMesure sees the method chosen, which decides whether
    // M is a volume.
    ChoisitGenre(*GenreEauDe(TypeEauAOuvrir(test.TypeTest)));
    ChoisitMethode(*MethodeEauDe(MethodeEauAOuvrir(test.Methode)));
    ChoisitVerdict(PositionVerdictDe(test.Resultat));
    CalculeMesure();
}

void SaisieEau::ChoisitGenre(const GenreEssai& genre) {
    genre_ = &genre;
    // Changing kind drops a typed Branchement value in favour of the record's count, because the
    // kind decides whether branches count in the surface.
    branchement_ = nbBranchementsFiche_;
    Recalcule();
}

void SaisieEau::ChoisitMethode(const MethodeEssai& methode) {
    methode_ = &methode;
    methodeChoisie_ = true;
    // A method with a fixed p0 overrides the pressure. A method with an imposed duration replaces
    // both the duration and the "après" text.
    if (!methode.p0.empty()) pressionTest_ = methode.p0;  // otherwise as typed
    if (!methode.dureeImposee.empty()) ChangeDuree(std::string(methode.dureeImposee));
    Recalcule();
}

void SaisieEau::ChangeLongueur(std::string texte) {
    longueur_ = std::move(texte);
    Recalcule();
}

void SaisieEau::ChangeDiametre(std::string texte) {
    diametre_ = std::move(texte);
    // Typing a diameter clears both sides; erasing it leaves the sides as they are.
    if (!diametre_.empty()) {
        coteA_.clear();
        coteB_.clear();
    }
    Recalcule();
}

void SaisieEau::ChangeCoteA(std::string texte) {
    coteA_ = std::move(texte);
    if (!coteA_.empty()) {
        diametre_.clear();
        // Each keystroke in side A copies A into B, so "800" typed in A shows 800 × 800 until B is
        // typed.
        coteB_ = coteA_;  // square until side B is typed
    }
    Recalcule();
}

void SaisieEau::ChangeCoteB(std::string texte) {
    coteB_ = std::move(texte);
    if (!coteB_.empty()) diametre_.clear();
    Recalcule();
}

void SaisieEau::ChangeMesure(std::string texte) {
    mesure_ = std::move(texte);
    // Only the values derived from the measure change; the surface and A stay.
    CalculeMesure();
}

void SaisieEau::ChangeDuree(std::string texte) {
    // No recomputation follows, since the duration feeds no computed value: "30" only makes
    // "après" read "30 min".
    duree_ = std::move(texte);
    apres_ = duree_ + " min";
}

void SaisieEau::RetientBranchements(const TTest& liste) {
    branchements_ = liste.Branchements;
    nbBranchementsFiche_ = liste.NbBranchements;
    branchement_ = nbBranchementsFiche_;
    Recalcule();
}

void SaisieEau::DeplaceVerdict(int delta) { ChoisitVerdict(position_ + delta); }

// Clamping keeps positions in range with no wrap-around: 0 becomes 1 and 9 becomes 6.
void SaisieEau::ChoisitVerdict(int position) { position_ = std::clamp(position, 1, kPositionsVerdict); }

std::optional<std::string_view> SaisieEau::ErreurOK() const {
    // Only positions 2 and 3 show the measure, so only those verdicts can be refused. The other
    // verdicts pass with an unreadable measure.
    if (BlocResultatVisible() && mesureRouge_) return kMesureIllisible;
    return std::nullopt;
}

// The comparison uses the computed A, not the tolerated-addition text, which may have been typed
// by hand.
std::optional<std::string_view> SaisieEau::QuestionOK() const { return QuestionCoherence(a_, m_, Verdict()); }

std::string_view SaisieEau::LibelleMesure() const {
    return methode_->exfiltration ? "Perte (mm) :" : "Appoint effectif (l) :";
}

// Lateral wall plus, for a manhole, its bottom, in m². Dimensions are in mm and the length in m,
// and an empty field reads 0. A 200 mm pipe 10 m long gives π × 0.2 × 10 ≈ 6.28. A 1000 × 800
// manhole 2 m deep gives 2 × 1.8 × 2 + 0.8 = 8.0.
std::optional<double> SaisieEau::SurfaceMouillee() const {
    const std::optional<double> l = LitChampEau(longueur_);
    if (!l) return std::nullopt;
    const bool regard = genre_->ouvrage == Ouvrage::Regard;
    double s = 0;
    if (!diametre_.empty()) {
        const std::optional<double> d = LitChampEau(diametre_);
        if (!d) return std::nullopt;
        const double m = *d / 1000;
        s = kPi * m * *l;
        if (regard) s += kPi * m * m / 4;  // the bottom
    } else {
        const std::optional<double> a = LitChampEau(coteA_), b = LitChampEau(coteB_);
        if (!a || !b) return std::nullopt;
        const double ma = *a / 1000, mb = *b / 1000;
        s = 2 * (ma + mb) * *l;
        if (regard) s += ma * mb;
    }
    if (genre_->ouvrage == Ouvrage::Canalisation && !branchement_.empty()) {
        // A non-numeric count reads 0 and a negative one runs no loop; neither adds anything.
        const long long n = LitEntier(branchement_).value_or(0);
        // The record holds 35 slots: a count beyond them cannot be computed.
        if (n > kNbBranchementsMax) return std::nullopt;
        for (int i = 1; i <= n; ++i) {
            const TBranchement& b = branchements_.at(static_cast<std::size_t>(i - 1));
            // Branch dimensions go through LitNombre, so an empty diameter or length in any slot
            // within the count makes the whole surface unknown. A 150 mm, 5 m slot adds π × 0.15 ×
            // 5 ≈ 2.36 m².
            const std::optional<double> d = LitNombre(b.Diametre), longueur = LitNombre(b.Longueur);
            if (!d || !longueur) return std::nullopt;
            s += kPi * (*d / 1000) * *longueur;
        }
    }
    return s;
}

// The water-level cross-section that turns a level loss into litres. A 1000 mm diameter gives π/4
// ≈ 0.785 m², and 1000 × 800 gives 0.8. Empty sides read 0, giving a zero surface.
std::optional<double> SaisieEau::SurfaceLibre() const {
    if (!diametre_.empty()) {
        const std::optional<double> d = LitChampEau(diametre_);
        if (!d) return std::nullopt;
        const double m = *d / 1000;
        return kPi * m * m / 4;
    }
    const std::optional<double> a = LitChampEau(coteA_), b = LitChampEau(coteB_);
    if (!a || !b) return std::nullopt;
    return (*a / 1000) * (*b / 1000);
}

void SaisieEau::Recalcule() {
    // This is "avec" for a pipe kind whenever Branchement holds any text, "0" included.
    avecBranches_ = genre_->ouvrage == Ouvrage::Canalisation && !branchement_.empty();
    const double taux = TauxAppoint(TypeTest());
    const std::optional<double> s = SurfaceMouillee();
    const std::optional<double> a = s ? AppointTolere(*s, taux) : std::nullopt;
    if (a) {
        a_ = *a;
        appointRouge_ = false;
        surface_ = FormatReel("%.2f", *s) + " m²";
        taux_ = "(" + FormatReel("%.2f", taux) + " l/m²)";
        // The theoretical label is written only when the surface computes and the chosen method
        // has a theoretical pressure. Otherwise it keeps its last text.
        if (methodeChoisie_ && methode_->theorique) theorique_ = LibelleTheorique(longueur_);
    } else {
        a_ = 0;
        appointRouge_ = true;
        surface_ = kSurfaceInconnue;
        taux_ = kTauxInconnu;
    }
    // Every recomputation overwrites a hand-typed tolerated addition; on failure it becomes
    // "0.00".
    appointTexte_ = FormatReel("%.2f", a_);
    // The measure depends on the dimensions through the free surface, so it is recomputed after
    // each of them.
    CalculeMesure();
}

void SaisieEau::CalculeMesure() {
    const std::optional<double> v = LitNombre(mesure_);
    const std::optional<double> f = SurfaceLibre();
    // Both the measure and the free surface must read, even for a method whose measure is already
    // in litres. With a diameter of "abc", the measure turns red and M becomes 0. For example,
    // 4.00 mm over 0.5 m² gives 2.00 l.
    const double volume = v && f ? *f * *v : NAN;
    if (!std::isfinite(volume)) {
        m_ = 0;
        mesureRouge_ = true;
        volume_ = kVolumeInconnu;
        return;
    }
    mesureRouge_ = false;
    volume_ = "( soit " + FormatReel("%.2f", volume) + " l )";
    // For exfiltration M is the volume in litres; for any other method it is the typed measure
    // itself.
    m_ = methodeChoisie_ && methode_->exfiltration ? volume : *v;
}

void SaisieEau::Ecrit(TTest& test) const {
    test.TypeTest = TypeTest();
    test.Methode = MethodeTexte();
    test.Resultat = Verdict();
    test.Branchements = branchements_;
    test.LongueurTestee = longueur_;
    test.Diametre = diametre_;
    test.CoteA = coteA_;
    test.CoteB = coteB_;
    test.NumCapteur = test.Reserve5 = test.DateEtalonnage = test.NumConsole = "N/A";
    test.PressionDepart = pressionTest_;
    test.AppointTolere = appointTexte_;
    test.DureeTest = test.DureeEffective = duree_;
    test.AppointEffectif = AppointEffectif();
    // The Branchement field's text goes in as typed, not nbBranchementsFiche_, so a count typed
    // without opening the list reaches the record.
    test.NbBranchements = test.RefBranchement = branchement_;
    // A test defined again holds no recorded curve.
    test.NbMesures = 0;
}

}  // namespace qrv
