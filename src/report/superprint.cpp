#include "superprint.h"

#include <QImage>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "reglages.h"

namespace qrv {

TSuperPrint::TSuperPrint(std::string dossierProgramme) : dossierProgramme_(std::move(dossierProgramme)) {}
TSuperPrint::~TSuperPrint() = default;

Surface& TSuperPrint::Surf() {
    if (!surface_) throw std::logic_error("Aucune surface de dessin choisie pour l'impression");
    return *surface_;
}

void TSuperPrint::ChoisirSurface(Surface& surface, TCible cible) {
    surface_ = &surface;
    cible_ = cible;
    surface.FixeStylo(stylo_);
    surface.FixeBrosse(brosse_);
    surface.FixePolice(police_);
    surface.FixeAlignement(alignH_, alignV_);
}

void TSuperPrint::LacheSurface() { surface_ = nullptr; }

// Drawing state: kept here and handed whole to the surface on every change,
// so that a surface chosen later starts from the same state.
void TSuperPrint::CouleurStylo(Couleur c) { stylo_.couleur = c, Surf().FixeStylo(stylo_); }
void TSuperPrint::StyleStylo(StyleTrait s) { stylo_.style = s, Surf().FixeStylo(stylo_); }
void TSuperPrint::LargeurStylo(int w) { stylo_.largeur = w, Surf().FixeStylo(stylo_); }
void TSuperPrint::CouleurBrosse(Couleur c) { brosse_.couleur = c, Surf().FixeBrosse(brosse_); }
void TSuperPrint::BrossePleine(bool pleine) { brosse_.pleine = pleine, Surf().FixeBrosse(brosse_); }
void TSuperPrint::NomPolice(const std::string& nom) { police_.nom = nom, Surf().FixePolice(police_); }
void TSuperPrint::HauteurDePolice(int h) { police_.hauteur = h, Surf().FixePolice(police_); }
void TSuperPrint::StylePolice(bool gras, bool italique) {
    police_.gras = gras, police_.italique = italique;
    Surf().FixePolice(police_);
}
void TSuperPrint::CouleurPolice(Couleur c) { police_.couleur = c, Surf().FixePolice(police_); }
void TSuperPrint::Alignement(AlignH h, AlignV v) {
    alignH_ = h;
    alignV_ = v;
    Surf().FixeAlignement(h, v);
}

void TSuperPrint::StyleTitre(Couleur couleur) {
    CouleurStylo(kNoir);
    StyleStylo(StyleTrait::Plein);
    CouleurBrosse(kNoir);
    BrossePleine(false);
    NomPolice("Times New Roman");
    HauteurDePolice(HauteurPolice(60));
    StylePolice(true, false);
    CouleurPolice(couleur);
    Alignement(AlignH::Centre);
}

void TSuperPrint::EcrireTexte(int x, int y, const std::string& t) { Surf().EcrireTexte(x, y, t); }
void TSuperPrint::EcrireDansCadre(int g, int h, int d, int b, const std::string& t) { Surf().EcrireDansCadre(g, h, d, b, t); }

// The text's words in lines of whole words no wider than `largeur` when a
// word allows, at most maxLignes of them; false when words are left over.
bool TSuperPrint::Coupe(const std::string& texte, int largeur, std::size_t maxLignes, std::vector<std::string>& lignes) {
    lignes.clear();
    for (std::size_t mot, fin = 0; (mot = texte.find_first_not_of(' ', fin)) != std::string::npos;) {
        fin = std::min(texte.find(' ', mot), texte.size());
        const std::string m = texte.substr(mot, fin - mot);
        if (!lignes.empty() && LargeurTexte(lignes.back() + " " + m) <= largeur) lignes.back() += " " + m;
        else if (lignes.size() == maxLignes) return false;
        else lignes.push_back(m);
    }
    return true;
}

// The start of the line, whole characters, followed by "…" within the width.
std::string TSuperPrint::Abrege(const std::string& ligne, int largeur) {
    static const std::string kSuite = "…";
    std::string debut;
    for (std::size_t i = 0, n; i < ligne.size(); i += n) {
        for (n = 1; i + n < ligne.size() && (static_cast<unsigned char>(ligne[i + n]) & 0xC0) == 0x80;) ++n;
        if (LargeurTexte(debut + ligne.substr(i, n) + kSuite) > largeur) break;
        debut += ligne.substr(i, n);
    }
    while (!debut.empty() && debut.back() == ' ') debut.pop_back();
    return debut + kSuite;
}

void TSuperPrint::EcrireAjuste(int gauche, int haut, int droite, int bas, const std::string& texte, int hauteurMin) {
    const int hauteur = police_.hauteur, largeur = droite - gauche;
    std::vector<std::string> lignes;
    int pas = 0;
    for (int h = hauteur;; h = std::max(hauteurMin, std::min(h - 1, h * 9 / 10))) {
        HauteurDePolice(h);
        pas = std::max(1, HauteurTexte("Hg"));
        const bool complet = Coupe(texte, largeur, static_cast<std::size_t>(std::max(1, (bas - haut) / pas)), lignes);
        const bool tient = complet && std::all_of(lignes.begin(), lignes.end(),
                                                  [&](const std::string& l) { return LargeurTexte(l) <= largeur; });
        if (tient || h <= hauteurMin) {
            for (std::string& ligne : lignes)
                if (LargeurTexte(ligne) > largeur) ligne = Abrege(ligne, largeur);
            if (!complet) lignes.back() = Abrege(lignes.back() + " ", largeur);
            break;
        }
    }
    const int x = alignH_ == AlignH::Gauche ? gauche : alignH_ == AlignH::Droite ? droite : (gauche + droite) / 2;
    for (std::size_t i = 0; i < lignes.size(); ++i) EcrireTexte(x, haut + static_cast<int>(i) * pas, lignes[i]);
    HauteurDePolice(hauteur);
}

int TSuperPrint::HauteurTexte(const std::string& t) { return Surf().HauteurTexte(t); }
int TSuperPrint::LargeurTexte(const std::string& t) { return Surf().LargeurTexte(t); }
void TSuperPrint::Trait(int x1, int y1, int x2, int y2) { Surf().Trait(x1, y1, x2, y2); }
void TSuperPrint::Cadre(int x1, int y1, int x2, int y2) { Surf().Cadre(x1, y1, x2, y2); }
void TSuperPrint::DessinerCourbe(const TTest& test, const QRect& rect) { Surf().Courbe(test, rect); }

std::string TSuperPrint::CheminImage(const std::string& nom) const {
    std::string relatif = nom;
    std::replace(relatif.begin(), relatif.end(), '\\', '/');
    return CheminLogo(relatif, dossierProgramme_);
}

// Pictures are read at most at 300 dpi: on the PDF writer a device unit is
// a tenth of a millimetre (254 dpi), on a printer or the preview a pixel,
// whose resolution may be higher than a picture needs.
double TSuperPrint::PixelsParUnite() const {
    constexpr double kPppUtiles = 300.0;
    if (cible_ == ciblePdf) return kPppUtiles / 254.0;
    return std::min(1.0, kPppUtiles / std::max(1, conv_.metrique.pppX));
}

// The picture fitted and centred in the rectangle, scaled once per size for
// the whole document, so that every page showing it shares the same image.
void TSuperPrint::PlaceImage(const QImage& image, const QRect& rect) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
    const Rectangle r = AjusteImage(image.width(), image.height(),
                                    {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
    const int w = r.droite - r.gauche, h = r.bas - r.haut;
    if (w <= 0 || h <= 0) return;
    const QImage& utile = images_.AlaTaille(image, PixelsUtiles(image.size(), w, h, PixelsParUnite()));
    Surf().Image(utile, QRect(r.gauche, r.haut, w, h));
}

// By the first four characters of the extension: ".JPG" (replaced by the
// "picture lost" image when unreadable) and ".BMP"; anything else, ".jpeg"
// included, draws nothing. Metafiles have no reader here and draw nothing.
// Each file is read once until the engine forgets its pictures; a file that is not a regular file
// or is larger than any picture is refused with a message.
void TSuperPrint::DessinerImage(const std::string& fichier, const QRect& rect) {
    const auto point = fichier.rfind('.');
    std::string ext = point == std::string::npos ? "" : fichier.substr(point, 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".JPG") {
        const QImage* image = &images_.Fichier(fichier, "JPG");
        if (image->isNull()) image = &images_.Fichier(CheminImage("PHOTPERD.JPG"), "JPG");
        PlaceImage(*image, rect);
    } else if (ext == ".BMP") {
        const QImage& image = images_.Fichier(fichier, "BMP");
        if (image.isNull()) throw std::runtime_error("Impossible de lire l'image " + fichier);
        PlaceImage(image, rect);
    }
}

// The accreditation logo is meant to be a JPEG; a bitmap chosen in the
// settings is read as well rather than failing every page.
void TSuperPrint::DessinerJpeg(const std::string& jpeg, const QRect& rect) {
    const QImage& image = images_.Octets(jpeg, "du logo d'accréditation");
    if (image.isNull()) throw std::runtime_error("Le logo d'accréditation n'est pas une image lisible");
    PlaceImage(image, rect);
}

}  // namespace qrv
