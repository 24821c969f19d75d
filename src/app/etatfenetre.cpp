#include "etatfenetre.h"

#include <QSettings>

namespace qrv {
namespace {

const QString kCle = QStringLiteral("Fenetre/Separateur");

QSettings Registre() { return QSettings(QStringLiteral("HALVORIC"), QStringLiteral("Quorvel 2")); }

}  // namespace

QByteArray EtatSeparateur() { return Registre().value(kCle).toByteArray(); }

void RetientEtatSeparateur(const QByteArray& etat) {
    QSettings s = Registre();
    s.setValue(kCle, etat);
    s.sync();
}

}  // namespace qrv
