#pragma once
// Removable media: on Linux a drive is the mount point that holds a folder;
// it is removable when its block device says so in /sys/block/*/removable.

#include <QString>

namespace qrv {

bool EstAmovible(const QString& dossier);
qint64 EspaceLibre(const QString& dossier);

// Copies a file byte for byte; a destination left incomplete is deleted.
bool CopieFichier(const QString& source, const QString& destination);

}  // namespace qrv
