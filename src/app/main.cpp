#include "demarrage.h"
#include "dialogues.h"
#include "fichiersur.h"
#include "mainwindow.h"

int main(int argc, char** argv) {
    // A file-size limit makes a write fail with its message, not end the program.
    qrv::IgnoreSignalTailleFichier();
    qrv::TApplication application(argc, argv);
    qrv::DialoguesQt dialogues;
    application.FixeDialogues(&dialogues);
    qrv::Reglages reglages;
    auto fenetre = qrv::PrepareFenetre(reglages, dialogues, QApplication::arguments());
    if (!fenetre) return 1;
    dialogues.FixeParent(fenetre.get());
    fenetre->show();
    return QApplication::exec();
}
