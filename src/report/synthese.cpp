// The synthesis pages: the job site's header, the dates of the tests, the
// table of 20 tests per page, the norm text and the totals of the dossier.

#include "pages.h"
#include "rapport.h"
#include "superprint.h"
#include "textesrapport.h"

namespace qrv {

namespace {

// Table rows are in report units. The header band runs from 900 to 1056, then 20 rows of 58 reach
// 2216 exactly (1056 + 20 × 58), which is why Grille draws 19 inner rules.
constexpr int kHautTableau = 900, kBasTableau = 2216, kBasEntete = 1056, kPasLigne = 58;

// Header lines are stacked N apart, one text height plus 5 units. The owner and client lines take
// their place only when filled, with d counting the space they used, so when both are present the
// Maître d'Œuvre line falls at y0 + 2N.
void Entete(TSuperPrint& sp, const TRapport& r) {
    const TCartouche& c = r.Cartouche;
    sp.HauteurDePolice(sp.HauteurPolice(41));
    sp.StylePolice(true, false);
    const int L = sp.HauteurTexte("H"), N = L + sp.LongY(5);
    sp.Alignement(AlignH::Gauche);
    const int x = sp.PosX(0), y0 = sp.PosY(460);
    int d = 0;
    if (!c.MaitreOuvrage.empty()) sp.EcrireTexte(x, y0, "Maître d'Ouvrage : " + c.MaitreOuvrage), d = N;
    if (!c.Client.empty()) sp.EcrireTexte(x, y0 + d, "Client : " + c.Client), d += N;
    sp.EcrireTexte(x, y0 + d, "Maître d'Œuvre : " + c.MaitreOeuvre);
    sp.EcrireTexte(x, y0 + d + N, "Entrepreneur(s) TP : " + c.Entreprise);
    sp.EcrireTexte(x, y0 + d + 2 * N, "Commune : " + c.Commune);
    sp.EcrireTexte(x, y0 + d + 3 * N, "Rue : " + c.Adresse);
    // With no list of dates, the start date stands alone. Otherwise the list goes into a box from
    // the label's end to x 1900, two line pitches tall, so a long list stays within the header's
    // width.
    const std::string dates = ListeDates(r), libelle = "Date des inspections : ";
    if (dates.empty()) {
        sp.EcrireTexte(x, y0 + d + 4 * N, libelle + DateLongue(c.DateDebut));
    } else {
        sp.EcrireTexte(x, y0 + d + 4 * N, libelle);
        sp.EcrireDansCadre(x + sp.LargeurTexte(libelle), y0 + d + 4 * N, sp.PosX(1900), y0 + d + 6 * N, dates);
    }
}

// Draws a thick outer frame and full-height column rules, then thinner rules between the rows,
// then dotted rules that split the sub-columns below the header band only, where Titres writes
// their two-line headings.
void Grille(TSuperPrint& sp) {
    const auto horizontale = [&](int y) { sp.Trait(sp.PosX(0), sp.PosY(y), sp.PosX(1900), sp.PosY(y)); };
    const auto verticale = [&](int x, int y1) { sp.Trait(sp.PosX(x), sp.PosY(y1), sp.PosX(x), sp.PosY(kBasTableau)); };
    sp.LargeurStylo(sp.EpaisseurTrait(4));
    sp.Cadre(sp.PosX(0), sp.PosY(kHautTableau), sp.PosX(1900), sp.PosY(kBasTableau));
    horizontale(kBasEntete);
    for (int x : {60, 120, 500, 1250, 1520, 1700}) verticale(x, kHautTableau);
    sp.LargeurStylo(sp.EpaisseurTrait(2));
    for (int j = 1; j <= 19; ++j) horizontale(kBasEntete + kPasLigne * j);
    sp.LargeurStylo(1);
    sp.StyleStylo(StyleTrait::Pointille);
    for (int x : {650, 870, 1070, 1130, 1610}) verticale(x, kBasEntete);
    // The pen goes back to solid so that later frames and lines are not dotted.
    sp.StyleStylo(StyleTrait::Plein);
}

void Titres(TSuperPrint& sp) {
    // The lambda relies on the centred alignment set below and does not set it itself.
    const auto centre = [&](int x, int y, const char* texte) { sp.EcrireTexte(sp.PosX(x), sp.PosY(y), texte); };
    sp.HauteurDePolice(sp.HauteurPolice(36));
    sp.StylePolice(true, false);
    sp.Alignement(AlignH::Centre);
    const std::pair<int, const char*> colonnes[] = {{30, "N°"},         {90, "Pg"},         {340, "Ouvrage"},
                                                    {905, "Description"}, {1385, "Situation"}, {1610, "Méthode"},
                                                    {1800, "Résultat"}};
    for (const auto& [x, texte] : colonnes) centre(x, 920, texte);
    sp.StylePolice(false, false);
    centre(580, 975, "Diamètre /");
    centre(580, 1010, "Dimensions");
    centre(765, 975, "Long./Prof.");
    centre(765, 1010, "testée/totale");
    centre(970, 975, "Matériau");
    centre(1160, 975, "Branchements");
    centre(1160, 1010, "Nb  Long(m)");
    centre(1565, 992, "Air");
    centre(1655, 992, "Eau");
}

// y is already a page position from the caller; only x goes through PosX.
void Ligne(TSuperPrint& sp, const TTest& t, int numero, int y) {
    const auto texte = [&](AlignH a, int x, const std::string& s) {
        sp.Alignement(a);
        sp.EcrireTexte(sp.PosX(x), y, s);
    };
    // Material and location go into a box one text height tall between their column's rules, so
    // they are cut to that cell instead of running into the next column; empty values draw
    // nothing.
    const auto boite = [&](int x1, int x2, const std::string& s) {
        sp.Alignement(AlignH::Gauche);
        if (!s.empty()) sp.EcrireDansCadre(sp.PosX(x1), y, sp.PosX(x2), y + sp.HauteurTexte(s), s);
    };
    sp.CouleurPolice(kNoir);
    texte(AlignH::Centre, 30, std::to_string(numero));
    texte(AlignH::Centre, 90, std::to_string(t.PageRapport));
    texte(AlignH::Gauche, 130, OuvrageSynthese(t));
    texte(AlignH::Droite, 645, DimensionsSynthese(t));
    texte(AlignH::Droite, 860, LongueurSynthese(t));
    boite(880, 1070, t.Materiau);
    const ColonnesBranchements b = BranchementsSynthese(t);
    texte(AlignH::Droite, 1120, b.nombre);
    texte(AlignH::Droite, 1240, b.longueur);
    boite(1270, 1510, t.Emplacement);
    texte(AlignH::Centre, 1565, MethodeAir(t));
    texte(AlignH::Centre, 1655, MethodeEau(t));
    // With no verdict the result cell stays empty; otherwise the text is green when conforming and
    // red when not, and black is restored for whatever is drawn next.
    if (const auto v = VerdictSynthese(t.Resultat)) {
        sp.CouleurPolice(v->conforme ? kVert : kRouge);
        texte(AlignH::Centre, 1800, v->texte);
    }
    sp.CouleurPolice(kNoir);
}

void Norme(TSuperPrint& sp) {
    static const char* kLignes[] = {
        ("Les essais ont été réalisés suivant la norme européenne retranscrite en norme française NF EN 1610 "
         "d'octobre 2015"),
        "\"Mise en œuvre et essai des branchements et collecteurs d'assainissement\"",
        "Méthode \"L\" pour les contrôles d'étanchéité à l'air.",
        "(Rappel :  LA = 10mB-7,5mB   LB = 50mB-40mB   LC = 100mB-85mB   LD = 200mB-185mB)",
        "Méthode \"W\" pour les contrôles d'étanchéité à l'eau"};
    sp.HauteurDePolice(sp.HauteurPolice(36));
    sp.StylePolice(false, true);
    sp.Alignement(AlignH::Gauche);
    const int h = sp.HauteurTexte("H");
    // The five lines sit one text height apart, starting from page y 2440.
    for (int i = 0; i < 5; ++i) sp.EcrireTexte(sp.PosX(0), sp.PosY(2440) + i * h, kLignes[i]);
}

// The count ends at x 430, just left of "soit" at 440, and the length ends at 640. The branch part
// is added only for a positive count, in the singular for exactly one.
void LigneTotaux(TSuperPrint& sp, int y, const char* libelle, const LigneTotal& l) {
    const auto texte = [&](AlignH a, int x, const std::string& s) {
        sp.Alignement(a);
        sp.EcrireTexte(sp.PosX(x), y, s);
    };
    texte(AlignH::Gauche, 10, libelle);
    texte(AlignH::Gauche, 440, "soit");
    texte(AlignH::Droite, 430, std::to_string(l.essais));
    texte(AlignH::Droite, 640, FormatDeuxDecimales(l.longueur) + " m");
    if (l.branchements <= 0) return;
    texte(AlignH::Gauche, 650, "avec");
    texte(AlignH::Gauche, 770, l.branchements == 1 ? "branchement en culotte soit" : "branchements en culotte soit");
    texte(AlignH::Droite, 760, std::to_string(l.branchements));
    texte(AlignH::Droite, 1290, FormatDeuxDecimales(l.longueurBranchements) + " m");
}

void DessineTotaux(TSuperPrint& sp, const TRapport& r) {
    const qrv::Totaux t = TotauxSynthese(r);
    sp.HauteurDePolice(sp.HauteurPolice(36));
    sp.StylePolice(false, false);
    // The first totals line starts one text height below page y 2246, just under the table's
    // bottom at 2216.
    const int h = sp.HauteurTexte("H"), y = sp.PosY(2246) + h;
    LigneTotaux(sp, y, "Nombre de tronçons testés : ", t.troncons);
    LigneTotaux(sp, y + h, "Nombre de brts en regards : ", t.branchementsRegard);
    LigneTotaux(sp, y + 2 * h, "Nombre total :", t.total);
}

}  // namespace

void DessineSynthese(TSuperPrint& sp, const TRapport& rapport, const PageDuPlan& page) {
    const TCartouche& c = rapport.Cartouche;
    // k is the 1-based number of this synthesis page, so its rows show tests from
    // kTestsParSynthese × (k − 1) + 1 onward, numbered across the whole dossier.
    const int k = page.entree.parametre;
    sp.StyleTitre(kNoir);
    sp.EcrireTexte(sp.PosX(950), sp.PosY(180), "RAPPORT D'INSPECTION N° " + c.NumDossier);
    Entete(sp, rapport);
    sp.Alignement(AlignH::Centre);
    sp.EcrireTexte(sp.PosX(950), sp.PosY(830), "TABLEAU DE SYNTHESE DES INSPECTIONS");
    Grille(sp);
    Titres(sp);
    if (!c.Logo.empty())
        sp.DessinerImage(sp.CheminImage(c.Logo), RectEntre(sp.PosX(0), sp.PosY(50), sp.PosX(250), sp.PosY(260)));
    // The rows' font is chosen by name here; the header and column titles before it only changed
    // its size and style.
    sp.NomPolice("Times New Roman");
    sp.HauteurDePolice(sp.HauteurPolice(36));
    sp.StylePolice(false, false);
    for (int ligne = 1; ligne <= kTestsParSynthese; ++ligne) {
        const int t = kTestsParSynthese * (k - 1) + ligne;
        // On the last page the loop stops at the dossier's last test, leaving the remaining rows
        // blank.
        if (t > rapport.NbTests()) break;
        // Row j's text top is at 1012 + 58 j, 14 units below its upper rule; for example, row 1
        // sits at 1070, inside the band 1056–1114.
        Ligne(sp, rapport.Test(t), t, sp.PosY(1012 + kPasLigne * ligne));
    }
    Norme(sp);
    DessineTotaux(sp, rapport);
    DessinePied(sp, rapport, page);
}

}  // namespace qrv
