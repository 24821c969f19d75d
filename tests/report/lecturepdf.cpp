/*
 * Runs poppler's command-line tools through a shell pipe and turns their text output into the
 * words, lines, fonts, images and page renderings of a PDF. The constructor reads the word layout
 * once: in the -bbox-layout output, a page marker advances the page number, a line marker opens a
 * new LignePdf and each word joins the last line. Word coordinates are converted from points to
 * tenths of a millimetre, and pdfinfo supplies the page count. Cherche, Lignes and Mots only scan
 * that stored list, while Polices and Images run their tool again on each call.
 */
#include "lecturepdf.h"

#include <array>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace qrv::test {

namespace {

constexpr double kUnitesParPoint = 254.0 / 72.0;

std::string Cite(const std::string& s) { return "'" + s + "'"; }

// Decodes the XML entities that pdftotext writes in word text; &amp; is handled last so that a
// word reading &amp;lt; ends as &lt; and not <.
std::string Entites(std::string s) {
    const std::pair<const char*, const char*> table[] = {
        {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entite, car] : table)
        for (std::size_t i; (i = s.find(entite)) != std::string::npos;) s.replace(i, std::string(entite).size(), car);
    return s;
}

// Reads the number after nom=" on the line and converts it from points (1/72 inch) to tenths of a
// millimetre, 254 per inch, so xMin="36" gives 127; an absent attribute gives 0.
double Attribut(const std::string& ligne, const char* nom) {
    const auto i = ligne.find(std::string(nom) + "=\"");
    if (i == std::string::npos) return 0;
    return std::stod(ligne.substr(i + std::string(nom).size() + 2)) * kUnitesParPoint;
}

}  // namespace

std::vector<std::string> Decoupe(const std::string& texte) {
    std::istringstream flux(texte);
    std::vector<std::string> mots;
    for (std::string m; flux >> m;) mots.push_back(m);
    return mots;
}

// Only standard output is captured, so several callers append 2>/dev/null; the status is the exit
// code when the command ended normally and -1 otherwise, and a failing command still returns what
// it printed.
std::string Commande(const std::string& ligne, int* statut) {
    FILE* p = popen(ligne.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run " + ligne);
    std::string sortie;
    std::array<char, 4096> tampon;
    for (std::size_t n; (n = fread(tampon.data(), 1, tampon.size(), p)) > 0;) sortie.append(tampon.data(), n);
    const int brut = pclose(p);
    if (statut) *statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    return sortie;
}

// Renders one page at 100 dpi into <pdf>-rendu-<page>.pgm or .ppm, with -singlefile keeping the
// page number out of the name. The header is magic, width, height and maximum, then one blank that
// get() skips before the raw samples. Nothing is returned on another magic, a maximum other than
// 255, or samples that cannot all be read, which also covers an image never written.
std::optional<RenduPage> RendPage(const std::string& pdf, int page, bool gris) {
    const std::string n = std::to_string(page), image = pdf + "-rendu-" + n;
    Commande(std::string("pdftoppm ") + (gris ? "-gray " : "") + "-r 100 -singlefile -f " + n + " -l " + n + " " +
             Cite(pdf) + " " + Cite(image));
    std::ifstream f(image + (gris ? ".pgm" : ".ppm"), std::ios::binary);
    RenduPage r;
    r.canaux = gris ? 1 : 3;
    std::string forme;
    int maximum = 0;
    f >> forme >> r.largeur >> r.hauteur >> maximum;
    f.get();
    r.octets.resize(static_cast<std::size_t>(r.largeur) * static_cast<std::size_t>(r.hauteur) *
                    static_cast<std::size_t>(r.canaux));
    f.read(r.octets.data(), static_cast<std::streamsize>(r.octets.size()));
    if (forme != (gris ? "P5" : "P6") || maximum != 255 || !f) return std::nullopt;
    return r;
}

LecturePdf::LecturePdf(const std::string& chemin) : chemin_(chemin) {
    std::istringstream flux(Commande("pdftotext -bbox-layout " + Cite(chemin) + " - 2>/dev/null"));
    const std::regex mot(R"(<word xMin="[^"]*" yMin="[^"]*" xMax="[^"]*" yMax="[^"]*">(.*)</word>)");
    int page = 0;
    for (std::string ligne; std::getline(flux, ligne);) {
        std::smatch m;
        // A word seen before any line marker has no line to join and is dropped.
        if (ligne.find("<page ") != std::string::npos) ++page;
        else if (ligne.find("<line ") != std::string::npos) lignes_.push_back({page, {}});
        else if (std::regex_search(ligne, m, mot) && !lignes_.empty())
            lignes_.back().mots.push_back({page, Attribut(ligne, "xMin"), Attribut(ligne, "yMin"), Attribut(ligne, "xMax"),
                                           Attribut(ligne, "yMax"), Entites(m[1])});
    }
    std::smatch m;
    const std::string info = Commande("pdfinfo " + Cite(chemin) + " 2>/dev/null");
    if (std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) nbPages_ = std::stoi(m[1]);
}

std::optional<Mot> LecturePdf::Cherche(int page, const std::string& texte) const {
    return Cherche(page, texte, -1.0);
}

// A y of -1, as passed by the two-argument form, disables the line filter; otherwise only lines
// whose first word's top lies within 10 units (1 mm) of y are tried. The box takes its left, top
// and bottom from the first matched word and its right from the last, and carries the text as
// passed, not as split.
std::optional<Mot> LecturePdf::Cherche(int page, const std::string& texte, double y) const {
    const std::vector<std::string> cherches = Decoupe(texte);
    if (cherches.empty()) return std::nullopt;
    for (const LignePdf& l : lignes_) {
        if (l.page != page || l.mots.empty()) continue;
        if (y >= 0 && std::abs(l.mots.front().haut - y) > 10) continue;
        for (std::size_t i = 0; i + cherches.size() <= l.mots.size(); ++i) {
            bool egal = true;
            for (std::size_t k = 0; k < cherches.size() && egal; ++k) egal = l.mots[i + k].texte == cherches[k];
            if (!egal) continue;
            Mot boite = l.mots[i];
            boite.droite = l.mots[i + cherches.size() - 1].droite;
            boite.texte = texte;
            return boite;
        }
    }
    return std::nullopt;
}

std::vector<std::string> LecturePdf::Lignes(int page) const {
    std::vector<std::string> resultat;
    for (const LignePdf& l : lignes_) {
        if (l.page != page) continue;
        std::string s;
        for (const Mot& m : l.mots) s += (s.empty() ? "" : " ") + m.texte;
        resultat.push_back(s);
    }
    return resultat;
}

std::vector<Mot> LecturePdf::Mots(int page) const {
    std::vector<Mot> mots;
    for (const LignePdf& l : lignes_)
        if (l.page == page) mots.insert(mots.end(), l.mots.begin(), l.mots.end());
    return mots;
}

std::vector<LecturePdf::Police> LecturePdf::Polices() const {
    std::istringstream flux(Commande("pdffonts " + Cite(chemin_) + " 2>/dev/null"));
    std::vector<Police> polices;
    std::string ligne;
    std::getline(flux, ligne), std::getline(flux, ligne);  // heading and rule
    // name, type (two words: "Type 1"), encoding, emb, sub, uni, object, generation
    const std::regex forme(R"(^(\S+)\s+(Type 1|Type 1C|TrueType|CID \S+|Type 3)\s+(\S+)\s+(yes|no)\s)");
    // Rows that do not fit the pattern are skipped; the emb column alone decides incorporee.
    while (std::getline(flux, ligne)) {
        std::smatch m;
        if (std::regex_search(ligne, m, forme)) polices.push_back({m[1], m[2], m[3], m[4] == "yes"});
    }
    return polices;
}

std::vector<LecturePdf::Image> LecturePdf::Images() const {
    std::istringstream flux(Commande("pdfimages -list " + Cite(chemin_) + " 2>/dev/null"));
    std::vector<Image> images;
    std::string ligne;
    // Skips the two heading lines; a row is kept only when all nine leading columns were read, the
    // page and sizes as numbers.
    std::getline(flux, ligne), std::getline(flux, ligne);
    while (std::getline(flux, ligne)) {
        std::istringstream champs(ligne);
        Image i;
        std::string num, type, couleur, comp, bpc;
        champs >> i.page >> num >> type >> i.largeur >> i.hauteur >> couleur >> comp >> bpc >> i.codage;
        if (champs) images.push_back(i);
    }
    return images;
}

}  // namespace qrv::test
