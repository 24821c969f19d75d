/*
 * Sends one plan entry to the painter for its page type. An entry of any other type draws nothing.
 */
#include "pages.h"

namespace qrv {

void DessinePage(TSuperPrint& sp, const TRapport& rapport, const Reglages& reglages, const PageDuPlan& page) {
    if (page.entree.type == tpGarde) DessinePageGarde(sp, rapport, reglages, page);
    else if (page.entree.type == tpSynthese) DessineSynthese(sp, rapport, page);
    else if (page.entree.type == tpEssai) DessineEssai(sp, rapport, reglages, page);
}

}  // namespace qrv
