#pragma once
// quorvel-console-sim on a pseudo-terminal for the end-to-end tests: started
// with its symlink at `lien`, stopped when the returned object goes.

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

namespace qrv {

struct ArretSimulateur {
    void operator()(QProcess* p) const {
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill();
        delete p;
    }
};
using Simulateur = std::unique_ptr<QProcess, ArretSimulateur>;

// Null when the simulator does not start; otherwise its pty is at `lien`.
inline Simulateur DemarreSimulateur(const QString& lien, const QStringList& options) {
    Simulateur p(new QProcess);
    p->setStandardErrorFile(QProcess::nullDevice());  // its log of every command
    p->start(QStringLiteral(QRV_SIMULATEUR), QStringList{"--lien", lien} + options);
    if (!p->waitForStarted(5000)) return nullptr;
    for (int i = 0; i < 100 && !QFileInfo::exists(lien); ++i) QTest::qWait(20);
    return p;
}

}  // namespace qrv
