// The footer of every page: the company's header lines, the document
// reference, the page number and, for accredited dossiers, the COFRAC block.

#include "rapport.h"
#include "superprint.h"

namespace qrv {

namespace {
QRect Rect(int gauche, int haut, int droite, int bas) { return QRect(gauche, haut, droite - gauche, bas - haut); }
}  // namespace

void TSuperPrint::DessinerPied(int n) {
    CouleurStylo(kNoir);
    StyleStylo(StyleTrait::Plein);
    CouleurBrosse(kGrisClair);
    BrossePleine(false);
    NomPolice("Times New Roman");
    HauteurDePolice(HauteurPolice(41));
    StylePolice(false, false);
    CouleurPolice(kBleuCiel);
    Alignement(AlignH::Centre);
    EcrireTexte(PosX(900), PosY(2660), Rapport->Entete1);
    EcrireTexte(PosX(900), PosY(2700), Rapport->Entete2);
    EcrireTexte(PosX(900), PosY(2740), Rapport->Entete3);
    Alignement(AlignH::Gauche);
    EcrireTexte(PosX(0), PosY(2740), "Rivo T 6-04 version 1 du 18/02/11");
    HauteurDePolice(HauteurPolice(46));
    Alignement(AlignH::Centre);
    EcrireTexte(PosX(1800), PosY(2740),
                "Page : " + std::to_string(NumeroImprime(n)) + "/" + std::to_string(TotalImprime()));
    CouleurPolice(kNoir);
    if (Rapport->Cartouche.Cofrac && !Rapport->Cartouche.LogoSuppl.empty()) DessineBlocCofrac(n);
}

// On the page printed as number 1 the logo stands at the top right with the
// mentions under it; on every other page it sits at the bottom left.
void TSuperPrint::DessineBlocCofrac(int n) {
    const TCartouche& c = Rapport->Cartouche;
    const bool premiere = NumeroImprime(n) == 1;
    if (premiere) DessinerJpeg(c.LogoSuppl, Rect(PosX(1850) - LongX(193), PosY(0), PosX(1850), PosY(300)));
    else DessinerJpeg(c.LogoSuppl, Rect(PosX(0), PosY(2650), PosX(102), PosY(2810)));
    if (c.MentionsCofrac.empty()) return;
    NomPolice("Arial");
    StylePolice(true, false);
    HauteurDePolice(HauteurPolice(premiere ? 25 : 16));
    const int h = HauteurTexte("Ag");
    const std::string accreditation = "ACCREDITATION N° " + c.NumAccreditation;
    const int nb = static_cast<int>(c.MentionsCofrac.size());
    if (premiere) {
        Alignement(AlignH::Centre);
        const int x = PosX(1850) - LongX(96);
        EcrireTexte(x, PosY(300), accreditation);
        for (int i = 0; i < nb; ++i) EcrireTexte(x, PosY(300) + (i + 1) * h, c.MentionsCofrac[i]);
    } else {
        Alignement(AlignH::Gauche);
        const int x = PosX(112);
        for (int i = 0; i < nb; ++i) EcrireTexte(x, PosY(2800) - (nb - i) * h, c.MentionsCofrac[i]);
        EcrireTexte(x, PosY(2800) - (nb + 1) * h, accreditation);
    }
    NomPolice("Times New Roman");
    StylePolice(false, false);
    Alignement(AlignH::Gauche);
}

}  // namespace qrv
