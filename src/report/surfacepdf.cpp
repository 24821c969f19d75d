#include "surfacepdf.h"

#include <hpdf.h>

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "courbe.h"
#include "fichiersur.h"
#include "texte.h"

namespace qrv {

struct SurfacePdf::Ecrivain {
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_Font fonte = nullptr;
    HPDF_STATUS erreur = 0, detail = 0;
    std::unordered_map<qint64, HPDF_Image> images;  // by QImage::cacheKey, for this document
};

namespace {

constexpr double kPt = 72.0 / 254.0;  // points per tenth of a millimetre
constexpr double kHauteurPt = SurfacePdf::kHauteurPage * kPt;

void GestionErreur(HPDF_STATUS erreur, HPDF_STATUS detail, void* donnees) {
    auto* e = static_cast<SurfacePdf::Ecrivain*>(donnees);
    if (e->erreur == 0) e->erreur = erreur, e->detail = detail;
}

// The writer holds Windows-1252 texts (WinAnsiEncoding is that code page).
std::string Octets(const std::string& utf8) { return *Utf8VersCp1252(AssainitCp1252(utf8)); }

// The report's font names on the reader's standard faces.
std::string NomStandard(const Police& p) {
    static const char* kTimes[] = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
    static const char* kHelvetica[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
    static const char* kCourier[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    const int v = (p.gras ? 1 : 0) + (p.italique ? 2 : 0);
    if (p.nom == "Symbol") return "Symbol";
    if (p.nom == "Arial") return kHelvetica[v];
    if (p.nom == "Courier New") return kCourier[v];
    return kTimes[v];
}

double Y(double y) { return kHauteurPt - y * kPt; }

// No line of an A4 page holds more characters than this, even at one point;
// the writer refuses strings over 64 KB.
constexpr std::size_t kMaxOctetsLigne = 4096;
constexpr std::size_t kMaxOctetsTexte = 4 * kMaxOctetsLigne;
// The document's information (author, title) is shown in one line of a
// reader's properties.
constexpr std::size_t kMaxOctetsInfo = 1024;

std::string Info(const std::string& utf8) { return Octets(utf8).substr(0, kMaxOctetsInfo); }

// The text's own line breaks (CR LF, CR or LF) end its paragraphs.
std::vector<std::string> Paragraphes(const std::string& octets) {
    std::vector<std::string> paragraphes;
    for (std::size_t debut = 0;;) {
        const std::size_t fin = octets.find_first_of("\r\n", debut);
        paragraphes.push_back(octets.substr(debut, fin - debut));
        if (fin == std::string::npos) return paragraphes;
        debut = fin + (octets.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
    }
}

QByteArray Jpeg(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setQuality(90);
    ecrivain.setProgressiveScanWrite(false);
    if (!ecrivain.write(image.convertToFormat(QImage::Format_RGB888)))
        throw std::runtime_error("Impossible de coder une image en JPEG");
    return octets;
}

}  // namespace

SurfacePdf::SurfacePdf() : e_(std::make_unique<Ecrivain>()) {}

SurfacePdf::~SurfacePdf() { Abandonne(); }

bool SurfacePdf::EnCours() const { return e_->doc != nullptr; }

void SurfacePdf::Commence(const std::string& auteur, const std::string& titre) {
    Abandonne();
    e_->doc = HPDF_New(GestionErreur, e_.get());
    if (!e_->doc) throw std::runtime_error("Mémoire insuffisante pour créer le document PDF");
    HPDF_SetCompressionMode(e_->doc, HPDF_COMP_ALL);
    if (!auteur.empty()) HPDF_SetInfoAttr(e_->doc, HPDF_INFO_AUTHOR, Info(auteur).c_str());
    if (!titre.empty()) HPDF_SetInfoAttr(e_->doc, HPDF_INFO_TITLE, Info(titre).c_str());
    HPDF_SetInfoAttr(e_->doc, HPDF_INFO_CREATOR, "Quorvel 2");
    NouvellePage();
}

void SurfacePdf::NouvellePage() {
    e_->page = HPDF_AddPage(e_->doc);
    HPDF_Page_SetWidth(e_->page, static_cast<HPDF_REAL>(kLargeurPage * kPt));
    HPDF_Page_SetHeight(e_->page, static_cast<HPDF_REAL>(kHauteurPt));
    e_->fonte = nullptr;
    FixeStylo(stylo_);
    FixePolice(police_);
}

// The faults the report's use of the writer can meet; any other is named by
// its code.
std::string MessageErreurPdf(unsigned long code, unsigned long detail) {
    static const std::pair<unsigned long, const char*> kCauses[] = {
        {HPDF_EXCEED_GSTATE_LIMIT, "trop d'états graphiques imbriqués sur une page"},
        {HPDF_FAILD_TO_ALLOC_MEM, "mémoire insuffisante"},
        {HPDF_FILE_IO_ERROR, "erreur d'écriture du fichier"},
        {HPDF_FILE_OPEN_ERROR, "le fichier ne peut pas être ouvert en écriture"},
        {HPDF_INVALID_DOCUMENT, "document invalide"},
        {HPDF_INVALID_DOCUMENT_STATE, "opération impossible dans l'état du document"},
        {HPDF_INVALID_IMAGE, "une image ne peut pas être intégrée au document"},
        {HPDF_INVALID_JPEG_DATA, "une image JPEG est invalide"},
        {HPDF_INVALID_OBJECT, "objet invalide dans le document"},
        {HPDF_INVALID_PAGE, "page invalide"},
        {HPDF_INVALID_PARAMETER, "paramètre de dessin invalide"},
        {HPDF_PAGE_CANNOT_RESTORE_GSTATE, "état graphique de la page incohérent"},
        {HPDF_PAGE_FONT_NOT_FOUND, "police introuvable"},
        {HPDF_PAGE_INVALID_FONT, "police invalide"},
        {HPDF_PAGE_INVALID_FONT_SIZE, "taille de police invalide"},
        {HPDF_PAGE_INVALID_GMODE, "ordre de dessin invalide sur la page"},
        {HPDF_PAGE_INVALID_SIZE, "taille de page invalide"},
        {HPDF_PAGE_OUT_OF_RANGE, "trop de pages dans le document"},
        {HPDF_REAL_OUT_OF_RANGE, "une position ou une dimension sort des limites du format PDF"},
        {HPDF_STRING_OUT_OF_RANGE, "un texte dépasse la longueur permise par le format PDF"},
    };
    const char* cause = "erreur interne inattendue";
    for (const auto& [c, texte] : kCauses)
        if (c == code) cause = texte;
    char texte[256];
    std::snprintf(texte, sizeof texte, "Erreur du générateur PDF : %s (code 0x%04lX, %lu)", cause, code, detail);
    return texte;
}

void SurfacePdf::VerifieErreur() {
    if (!e_->doc || e_->erreur == 0) return;
    throw std::runtime_error(MessageErreurPdf(e_->erreur, e_->detail));
}

// The report reaches the disk through the safe writer: a temporary file of
// the target's folder, flushed, then renamed over the name asked for (links
// followed; special and protected files refused). A reader never sees half a
// report, and a failed save leaves the previous file as it was.
void SurfacePdf::Termine(const std::string& chemin) {
    VerifieErreur();
    if (HPDF_SaveToStream(e_->doc) != HPDF_OK) {
        VerifieErreur();
        throw std::runtime_error("Impossible d'écrire le fichier " + chemin + " : " + RaisonSysteme(ENOMEM) + ".");
    }
    std::string raison;
    const bool ok = EcritFichierSur(
        chemin,
        [this](int fd) {
            std::vector<HPDF_BYTE> morceau(std::size_t{1} << 16);
            for (;;) {
                auto n = static_cast<HPDF_UINT32>(morceau.size());
                const HPDF_STATUS statut = HPDF_ReadFromStream(e_->doc, morceau.data(), &n);
                if (statut != HPDF_OK && statut != HPDF_STREAM_EOF) return EIO;
                if (!EcritTout(fd, {reinterpret_cast<const char*>(morceau.data()), n})) return errno;
                if (statut == HPDF_STREAM_EOF) return 0;
            }
        },
        raison);
    Abandonne();
    if (!ok) throw std::runtime_error("Impossible d'écrire le fichier " + chemin + " : " + raison + ".");
}

void SurfacePdf::Abandonne() {
    if (e_->doc) HPDF_Free(e_->doc);
    *e_ = Ecrivain{};
}

void SurfacePdf::FixeStylo(const Stylo& s) {
    stylo_ = s;
    if (e_->page) AppliqueStylo();
}

void SurfacePdf::AppliqueStylo() {
    static const HPDF_UINT16 kPoints[] = {1, 2};
    static const HPDF_UINT16 kTiretPoint[] = {3, 2, 1, 2};
    HPDF_Page_SetLineWidth(e_->page, static_cast<HPDF_REAL>(stylo_.largeur * kPt));
    if (stylo_.style == StyleTrait::Pointille) HPDF_Page_SetDash(e_->page, kPoints, 2, 0);
    else if (stylo_.style == StyleTrait::TiretPoint) HPDF_Page_SetDash(e_->page, kTiretPoint, 4, 0);
    else HPDF_Page_SetDash(e_->page, nullptr, 0, 0);
    HPDF_Page_SetRGBStroke(e_->page, stylo_.couleur.r / 255.0f, stylo_.couleur.g / 255.0f, stylo_.couleur.b / 255.0f);
}

void SurfacePdf::FixeBrosse(const Brosse& b) { brosse_ = b; }

// Sizes are whole points, cut: Trunc(cell height / 4.15).
void SurfacePdf::FixePolice(const Police& p) {
    police_ = p;
    taille_ = static_cast<int>(std::trunc(p.hauteur / 4.15));
    if (!e_->doc) return;
    const std::string nom = NomStandard(p);
    e_->fonte = HPDF_GetFont(e_->doc, nom.c_str(), nom == "Symbol" ? nullptr : "WinAnsiEncoding");
}

void SurfacePdf::FixeAlignement(AlignH h, AlignV v) {
    alignH_ = h;
    alignV_ = v;
}

// Measured by pieces: the writer measures at most 64 KB at a time.
double SurfacePdf::LargeurOctets(const std::string& octets) const {
    if (!e_->fonte || taille_ <= 0 || octets.empty()) return 0.0;
    double largeur = 0.0;
    for (std::size_t debut = 0; debut < octets.size(); debut += kMaxOctetsLigne) {
        const std::size_t n = std::min(kMaxOctetsLigne, octets.size() - debut);
        const auto* debutOctets = reinterpret_cast<const HPDF_BYTE*>(octets.data() + debut);
        const HPDF_TextWidth l = HPDF_Font_TextWidth(e_->fonte, debutOctets, static_cast<HPDF_UINT>(n));
        largeur += static_cast<double>(l.width);
    }
    return largeur * taille_ / 1000.0 / kPt;
}

// The writer's line height: the height of the face's bounding box at the
// current size (what the writer itself spaces lines of a text box by), in
// tenths of a millimetre.
double SurfacePdf::HauteurEcriture() const {
    if (!e_->fonte) return 0.0;
    const HPDF_Box boite = HPDF_Font_GetBBox(e_->fonte);
    return static_cast<double>(boite.top - boite.bottom) * taille_ / 1000.0 / kPt;
}

int SurfacePdf::LargeurTexte(const std::string& texte) {
    std::string octets = Octets(texte);
    if (octets.size() > kMaxOctetsTexte) octets.resize(kMaxOctetsTexte);
    return static_cast<int>(std::lround(LargeurOctets(octets)));
}

int SurfacePdf::HauteurTexte(const std::string&) { return static_cast<int>(std::lround(HauteurEcriture())) - 3; }

// One line of text whose top is at yHaut. Only the characters that reach
// across the page are handed to the writer: those wholly left of its left
// edge are skipped (x moving right by their width), and the line stops with
// the character that crosses its right edge.
void SurfacePdf::Ligne(double x, double yHaut, const std::string& tout) {
    if (!e_->fonte || taille_ <= 0 || tout.empty()) return;
    const auto tiennent = [&](std::size_t debut, double largeur) -> std::size_t {
        if (largeur <= 0) return 0;
        const std::size_t n = std::min(tout.size() - debut, kMaxOctetsLigne);
        return HPDF_Font_MeasureText(e_->fonte, reinterpret_cast<const HPDF_BYTE*>(tout.data() + debut),
                                     static_cast<HPDF_UINT>(n), static_cast<HPDF_REAL>(largeur * kPt),
                                     static_cast<HPDF_REAL>(taille_), 0, 0, HPDF_FALSE, nullptr);
    };
    std::size_t debut = 0;
    while (x < 0 && debut < tout.size()) {  // by pieces of at most a line's bytes
        const std::size_t n = tiennent(debut, -x);
        if (n == 0) break;
        x += LargeurOctets(tout.substr(debut, n));
        debut += n;
    }
    if (debut >= tout.size() || x >= kLargeurPage) return;
    const std::size_t n = std::min({tiennent(debut, kLargeurPage - x) + 1, tout.size() - debut, kMaxOctetsLigne});
    const std::string octets = tout.substr(debut, n);
    const double ligneDeBase = Y(yHaut) - HPDF_Font_GetAscent(e_->fonte) * taille_ / 1000.0;
    const Couleur c = police_.couleur;
    HPDF_Page_BeginText(e_->page);
    HPDF_Page_SetFontAndSize(e_->page, e_->fonte, static_cast<HPDF_REAL>(taille_));
    HPDF_Page_SetRGBFill(e_->page, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    HPDF_Page_TextOut(e_->page, static_cast<HPDF_REAL>(x * kPt), static_cast<HPDF_REAL>(ligneDeBase), octets.c_str());
    HPDF_Page_EndText(e_->page);
}

// A text longer than any line is first cut to a few lines' worth, which
// keeps every position it gives within the page's range of numbers.
void SurfacePdf::EcrireTexte(int x, int y, const std::string& texte) {
    std::string octets = Octets(texte);
    if (octets.size() > kMaxOctetsTexte) octets.resize(kMaxOctetsTexte);
    const int largeur = static_cast<int>(std::lround(LargeurOctets(octets)));
    if (alignH_ == AlignH::Droite) x -= largeur;
    else if (alignH_ == AlignH::Centre) x -= largeur / 2;
    if (alignV_ == AlignV::Bas) y -= HauteurTexte(texte);
    Ligne(x, y, octets);
}

// A paragraph cut at its blanks into lines of the whole words that fit the
// width, as a PDF writer's text box does; the blanks where a line is cut are
// dropped. A word wider than the width stands alone on its line.
// At most maxLignes lines are made: those after could not be shown.
std::vector<std::string> SurfacePdf::Coupe(const std::string& paragraphe, double largeur, std::size_t maxLignes) const {
    std::vector<std::string> lignes;
    if (maxLignes == 0) return lignes;
    std::size_t debut = 0, fin = 0;  // the current line, up to the end of its last word
    for (std::size_t mot; (mot = paragraphe.find_first_not_of(' ', fin)) != std::string::npos;) {
        const std::size_t apres = std::min(paragraphe.find(' ', mot), paragraphe.size());
        if (fin > debut && LargeurOctets(paragraphe.substr(debut, apres - debut)) > largeur) {
            lignes.push_back(paragraphe.substr(debut, fin - debut));
            if (lignes.size() == maxLignes) return lignes;
            debut = mot;
        }
        fin = apres;
    }
    lignes.push_back(paragraphe.substr(debut, fin - debut));
    return lignes;
}

// Box text: the paragraphs wrapped to the box's width, each line aligned in
// it, one line height (the writer's, as its text box spaces lines) below the
// other. After the first, a line is written only when its letters, from the
// ascender to the descender, fit above the box's bottom; the rest of the text
// is left out. A word wider than the box is cut at its right edge: every
// mark stays inside the rectangle.
void SurfacePdf::EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte) {
    if (!e_->fonte || taille_ <= 0) return;
    HPDF_Page_GSave(e_->page);
    HPDF_Page_Rectangle(e_->page, static_cast<HPDF_REAL>(gauche * kPt), static_cast<HPDF_REAL>(Y(bas)),
                        static_cast<HPDF_REAL>((droite - gauche) * kPt), static_cast<HPDF_REAL>((bas - haut) * kPt));
    HPDF_Page_Clip(e_->page);
    HPDF_Page_EndPath(e_->page);
    const double encre = (HPDF_Font_GetAscent(e_->fonte) - HPDF_Font_GetDescent(e_->fonte)) * taille_ / 1000.0 / kPt;
    const double pas = HauteurEcriture();
    // The first line, and each next one whose letters end above the bottom.
    std::size_t place = 1;
    if (pas > 0 && bas - encre - haut >= pas) place += static_cast<std::size_t>((bas - encre - haut) / pas);
    place = std::min<std::size_t>(place, kHauteurPage);
    std::vector<std::string> lignes;
    for (const std::string& paragraphe : Paragraphes(Octets(texte))) {
        for (std::string& ligne : Coupe(paragraphe, droite - gauche, place - lignes.size()))
            lignes.push_back(std::move(ligne));
        if (lignes.size() >= place) break;
    }
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const double y = haut + static_cast<double>(i) * pas;
        if (i > 0 && y + encre > bas) break;
        const double largeur = LargeurOctets(lignes[i]);
        double x = gauche;
        if (alignH_ == AlignH::Droite) x = droite - largeur;
        else if (alignH_ == AlignH::Centre) x = (gauche + droite - largeur) / 2;
        Ligne(x, y, lignes[i]);
    }
    HPDF_Page_GRestore(e_->page);
    AppliqueStylo();
}

void SurfacePdf::Trait(int x1, int y1, int x2, int y2) {
    HPDF_Page_MoveTo(e_->page, static_cast<HPDF_REAL>(x1 * kPt), static_cast<HPDF_REAL>(Y(y1)));
    HPDF_Page_LineTo(e_->page, static_cast<HPDF_REAL>(x2 * kPt), static_cast<HPDF_REAL>(Y(y2)));
    HPDF_Page_Stroke(e_->page);
}

void SurfacePdf::Cadre(int x1, int y1, int x2, int y2) {
    HPDF_Page_Rectangle(e_->page, static_cast<HPDF_REAL>(x1 * kPt), static_cast<HPDF_REAL>(Y(y2)),
                        static_cast<HPDF_REAL>((x2 - x1) * kPt), static_cast<HPDF_REAL>((y2 - y1) * kPt));
    if (brosse_.pleine) {
        const Couleur c = brosse_.couleur;
        HPDF_Page_SetRGBFill(e_->page, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
        HPDF_Page_FillStroke(e_->page);
    } else {
        HPDF_Page_Stroke(e_->page);
    }
}

namespace {
HPDF_Image Charge(HPDF_Doc doc, const QImage& image) {
    const QByteArray jpeg = Jpeg(image);
    return HPDF_LoadJpegImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(jpeg.constData()),
                                     static_cast<HPDF_UINT>(jpeg.size()));
}
}  // namespace

void SurfacePdf::Place(void* objet, const QRect& rect) {
    HPDF_Page_DrawImage(e_->page, static_cast<HPDF_Image>(objet), static_cast<HPDF_REAL>(rect.left() * kPt),
                        static_cast<HPDF_REAL>(Y(rect.top() + rect.height())), static_cast<HPDF_REAL>(rect.width() * kPt),
                        static_cast<HPDF_REAL>(rect.height() * kPt));
}

// The same image (the same QImage::cacheKey) is encoded once per document;
// every page that shows it refers to that one image object.
void SurfacePdf::Image(const QImage& image, const QRect& rect) {
    if (image.isNull() || rect.width() <= 0 || rect.height() <= 0) return;
    auto it = e_->images.find(image.cacheKey());
    if (it == e_->images.end()) {
        HPDF_Image objet = Charge(e_->doc, image);
        if (!objet) return;
        it = e_->images.emplace(image.cacheKey(), objet).first;
    }
    Place(it->second, rect);
}

// The curve is drawn into a bitmap of the rectangle's size at the page's
// resolution, then placed as a picture.
void SurfacePdf::Courbe(const TTest& test, const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QImage bitmap = ImageDeCourbe(&test, rect.size(), 1.0);
    if (HPDF_Image objet = Charge(e_->doc, bitmap)) Place(objet, rect);  // each curve is drawn once
}

}  // namespace qrv
