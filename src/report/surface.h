#pragma once
// What the page engine draws on: a QPainter (preview image, printer) or the
// PDF writer. Every coordinate is in the surface's device units, already
// converted from the layout unit by the engine.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>

namespace qrv {

class TTest;

struct Couleur {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Couleur&) const = default;
};

inline constexpr Couleur kNoir{0, 0, 0};
inline constexpr Couleur kBlanc{255, 255, 255};
inline constexpr Couleur kRouge{255, 0, 0};
inline constexpr Couleur kVert{0, 128, 0};
inline constexpr Couleur kGrisClair{192, 192, 192};
inline constexpr Couleur kBleuCiel{78, 179, 232};

enum class StyleTrait { Plein, Pointille, TiretPoint };
enum class AlignH { Gauche = 0, Droite = 1, Centre = 2 };
enum class AlignV { Haut = 0, Bas = 1 };

struct Stylo {
    Couleur couleur = kNoir;
    StyleTrait style = StyleTrait::Plein;
    int largeur = 1;
};
struct Brosse {
    Couleur couleur = kBlanc;
    bool pleine = true;
};
struct Police {
    std::string nom = "Times New Roman";
    int hauteur = 10;  // cell height, device units
    bool gras = false, italique = false;
    Couleur couleur = kNoir;
};

class Surface {
public:
    virtual ~Surface() = default;

    virtual void FixeStylo(const Stylo& s) = 0;
    virtual void FixeBrosse(const Brosse& b) = 0;
    virtual void FixePolice(const Police& p) = 0;
    virtual void FixeAlignement(AlignH h, AlignV v) = 0;

    // (x, y): left end, centre or right end by the alignment; y the top.
    virtual void EcrireTexte(int x, int y, const std::string& texte) = 0;
    // From the top-left corner, clipped to the rectangle; line breaks inside
    // the text start new lines. The painter's surface does not wrap; the PDF
    // surface wraps at blanks (whole words, only the lines that fit).
    virtual void EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte) = 0;
    virtual int HauteurTexte(const std::string& texte) = 0;
    virtual int LargeurTexte(const std::string& texte) = 0;
    virtual void Trait(int x1, int y1, int x2, int y2) = 0;
    virtual void Cadre(int x1, int y1, int x2, int y2) = 0;
    // The picture stretched into the rectangle.
    virtual void Image(const QImage& image, const QRect& rect) = 0;
    // The pressure curve of the test inside the rectangle.
    virtual void Courbe(const TTest& test, const QRect& rect) = 0;
};

}  // namespace qrv
