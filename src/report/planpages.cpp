#include "planpages.h"

#include "rapport.h"
#include "vocabulaire.h"

namespace qrv {

std::string PrefixePage(int n, int premierePage) {
    std::string p = "p" + std::to_string(n);
    if (premierePage != 1) p += " (" + std::to_string(NumeroImprime(n, premierePage)) + ")";
    return p;
}

std::string SuffixeTitreEssai(const TTest& t) {
    const std::string_view k = t.TypeTest;
    if (k == kAirRegard || k == kEauRegard) return " : Regard " + t.Regard1;
    if (k == kAirBranchementRegard || k == kEauBranchementRegard)
        return " : Branchement " + t.RefBranchement + " sur regard " + t.Regard1;
    if (k == kAirCanalisation || k == kEauCanalisation) return " : Canalisation " + t.Regard1 + " - " + t.Regard2;
    if (k == kAirBranchementCanal || k == kEauBranchementCanal)
        return " : Branchement " + t.RefBranchement + " sur tronçon " + t.Regard1 + " - " + t.Regard2;
    if (k == kAirJoint) return " : Joint " + t.RefBranchement + " sur tronçon " + t.Regard1 + " - " + t.Regard2;
    return {};
}

std::vector<EntreePage> PlanDesPages(TRapport& r) {
    std::vector<EntreePage> pages;
    r.CalculeStatistiques();
    if (r.OptionsValides != 1) return pages;
    const auto ajoute = [&](TypePage type, int parametre, const std::string& suite) {
        const int n = static_cast<int>(pages.size()) + 1;
        pages.push_back({PrefixePage(n, r.PremierePage) + suite, type, parametre});
        return n;
    };
    if (r.AvecPageGarde) ajoute(tpGarde, 0, " : Page de garde");
    if (r.AvecSynthese) {
        const int nb = (r.NbTests() + kTestsParSynthese - 1) / kTestsParSynthese;
        for (int k = 1; k <= nb; ++k) ajoute(tpSynthese, k, " : Récapitulatif des essais " + std::to_string(k));
    }
    if (r.AvecResultats) {
        for (int i = 1; i <= r.NbTests(); ++i) r.Test(i).PageRapport = ajoute(tpEssai, i, SuffixeTitreEssai(r.Test(i)));
    }
    return pages;
}

}  // namespace qrv
