// The program at work, then ended by a signal: started by the recovery copy
// test, it changes the cover, lets the periodic copy be written, measures a
// test in debug mode, says "pret" on standard output and runs its event loop
// until SIGKILL, or SIGTERM, ends it.
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "demarrage.h"
#include "dialoguesscript.h"
#include "essaiairdebug.h"
#include "mainwindow.h"
#include "pagedegardeform.h"

using namespace qrv;

namespace {

[[noreturn]] void Echec(const char* raison) {
    std::fprintf(stderr, "secours_enfant: %s\n", raison);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    if (argc != 2) Echec("usage: secours_enfant DOSSIER_DES_RAPPORTS/");
    DialoguesScript d;
    Reglages reglages;
    reglages.Rapports = argv[1];
    TMainWindow w(reglages, QCoreApplication::applicationDirPath(), d, true);
    w.show();
    QCoreApplication::processEvents();

    // The cover changed, then the copy the 30-second timer writes.
    Tape(w.PageDeGarde(), "EditCommune", QStringLiteral("Voiron"));
    w.MajCopieSecours();

    // A measured test: the copy is written at once after the run.
    d.reponses << Bouton::Oui;  // the calibration question of debug mode's console
    test::PiloteEssaiAir(w).Lance();
    if (w.Rapport.NbTests() != 1 || w.Rapport.Test(1).NbMesures != 50) Echec("the test was not measured");

    std::puts("pret");
    std::fflush(stdout);
    return QApplication::exec();
}
