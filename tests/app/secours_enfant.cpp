// The program at work, then killed: started by the recovery copy test, it
// changes the cover, lets the periodic copy be written, measures a test in
// debug mode, says "pret" on standard output and waits for SIGKILL.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "assistrealisetestform.h"
#include "demarrage.h"
#include "dialoguesscript.h"
#include "mainwindow.h"
#include "pagedegardeform.h"
#include "saisienouveautestform.h"

using namespace qrv;

namespace {

[[noreturn]] void Echec(const char* raison) {
    std::fprintf(stderr, "secours_enfant: %s\n", raison);
    std::exit(2);
}

void Tape(QWidget* f, const char* nom, const char* texte) {
    auto* e = f->findChild<QLineEdit*>(QLatin1String(nom));
    if (!e) Echec(nom);
    e->selectAll();
    QTest::keyClicks(e, QLatin1String(texte));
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
    Tape(w.PageDeGarde(), "EditCommune", "Voiron");
    w.MajCopieSecours();

    // A 10 s air test held at 45 mbar, on the run's own clock.
    std::int64_t t = 0;
    TAssistRealiseTestForm* run = w.DialogueRun();
    run->FixeHorloge([&t] { return t; });
    const auto ticks = [&](int n, double p) {
        for (int i = 0; i < n && run->isVisible(); ++i) {
            t += 200;
            run->NouvelleMesure(p);
            run->TimerSerieTimer();
            QCoreApplication::processEvents();
        }
    };
    QTimer::singleShot(0, &w, [&] {
        TSaisieNouveauTestForm* f = w.DialogueNouveauTest();
        Tape(f, "Diam", "300");
        Tape(f, "Long", "25");
        Tape(f, "Reg1", "R1");
        f->findChild<QComboBox*>("ComboMater")->setCurrentText(QStringLiteral("PVC"));
        QTest::mouseClick(f->findChild<QRadioButton*>("RadioMethode4"), Qt::LeftButton);
        Tape(f, "EditDureeTest", "10");
        auto* attente = new QTimer(&w);
        attente->start(10);
        QObject::connect(attente, &QTimer::timeout, &w, [&, attente] {
            if (!run->isVisible()) return;
            attente->stop();
            run->BtnStabilisationClick();
            ticks(2, 20);
            ticks(55, 55);
            ticks(55, 45);
            ticks(5, 10);
        });
        f->findChild<QPushButton*>("BtnSuite")->click();
    });
    w.Action(QStringLiteral("NouvTestAirCana"))->trigger();
    if (w.Rapport.NbTests() != 1 || w.Rapport.Test(1).NbMesures != 50) Echec("the test was not measured");

    std::puts("pret");
    std::fflush(stdout);
    for (;;) ::pause();
}
