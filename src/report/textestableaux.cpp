// Texts of the synthesis table and of the result page.

#include <algorithm>
#include <cctype>

#include "rapport.h"
#include "textesrapport.h"
#include "texte.h"
#include "vocabulaire.h"

namespace qrv {

std::string OuvrageSynthese(const TTest& t) {
    switch (GroupeDe(t.TypeTest)) {
        case Groupe::Regard: return "Regard " + t.Regard1;
        case Groupe::BranchementRegard: return "Br. " + t.RefBranchement + " sur reg. " + t.Regard1;
        case Groupe::Canalisation: return "Cana. " + t.Regard1 + " - " + t.Regard2;
        case Groupe::BranchementCanal: return "Br. " + t.RefBranchement + " sur coll. " + t.Regard1 + " - " + t.Regard2;
        case Groupe::Joint: return "Joint " + t.RefBranchement + " sur tr. " + t.Regard1 + " - " + t.Regard2;
        case Groupe::Aucun: break;
    }
    return {};
}

std::string DimensionsSynthese(const TTest& t) {
    if (!t.Diametre.empty()) return t.Diametre + " mm";
    if (!t.CoteA.empty()) return t.CoteA + "x" + t.CoteB;
    return {};
}

std::string LongueurSynthese(const TTest& t) {
    if (t.LongueurTestee.empty()) return {};
    return t.LongueurTestee + "/" + t.LongueurTotale + (GroupeDe(t.TypeTest) == Groupe::Regard ? " m" : " ml");
}

namespace {

std::string Majuscules(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool NonStandard(const TTest& t) { return Majuscules(t.Methode) == "NON STANDARD"; }

// Lengths of branches 1..NbBranchements; what does not read as a number counts nothing.
float SommeBranches(const TTest& t, int nb) {
    float somme = 0.0f;
    for (int j = 1; j <= std::min(nb, kNbBranchementsMax); ++j)
        if (const auto v = LitNombre(t.Branchement(j).Longueur)) somme += static_cast<float>(*v);
    return somme;
}

// NbBranchements when it reads as a positive number, otherwise 0.
int NombreStocke(const TTest& t) {
    const auto v = LitEntier(t.NbBranchements);
    return v && *v > 0 ? static_cast<int>(std::min<long long>(*v, 1000000)) : 0;
}

float LongueurTotale(const TTest& t) {
    const auto v = LitNombre("0" + t.LongueurTotale);
    if (!v) throw ErreurConversion("0" + t.LongueurTotale);
    return static_cast<float>(*v);
}

void Cumule(LigneTotal& l, const TTest& t) {
    ++l.essais;
    l.longueur += LongueurTotale(t);
    const int nb = NombreStocke(t);
    l.branchements += nb;
    l.longueurBranchements += SommeBranches(t, nb);
}

}  // namespace

std::string MethodeAir(const TTest& t) {
    const std::string& m = t.Methode;
    if (m == kMethodeQuebec) return "Quebec";
    if (m == kMethodeLA) return "L A";
    if (m == kMethodeLB) return "L B";
    if (m == kMethodeLC) return "L C";
    if (m == kMethodeLD) return "L D";
    if (NonStandard(t) && t.TypeTest.find("AIR") != std::string::npos) return "N Std";
    return {};
}

std::string MethodeEau(const TTest& t) {
    const std::string& m = t.Methode;
    if (m == kEauMethodeW) return "W";
    if (m == kEau4Metres) return "4m CE";
    if (m == kEau5Metres) return "5m CE";
    if (m == kEauExfiltration) return "Exfil";
    if (m == kEauSansAppoint) return "Ss apt";
    if (NonStandard(t) && t.TypeTest.find("EAU") != std::string::npos) return "N Std";
    return {};
}

ColonnesBranchements BranchementsSynthese(const TTest& t) {
    const Groupe g = GroupeDe(t.TypeTest);
    if (g != Groupe::Canalisation && g != Groupe::Regard) return {"-", "-"};
    return {t.NbBranchements, FormatDeuxDecimales(SommeBranches(t, NombreStocke(t)))};
}

std::string ListeDates(const TRapport& r) {
    std::string liste;
    for (int i = 1; i <= r.NbTests(); ++i) {
        const std::string& d = r.Test(i).DateTest;
        if (liste.find(d) != std::string::npos) continue;  // also skips an empty date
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
        const Groupe g = GroupeDe(e.TypeTest);
        if (g == Groupe::Canalisation) Cumule(t.troncons, e);
        else if (g == Groupe::BranchementRegard) Cumule(t.branchementsRegard, e);
    }
    t.total = {t.troncons.essais + t.branchementsRegard.essais, t.troncons.longueur + t.branchementsRegard.longueur,
               t.troncons.branchements + t.branchementsRegard.branchements,
               t.troncons.longueurBranchements + t.branchementsRegard.longueurBranchements};
    return t;
}

std::string TitreEssai(const TTest& t) {
    const std::string prefixe = EstEssaiAir(t.TypeTest) ? "TEST A L'AIR " : "TEST A L'EAU ";
    switch (GroupeDe(t.TypeTest)) {
        case Groupe::Regard: return prefixe + "DU REGARD " + t.Regard1;
        case Groupe::BranchementRegard: return prefixe + "DU BRANCHEMENT " + t.RefBranchement + " SUR REGARD " + t.Regard1;
        case Groupe::Canalisation: return prefixe + "DE LA CANALISATION " + t.Regard1 + " - " + t.Regard2;
        case Groupe::BranchementCanal:
            return prefixe + "DU BRANCHEMENT " + t.RefBranchement + " SUR TRONÇON " + t.Regard1 + " - " + t.Regard2;
        case Groupe::Joint: return prefixe + "DU JOINT " + t.RefBranchement + " SUR TRONÇON " + t.Regard1 + " - " + t.Regard2;
        case Groupe::Aucun: break;
    }
    return prefixe;
}

std::string ProtocoleTexte(std::string_view m) {
    if (m == kMethodeQuebec) return "Quebec";
    if (m == kMethodeLA) return "LA  10mBar";
    if (m == kMethodeLB) return "LB 50mBar";
    if (m == kMethodeLC) return "LC 100mBar";
    if (m == kMethodeLD) return "LD 200mBar";
    if (Majuscules(std::string(m)) == "NON STANDARD") return "Non Standard";
    if (m == kEauMethodeW) return "Méthode W";
    if (m == kEau4Metres) return "4m C.E.";
    if (m == kEau5Metres) return "5m C.E.";
    if (m == kEauExfiltration) return "Par exfiltration";
    if (m == kEauSansAppoint) return "Sans appoint";
    return {};
}

int NombreBranchements(const TTest& t) {
    const auto v = LitEntier("0" + t.NbBranchements);
    if (!v || *v > 2147483647LL || *v < -2147483647LL) throw ErreurConversion("0" + t.NbBranchements);
    return static_cast<int>(*v);
}

std::string TexteBranchementsRaccordes(int c) {
    if (c == 0) return "Aucun";
    if (c == 1) return "1 unité";
    return std::to_string(c) + " unités";
}

bool LongueurBrancheAffichee(std::string_view longueur) {
    const auto v = LitNombre("0" + std::string(longueur));
    return v && *v > 0;
}

}  // namespace qrv
