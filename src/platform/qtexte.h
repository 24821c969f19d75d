#pragma once
// The core holds texts as UTF-8 std::string; the windows hold QString.

#include <QString>
#include <string>

class QWidget;

namespace qrv {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Keeps what the dossier file can hold (Windows-1252) in every text field
// below `racine` (line edits, editable combo boxes, multi-line fields),
// whether typed or pasted: anything else is dropped as it arrives, so a
// save never fails on a character.
void FiltreSaisieCp1252(QWidget* racine);
bool EstSaisieCp1252(const QString& texte);
QString SaisieCp1252(const QString& texte);

}  // namespace qrv
