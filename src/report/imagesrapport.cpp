/*
 * Reads report pictures from files or memory under two bounds, the bytes in the source and the
 * pixels decoded, and caches them in ImagesRapport. LitImageFichier and LitImageOctets return a
 * LectureImage; the cache methods turn its refus text into std::runtime_error and cache a null
 * image like any other. AlaTaille keeps one scaled copy per source cacheKey and pixel size. Vide
 * clears all three maps, which destroys every image whose reference was handed out before.
 */
#include "imagesrapport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <sys/stat.h>

namespace qrv {

namespace {

std::string Refus(const std::string& nom, const std::string& raison) { return "L'image " + nom + " " + raison; }

// Pixels decoded at most: the report's bound, and what Qt lets a reader
// allocate (four bytes a pixel, half of it, the decoder working at a larger
// scale before the last step).
std::int64_t PixelsPermis() {
    std::int64_t permis = kPixelsMaxImage;
    const int limiteMo = QImageReader::allocationLimit();
    // allocationLimit is in megabytes, and a non-positive value leaves only the report's bound.
    // For example, a 256 MB limit gives 256 * 1024 * 1024 / 8 = 33,554,432 pixels, which is above
    // kPixelsMaxImage, so 16,777,216 is kept.
    if (limiteMo > 0) permis = std::min(permis, static_cast<std::int64_t>(limiteMo) * 1024 * 1024 / 8);
    return permis;
}

// Large photos are decoded at a reduced size, which JPEG decoding does
// without ever holding the whole picture.
QImage LitBorne(QImageReader& lecteur) {
    const QSize taille = lecteur.size();
    const std::int64_t pixels = static_cast<std::int64_t>(taille.width()) * taille.height();
    const std::int64_t permis = PixelsPermis();
    if (taille.isValid() && pixels > permis) {
        // Scaling both sides by the square root of the ratio keeps the aspect ratio and brings the
        // area down to the bound. For example, 8000 x 6000 (48 M pixels) against 16,777,216 gives
        // f ≈ 0.5912, so the picture is read at 4729 x 3547.
        const double f = std::sqrt(static_cast<double>(permis) / static_cast<double>(pixels));
        lecteur.setScaledSize(QSize(std::max(1, static_cast<int>(taille.width() * f)),
                                    std::max(1, static_cast<int>(taille.height() * f))));
    }
    return lecteur.read();
}

}  // namespace

LectureImage LitImageFichier(const std::string& chemin, const char* format) {
    struct stat etat {};
    // A failing stat, such as a missing file, gives an empty LectureImage: a null image with no
    // refus, so a missing picture is not an error.
    if (::stat(chemin.c_str(), &etat) != 0) return {};
    if (!S_ISREG(etat.st_mode)) return {QImage(), Refus(chemin, "n'est pas un fichier ordinaire")};
    if (static_cast<std::uint64_t>(etat.st_size) > kTailleMaxFichierImage)
        return {QImage(), Refus(chemin, "dépasse la taille permise de 64 Mo : ce n'est pas une image de rapport")};
    QImageReader lecteur(QString::fromStdString(chemin), format);
    return {LitBorne(lecteur), {}};
}

LectureImage LitImageOctets(const std::string& octets, const std::string& nom) {
    if (octets.size() > kTailleMaxFichierImage)
        return {QImage(), Refus(nom, "dépasse la taille permise de 64 Mo : ce n'est pas une image de rapport")};
    QByteArray tableau = QByteArray::fromRawData(octets.data(), static_cast<qsizetype>(octets.size()));
    // Each attempt uses a fresh buffer and reader over the same bytes: JPEG is forced first, then
    // Qt picks the format. fromRawData does not copy, so `octets` must outlive these readers,
    // which it does within this call.
    for (const char* format : {"JPG", static_cast<const char*>(nullptr)}) {
        QBuffer tampon(&tableau);
        tampon.open(QIODevice::ReadOnly);
        QImageReader lecteur(&tampon, format ? QByteArray(format) : QByteArray());
        QImage image = LitBorne(lecteur);
        if (!image.isNull()) return {image, {}};
    }
    // Neither attempt decoded anything, so the result is null without refus.
    return {};
}

QSize PixelsUtiles(QSize source, int w, int h, double pixelsParUnite) {
    // Sizes are rounded up: 100 x 50 units at 2.5 pixels a unit asks for 250 x 125. If either side
    // would reach the source's, the source size is kept, so a picture is never enlarged.
    const int l = static_cast<int>(std::ceil(w * pixelsParUnite)), ht = static_cast<int>(std::ceil(h * pixelsParUnite));
    if (l >= source.width() || ht >= source.height()) return source;
    return QSize(std::max(1, l), std::max(1, ht));
}

const QImage& ImagesRapport::Fichier(const std::string& chemin, const char* format) {
    struct stat etat {};
    const bool present = ::stat(chemin.c_str(), &etat) == 0;
    const std::int64_t taille = present ? static_cast<std::int64_t>(etat.st_size) : -1;
    // The key includes the size and the modification time in nanoseconds, so a file changed on
    // disk is read again. A missing file keys as size -1 and time 0.
    const std::int64_t date = present ? static_cast<std::int64_t>(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec : 0;
    const auto cle = std::make_tuple(chemin, std::string(format), taille, date);
    if (const auto it = fichiers_.find(cle); it != fichiers_.end()) return it->second;
    LectureImage lu = LitImageFichier(chemin, format);
    // A refusal throws before anything is cached, so every later request checks the file again.
    // Unreadable files do give a cached null image.
    if (!lu.refus.empty()) throw std::runtime_error(lu.refus);
    return fichiers_.emplace(cle, std::move(lu.image)).first->second;
}

const QImage& ImagesRapport::Octets(const std::string& octets, const std::string& nom) {
    // Keyed by the whole byte content; `nom` only names the picture in a refusal.
    if (const auto it = octets_.find(octets); it != octets_.end()) return it->second;
    LectureImage lu = LitImageOctets(octets, nom);
    if (!lu.refus.empty()) throw std::runtime_error(lu.refus);
    return octets_.emplace(octets, std::move(lu.image)).first->second;
}

const QImage& ImagesRapport::AlaTaille(const QImage& source, QSize pixels) {
    // At the source's own size, the source itself is returned without a copy.
    if (pixels == source.size()) return source;
    const auto cle = std::make_tuple(source.cacheKey(), pixels.width(), pixels.height());
    if (const auto it = tailles_.find(cle); it != tailles_.end()) return it->second;
    // The caller's pixel size already carries the proportions, so the aspect ratio is not enforced
    // again here.
    return tailles_.emplace(cle, source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)).first->second;
}

void ImagesRapport::Vide() {
    tailles_.clear();
    fichiers_.clear();
    octets_.clear();
}

}  // namespace qrv
