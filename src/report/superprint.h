#pragma once
// The drawing engine of the inspection report: the conversion of the layout
// unit (tenths of a millimetre from the margins) into the device units of
// the surface it draws on, the drawing state, the primitives the page
// painters call, and the pictures of one document. It knows no dossier, no
// page list and no job: the painters (pages.h) take what they draw as
// arguments, the jobs (imprimer.h) choose the surface and the conversions.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "imagesrapport.h"
#include "metrique.h"
#include "surface.h"

namespace qrv {

class TTest;

// A rectangle by its four sides, the way the page layouts are written.
inline QRect RectEntre(int gauche, int haut, int droite, int bas) {
    return QRect(gauche, haut, droite - gauche, bas - haut);
}

// What the surface is: pictures are read at most at 300 dpi, the device's
// own resolution bounding them on the preview and the printer.
enum TCible : std::uint8_t { cibleApercu = 0, cibleImprimante = 1, ciblePdf = 2 };

class TSuperPrint {
public:
    // `dossierProgramme`: where the program's own pictures live (the logos
    // shipped with it, the "picture lost" image).
    explicit TSuperPrint(std::string dossierProgramme = {});
    ~TSuperPrint();
    TSuperPrint(const TSuperPrint&) = delete;
    TSuperPrint& operator=(const TSuperPrint&) = delete;

    // The surface drawn on until it is let go; the drawing state is handed
    // to it whole, so that it starts from the state the engine is in.
    void ChoisirSurface(Surface& surface, TCible cible);
    void LacheSurface();
    void FixeConversions(const Conversions& conversions) { conv_ = conversions; }
    const Conversions& Conv() const { return conv_; }
    const Metrique& Metriques() const { return conv_.metrique; }
    // The pictures read so far are let go (a new document, a new pagination).
    void OublieImages() { images_.Vide(); }
    // A picture file named as the dossier names it: the operator's copy in
    // the logos folder when there is one, otherwise the program folder's.
    std::string CheminImage(const std::string& nom) const;

    // Conversions.
    int PosX(int a) const { return conv_.PosX(a); }
    int PosY(int a) const { return conv_.PosY(a); }
    int LongX(int a) const { return conv_.LongX(a); }
    int LongY(int a) const { return conv_.LongY(a); }
    int EpaisseurTrait(int a) const { return conv_.EpaisseurTrait(a); }
    int HauteurPolice(int a) const { return conv_.HauteurPolice(a); }

    // Drawing state.
    void CouleurStylo(Couleur c);
    void StyleStylo(StyleTrait s);
    void LargeurStylo(int w);
    void CouleurBrosse(Couleur c);
    void BrossePleine(bool pleine);
    void NomPolice(const std::string& nom);
    void HauteurDePolice(int h);
    void StylePolice(bool gras, bool italique);
    void CouleurPolice(Couleur c);
    void Alignement(AlignH h, AlignV v = AlignV::Haut);
    // A page's title: plain black pen, hollow brush, Times New Roman bold
    // at 60, centred, written in `couleur`.
    void StyleTitre(Couleur couleur);

    // Primitives, in device units.
    void EcrireTexte(int x, int y, const std::string& texte);
    void EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte);
    // The text inside the rectangle from its top, each line aligned in it as
    // set, on every surface alike: cut at its blanks into lines at the
    // current font height when they fit, else at the largest height down to
    // `hauteurMin` at which they do (the height is set back after). What
    // does not fit even then is left out, the line shown ending with "…".
    void EcrireAjuste(int gauche, int haut, int droite, int bas, const std::string& texte, int hauteurMin);
    int HauteurTexte(const std::string& texte);
    int LargeurTexte(const std::string& texte);
    void Trait(int x1, int y1, int x2, int y2);
    void Cadre(int x1, int y1, int x2, int y2);
    void DessinerImage(const std::string& fichier, const QRect& rect);
    void DessinerJpeg(const std::string& jpeg, const QRect& rect);
    void DessinerCourbe(const TTest& test, const QRect& rect);

private:
    Surface& Surf();
    void PlaceImage(const QImage& image, const QRect& rect);
    double PixelsParUnite() const;
    bool Coupe(const std::string& texte, int largeur, std::size_t maxLignes, std::vector<std::string>& lignes);
    std::string Abrege(const std::string& ligne, int largeur);

    std::string dossierProgramme_;
    Conversions conv_;
    Surface* surface_ = nullptr;
    TCible cible_ = cibleApercu;
    Stylo stylo_;
    Brosse brosse_;
    Police police_;
    AlignH alignH_ = AlignH::Gauche;
    AlignV alignV_ = AlignV::Haut;
    ImagesRapport images_;
};

}  // namespace qrv
