// Texts of the synthesis table and of the result page.

#include <algorithm>
#include <cctype>

#include "rapport.h"
#include "textesrapport.h"
#include "texte.h"
#include "catalogue.h"

namespace qrv {

std::string OuvrageSynthese(const TTest& t) {
    const std::optional<Ouvrage> o = OuvrageDe(t.TypeTest);
    // A test kind with no Ouvrage gives an empty cell; otherwise the kind's synthesis template is
    // filled by Remplit from this test.
    return o ? Remplit(DescriptionDe(*o).synthese, t) : std::string();
}

std::string DimensionsSynthese(const TTest& t) {
    // A diameter takes precedence over the sides: "250" gives "250 mm", and only when it is empty
    // does CoteA "800" with CoteB "600" give "800x600".
    if (!t.Diametre.empty()) return t.Diametre + " mm";
    if (!t.CoteA.empty()) return t.CoteA + "x" + t.CoteB;
    return {};
}

std::string LongueurSynthese(const TTest& t) {
    if (t.LongueurTestee.empty()) return {};
    // With 12 tested out of 15, a Regard gives "12/15 m" and any other kind "12/15 ml"; an empty
    // tested length leaves the cell empty, even when the total is known.
    return t.LongueurTestee + "/" + t.LongueurTotale + (OuvrageDe(t.TypeTest) == Ouvrage::Regard ? " m" : " ml");
}

namespace {

std::string Majuscules(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compared in upper case, so "Non standard" and "non STANDARD" both match.
bool NonStandard(const TTest& t) { return Majuscules(t.Methode) == "NON STANDARD"; }

// Lengths of branches 1..NbBranchements; what does not read as a number counts nothing.
float SommeBranches(const TTest& t, int nb) {
    float somme = 0.0f;
    // Branches beyond kNbBranchementsMax are never read, however many NbBranchements claims.
    for (int j = 1; j <= std::min(nb, kNbBranchementsMax); ++j)
        if (const auto v = LitNombre(t.Branchement(j).Longueur)) somme += static_cast<float>(*v);
    return somme;
}

// NbBranchements when it reads as a positive number, otherwise 0.
int NombreStocke(const TTest& t) {
    const auto v = LitEntier(t.NbBranchements);
    // Zero, negative and unreadable counts give 0, and a huge count is capped at 1000000 before
    // the narrowing to int.
    return v && *v > 0 ? static_cast<int>(std::min<long long>(*v, 1000000)) : 0;
}

float LongueurTotale(const TTest& t) {
    // The "0" prefix makes an empty length read as 0, but a signed text such as "-3" becomes
    // "0-3", fails the shape check and throws.
    const auto v = LitNombre("0" + t.LongueurTotale);
    if (!v) throw ErreurConversion("0" + t.LongueurTotale);
    return static_cast<float>(*v);
}

void Cumule(LigneTotal& l, const TTest& t) {
    // Each test adds to the line in float precision; the ErreurConversion from LongueurTotale
    // leaves the line partly updated.
    ++l.essais;
    l.longueur += LongueurTotale(t);
    const int nb = NombreStocke(t);
    l.branchements += nb;
    l.longueurBranchements += SommeBranches(t, nb);
}

}  // namespace

namespace {

// The method's short name in the column of its medium: a free method is read
// whatever its case, under the medium of the test's kind.
std::string MethodeAbregee(const TTest& t, Milieu milieu) {
    const MethodeEssai* m = MethodeDe(t.Methode);
    // A catalogue method that is not free shows its short name only in the column of its own
    // medium, and never "N Std".
    if (m && !m->libre) return m->milieu == milieu ? std::string(m->abrege) : std::string();
    // Only the free "NON STANDARD" method shows, and it goes under the medium of the test kind;
    // any other free or unknown method leaves both columns empty.
    if (NonStandard(t) && MilieuDe(t.TypeTest) == milieu) return "N Std";
    return {};
}

}  // namespace

std::string MethodeAir(const TTest& t) { return MethodeAbregee(t, Milieu::Air); }
std::string MethodeEau(const TTest& t) { return MethodeAbregee(t, Milieu::Eau); }

ColonnesBranchements BranchementsSynthese(const TTest& t) {
    const std::optional<Ouvrage> o = OuvrageDe(t.TypeTest);
    // Kinds without a branch list, or with no Ouvrage at all, show "-" in both columns.
    if (!o || !DescriptionDe(*o).listeBranchements) return {"-", "-"};
    // The count column shows the stored text as typed, while the length is recomputed from the
    // branches that count.
    return {t.NbBranchements, FormatDeuxDecimales(SommeBranches(t, NombreStocke(t)))};
}

std::string ListeDates(const TRapport& r) {
    std::string liste;
    for (int i = 1; i <= r.NbTests(); ++i) {
        const std::string& d = r.Test(i).DateTest;
        if (liste.find(d) != std::string::npos) continue;  // also skips an empty date
        // For 01/03/2025, 02/03/2025, 01/03/2025 the list becomes "01/03/2025, 02/03/2025", and
        // the last comma then turns it into "01/03/2025 et 02/03/2025".
        liste += (liste.empty() ? "" : ", ") + d;
    }
    const auto virgule = liste.rfind(',');
    if (virgule != std::string::npos) liste = liste.substr(0, virgule) + " et" + liste.substr(virgule + 1);
    return liste;
}

Totaux TotauxSynthese(const TRapport& r) {
    Totaux t;
    for (int i = 1; i <= r.NbTests(); ++i) {
        const TTest& e = r.Test(i);
        const std::optional<Ouvrage> o = OuvrageDe(e.TypeTest);
        // Only pipe sections and branch-manhole tests are totalled; other kinds add nothing, and
        // an ErreurConversion from Cumule stops the whole total.
        if (o == Ouvrage::Canalisation) Cumule(t.troncons, e);
        else if (o == Ouvrage::BranchementRegard) Cumule(t.branchementsRegard, e);
    }
    // The total line is the plain sum of the two lines, field by field.
    t.total = {t.troncons.essais + t.branchementsRegard.essais, t.troncons.longueur + t.branchementsRegard.longueur,
               t.troncons.branchements + t.branchementsRegard.branchements,
               t.troncons.longueurBranchements + t.branchementsRegard.longueurBranchements};
    return t;
}

std::string TitreEssai(const TTest& t) {
    // Any kind that EstEssaiAir does not accept is titled as a water test.
    const std::string prefixe = EstEssaiAir(t.TypeTest) ? "TEST A L'AIR " : "TEST A L'EAU ";
    const std::optional<Ouvrage> o = OuvrageDe(t.TypeTest);
    return o ? prefixe + Remplit(DescriptionDe(*o).titre, t) : prefixe;
}

std::string ProtocoleTexte(std::string_view m) {
    // The free method is recognised whatever its case before the catalogue is searched; an unknown
    // method gives an empty protocol.
    if (Majuscules(std::string(m)) == "NON STANDARD") return "Non Standard";
    const MethodeEssai* methode = MethodeDe(m);
    return methode ? std::string(methode->protocole) : std::string();
}

int NombreBranchements(const TTest& t) {
    const auto v = LitEntier("0" + t.NbBranchements);
    // The "0" prefix reads an empty text as 0, while "-3" becomes "0-3", which LitEntier refuses,
    // so it throws. The bound keeps a read value inside int.
    if (!v || *v > 2147483647LL || *v < -2147483647LL) throw ErreurConversion("0" + t.NbBranchements);
    return static_cast<int>(*v);
}

std::string TexteBranchementsRaccordes(int c) {
    if (c == 0) return "Aucun";
    if (c == 1) return "1 unité";
    // Any other count, including a negative one, takes the plural: 3 gives "3 unités".
    return std::to_string(c) + " unités";
}

bool LongueurBrancheAffichee(std::string_view longueur) {
    // An empty length reads as 0 and is not shown; only a strictly positive number is.
    const auto v = LitNombre("0" + std::string(longueur));
    return v && *v > 0;
}

}  // namespace qrv
