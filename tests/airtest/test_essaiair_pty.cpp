// An air test in real time over a pseudo-terminal: the run window and the
// console link of the program, quorvel-console-sim at the other end obeying
// B9, BA, BB and B8.
#include <QTemporaryDir>
#include <QTest>

#include "arreturgenceform.h"
#include "assistrealisetestform.h"
#include "dialoguesscript.h"
#include "liaisonconsole.h"
#include "lienrun.h"
#include "simulateurpty.h"
#include "test.h"
#include "vocabulaire.h"

using namespace qrv;

class TestEssaiAirPty : public QObject {
    Q_OBJECT
private slots:
    void nonStandardTestPasses() {
        QTemporaryDir dossier;
        const QString lien = dossier.filePath(QStringLiteral("console"));
        // A section that leaks 2 mbar/s at 100 mbar: the console's slow and
        // fast deflations go quicker, and the 2 s of test (even if the ticks
        // come late on a busy machine) stay well within the 15 mbar.
        auto sim = DemarreSimulateur(lien, {"--type", "BP/NG", "--version", "01.04", "--pression", "0", "--fuite",
                                            "120", "--pompe", "60"});
        QVERIFY(sim);
        DialoguesScript d;
        Reglages r;
        r.Peripheriques[0] = lien.toStdString();
        r.FrequenceAcquisition = 10;
        TLiaisonConsole liaison(r, d);
        liaison.FixeAttenteReponse(300);
        liaison.OuvrirLiaison();
        QTRY_VERIFY_WITH_TIMEOUT(liaison.Connecte(), 10000);

        TAssistRealiseTestForm run(d);
        BrancheRun(liaison, run, &run);
        TTest test{Instant{2026, 12, 12, 9, 0, 0}};
        test.TypeTest = "TEST A L'AIR DE CANALISATION";
        test.Methode = "Non Standard";
        test.PressionDepart = "100";
        test.ChutePression = "15";
        test.DureeTest = "2";
        OptionsRun o;
        o.console = liaison.Etat().Description();
        o.stabilisationS = 1;
        run.FormShow(test, o);
        run.show();
        run.BtnStabilisationClick();
        // The run's 200 ms tick, in real time.
        for (int i = 0; i < 150 && run.isVisible(); ++i) {
            QTest::qWait(kPeriodeTickMs);
            run.TimerSerieTimer();
        }
        QVERIFY(!run.isVisible());
        QCOMPARE(test.Resultat, std::string(kConforme));
        QCOMPARE(test.NbMesures, 10);
        QVERIFY(liaison.PressionActuelle() <= 15.0);
    }
};

QTEST_MAIN(TestEssaiAirPty)
#include "test_essaiair_pty.moc"
