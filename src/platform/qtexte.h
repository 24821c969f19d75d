#pragma once
// The core holds texts as UTF-8 std::string; the windows hold QString.

#include <QString>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QLabel;
class QLineEdit;
class QObject;
class QValidator;
class QWidget;

namespace qrv {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

// A list of lines (remarks, mentions) as the text of a multi-line field, and
// back; an empty field is no line at all.
QString TexteDeLignes(const std::vector<std::string>& lignes);
std::vector<std::string> LignesDeTexte(const QString& texte,
                                       std::size_t max = std::numeric_limits<std::size_t>::max());

// A picture held as the bytes of its file (null when they are none), and a
// picture shown fitted in a label (cleared for a null one).
QImage ImageDeOctets(const std::string& octets);
void AfficheImage(QLabel* cadre, const QImage& image);

// Keeps what the dossier file can hold (Windows-1252) in every text field
// below `racine` (line edits, editable combo boxes, multi-line fields),
// whether typed or pasted: anything else is dropped as it arrives, so a
// save never fails on a character.
void FiltreSaisieCp1252(QWidget* racine);

// A field (or a table cell's editor) where a number is typed: a decimal comma
// becomes a point as it is typed or pasted; the text is held as
// FiltreSaisieCp1252 holds it.
void ChampDecimal(QLineEdit* champ);
bool EstSaisieCp1252(const QString& texte);
QString SaisieCp1252(const QString& texte);

}  // namespace qrv
