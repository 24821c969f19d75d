// Box texts in the PDF: cut at their blanks into lines of the whole words
// that fit the box, one line under the other while they fit, and nothing
// written outside the rectangle. Margins are 10 mm, so a layout position a
// lies at a + 100.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "exportfixture.h"

namespace qrv::test {
namespace {

std::string Joint(const std::vector<std::string>& mots, std::size_t debut, std::size_t fin) {
    std::string s;
    for (std::size_t i = debut; i < fin; ++i) s += (i > debut ? " " : "") + mots[i];
    return s;
}

// The darkest grey (0 black, 255 white) inside a rectangle of a page as
// poppler renders it at 100 dots per inch; the rectangle in tenths of a
// millimetre from the page's top-left corner.
int PlusSombre(const std::string& pdf, int page, double gauche, double haut, double droite, double bas) {
    const auto rendu = RendPage(pdf, page, true);
    if (!rendu) {
        ADD_FAILURE() << "page " << page << " of " << pdf << " not rendered";
        return -1;
    }
    const auto pixel = [](double unites) { return static_cast<int>(std::ceil(PixelDe(unites))); };
    int sombre = 255;
    for (int y = pixel(haut); y < std::min(rendu->hauteur, pixel(bas)); ++y)
        for (int x = pixel(gauche); x < std::min(rendu->largeur, pixel(droite)); ++x)
            sombre = std::min<int>(sombre, *rendu->Pixel(x, y));
    return sombre;
}

class CadresPdf : public ExportPdf {};

// Eighteen days of tests: the list runs past the right end of the synthesis
// header and goes on, whole dates only, on the box's second line.
TEST_F(CadresPdf, DatesDesInspectionsEntieresSurDeuxLignes) {
    TRapport r = Dossier();
    std::vector<std::string> mots;
    for (int jour = 1; jour <= 18; ++jour) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d/11/2026", jour);
        AjouteEssai(r).DateTest = date;
        mots.push_back(date + std::string(jour < 17 ? "," : ""));
    }
    const LecturePdf pdf = Exporte(r);
    // The box: from the end of the label to 1900, two header lines high.
    const auto libelle = pdf.Cherche(2, "Date des inspections :");
    const auto oeuvre = pdf.Cherche(2, "Maître d'Œuvre :"), entreprise = pdf.Cherche(2, "Entrepreneur(s) TP :");
    ASSERT_TRUE(libelle && oeuvre && entreprise);
    const double haut = libelle->haut, bas = haut + 2 * (entreprise->haut - oeuvre->haut);
    std::set<long> lignes;
    for (const std::string& mot : mots) {
        const auto m = pdf.Cherche(2, mot);
        ASSERT_TRUE(m) << mot;
        EXPECT_GT(m->gauche, libelle->droite) << mot;
        EXPECT_LE(m->droite, 2000) << mot;
        EXPECT_GE(m->haut, haut - kTolerance) << mot;
        EXPECT_LE(m->bas, bas) << mot;
        lignes.insert(std::lround(m->haut));
    }
    EXPECT_EQ(lignes.size(), 2u);
    EXPECT_TRUE(pdf.Contient(2, "17/11/2026 et 18/11/2026"));
}

// The cover's address box is two rows high: its own line break starts the
// second line, which takes the first words of a long paragraph, whole; the
// rest of the text is not written.
TEST_F(CadresPdf, TexteTropLongMotsEntiersDansLeCadre) {
    TRapport r = Dossier();
    const std::string suite =
        "Chemin des Vieilles Vignes prolongé jusqu'au carrefour de la Croix-Rousse puis longeant le canal de "
        "Savières avec retour par la route départementale 991 vers Chanaz Lavours Culoz Seyssel";
    r.Cartouche.Adresse = "Résidence Les Tilleuls\r\n" + suite;
    const LecturePdf pdf = Exporte(r);
    const auto commune = pdf.Cherche(1, "Commune :"), libelle = pdf.Cherche(1, "Adresse :");
    ASSERT_TRUE(commune && libelle);
    const double g = libelle->haut - commune->haut, haut = libelle->haut, bas = haut + 2 * g;

    const auto premiere = pdf.Cherche(1, "Résidence Les Tilleuls", haut);
    ASSERT_TRUE(premiere);
    EXPECT_NEAR(premiere->gauche, 750, kTolerance);
    const std::vector<std::string> lignes = pdf.Lignes(1);
    const auto i = std::find(lignes.begin(), lignes.end(), "Résidence Les Tilleuls");
    ASSERT_TRUE(i != lignes.end() && i + 1 != lignes.end());
    const std::vector<std::string> mots = Decoupe(suite), lus = Decoupe(*(i + 1));
    ASSERT_LT(lus.size(), mots.size());
    EXPECT_EQ(Joint(lus, 0, lus.size()), Joint(mots, 0, lus.size()));  // whole words, from the first
    const auto seconde = pdf.Cherche(1, *(i + 1));
    ASSERT_TRUE(seconde);
    EXPECT_NEAR(seconde->gauche, 750, kTolerance);
    EXPECT_GT(seconde->haut, premiere->bas);
    EXPECT_LE(seconde->droite, 1990);
    EXPECT_LE(seconde->bas, bas);
    EXPECT_FALSE(pdf.Contient(1, Joint(mots, lus.size(), lus.size() + 2)));
    EXPECT_FALSE(pdf.Contient(1, "Seyssel"));
}

// A word wider than its box stands alone on the line and is cut at the
// box's right edge: the reader sees its start, and no ink beyond the edge.
TEST_F(CadresPdf, MotPlusLargeQueLeCadreCoupeASonBord) {
    TRapport r = Dossier();
    const std::string mot = "Saint-Remy-en-Bouzemont-Saint-Genest-et-Isson-sur-la-Marne-et-Vallee-du-Grand-Morin";
    r.Cartouche.Commune = mot + " (Marne)";
    const LecturePdf pdf = Exporte(r);
    const auto libelle = pdf.Cherche(1, "Commune :"), suivant = pdf.Cherche(1, "Adresse :");
    ASSERT_TRUE(libelle && suivant);
    // The reader drops what lies beyond the page's edge: the word's start.
    const std::vector<std::string> lignes = pdf.Lignes(1);
    const auto lu = std::find_if(lignes.begin(), lignes.end(),
                                 [&](const std::string& l) { return l.starts_with(mot.substr(0, 40)); });
    ASSERT_TRUE(lu != lignes.end());
    const auto m = pdf.Cherche(1, *lu, libelle->haut);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->gauche, 750, kTolerance);
    EXPECT_FALSE(pdf.Contient(1, "(Marne)"));
    // The box ends at 1890 on the frame's right side.
    const double haut = libelle->haut, bas = suivant->haut;
    EXPECT_LT(PlusSombre(Chemin("RAPPORT.pdf"), 1, 1900, haut, 1985, bas), 128);
    EXPECT_EQ(PlusSombre(Chemin("RAPPORT.pdf"), 1, 1996, haut, 2100, bas), 255);
}

// The words of a page whose top lies between haut and bas and whose left
// end lies between gauche and droite, in reading order, joined by blanks.
std::string Texte(const LecturePdf& pdf, int page, double gauche, double haut, double droite, double bas) {
    std::string texte;
    for (const Mot& m : pdf.Mots(page))
        if (m.haut >= haut && m.haut < bas && m.gauche >= gauche && m.gauche < droite)
            texte += (texte.empty() ? "" : " ") + m.texte;
    return texte;
}

// Long settings on a dossier with the time of the tests and three signature
// boxes: the inspection body after its label, shrunk or on two lines above
// the rule, the signatories inside their boxes, every word inside the page
// and on no other; a word that fits nowhere is cut with "…".
TEST_F(CadresPdf, TextesLongsDansLeurCadreSansChevauchement) {
    struct Cas {
        const char* nom;
        std::string organisme, signataire, organismeLu;
    };
    const std::string quarante1 = "Bureau de Contrôle des Réseaux du Dauphiné";                      // 41
    const std::string soixante = "Bureau Régional de Contrôle des Réseaux d'Assainissement SARL";  // 60
    const std::string mot = "Bureau-Régional-de-Contrôle-des-Réseaux-d'Assainissement-SARL";
    const Cas cas[] = {
        {"41 caractères", quarante1, "Jean Martin", quarante1},
        {"60 caractères", soixante, "Jean-Baptiste de La Rochefoucauld-Montmorency", soixante},
        {"un mot de 60 caractères", mot, "Marie-Clémentine Dupont-Aignan de Villeneuve-Saint-Georges", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reglages_.Organisme = c.organisme;
        reglages_.NomEtabli = c.signataire, reglages_.NomVerifie = c.signataire, reglages_.NomApprouve = c.signataire;
        TRapport r = Dossier();
        r.AvecHeure = 1, r.NbSignatures = 3, r.AvecSynthese = 0;
        TTest& t = AjouteEssai(r);
        t.HeureTest = "09:12:40", t.NbBranchements = "1";
        t.Branchement(1).Longueur = "3.20";
        const LecturePdf pdf = Exporte(r);
        ASSERT_EQ(pdf.NbPages(), 2);
        for (int page = 1; page <= 2; ++page) {
            const std::vector<Mot> mots = pdf.Mots(page);
            for (std::size_t i = 0; i < mots.size(); ++i) {
                const Mot& a = mots[i];
                EXPECT_TRUE(a.gauche >= 0 && a.droite <= 2100 && a.haut >= 0 && a.bas <= 2970) << a.texte;
                for (std::size_t j = i + 1; j < mots.size(); ++j) {
                    const Mot& b = mots[j];
                    const bool chevauche = std::min(a.droite, b.droite) - std::max(a.gauche, b.gauche) > 1 &&
                                           std::min(a.bas, b.bas) - std::max(a.haut, b.haut) > 1;
                    EXPECT_FALSE(chevauche) << page << ": " << a.texte << " / " << b.texte;
                }
            }
        }
        // The body: right of the label's column, above the rule at 725.
        const auto libelle = pdf.Cherche(2, "Organisme d'inspection :");
        ASSERT_TRUE(libelle);
        const std::string lu = Texte(pdf, 2, libelle->droite, libelle->haut - kTolerance, 2100, 725);
        if (!c.organismeLu.empty()) EXPECT_EQ(lu, c.organismeLu);
        else EXPECT_TRUE(lu.starts_with("Bureau-Régional") && lu.ends_with("…")) << lu;
        for (const Mot& m : pdf.Mots(2))
            if (m.haut >= libelle->haut - kTolerance && m.haut < 725 && m.gauche > libelle->droite) {
                EXPECT_TRUE(m.droite <= 1991 && m.bas <= 725) << m.texte << " " << m.droite;
            }
        EXPECT_TRUE(pdf.Contient(2, "Long.(m)"));
        // The signature boxes: from 120, 755 and 1390, 600 wide; the name
        // above "Visa :", 30 short of the right side.
        const auto visa = pdf.Cherche(1, "Visa :"), commune = pdf.Cherche(1, "Commune :"),
                   adresse = pdf.Cherche(1, "Adresse :"), mention = pdf.Cherche(1, "Les résultats");
        ASSERT_TRUE(visa && commune && adresse && mention);
        const double g = adresse->haut - commune->haut, haut = commune->haut + 25 * g;
        const std::pair<double, const char*> boites[] = {{150, "établi"}, {785, "vérifié"}, {1420, "approuvé"}};
        for (const auto& [gauche, qui] : boites) {
            const std::string attendu = std::string("Dossier ") + qui + " par : " + c.signataire;
            const std::string nom = Texte(pdf, 1, gauche - kTolerance, haut - kTolerance, gauche + 540, visa->haut);
            EXPECT_TRUE(nom == attendu || (nom.ends_with("…") && attendu.starts_with(nom.substr(0, nom.size() - 3))))
                << nom;
            for (const Mot& m : pdf.Mots(1))
                if (m.haut >= haut - kTolerance && m.haut < visa->haut && m.gauche >= gauche - kTolerance &&
                    m.gauche < gauche + 540) {
                    EXPECT_TRUE(m.droite <= gauche + 541 && m.bas <= visa->haut) << m.texte;
                }
        }
        // The disclaimer: under the boxes' bottom side, a millimetre clear.
        EXPECT_GE(mention->haut, commune->haut + 31 * g + 10 - kTolerance);
    }
}

}  // namespace
}  // namespace qrv::test
