// The footer of every page: the company's header lines, the document
// reference, the page number and, for accredited dossiers, the COFRAC block.

#include "pages.h"
#include "rapport.h"
#include "superprint.h"

namespace qrv {

namespace {

// On the page printed as number 1 the logo stands at the top right with the
// mentions under it; on every other page it sits at the bottom left.
void DessineBlocCofrac(TSuperPrint& sp, const TCartouche& c, bool premiere) {
    if (premiere) sp.DessinerJpeg(c.LogoSuppl, RectEntre(sp.PosX(1850) - sp.LongX(193), sp.PosY(0), sp.PosX(1850), sp.PosY(300)));
    else sp.DessinerJpeg(c.LogoSuppl, RectEntre(sp.PosX(0), sp.PosY(2650), sp.PosX(102), sp.PosY(2810)));
    if (c.MentionsCofrac.empty()) return;
    sp.NomPolice("Arial");
    sp.StylePolice(true, false);
    sp.HauteurDePolice(sp.HauteurPolice(premiere ? 25 : 16));
    const int h = sp.HauteurTexte("Ag");
    const std::string accreditation = "ACCREDITATION N° " + c.NumAccreditation;
    const int nb = static_cast<int>(c.MentionsCofrac.size());
    if (premiere) {
        sp.Alignement(AlignH::Centre);
        const int x = sp.PosX(1850) - sp.LongX(96);
        sp.EcrireTexte(x, sp.PosY(300), accreditation);
        for (int i = 0; i < nb; ++i) sp.EcrireTexte(x, sp.PosY(300) + (i + 1) * h, c.MentionsCofrac[i]);
    } else {
        sp.Alignement(AlignH::Gauche);
        const int x = sp.PosX(112);
        for (int i = 0; i < nb; ++i) sp.EcrireTexte(x, sp.PosY(2800) - (nb - i) * h, c.MentionsCofrac[i]);
        sp.EcrireTexte(x, sp.PosY(2800) - (nb + 1) * h, accreditation);
    }
    sp.NomPolice("Times New Roman");
    sp.StylePolice(false, false);
    sp.Alignement(AlignH::Gauche);
}

}  // namespace

void DessinePied(TSuperPrint& sp, const TRapport& r, const PageDuPlan& page) {
    const int numero = NumeroImprime(page.numero, r.PremierePage), total = NumeroImprime(page.nbPages, r.PremierePage);
    sp.CouleurStylo(kNoir);
    sp.StyleStylo(StyleTrait::Plein);
    sp.CouleurBrosse(kGrisClair);
    sp.BrossePleine(false);
    sp.NomPolice("Times New Roman");
    sp.HauteurDePolice(sp.HauteurPolice(41));
    sp.StylePolice(false, false);
    sp.CouleurPolice(kBleuCiel);
    sp.Alignement(AlignH::Centre);
    sp.EcrireTexte(sp.PosX(900), sp.PosY(2660), r.Entete1);
    sp.EcrireTexte(sp.PosX(900), sp.PosY(2700), r.Entete2);
    sp.EcrireTexte(sp.PosX(900), sp.PosY(2740), r.Entete3);
    sp.Alignement(AlignH::Gauche);
    sp.EcrireTexte(sp.PosX(0), sp.PosY(2740), "Rivo T 6-04 version 1 du 18/02/11");
    sp.HauteurDePolice(sp.HauteurPolice(46));
    sp.Alignement(AlignH::Centre);
    sp.EcrireTexte(sp.PosX(1800), sp.PosY(2740), "Page : " + std::to_string(numero) + "/" + std::to_string(total));
    sp.CouleurPolice(kNoir);
    if (r.Cartouche.Cofrac && !r.Cartouche.LogoSuppl.empty()) DessineBlocCofrac(sp, r.Cartouche, numero == 1);
}

}  // namespace qrv
