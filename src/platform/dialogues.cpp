#include "dialogues.h"

#include <QStringList>

namespace qrv {

QString Dialogues::Lignes(QString texte) {
    texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texte.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texte;
}

QString Dialogues::FiltreQt(const QString& filtre) {
    const QStringList parts = filtre.split(QLatin1Char('|'));
    QStringList filtres;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString motifs = parts[i + 1];
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description may already show the patterns; Qt reads the last
        // parenthesis as the patterns, so it must hold them with blanks.
        const qsizetype p = description.lastIndexOf(QLatin1Char('('));
        if (p >= 0) description.truncate(p);
        filtres << description.trimmed() + QStringLiteral(" (") + motifs + QLatin1Char(')');
    }
    return filtres.join(QStringLiteral(";;"));
}

}  // namespace qrv
