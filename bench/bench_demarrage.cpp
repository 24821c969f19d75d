// Start-up time: from the launch of the process to the main window shown,
// without the splash's wait. bench/demarrage.sh starts it several times and
// gives the launch time (CLOCK_REALTIME, nanoseconds) as its argument.
#include <QApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "demarrage.h"
#include "dialogues.h"
#include "mainwindow.h"

namespace {

long long Maintenant() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

double Ms(long long de, long long a) { return static_cast<double>(a - de) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    const long long entree = Maintenant();
    const long long lancement = argc > 1 ? std::atoll(argv[1]) : entree;
    int n = 1;  // the program's own command line: no file, no "debug"
    qrv::TApplication application(n, argv);
    const long long application_prete = Maintenant();
    qrv::DialoguesQt dialogues;
    application.FixeDialogues(&dialogues);
    qrv::Reglages reglages;
    auto fenetre = qrv::PrepareFenetre(reglages, dialogues, {QString::fromLocal8Bit(argv[0])}, qrv::Demarrage{{}, 0});
    if (!fenetre) return 1;
    const long long fenetre_prete = Maintenant();
    dialogues.FixeParent(fenetre.get());
    fenetre->show();
    while (!fenetre->windowHandle() || !fenetre->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();  // the first paint
    const long long montree = Maintenant();
    std::printf("total %.1f ms: chargement %.1f, application %.1f, fenetre %.1f, affichage %.1f\n",
                Ms(lancement, montree), Ms(lancement, entree), Ms(entree, application_prete),
                Ms(application_prete, fenetre_prete), Ms(fenetre_prete, montree));
    return 0;
}
