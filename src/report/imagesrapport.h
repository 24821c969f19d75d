#pragma once
// The pictures of one report: every picture file or logo is read once, with
// bounds (its size on disk, the pixels decoded), and each size it is drawn at
// is scaled once. The scaled images keep their identity (QImage::cacheKey)
// for the whole document, so that a surface may encode each of them once.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "fichiersur.h"

namespace qrv {

// A picture is decoded to at most this many pixels: a whole A4 page at
// 300 dpi is 8.7 million.
inline constexpr std::int64_t kPixelsMaxImage = 16LL * 1024 * 1024;

struct LectureImage {
    QImage image;       // null when unreadable or refused
    std::string refus;  // a French message when the file was refused (not merely unreadable)
};

// A picture file read in the given format ("JPG", "BMP"). A file missing or
// not a picture gives a null image; a file that is not a regular file or is
// larger than kTailleMaxFichierImage is refused without being opened for reading.
LectureImage LitImageFichier(const std::string& chemin, const char* format);
// A picture held in memory: JPEG first, then any format Qt knows.
LectureImage LitImageOctets(const std::string& octets, const std::string& nom);

// The pixels a rectangle of w x h device units needs: the device's units
// times `pixelsParUnite`, never more than the picture has.
QSize PixelsUtiles(QSize source, int w, int h, double pixelsParUnite);

class ImagesRapport {
public:
    // Null when unreadable; throws std::runtime_error when refused.
    const QImage& Fichier(const std::string& chemin, const char* format);
    const QImage& Octets(const std::string& octets, const std::string& nom);
    // The picture at the given pixel size, scaled once.
    const QImage& AlaTaille(const QImage& source, QSize pixels);
    void Vide();

private:
    std::map<std::tuple<std::string, std::string, std::int64_t, std::int64_t>, QImage> fichiers_;
    std::map<std::string, QImage> octets_;
    std::map<std::tuple<qint64, int, int>, QImage> tailles_;
};

}  // namespace qrv
