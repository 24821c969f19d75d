#pragma once
// The engine's surface on the PDF writer (libharu): an A4 portrait document
// whose unit is a tenth of a millimetre, y downwards from the page's top, as
// the report lays it out. Fonts are the standard 14 of every PDF reader,
// referenced by name and not embedded; pictures go in as JPEG, each image
// (by its QImage::cacheKey) encoded once per document and shared by every
// page that shows it. Texts are cut to what their line or box can show
// before they reach the writer.

#include <memory>
#include <string>
#include <vector>

#include "surface.h"

namespace qrv {

// The French explanation of a fault of the PDF writer, naming its code.
std::string MessageErreurPdf(unsigned long code, unsigned long detail);

class SurfacePdf : public Surface {
public:
    SurfacePdf();
    ~SurfacePdf() override;
    SurfacePdf(const SurfacePdf&) = delete;
    SurfacePdf& operator=(const SurfacePdf&) = delete;

    // Document: begin (with its first page), further pages, then either the
    // file written whole (temporary file renamed over the name) or nothing.
    void Commence(const std::string& auteur, const std::string& titre);
    void NouvellePage();
    void Termine(const std::string& chemin);  // throws std::runtime_error
    void Abandonne();
    bool EnCours() const;
    // Throws when the writer reported a fault since the last check, with
    // the fault explained in French.
    void VerifieErreur();

    void FixeStylo(const Stylo& s) override;
    void FixeBrosse(const Brosse& b) override;
    void FixePolice(const Police& p) override;
    void FixeAlignement(AlignH h, AlignV v) override;
    void EcrireTexte(int x, int y, const std::string& texte) override;
    // Unlike the painter's surface, wraps the text at its blanks, as a PDF
    // writer's text box does: the whole words that fit, nothing outside.
    void EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte) override;
    int HauteurTexte(const std::string& texte) override;
    int LargeurTexte(const std::string& texte) override;
    void Trait(int x1, int y1, int x2, int y2) override;
    void Cadre(int x1, int y1, int x2, int y2) override;
    void Image(const QImage& image, const QRect& rect) override;
    void Courbe(const TTest& test, const QRect& rect) override;

    static constexpr int kLargeurPage = 2100, kHauteurPage = 2970;  // tenths of a millimetre
    struct Ecrivain;  // the writer's handles

private:
    void AppliqueStylo();
    void Ligne(double x, double yHaut, const std::string& octets);
    std::vector<std::string> Coupe(const std::string& paragraphe, double largeur, std::size_t maxLignes) const;
    void Place(void* objet, const QRect& rect);
    double LargeurOctets(const std::string& octets) const;
    double HauteurEcriture() const;

    std::unique_ptr<Ecrivain> e_;
    int taille_ = 0;  // points
    Stylo stylo_;
    Brosse brosse_;
    Police police_;
    AlignH alignH_ = AlignH::Gauche;
    AlignV alignV_ = AlignV::Haut;
};

}  // namespace qrv
