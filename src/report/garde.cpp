// The cover page: title, the job site's identification, the counts of tests
// and anomalies, the remarks, the signature boxes and the logo.

#include "pages.h"
#include "rapport.h"
#include "reglages.h"
#include "superprint.h"
#include "textesrapport.h"

namespace qrv {

namespace {

// Rows of the cover: one text height and half a millimetre apart.
struct Lignes {
    TSuperPrint& sp;
    int g;
    // Row r lies r times g below the page position 800, and negative rows lie above it. For
    // example, with g = 50 device units, row 3 is at PosY(800) + 150 and row -1 (Commune) is at
    // PosY(800) - 50.
    int Y(int r) const { return sp.PosY(800) + r * g; }
    void Label(int x, int r, const std::string& texte) const { sp.EcrireTexte(sp.PosX(x), Y(r), texte); }
    void Cadre(int x1, int x2, int r1, int r2) const {
        // The top of the frame is row r1 raised by the gap between PosY(790) and PosY(800). The
        // bottom is LongY(5) below the top of row r2, so r2 is the first row outside the frame.
        sp.Cadre(sp.PosX(x1), sp.PosY(790) + r1 * g, sp.PosX(x2), Y(r2) + sp.LongY(5));
    }
};

void Titre(TSuperPrint& sp, const TCartouche& c) {
    // Both title lines use the title style in sky blue. The rule under them spans x 50 to 1890,
    // the same width as the frames drawn below.
    sp.StyleTitre(kBleuCiel);
    sp.EcrireTexte(sp.PosX(970), sp.PosY(570), "RAPPORT D'INSPECTION N° " + c.NumDossier);
    sp.EcrireTexte(sp.PosX(970), sp.PosY(630), "CONTRÔLE D'ETANCHEITE");
    sp.CouleurStylo(kBleuCiel);
    sp.LargeurStylo(sp.EpaisseurTrait(2));
    sp.Trait(sp.PosX(50), sp.PosY(530), sp.PosX(1890), sp.PosY(530));
}

void Etiquettes(TSuperPrint& sp, const Lignes& l) {
    // Pairs of row and label. Rows 1, 4 and 9 stay empty: row 1 is the second line of the address,
    // whose value box spans two rows.
    const std::pair<int, const char*> etiquettes[] = {
        {-1, "Commune :"}, {0, "Adresse :"}, {2, "Date du rapport :"}, {3, "Numéro de dossier :"},
        {5, "Maître d'ouvrage :"}, {6, "Client :"}, {7, "Maître d'oeuvre :"}, {8, "Entreprise T.P. :"},
        {10, "Objectif des contrôles :"}, {11, "Nature des effluents :"}};
    for (const auto& [r, texte] : etiquettes) l.Label(50, r, texte);
    sp.CouleurStylo(kNoir);
    sp.LargeurStylo(sp.EpaisseurTrait(2));
    // Three frames: the identification on rows -1 to 3, the parties on rows 5 to 8, and the
    // purpose and effluents on rows 10 and 11.
    l.Cadre(20, 1890, -1, 4);
    l.Cadre(20, 1890, 5, 9);
    l.Cadre(20, 1890, 10, 12);
    const char* sous[] = {"    - Canalisations :", "    - Branchements :", "    - Regards :"};
    const std::pair<int, const char*> colonnes[] = {
        {50, "Nombre de rapports :"}, {670, "Nbre de contrôles effectifs :"}, {1290, "Nbre d'anomalies :"}};
    // Each column heading on row 13 gets the same three sub-labels on rows 14 to 16. This forms
    // the 3-by-4 grid that Valeurs fills with counts.
    for (const auto& [x, titre] : colonnes) {
        l.Label(x, 13, titre);
        for (int i = 0; i < 3; ++i) l.Label(x, 14 + i, sous[i]);
    }
    sp.LargeurStylo(sp.EpaisseurTrait(2));
    l.Cadre(20, 1890, 13, 17);
    l.Label(50, 18, "Observations particulières :");
    sp.LargeurStylo(sp.EpaisseurTrait(2));
    l.Cadre(20, 1890, 18, 23);
}

// nb decides which boxes appear. With 3 or more, all three are drawn. With 2, the "établi" box is
// left out. With less than 2, only the approval box is drawn, and it is drawn in every case.
void Signatures(TSuperPrint& sp, const Lignes& l, int nb, const Reglages& r) {
    // The signatory on the two rows above "Visa :", as far from the box's
    // right side as from its left.
    const auto boite = [&](int xTexte, int x1, int x2, const std::string& qui) {
        // The name may fill rows 24 to 26 and is shrunk to fit. Its right edge is inset by the
        // same amount as its left: the first box has text at 50 in a box from 20 to 620, giving a
        // right edge of 620 - 30 = 590.
        sp.EcrireAjuste(sp.PosX(xTexte), l.Y(24), sp.PosX(x2 - (xTexte - x1)), l.Y(26), qui, sp.HauteurPolice(30));
        l.Label(xTexte, 26, "Visa :");
        sp.LargeurStylo(sp.EpaisseurTrait(2));
        // The box runs from the frame top of row 24 down to row 30. The pen goes back to width 1
        // after each box so later text and lines are not drawn thick.
        sp.Cadre(sp.PosX(x1), sp.PosY(790) + 24 * l.g, sp.PosX(x2), l.Y(30));
        sp.LargeurStylo(1);
    };
    if (nb >= 3) boite(50, 20, 620, "Dossier établi par : " + r.NomEtabli);
    if (nb >= 2) boite(685, 655, 1255, "Dossier vérifié par : " + r.NomVerifie);
    boite(1320, 1290, 1890, "Dossier approuvé par : " + r.NomApprouve);
}

// Under the signature boxes, a millimetre clear of their bottom side: each
// line centred on the page, shrunk rather than run past the frame's sides.
void Mentions(TSuperPrint& sp, const Lignes& l) {
    sp.HauteurDePolice(sp.HauteurPolice(41));
    sp.Alignement(AlignH::Centre);
    const char* lignes[] = {
        "Les résultats de l'inspection se rapportent exclusivement au travail commandé ou à/aux objet(s) ou lot(s) "
        "inspecté(s)",
        "Le rapport d'inspection ne doit pas être reproduit excepté dans sa totalité, sans l'accord de l'organisme "
        "d'inspection et du client"};
    const int h = sp.HauteurTexte("Hg");
    for (int i = 0; i < 2; ++i) {
        const int y = l.Y(30) + sp.LongY(10) + i * h;
        sp.EcrireAjuste(sp.PosX(50), y, sp.PosX(1890), y + h, lignes[i], sp.HauteurPolice(25));
    }
}

// Values start 600 units right of the labels' margin, in their own font size and left alignment.
// Each value goes in a box from its row to the row after it, or two rows for the address.
void Valeurs(TSuperPrint& sp, const Lignes& l, const TRapport& r) {
    const TCartouche& c = r.Cartouche;
    sp.HauteurDePolice(sp.HauteurPolice(47));
    sp.StylePolice(true, false);
    sp.Alignement(AlignH::Gauche);
    const int x1 = sp.PosX(50) + sp.LongX(600), x2 = sp.PosX(1890);
    const auto boite = [&](int rang, int hauteur, const std::string& texte) {
        sp.EcrireDansCadre(x1, l.Y(rang), x2, l.Y(rang + hauteur), texte);
    };
    boite(-1, 1, c.Commune);
    boite(0, 2, c.Adresse);
    boite(2, 1, DateLongue(c.DateDebut));
    boite(3, 1, c.NumDossier);
    boite(5, 1, c.MaitreOuvrage);
    boite(6, 1, c.Client);
    boite(7, 1, c.MaitreOeuvre);
    boite(8, 1, c.Entreprise);
    boite(10, 1, c.Objectif);
    boite(11, 1, NatureEffluent(c.TypeReseau));
    const Statistiques& s = r.Stats;
    // Row 0 holds the totals: the test count, then done and non-conforming counts summed over
    // Cana, Branch, Regard and Joint. Rows 1 to 3 hold one kind each, so Joint counts appear only
    // in the totals.
    const int comptes[4][3] = {
        {r.NbTests(), s.FaitsCana + s.FaitsBranch + s.FaitsRegard + s.FaitsJoint,
         s.NonConfCana + s.NonConfBranch + s.NonConfRegard + s.NonConfJoint},
        {s.NbCana, s.FaitsCana, s.NonConfCana},
        {s.NbBranch, s.FaitsBranch, s.NonConfBranch},
        {s.NbRegard, s.FaitsRegard, s.NonConfRegard}};
    // Offsets from PosX(50) of the three columns. Each count is written on its label's row, 13 to
    // 16.
    const int colonnes[3] = {400, 1130, 1650};
    for (int rang = 0; rang < 4; ++rang)
        for (int k = 0; k < 3; ++k)
            sp.EcrireTexte(sp.PosX(50) + sp.LongX(colonnes[k]), l.Y(13 + rang), std::to_string(comptes[rang][k]));
    // At most five remarks are printed, on rows 19 to 23; any further ones are not drawn.
    for (std::size_t j = 0; j < c.Remarques.size() && j < 5; ++j)
        l.Label(130, 19 + static_cast<int>(j), c.Remarques[j]);
}

}  // namespace

void DessinePageGarde(TSuperPrint& sp, const TRapport& rapport, const Reglages& reglages, const PageDuPlan& page) {
    const TCartouche& c = rapport.Cartouche;
    Titre(sp, c);
    sp.HauteurDePolice(sp.HauteurPolice(47));
    sp.StylePolice(false, false);
    sp.CouleurPolice(kNoir);
    sp.Alignement(AlignH::Gauche);
    // g must be measured after the size-47 font is set, because every row position on the cover
    // derives from it.
    const Lignes l{sp, sp.HauteurTexte("Hg") + sp.LongY(5)};
    Etiquettes(sp, l);
    // Signatures and Mentions come before Valeurs, which sets its own size, style and left
    // alignment. Mentions leaves the alignment centred, so anything drawn between them would be
    // centred too.
    Signatures(sp, l, rapport.NbSignatures, reglages);
    Mentions(sp, l);
    Valeurs(sp, l, rapport);
    sp.CouleurStylo(kNoir);
    sp.LargeurStylo(1);
    if (!c.Logo.empty()) {
        // Room is left at the top right for the accreditation logo.
        const int decalage = c.Cofrac ? 0 : 100;
        sp.DessinerImage(sp.CheminImage(c.Logo),
                         RectEntre(sp.PosX(170 + decalage), sp.PosY(50), sp.PosX(1570 + decalage), sp.PosY(470)));
    }
    DessinePied(sp, rapport, page);
}

}  // namespace qrv
