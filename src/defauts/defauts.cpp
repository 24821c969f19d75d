#include "defauts.h"

namespace qrv {

void CopieTextesPages(const Reglages& r, TEntete& e) {
    e.Entete1 = r.Cartouche1;
    e.Entete2 = r.Cartouche2;
    e.Entete3 = r.Cartouche3;
    e.BasDePage1 = r.Pages1;
    e.BasDePage2 = r.Pages2;
}

TEntete EnteteDepuis(const Reglages& r) {
    TEntete e;
    e.MargeHaute = r.MargeH;
    e.MargeGauche = r.Marge;
    e.PremierePage = r.PremierePage;
    CopieTextesPages(r, e);
    e.AvecPageGarde = r.Cartouche;
    e.AvecSynthese = r.TableauRecap;
    e.AvecResultats = r.ResultatEssai;
    e.AvecHeure = r.HeureEssai;
    e.NbSignatures = r.NombreSignatures;
    return e;
}

void ReinitialiseDossier(TRapport& rapport, const Reglages& r) {
    rapport.Reinitialise(r.Rapports, EnteteDepuis(r));
    TCartouche& c = rapport.Cartouche;
    c.Cofrac = r.RapportCofrac;
    c.NumAccreditation = r.NumeroAccreditation;
    c.MentionsCofrac = r.Mentions;
    if (c.Cofrac) c.LogoSuppl = r.LogoCofrac;
}

}  // namespace qrv
