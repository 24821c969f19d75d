// Pictures and texts larger than the page can show: a camera photo as the
// accreditation logo is encoded once at the size its place needs and shared
// by every page; picture files beyond any real picture are refused with a
// message; texts of 100 KB give a report whose lines are cut.

#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <map>
#include <set>

#include "exportfixture.h"
#include "imagesrapport.h"
#include "surfacepdf.h"

namespace qrv::test {
namespace {

class BornesPdf : public ExportPdf {
protected:
    // A photo of gradients as JPEG bytes.
    static std::string Photo(int largeur, int hauteur) {
        QImage photo(largeur, hauteur, QImage::Format_RGB32);
        for (int y = 0; y < hauteur; ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < largeur; ++x) ligne[x] = qRgb(x / 16 & 255, y / 12 & 255, (x + y) / 28 & 255);
        }
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        QImageWriter(&tampon, "jpeg").write(photo);
        return octets.toStdString();
    }
    static void Accredite(TRapport& r, std::string logo) {
        r.Cartouche.Cofrac = 1;
        r.Cartouche.NumAccreditation = "3-1234";
        r.Cartouche.MentionsCofrac = {"Portée disponible sur www.cofrac.fr"};
        r.Cartouche.LogoSuppl = std::move(logo);
    }
    // The image objects of each page, by their object number.
    struct ObjetImage {
        int page = 0, largeur = 0, hauteur = 0, objet = 0;
    };
    static std::vector<ObjetImage> Objets(const std::string& pdf) {
        std::istringstream flux(Commande("pdfimages -list '" + pdf + "' 2>/dev/null"));
        std::vector<ObjetImage> objets;
        std::string ligne;
        std::getline(flux, ligne), std::getline(flux, ligne);
        while (std::getline(flux, ligne)) {
            std::istringstream champs(ligne);
            ObjetImage o;
            std::string num, type, couleur, comp, bpc, codage, interp;
            champs >> o.page >> num >> type >> o.largeur >> o.hauteur >> couleur >> comp >> bpc >> codage >> interp;
            champs >> o.objet;
            if (champs) objets.push_back(o);
        }
        return objets;
    }
    std::string ExporteVers(TRapport& r, const std::string& nom, const std::string& titre = "ESSAI.QRV") {
        ProgressionMuette muette;
        EXPECT_TRUE(ExporteRapportPdf(r, reglages_, QRV_BIN, {Chemin(nom), 0, 0, "Quorvel 2", titre}, muette));
        return Chemin(nom);
    }
};

// The logo's places: 19.3 x 30 mm on the page printed as number 1, 10.2 x
// 16 mm on the others; at 300 dpi at most 228 x 355 and 121 x 189 pixels.
TEST_F(BornesPdf, PhotoDeLogoCodeeUneFoisParPlaceALaTailleUtile) {
    const std::string photo = Photo(4000, 3000);
    struct Cas {
        int premierePage;
        std::size_t objetsLogo;
    };
    for (const Cas c : {Cas{1, 2}, Cas{2, 1}}) {
        SCOPED_TRACE(c.premierePage);
        TRapport r = Dossier();
        r.PremierePage = c.premierePage;
        r.Cartouche.Logo = "";
        Accredite(r, photo);
        for (int i = 0; i < 3; ++i) AjouteEssai(r);
        const std::string pdf = ExporteVers(r, "RAPPORT" + std::to_string(c.premierePage) + ".pdf");
        std::map<int, std::set<int>> logos;  // page -> objects
        std::set<int> objets;
        for (const ObjetImage& o : Objets(pdf)) {
            if (o.largeur > 400) continue;  // the curves of the tests
            EXPECT_LE(o.largeur, 228);
            EXPECT_LE(o.hauteur, 355);
            EXPECT_GE(o.largeur, 100);  // not below what its place needs
            logos[o.page].insert(o.objet);
            objets.insert(o.objet);
        }
        EXPECT_EQ(logos.size(), static_cast<std::size_t>(LecturePdf(pdf).NbPages()));  // one on every page
        EXPECT_EQ(objets.size(), c.objetsLogo);
    }
}

// A photo whose whole decoding exceeds what Qt lets a reader allocate is read
// at a reduced size instead of being called unreadable.
TEST_F(BornesPdf, PhotoAuDelaDeLaLimiteDAllocationLueReduite) {
    const int limite = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(8);  // MB: 2000 x 1500 x 4 bytes is 12 MB
    TRapport r = Dossier();
    r.Cartouche.Logo = "";
    Accredite(r, Photo(2000, 1500));
    r.AvecSynthese = 0;
    ProgressionMuette muette;
    bool ok = false;
    EXPECT_NO_THROW(ok = ExporteRapportPdf(r, reglages_, QRV_BIN, {Chemin("R.pdf"), 0, 0, "", ""}, muette));
    QImageReader::setAllocationLimit(limite);
    ASSERT_TRUE(ok);
    const LecturePdf pdf(Chemin("R.pdf"));
    ASSERT_EQ(pdf.Images().size(), 1u);
    EXPECT_EQ(pdf.Images()[0].largeur, 228);
}

// Picture files are checked before they are opened: larger than 64 MB or not
// a regular file (a FIFO would block the reader forever) is refused with a
// message; 64 MB exactly is read (here not a picture: replaced as any
// unreadable .JPG, without message).
TEST_F(BornesPdf, FichierImageHorsBornesRefuseAvantLecture) {
    struct Cas {
        const char* nom;
        std::int64_t taille;  // -1: a FIFO
        const char* message;  // nullptr: the report is made
    };
    const Cas cas[] = {
        {"64 Mo", static_cast<std::int64_t>(kTailleMaxFichierImage), nullptr},
        {"64 Mo + 1", static_cast<std::int64_t>(kTailleMaxFichierImage) + 1, "dépasse la taille permise de 64 Mo"},
        {"FIFO", -1, "n'est pas un fichier ordinaire"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string logo = Chemin("LOGO.JPG");
        std::filesystem::remove(logo);
        if (c.taille < 0) {
            ASSERT_EQ(::mkfifo(logo.c_str(), 0600), 0);
        } else {
            Ecrit(logo, "");
            std::filesystem::resize_file(logo, static_cast<std::uintmax_t>(c.taille));  // sparse
        }
        TRapport r = Dossier();
        r.Cartouche.Logo = "LOGO.JPG";
        r.AvecSynthese = 0;
        ProgressionMuette muette;
        const std::string sortie = Chemin("R.pdf");
        std::filesystem::remove(sortie);
        try {
            ExporteRapportPdf(r, reglages_, Chemin(""), {sortie, 0, 0, "", ""}, muette);
            EXPECT_EQ(c.message, nullptr);
            EXPECT_TRUE(std::filesystem::exists(sortie));
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("LOGO.JPG"), std::string::npos) << e.what();
            EXPECT_FALSE(std::filesystem::exists(sortie));
        }
    }
}

// Words "m00000 m00001 ..." up to about 100 KB.
std::string Long(const std::string& prefixe) {
    std::string texte;
    for (int i = 0; texte.size() < 100 * 1024; ++i) {
        char mot[16];
        std::snprintf(mot, sizeof mot, "%s%05d ", prefixe.c_str(), i);
        texte += mot;
    }
    return texte;
}

// Texts of 100 KB in the settings, in the dossier's boxes and lines and in
// the document's information: the report is made, each line cut at the
// page's edge, each box to the lines it holds.
TEST_F(BornesPdf, TextesDeCentKoCoupesALaPlaceQuiLesMontre) {
    reglages_.Organisme = Long("o");
    reglages_.NomApprouve = Long("a");
    TRapport r = Dossier();
    r.Cartouche.Commune = Long("c");                       // a box of one line
    r.Cartouche.Adresse = std::string(100 * 1024, 'x');    // one word wider than its box
    r.Entete1 = Long("e");                                 // a centred line of the footer
    AjouteEssai(r);
    r.AvecSynthese = 0;
    const LecturePdf pdf(ExporteVers(r, "R.pdf", Long("t")));
    ASSERT_EQ(pdf.NbPages(), 2);
    // The body after its label, shrunk to two lines, the second ending with "…".
    EXPECT_TRUE(pdf.Contient(2, "Organisme d'inspection :"));
    EXPECT_TRUE(pdf.Contient(2, "o00000"));
    const std::vector<std::string> lignes = pdf.Lignes(2);
    EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [](const std::string& l) { return l.ends_with("…"); }));
    EXPECT_TRUE(pdf.Contient(1, "Dossier approuvé par : a00000"));
    EXPECT_TRUE(pdf.Contient(1, "c00000 c00001"));
    for (int page = 1; page <= 2; ++page) {
        for (const std::string& ligne : pdf.Lignes(page)) {
            EXPECT_LT(ligne.size(), 1000u) << ligne.substr(0, 80);
            EXPECT_EQ(ligne.find("o09000"), std::string::npos);
        }
    }
}

TEST(MessageErreurPdf, ChaqueCodeExpliqueEnFrancais) {
    struct Cas {
        unsigned long code;
        const char* attendu;
    };
    const Cas cas[] = {
        {0x105B,
         "Erreur du générateur PDF : un texte dépasse la longueur permise par le format PDF (code 0x105B, 0)"},
        {0x1015, "Erreur du générateur PDF : mémoire insuffisante (code 0x1015, 0)"},
        {0x1031, "Erreur du générateur PDF : une image JPEG est invalide (code 0x1031, 0)"},
        {0x10FF, "Erreur du générateur PDF : erreur interne inattendue (code 0x10FF, 0)"},
    };
    for (const Cas& c : cas) EXPECT_EQ(MessageErreurPdf(c.code, 0), c.attendu);
}

}  // namespace
}  // namespace qrv::test
