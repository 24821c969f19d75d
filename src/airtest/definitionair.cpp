#include "definitionair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "rapport.h"
#include "test.h"

namespace qrv {
namespace {

constexpr double kKpMax = 0.058;

std::string UneDecimale(double v) { return FormatReel("%.1f", v); }

// Nearest integer, an exact half to the even one (the default rounding mode).
double AuPlusPres(double v) { return std::nearbyint(v); }

bool TientDansInt(double v) {
    return v >= static_cast<double>(std::numeric_limits<int>::min()) &&
           v <= static_cast<double>(std::numeric_limits<int>::max());
}

}  // namespace

bool EstBeton(std::string_view materiau) { return materiau.find("Béton") != std::string_view::npos; }

std::optional<int> CalculeDureeTest(const DonneesDuree& d) {
    const std::optional<double> diametre = LitNombre(d.diametre);
    if (!diametre || *diametre <= 0) return 0;
    double kp = (!d.impregnation && EstBeton(d.materiau) ? 16.0 : 12.0) / *diametre;
    if (kp > kKpMax) kp = kKpMax;
    if (d.p0 == d.chute) return std::nullopt;
    const double rapport = d.p0 / (d.p0 - d.chute);
    if (!(rapport > 0)) return std::nullopt;  // also NaN
    const double minutes = std::log(rapport) / kp;
    // Whole minutes above 5 min, half minutes up to 5 min.
    double secondes = minutes > 5 ? 60 * AuPlusPres(minutes) : 30 * AuPlusPres(2 * minutes);
    // A manhole is tested for half the time of a pipe of the same diameter.
    if (OuvrageDe(d.typeTest) == Ouvrage::Regard) secondes = AuPlusPres(secondes / 2);
    if (!std::isfinite(secondes) || !TientDansInt(secondes)) return std::nullopt;
    return static_cast<int>(secondes);
}

std::string TexteDuree(std::optional<int> secondes) {
    if (!secondes || *secondes < 1) return std::string(kDureeIllisible);
    return std::to_string(*secondes);
}

PressionFinaleLiee LiePressionFinale(std::string_view p0, std::string_view chute) {
    const std::optional<double> depart = LitNombre(p0), delta = LitNombre(chute);
    if (!depart || !delta) return {};
    if (*depart >= 0) return {UneDecimale(*depart - *delta), kLibelleChute};
    return {UneDecimale(*depart + *delta), kLibelleElevation};  // vacuum: a tolerated rise
}

ChuteLiee LieChute(std::string_view p0, std::string_view finale) {
    const std::optional<double> depart = LitNombre(p0), fin = LitNombre(finale);
    if (!depart || !fin) return {std::nullopt, finale != "-"};
    return {UneDecimale(*depart >= 0 ? *depart - *fin : *fin - *depart), false};
}

// --- DefinitionAir ----------------------------------------------------------

void DefinitionAir::Charge(const TTest& test) {
    typeTest_ = test.TypeTest;
    p0_.clear();
    chute_.clear();
    finale_.clear();
    duree_.clear();
    ChoisitMethode(MethodeParDefaut(Milieu::Air));
    diametre_ = test.Diametre;
    materiau_ = test.Materiau;
    // Ticked as stored, even when the material leaves the box disabled.
    impregnation_ = test.Impregnation == "AVEC";
    longueur_ = test.LongueurTestee;
    // Loading the diameter and the box counts as changing them: the duration
    // shown is the one of the loaded values, never one left from another test.
    AfficheDuree();
}

void DefinitionAir::ChoisitMethode(const MethodeEssai& m) {
    methode_ = &m;
    if (!m.libre) {
        EcritPressionDepart(std::string(m.p0));
        EcritChute(std::string(m.chute));
        // The table's final pressure is exactly p0 - drop: writing it does not
        // re-derive the drop, so the fields keep the table's texts ("10", not
        // "10.0").
        finale_ = m.finale;
        Memorise();
    }
    AfficheDuree();
}

void DefinitionAir::ChangeDiametre(std::string texte) {
    diametre_ = std::move(texte);
    const std::optional<double> d = LitNombre(diametre_);
    if (d && *d > 0) AfficheDuree();  // otherwise the duration field stays as it is
}

void DefinitionAir::ChangeMateriau(std::string texte) {
    materiau_ = std::move(texte);
    if (!EstBeton(materiau_)) impregnation_ = false;
    AfficheDuree();
}

void DefinitionAir::ChangeImpregnation(bool cochee) {
    if (!ImpregnationActive()) return;
    impregnation_ = cochee;
    AfficheDuree();
}

void DefinitionAir::ChangePressionDepart(std::string texte) { EcritPressionDepart(std::move(texte)); }
void DefinitionAir::ChangeChute(std::string texte) { EcritChute(std::move(texte)); }

void DefinitionAir::ChangePressionFinale(std::string texte) {
    if (texte == finale_) return;
    finale_ = std::move(texte);
    // The drop rewritten here does not in turn rewrite the final pressure being
    // typed ("8" would become "8.0" under the operator's cursor).
    const ChuteLiee lien = LieChute(p0_, finale_);
    if (lien.chute) chute_ = *lien.chute;
    else if (lien.videFinale) finale_.clear();
    Memorise();
}

void DefinitionAir::ChangeDuree(std::string texte) { duree_ = std::move(texte); }

void DefinitionAir::EcritPressionDepart(std::string texte) {
    if (texte == p0_) return;  // an unchanged text sets off nothing
    p0_ = std::move(texte);
    LieDepuisDepartEtChute();
}

void DefinitionAir::EcritChute(std::string texte) {
    if (texte == chute_) return;
    chute_ = std::move(texte);
    LieDepuisDepartEtChute();
}

void DefinitionAir::LieDepuisDepartEtChute() {
    PressionFinaleLiee lien = LiePressionFinale(p0_, chute_);
    finale_ = std::move(lien.finale);
    if (lien.libelle) libelleChute_ = *lien.libelle;
    Memorise();
}

// The start pressure, then the drop, stopping at the first that is not a
// number (the final pressure and the duration come after them and no rule
// reads their remembered values).
void DefinitionAir::Memorise() {
    const std::optional<double> p0 = LitNombre(p0_);
    if (!p0) return;
    memoP0_ = *p0;
    if (const std::optional<double> chute = LitNombre(chute_)) memoChute_ = *chute;
}

void DefinitionAir::AfficheDuree() { duree_ = TexteDuree(CalculeDureeTest()); }

std::optional<int> DefinitionAir::CalculeDureeTest() const {
    return qrv::CalculeDureeTest({typeTest_, diametre_, materiau_, impregnation_, memoP0_, memoChute_});
}

std::optional<ErreurDefinition> DefinitionAir::Valide() {
    using C = ChampDefinition;
    const std::optional<double> diametre = LitNombre(diametre_);
    if (!diametre) return ErreurDefinition{C::Diametre, "Le diamètre n'est pas une valeur correcte !?"};
    if (*diametre < 10) return ErreurDefinition{C::Diametre, "Le diamètre doit être supérieur ou égal à 10mm !"};
    // A whole number of millimetres, halves away from zero. Under "Non
    // Standard" the rewrite keeps the duration the operator typed: recomputing
    // it here would replace it unseen just before the test starts.
    const std::string entier = FormatReel("%2.0f", std::round(*diametre));
    if (entier != diametre_) {
        if (ProtocoleEditable()) diametre_ = entier;
        else ChangeDiametre(entier);
    }
    const std::optional<double> longueur = LitNombre(longueur_);
    if (!longueur) return ErreurDefinition{C::Longueur, "La longueur/profondeur testée n'est pas une valeur correcte !?"};
    if (*longueur <= 0) return ErreurDefinition{C::Longueur, "La longueur/profondeur testée doit être supérieure à 0 !"};
    if (materiau_.empty()) return ErreurDefinition{C::Materiau, "Le matériau n'a pas été sélectionné !?"};
    if (!methode_) return ErreurDefinition{C::Methode, "Le protocole n'a pas été sélectionné !?"};
    if (!LitNombre(p0_)) return ErreurDefinition{C::PressionDepart, "La pression de départ n'est pas une valeur correcte !?"};
    if (!LitNombre(chute_)) return ErreurDefinition{C::Chute, "La chute de pression tolérée n'est pas une valeur correcte !?"};
    if (!LitNombre(finale_)) return ErreurDefinition{C::PressionFinale, "La pression finale n'est pas une valeur correcte !?"};
    constexpr std::string_view kDureeIncorrecte = "La durée du test n'est pas une valeur correcte !?";
    const std::optional<double> duree = LitNombre(duree_);
    if (!duree) return ErreurDefinition{C::Duree, kDureeIncorrecte};
    // The run counts whole seconds and keeps five samples a second: a duration
    // typed with decimals is rounded to the nearest second (a half to the even
    // one), and a duration under 1 s, or one whose samples the record cannot
    // count, is refused like "####".
    const double secondes = AuPlusPres(*duree);
    if (!(secondes >= 1) || secondes * 5 > std::numeric_limits<std::int32_t>::max())
        return ErreurDefinition{C::Duree, kDureeIncorrecte};
    duree_ = std::to_string(static_cast<int>(secondes));
    return std::nullopt;
}

void DefinitionAir::Ecrit(TTest& test) const {
    test.Diametre = diametre_;
    test.LongueurTestee = longueur_;
    test.Materiau = materiau_;
    test.Impregnation = impregnation_ ? "AVEC" : "SANS";
    if (methode_) test.Methode = methode_->chaine;
    test.PressionDepart = p0_;
    test.ChutePression = chute_;
    test.DureeTest = duree_;
    test.NbMesures = 0;
}

// --- Branch grid -------------------------------------------------------------

GrilleBranchements ChargeGrille(const TTest& test) {
    // A count that is no number from 0 to 35 (a damaged file) shows what the
    // slots can hold rather than failing.
    const std::optional<long long> lu = LitEntier(test.NbBranchements);
    const long long n = lu ? std::clamp<long long>(*lu, 0, kNbBranchementsMax) : 0;
    GrilleBranchements grille;  // empty strings (clang 14 crashes on the braces here)
    for (int i = 1; i <= n; ++i) {
        const TBranchement& b = test.Branchement(i);
        grille[static_cast<std::size_t>(i - 1)] = {b.Nom, b.Longueur, b.Diametre, b.Materiau};
    }
    return grille;
}

bool CopieLigneAuDessus(GrilleBranchements& grille, int ligne, int colonne) {
    if (colonne != kColonneNom || ligne < 2 || ligne > static_cast<int>(grille.size())) return false;
    LigneBranchement& l = grille[static_cast<std::size_t>(ligne - 1)];
    const LigneBranchement& dessus = grille[static_cast<std::size_t>(ligne - 2)];
    if (!l[1].empty() || !l[2].empty() || !l[3].empty()) return false;
    l[2] = dessus[2];
    l[3] = dessus[3];
    return !l[2].empty() || !l[3].empty();
}

void RetientBranchements(TTest& test, const GrilleBranchements& grille) {
    int n = 0;
    for (const LigneBranchement& l : grille) {
        if (l[0].empty() || l[1].empty() || l[2].empty() || l[3].empty()) continue;
        TBranchement& b = test.Branchement(++n);
        b.Nom = l[0];
        b.Longueur = l[1];
        b.Diametre = l[2];
        b.Materiau = l[3];
    }
    test.NbBranchements = std::to_string(n);
    for (int i = n + 1; i <= kNbBranchementsMax; ++i) {
        TBranchement& b = test.Branchement(i);
        b.Nom.clear();
        b.Longueur.clear();
        b.Diametre.clear();
        b.Materiau.clear();
    }
}

// --- Entry -------------------------------------------------------------------

bool EtalonnageTropAncien(int annee, int mois, int jour, const Instant& aujourdhui) {
    if (!DateValide(annee, mois, jour)) return true;
    return DateDelphi(aujourdhui.annee, aujourdhui.mois, aujourdhui.jour) - DateDelphi(annee, mois, jour) > 365;
}

EntreeAir VerifieEntree(bool connecte, bool modeDebug, int annee, int mois, int jour, const Instant& aujourdhui) {
    if (!connecte && !modeDebug) return EntreeAir::LiaisonInterrompue;
    if (EtalonnageTropAncien(annee, mois, jour, aujourdhui)) return EntreeAir::EtalonnageAncien;
    return EntreeAir::Autorisee;
}

void PreRemplitTestAir(TTest& nouveau, const TTest& precedent) {
    nouveau.Commune = precedent.Commune;
    nouveau.Adresse = precedent.Adresse;
    nouveau.Operateur = precedent.Operateur;
    nouveau.Emplacement = precedent.Emplacement;
    nouveau.Diametre = precedent.Diametre;
    nouveau.CoteA = precedent.CoteA;
    nouveau.CoteB = precedent.CoteB;
    nouveau.Materiau = precedent.Materiau;
    nouveau.SousNappe = precedent.SousNappe;
    nouveau.ProfNappe = precedent.ProfNappe;
    nouveau.TypeReseau = precedent.TypeReseau;
}

TTest& AjouteTestAir(TRapport& rapport, const GenreEssai& genre) {
    TTest& nouveau = AjouteTestPreRempli(rapport, PreRemplitTestAir);
    nouveau.TypeTest = genre.typeTest;
    return nouveau;
}

}  // namespace qrv
