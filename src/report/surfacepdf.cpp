#include "surfacepdf.h"

#include <hpdf.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "courbe.h"
#include "texte.h"

namespace qrv {

struct SurfacePdf::Ecrivain {
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_Font fonte = nullptr;
    HPDF_STATUS erreur = 0, detail = 0;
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
    if (!auteur.empty()) HPDF_SetInfoAttr(e_->doc, HPDF_INFO_AUTHOR, Octets(auteur).c_str());
    if (!titre.empty()) HPDF_SetInfoAttr(e_->doc, HPDF_INFO_TITLE, Octets(titre).c_str());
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

void SurfacePdf::VerifieErreur() {
    if (!e_->doc || e_->erreur == 0) return;
    char texte[96];
    std::snprintf(texte, sizeof texte, "Erreur du générateur PDF (code 0x%04lX, %lu)",
                  static_cast<unsigned long>(e_->erreur), static_cast<unsigned long>(e_->detail));
    throw std::runtime_error(texte);
}

// The writer saves into a temporary file of the same folder, flushed to the
// disk, then renamed over the name asked for: a reader never sees half a
// report, and a failed save leaves the previous file as it was.
void SurfacePdf::Termine(const std::string& chemin) {
    VerifieErreur();
    const std::filesystem::path cible(chemin);
    const std::filesystem::path dossier = cible.has_parent_path() ? cible.parent_path() : ".";
    std::string temporaire = (dossier / ("." + cible.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0) throw std::runtime_error("Impossible d'écrire le fichier " + chemin + " : " + std::strerror(errno));
    ::close(fd);
    const HPDF_STATUS statut = HPDF_SaveToFile(e_->doc, temporaire.c_str());
    Abandonne();
    bool ok = statut == HPDF_OK;
    int err = ok ? 0 : EIO;
    const int relu = ok ? ::open(temporaire.c_str(), O_RDONLY) : -1;
    if (ok && (relu < 0 || ::fsync(relu) != 0)) ok = false, err = errno;
    if (relu >= 0) ::close(relu);
    const mode_t masque = ::umask(0);
    ::umask(masque);
    if (ok && ::chmod(temporaire.c_str(), 0666 & ~masque) != 0) ok = false, err = errno;
    if (ok && ::rename(temporaire.c_str(), chemin.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(temporaire.c_str());
        throw std::runtime_error("Impossible d'écrire le fichier " + chemin + " : " + std::strerror(err ? err : EIO));
    }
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

double SurfacePdf::LargeurOctets(const std::string& octets) const {
    if (!e_->fonte || taille_ <= 0 || octets.empty()) return 0.0;
    const HPDF_TextWidth l = HPDF_Font_TextWidth(e_->fonte, reinterpret_cast<const HPDF_BYTE*>(octets.data()),
                                                 static_cast<HPDF_UINT>(octets.size()));
    return l.width * taille_ / 1000.0 / kPt;
}

// The writer's line height: the height of the face's bounding box at the
// current size (what the writer itself spaces lines of a text box by), in
// tenths of a millimetre.
double SurfacePdf::HauteurEcriture() const {
    if (!e_->fonte) return 0.0;
    const HPDF_Box boite = HPDF_Font_GetBBox(e_->fonte);
    return static_cast<double>(boite.top - boite.bottom) * taille_ / 1000.0 / kPt;
}

int SurfacePdf::LargeurTexte(const std::string& texte) { return static_cast<int>(std::lround(LargeurOctets(Octets(texte)))); }

int SurfacePdf::HauteurTexte(const std::string&) { return static_cast<int>(std::lround(HauteurEcriture())) - 3; }

// One line of text whose top is at yHaut.
void SurfacePdf::Ligne(double x, double yHaut, const std::string& octets) {
    if (!e_->fonte || taille_ <= 0 || octets.empty()) return;
    const double ligneDeBase = Y(yHaut) - HPDF_Font_GetAscent(e_->fonte) * taille_ / 1000.0;
    const Couleur c = police_.couleur;
    HPDF_Page_BeginText(e_->page);
    HPDF_Page_SetFontAndSize(e_->page, e_->fonte, static_cast<HPDF_REAL>(taille_));
    HPDF_Page_SetRGBFill(e_->page, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    HPDF_Page_TextOut(e_->page, static_cast<HPDF_REAL>(x * kPt), static_cast<HPDF_REAL>(ligneDeBase), octets.c_str());
    HPDF_Page_EndText(e_->page);
}

void SurfacePdf::EcrireTexte(int x, int y, const std::string& texte) {
    const std::string octets = Octets(texte);
    const int largeur = static_cast<int>(std::lround(LargeurOctets(octets)));
    if (alignH_ == AlignH::Droite) x -= largeur;
    else if (alignH_ == AlignH::Centre) x -= largeur / 2;
    if (alignV_ == AlignV::Bas) y -= HauteurTexte(texte);
    Ligne(x, y, octets);
}

// A paragraph cut at its blanks into lines of the whole words that fit the
// width, as a PDF writer's text box does; the blanks where a line is cut are
// dropped. A word wider than the width stands alone on its line.
std::vector<std::string> SurfacePdf::Coupe(const std::string& paragraphe, double largeur) const {
    std::vector<std::string> lignes;
    std::size_t debut = 0, fin = 0;  // the current line, up to the end of its last word
    for (std::size_t mot; (mot = paragraphe.find_first_not_of(' ', fin)) != std::string::npos;) {
        const std::size_t apres = std::min(paragraphe.find(' ', mot), paragraphe.size());
        if (fin > debut && LargeurOctets(paragraphe.substr(debut, apres - debut)) > largeur) {
            lignes.push_back(paragraphe.substr(debut, fin - debut));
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
    std::vector<std::string> lignes;
    for (const std::string& paragraphe : Paragraphes(Octets(texte)))
        for (std::string& ligne : Coupe(paragraphe, droite - gauche)) lignes.push_back(std::move(ligne));
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const double y = haut + static_cast<double>(i) * HauteurEcriture();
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

// Every placement is an image object of its own, even for the same picture.
void SurfacePdf::Image(const QImage& image, const QRect& rect) {
    if (image.isNull() || rect.width() <= 0 || rect.height() <= 0) return;
    const QByteArray jpeg = Jpeg(image);
    HPDF_Image objet = HPDF_LoadJpegImageFromMem(e_->doc, reinterpret_cast<const HPDF_BYTE*>(jpeg.constData()),
                                                 static_cast<HPDF_UINT>(jpeg.size()));
    if (!objet) return;
    HPDF_Page_DrawImage(e_->page, objet, static_cast<HPDF_REAL>(rect.left() * kPt),
                        static_cast<HPDF_REAL>(Y(rect.top() + rect.height())), static_cast<HPDF_REAL>(rect.width() * kPt),
                        static_cast<HPDF_REAL>(rect.height() * kPt));
}

// The curve is drawn into a bitmap of the rectangle's size at the page's
// resolution, then placed as a picture.
void SurfacePdf::Courbe(const TTest& test, const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    QImage bitmap(rect.width(), rect.height(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter p(&bitmap);
        DessineCourbe(p, test, 0, 0, rect.width(), rect.height());
    }
    Image(bitmap, rect);
}

}  // namespace qrv
