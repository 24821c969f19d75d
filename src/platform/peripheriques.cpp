/*
 * Decides whether a folder sits on removable media by going from its mount's device to the whole
 * disk in sysfs, reports free space, and copies files in 64 KiB blocks.
 */
#include "peripheriques.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace qrv {
namespace {

// "/dev/sdb1" -> "sdb", "/dev/mmcblk0p1" -> "mmcblk0", "/dev/nvme0n1p2" -> "nvme0n1".
QString DisqueDe(QString peripherique) {
    // Links are followed to the real device node before its last name is kept.
    peripherique = QFileInfo(peripherique).canonicalFilePath().section(QLatin1Char('/'), -1);
    // A partition has its own entry under its disk in /sys/class/block.
    const QString classe = QStringLiteral("/sys/class/block/") + peripherique;
    if (QFileInfo::exists(classe + QStringLiteral("/partition")))
        return QFileInfo(QFileInfo(classe).canonicalFilePath()).dir().dirName();
    return peripherique;
}

}  // namespace

bool EstAmovible(const QString& dossier) {
    if (!QFileInfo(dossier).isDir()) return false;
    const QStorageInfo stockage(dossier);
    if (!stockage.isValid() || !stockage.isReady()) return false;
    QFile amovible(QStringLiteral("/sys/block/") + DisqueDe(QString::fromLocal8Bit(stockage.device())) +
                   QStringLiteral("/removable"));
    // A disk without that file counts as fixed.
    if (!amovible.open(QIODevice::ReadOnly)) return false;
    return amovible.readAll().trimmed() == "1";
}

qint64 EspaceLibre(const QString& dossier) { return QStorageInfo(dossier).bytesAvailable(); }

bool CopieFichier(const QString& source, const QString& destination) {
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly)) return false;
    QFile sortie(destination);
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool ok = true;
    while (ok && !entree.atEnd()) {
        const QByteArray bloc = entree.read(1 << 16);
        // An empty read before the end counts as a failure, so the loop cannot spin.
        ok = !bloc.isEmpty() && sortie.write(bloc) == bloc.size();
    }
    ok = ok && sortie.flush();
    sortie.close();
    if (!ok) sortie.remove();
    return ok;
}

}  // namespace qrv
