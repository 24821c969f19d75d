#pragma once
// A new pipe air test run from the menu of a main window in debug mode, as
// the operator runs it: DN 300 PVC over 25 m from R1, "Non Standard" for
// 10 s, then the run on its own clock held at 45 mbar, which ends CONFORME
// with 50 samples.

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>

#include "assistrealisetestform.h"
#include "controles.h"
#include "mainwindow.h"
#include "saisienouveautestform.h"

namespace qrv::test {

class PiloteEssaiAir {
public:
    explicit PiloteEssaiAir(TMainWindow& w) : w_(w), run_(w.DialogueRun()) {
        run_->FixeHorloge([this] { return t_; });
    }

    // Runs the run window to its end once it is up (it opens when the form
    // before it has closed, or at once for a test run again).
    void Arme() {
        auto* attente = new QTimer(&w_);
        attente->start(10);
        QObject::connect(attente, &QTimer::timeout, &w_, [this, attente] {
            if (!run_->isVisible()) return;
            attente->stop();
            attente->deleteLater();
            run_->BtnStabilisationClick();
            Ticks(2, 20);
            Ticks(55, 55);  // 10 s of stabilisation in debug mode
            Ticks(55, 45);  // the test phase
            Ticks(5, 10);   // depressurisation
        });
    }

    // The characteristics typed and ">>" pressed, in the form shown by
    // "Canalisation"; the run then follows.
    void RemplitCaracteristiques() {
        TSaisieNouveauTestForm* f = w_.DialogueNouveauTest();
        Tape(f, "Diam", QStringLiteral("300"));
        Tape(f, "Long", QStringLiteral("25"));
        Tape(f, "Reg1", QStringLiteral("R1"));
        C<QComboBox>(f, "ComboMater")->setCurrentText(QStringLiteral("PVC"));
        QTest::mouseClick(C<QRadioButton>(f, "RadioMethode4"), Qt::LeftButton);
        Tape(f, "EditDureeTest", QStringLiteral("10"));
        Arme();
        C<QPushButton>(f, "BtnSuite")->click();
    }

    // The whole test, from the menu.
    void Lance() {
        QTimer::singleShot(0, &w_, [this] { RemplitCaracteristiques(); });
        w_.Action(QStringLiteral("NouvTestAirCana"))->trigger();
    }

private:
    void Ticks(int n, double p) {
        for (int i = 0; i < n && run_->isVisible(); ++i) {
            t_ += 200;
            run_->NouvelleMesure(p);
            run_->TimerSerieTimer();
            QCoreApplication::processEvents();
        }
    }

    TMainWindow& w_;
    TAssistRealiseTestForm* run_;
    std::int64_t t_ = 0;
};

}  // namespace qrv::test
