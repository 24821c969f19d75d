// The PDF file as a whole: fonts, images, page counts, numbering, the
// accreditation block, pictures by extension, ranges, stop and failures.

#include <filesystem>

#include "exportfixture.h"

namespace qrv::test {
namespace {

// Fixture for whole-file checks on the exported PDF; its only addition is the Cofrac helper.
class DocumentPdf : public ExportPdf {
protected:
    // Turns the accreditation block on, with the default logo and mentions and the number
    // "3-1234". Tests that look for "ACCREDITATION N° 3-1234" must call it before Exporte.
    static void Cofrac(TRapport& r) {
        r.Cartouche.Cofrac = 1;
        r.Cartouche.LogoSuppl = LogoCofracDefaut();
        r.Cartouche.NumAccreditation = "3-1234";
        r.Cartouche.MentionsCofrac = MentionsDefaut();
    }
};

// Each font must be a non-embedded Type 1 font with WinAnsi encoding. The set comparison then
// fails if any of the four expected names is missing or an extra font appears.
TEST_F(DocumentPdf, PolicesStandardNonIncorporees) {
    TRapport r = Dossier();
    Cofrac(r);
    AjouteEssai(r);
    const LecturePdf pdf = Exporte(r);
    const auto polices = pdf.Polices();
    ASSERT_FALSE(polices.empty());
    std::set<std::string> noms;
    for (const auto& p : polices) {
        noms.insert(p.nom);
        EXPECT_FALSE(p.incorporee) << p.nom;
        EXPECT_EQ(p.type, "Type 1") << p.nom;
        EXPECT_EQ(p.codage, "WinAnsi") << p.nom;
    }
    EXPECT_EQ(noms, (std::set<std::string>{"Times-Roman", "Times-Bold", "Times-Italic", "Helvetica-Bold"}));
}

// Three tests give five pages: the cover, one synthesis page, then test pages 3 to 5. A curve is
// recognised by its 1800 x 750 size, so the map must hold exactly one such image on each test page
// and none elsewhere.
TEST_F(DocumentPdf, UneCourbeJpegParPageDEssai) {
    TRapport r = Dossier();
    for (int i = 0; i < 3; ++i) AjouteEssai(r);
    r.Test(2) = r.Test(1);  // the same curve twice is still two image objects
    const LecturePdf pdf = Exporte(r);
    ASSERT_EQ(pdf.NbPages(), 5);
    std::map<int, int> courbes;
    for (const auto& i : pdf.Images()) {
        // Every image in the file is checked, not only the curves.
        EXPECT_EQ(i.codage, "jpeg");
        if (i.largeur == 1800 && i.hauteur == 750) ++courbes[i.page];
    }
    EXPECT_EQ(courbes, (std::map<int, int>{{3, 1}, {4, 1}, {5, 1}}));
}

// Worked cases: 20 tests give 1 + 1 + 20 = 22 pages, while 21 tests need a second synthesis page,
// giving 1 + 2 + 21 = 24. Dropping the cover gives 23. Dropping the syntheses gives 1 + 21 = 22.
// Dropping the results leaves the cover and two syntheses, 3.
TEST_F(DocumentPdf, NombreDePages) {
    const struct { const char* nom; int tests; bool garde, synthese, resultats; int pages; } cas[] = {
        {"sans essai", 0, true, true, true, 1},
        {"20 essais", 20, true, true, true, 22},
        {"21 essais", 21, true, true, true, 24},
        {"sans page de garde", 21, false, true, true, 23},
        {"sans synthese", 21, true, false, true, 22},
        {"sans resultats", 21, true, true, false, 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TRapport r = Dossier();
        for (int i = 0; i < c.tests; ++i) AjouteEssai(r);
        // The comma operator sets all three page switches in one statement.
        r.AvecPageGarde = c.garde, r.AvecSynthese = c.synthese, r.AvecResultats = c.resultats;
        EXPECT_EQ(Exporte(r).NbPages(), c.pages);
    }
}

// With two tests the report has 4 pages. Starting the numbering at 5 makes them 5 to 8, so the
// total printed is first + count - 1 = 8.
TEST_F(DocumentPdf, PremierePageCinq) {
    TRapport r = Dossier();
    AjouteEssai(r), AjouteEssai(r);
    r.PremierePage = 5;
    Cofrac(r);
    const LecturePdf pdf = Exporte(r);
    EXPECT_TRUE(pdf.Contient(1, "Page : 5/8"));
    EXPECT_TRUE(pdf.Contient(4, "Page : 8/8"));
    // No page is printed as number 1: the block of the other pages everywhere.
    const auto a = pdf.Cherche(1, "ACCREDITATION N° 3-1234");
    ASSERT_TRUE(a);
    // 212 is the same left edge that BlocCofrac expects for the block on the other pages.
    EXPECT_NEAR(a->gauche, 212, kTolerance);
}

// Checks where the accreditation block sits: centred at x 1854 near the top of printed page 1, and
// stacked upward from the bottom of later pages. Its texts are looked up by their capitalised
// fragments.
TEST_F(DocumentPdf, BlocCofrac) {
    TRapport r = Dossier();
    AjouteEssai(r);
    Cofrac(r);
    const LecturePdf pdf = Exporte(r);
    // Printed page 1: centred under the logo at the top right, mentions below.
    const auto titre = pdf.Cherche(1, "ACCREDITATION N° 3-1234");
    const auto premiere = pdf.Cherche(1, "LISTE DES SITES");
    ASSERT_TRUE(titre && premiere);
    // Both lines share the centre 1854, so the mentions are centred under the title; they must
    // also lie lower on the page.
    EXPECT_NEAR(titre->centre(), 1854, kTolerance);
    EXPECT_NEAR(titre->haut, 400, kTolerance);
    EXPECT_NEAR(premiere->centre(), 1854, kTolerance);
    EXPECT_GT(premiere->haut, titre->haut);
    // Other pages: at the bottom left, from the bottom up.
    for (int page : {2, 3}) {
        SCOPED_TRACE(page);
        const auto bas = pdf.Cherche(page, "WWW.COFRAC.FR");
        const auto avant = pdf.Cherche(page, "DISPONIBLES SUR");
        const auto haut = pdf.Cherche(page, "ACCREDITATION N° 3-1234");
        ASSERT_TRUE(bas && avant && haut);
        // The gap between the tops of the last two lines serves as the line pitch h for the checks
        // below.
        const double h = bas->haut - avant->haut;
        EXPECT_NEAR(bas->gauche, 212, kTolerance);
        // The last line's top plus one pitch lands on 2900, so the block ends at that height.
        EXPECT_NEAR(bas->haut + h, 2900, kTolerance);
        // The title's top is six pitches above 2900, which puts it five lines above the last line.
        EXPECT_NEAR(haut->haut, 2900 - 6 * h, kTolerance);
    }
    // Page 1 may contain the web address only if it is away from the left margin used on the other
    // pages (x below 300).
    EXPECT_FALSE(pdf.Contient(1, "WWW.COFRAC.FR") && pdf.Cherche(1, "WWW.COFRAC.FR")->gauche < 300);
}

// With the report logo cleared and no synthesis page, the accreditation logo is the only image
// that can appear. It is tried first as a readable bitmap, then as content that is neither JPEG
// nor bitmap.
TEST_F(DocumentPdf, LogoDAccreditationBitmapOuIllisible) {
    TRapport r = Dossier();
    Cofrac(r);
    r.Cartouche.Logo = "";
    r.AvecSynthese = 0;
    r.Cartouche.LogoSuppl = Lit(std::string(QRV_BIN) + "/LOGODEF.BMP");  // a bitmap chosen in the settings
    const LecturePdf pdf = Exporte(r);
    ASSERT_EQ(pdf.Images().size(), 1u);
    EXPECT_EQ(pdf.Images()[0].largeur, 228);  // its 480 pixels brought to 19.3 mm at 300 dpi
    EXPECT_TRUE(pdf.Contient(1, "ACCREDITATION N° 3-1234"));
    r.Cartouche.LogoSuppl = "ni JPEG ni bitmap";
    ProgressionMuette muette;
    // The zero range fields ask for the whole report; the unreadable logo must make the export
    // throw and leave no file behind.
    EXPECT_THROW(ExporteRapportPdf(r, reglages_, QRV_BIN, {Chemin("X.pdf"), 0, 0, "", ""}, muette), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(Chemin("X.pdf")));
}

// Halving TaillePolices must shrink the text but keep each text where it was. The label "Adresse
// :" is compared between two exports of the same report.
TEST_F(DocumentPdf, TaillePolicesReduitLesTextesPasLesPositions) {
    TRapport r = Dossier();
    const LecturePdf normal = Exporte(r, "NORMAL.pdf");
    reglages_.TaillePolices = 50;
    const LecturePdf moitie = Exporte(r, "MOITIE.pdf");
    const auto a = normal.Cherche(1, "Adresse :"), b = moitie.Cherche(1, "Adresse :");
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(b->gauche, a->gauche, kTolerance);
    EXPECT_NEAR(b->haut, a->haut, kTolerance);  // the row of the address does not move
    // A box-height ratio of 5/11 (about 0.455) rather than 5.5/11 shows that the reduced size is a
    // whole 5 pt.
    EXPECT_NEAR((b->bas - b->haut) / (a->bas - a->haut), 5.0 / 11.0, 0.02);  // 11 pt, then 5 pt
}

// Each case sets only the report logo and turns the synthesis off, so the image count is that of
// the logo alone. ".BMP", ".Jpg" and ".WMF" show that the extension is matched without regard to
// case.
TEST_F(DocumentPdf, ImagesSelonLExtension) {
    const struct { const char* logo; int images; } cas[] = {
        {"LOGODEF.BMP", 1},
        {"logo.jpeg", 0},          // ".JPE": not a picture the report knows
        {"introuvable.Jpg", 1},    // replaced by the lost-picture image
        {"plan.WMF", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.logo);
        TRapport r = Dossier();
        r.Cartouche.Logo = c.logo;
        r.AvecSynthese = 0;
        const LecturePdf pdf = Exporte(r);
        EXPECT_EQ(static_cast<int>(pdf.Images().size()), c.images);
        // Only the replacement image for a missing file is checked for its 320-pixel width; the
        // real bitmap is sized as in the previous test.
        if (c.images && std::string(c.logo) != "LOGODEF.BMP") {
            EXPECT_EQ(pdf.Images()[0].largeur, 320);
        }
    }
}

// A progress sink that records every text it is given and asks for a stop once it has received
// apres_ texts. Its fields are public so that tests can inspect them after the export.
class ProgressionArretee : public Progression {
public:
    explicit ProgressionArretee(int apres) : apres_(apres) {}
    void Montre() override { montre_ = true; }
    void Texte(const std::string& t) override { textes_.push_back(t); }
    // The stop is decided when messages are processed, not when a text arrives. With apres_ 2, the
    // check that follows the text for page 2 is the first one to stop.
    void TraiteMessages() override { arret_ = static_cast<int>(textes_.size()) >= apres_; }
    bool Arret() const override { return arret_; }
    void Ferme() override { ferme_ = true; }
    int apres_;
    bool montre_ = false, arret_ = false, ferme_ = false;
    std::vector<std::string> textes_;
};

// Stopping after two page texts makes the export return false, and only those two texts were
// recorded. The window is still shown and closed, and no file exists at the target path.
TEST_F(DocumentPdf, ArretSansFichier) {
    TRapport r = Dossier();
    for (int i = 0; i < 3; ++i) AjouteEssai(r);
    ProgressionArretee arret(2);
    const DemandeExport demande{Chemin("ARRETE.pdf"), 0, 0, "", ""};
    EXPECT_FALSE(ExporteRapportPdf(r, reglages_, QRV_BIN, demande, arret));
    EXPECT_EQ(arret.textes_, (std::vector<std::string>{"Impression de la page 1 (Copie 1/1)",
                                                       "Impression de la page 2 (Copie 1/1)"}));
    EXPECT_TRUE(arret.montre_ && arret.ferme_);
    EXPECT_FALSE(std::filesystem::exists(Chemin("ARRETE.pdf")));
    // After the last page a stop no longer counts: the file is complete.
    ProgressionArretee tard(5);
    const DemandeExport complet{Chemin("COMPLET.pdf"), 0, 0, "", ""};
    EXPECT_TRUE(ExporteRapportPdf(r, reglages_, QRV_BIN, complet, tard));
    EXPECT_EQ(LecturePdf(Chemin("COMPLET.pdf")).NbPages(), 5);
}

// Each case damages one field and expects the thrown message to contain the given fragment. An
// existing file at the target path must keep its old content, and the progress must be closed even
// on failure.
TEST_F(DocumentPdf, ErreurDeDessinSansFichier) {
    const struct { const char* nom; void (*abime)(TRapport&); const char* message; } cas[] = {
        {"pression illisible", [](TRapport& r) { r.Test(1).PressionDepart = "abc"; }, "'abc'"},
        {"longueur illisible", [](TRapport& r) { r.Test(1).LongueurTotale = "4,5"; }, "'04,5'"},
        {"logo bitmap absent", [](TRapport& r) { r.Cartouche.Logo = "ABSENT.BMP"; }, "ABSENT.BMP"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TRapport r = Dossier();
        AjouteEssai(r);
        c.abime(r);
        Ecrit(Chemin("ANCIEN.pdf"), "ancien");
        // A threshold of 1000 is never reached, so any failure here comes from drawing, not from a
        // stop.
        ProgressionArretee jamais(1000);
        const DemandeExport demande{Chemin("ANCIEN.pdf"), 0, 0, "", ""};
        try {
            ExporteRapportPdf(r, reglages_, QRV_BIN, demande, jamais);
            // Reached only if the export returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(jamais.ferme_);
        EXPECT_EQ(Lit(Chemin("ANCIEN.pdf")), "ancien");  // the previous file is untouched
    }
}

// Pages 2 to 3 of a 5-page report give a 2-page file. Its first page is the synthesis, and the
// second still reads "3/5", so numbering follows the full report.
TEST_F(DocumentPdf, Plage) {
    TRapport r = Dossier();
    for (int i = 0; i < 3; ++i) AjouteEssai(r);
    ProgressionMuette muette;
    ExporteRapportPdf(r, reglages_, QRV_BIN, {Chemin("PLAGE.pdf"), 2, 3, "", ""}, muette);
    const LecturePdf plage(Chemin("PLAGE.pdf"));
    EXPECT_EQ(plage.NbPages(), 2);
    EXPECT_TRUE(plage.Contient(1, "TABLEAU DE SYNTHESE DES INSPECTIONS"));
    EXPECT_TRUE(plage.Contient(2, "Page : 3/5"));
    // A range from 4 to 99 is cut at the last page, 5, leaving pages 4 and 5.
    ExporteRapportPdf(r, reglages_, QRV_BIN, {Chemin("AU-DELA.pdf"), 4, 99, "", ""}, muette);
    EXPECT_EQ(LecturePdf(Chemin("AU-DELA.pdf")).NbPages(), 2);  // brought back to the last page
}

}  // namespace
}  // namespace qrv::test
