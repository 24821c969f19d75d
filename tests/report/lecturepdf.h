#pragma once
// Reads a PDF the way a reader does, through poppler's command-line tools:
// words with their boxes (pdftotext -bbox-layout), fonts, images, pages.
// Positions are converted back into tenths of a millimetre from the page's
// top-left corner, the unit the report is laid out in.

#include <optional>
#include <string>
#include <vector>

namespace qrv::test {

struct Mot {
    int page = 0;  // from 1
    double gauche = 0, haut = 0, droite = 0, bas = 0;
    std::string texte;
    double centre() const { return (gauche + droite) / 2; }
};

struct LignePdf {
    int page = 0;
    std::vector<Mot> mots;
};

// The words of a text, split at blanks.
std::vector<std::string> Decoupe(const std::string& texte);

// Standard output of a shell command; its exit status in `statut`.
std::string Commande(const std::string& ligne, int* statut = nullptr);

// A page as poppler renders it at 100 dots per inch: one byte per pixel in
// grey, three (red, green, blue) in colour, rows from the top. Nothing when
// the page cannot be rendered.
struct RenduPage {
    int largeur = 0, hauteur = 0, canaux = 1;
    std::string octets;
    const unsigned char* Pixel(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(octets.data()) +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(canaux);
    }
};
std::optional<RenduPage> RendPage(const std::string& pdf, int page, bool gris);
// Tenths of a millimetre (the report's unit) as a pixel of that rendering.
inline double PixelDe(double unites) { return unites * 100.0 / 254.0; }

class LecturePdf {
public:
    explicit LecturePdf(const std::string& chemin);

    int NbPages() const { return nbPages_; }
    // The first run of consecutive words of a line of page `page` that reads
    // `texte` (words separated by blanks), as one box.
    std::optional<Mot> Cherche(int page, const std::string& texte) const;
    // The same, only on the line whose top lies within 10 units of y.
    std::optional<Mot> Cherche(int page, const std::string& texte, double y) const;
    bool Contient(int page, const std::string& texte) const { return Cherche(page, texte).has_value(); }
    // Every line of the page as its words joined by one blank.
    std::vector<std::string> Lignes(int page) const;
    // Every word of the page with its box.
    std::vector<Mot> Mots(int page) const;

    struct Police {
        std::string nom, type, codage;
        bool incorporee = true;
    };
    std::vector<Police> Polices() const;

    struct Image {
        int page = 0, largeur = 0, hauteur = 0;
        std::string codage;
    };
    std::vector<Image> Images() const;

private:
    std::string chemin_;
    int nbPages_ = 0;
    std::vector<LignePdf> lignes_;
};

}  // namespace qrv::test
