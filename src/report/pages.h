#pragma once
// The painters of the report's pages. Each draws one page of the plan with
// the drawing engine it is given, from the dossier and the settings it is
// given; the footer of every page comes with it.

#include "planpages.h"

namespace qrv {

class TRapport;
class TSuperPrint;
struct Reglages;

// A page of the plan and where it stands in it: the footer numbers it
// "Page : numero/total" from the dossier's first page number.
struct PageDuPlan {
    const EntreePage& entree;
    int numero = 0;   // 1-based place in the plan
    int nbPages = 0;  // pages in the plan
};

// The page whatever its type: cover, synthesis page or a test's page.
void DessinePage(TSuperPrint& sp, const TRapport& rapport, const Reglages& reglages, const PageDuPlan& page);

void DessinePageGarde(TSuperPrint& sp, const TRapport& rapport, const Reglages& reglages, const PageDuPlan& page);
// Synthesis page k (entree.parametre) of 20 tests.
void DessineSynthese(TSuperPrint& sp, const TRapport& rapport, const PageDuPlan& page);
// The page of test i (entree.parametre).
void DessineEssai(TSuperPrint& sp, const TRapport& rapport, const Reglages& reglages, const PageDuPlan& page);
void DessinePied(TSuperPrint& sp, const TRapport& rapport, const PageDuPlan& page);

}  // namespace qrv
