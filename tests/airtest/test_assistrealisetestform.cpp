// The run window driven through its handlers on a clock of the test's: a
// reading and a 200 ms tick at a time, so that minutes of a run take
// milliseconds.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "afficheurled.h"
#include "barrepression.h"
#include "arreturgenceform.h"
#include "assistrealisetestform.h"
#include "cadranpression.h"
#include "dialoguesscript.h"
#include "fleche.h"
#include "test.h"
#include "vocabulaire.h"

using namespace qrv;

class TestAssistRealiseTest : public QObject {
    Q_OBJECT

    DialoguesScript d_;
    std::unique_ptr<TAssistRealiseTestForm> f_;
    TTest test_{Instant{2026, 12, 12, 9, 0, 0}};
    std::int64_t t_ = 0;
    std::string envoye_;
    bool connecte_ = true;

    // A 100mB-85mB test of `duree` seconds, shown as LancerTest shows it,
    // with a stabilisation of 10 s.
    void Montre(const char* duree = "300", bool ng = true) {
        test_ = TTest(Instant{2026, 12, 12, 9, 0, 0});
        test_.TypeTest = "TEST A L'AIR DE CANALISATION";
        test_.Methode = "100mB-85mB";
        test_.PressionDepart = "100";
        test_.ChutePression = "15";
        test_.DureeTest = duree;
        LiaisonRun lien;
        lien.connecte = [this] { return connecte_; };
        lien.envoie = [this](std::string_view o) { envoye_ += o; };
        f_ = std::make_unique<TAssistRealiseTestForm>(d_, std::move(lien));
        f_->FixeHorloge([this] { return t_; });
        OptionsRun options;
        options.console = DescriptionDe(ng ? TypeDeConsole::BPNG : TypeDeConsole::BP);
        options.stabilisationS = 10;
        options.horloge = [] { return Instant{2026, 12, 12, 10, 30, 0}; };
        f_->FormShow(test_, std::move(options));
        f_->show();
    }
    // `n` ticks, each after a reading of `p`.
    void Ticks(int n, double p) {
        for (int i = 0; i < n && f_->isVisible(); ++i) {
            t_ += 200;
            f_->NouvelleMesure(p);
            f_->TimerSerieTimer();
            QCoreApplication::processEvents();  // a close the run asked for
        }
    }
    // Pressurisation from the ground up, 10 s of stabilisation above
    // 108.5 %, then the test phase started at `p`.
    void JusquAuTest(double p) {
        f_->BtnStabilisationClick();
        Ticks(2, 50);
        Ticks(60, 110);
        Ticks(1, p);
    }

private slots:
    void init() {
        d_ = DialoguesScript();
        t_ = 0;
        envoye_.clear();
        connecte_ = true;
    }

    // Held at 95 mbar for 300 s: CONFORME, 1500 samples, the window closed,
    // and the byte-family console driven B9 00 6E, BA 00 64, B8, BB 00 0F, B8.
    void heldPressurePasses() {
        Montre();
        QCOMPARE(test_.Resultat, std::string(kNonEffectue));
        JusquAuTest(95);
        QCOMPARE(f_->Run()->PhaseEssai(), 4);
        Ticks(1501, 95);
        QVERIFY(f_->Urgence()->isVisible());  // the completion depressurises first
        Ticks(5, 10);
        QVERIFY(!f_->isVisible());
        QCOMPARE(test_.Resultat, std::string(kConforme));
        QCOMPARE(test_.NbMesures, 1500);
        QCOMPARE(test_.DureeEffective, std::string("300"));
        QCOMPARE(test_.PressionFinale, std::string("95.0"));
        QCOMPARE(envoye_, std::string("\xB9\x00\x6E\xBA\x00\x64\xB8\xBB\x00\x0F\xB8", 11));
    }

    // Falling below 85 mbar: NON CONFORME at once, then the emergency window
    // until the section is safe.
    void leavingTheBandFails() {
        Montre();
        JusquAuTest(95);
        Ticks(600, 95);
        Ticks(1, 84.9);
        QCOMPARE(test_.Resultat, std::string(kNonConforme));
        QCOMPARE(test_.PressionFinale, std::string("84.9"));
        QVERIFY(f_->Urgence()->isVisible());
        Ticks(5, 40);
        QVERIFY(f_->Urgence()->isVisible());
        Ticks(3, 10);
        QVERIFY(!f_->Urgence()->isVisible());
        QVERIFY(!f_->isVisible());
    }

    // Going on before the stabilisation's end asks first, and Enter answers
    // No: the run stays in its stabilisation.
    void skippingTheStabilisationDefaultsToNo() {
        Montre();
        f_->BtnStabilisationClick();
        Ticks(2, 50);
        Ticks(5, 110);
        QCOMPARE(f_->Run()->Page(), 1);
        f_->SuivantClick();
        QCOMPARE(d_.messages.size(), 1);
        QCOMPARE(d_.messages[0].parDefaut, Bouton::Non);
        QCOMPARE(f_->Run()->Page(), 1);
        QVERIFY(f_->Run()->PhaseEssai() < 4);
    }

    void stopInterrupts() {
        Montre();
        JusquAuTest(95);
        Ticks(10, 95);
        f_->UrgenceBtnClick();
        QVERIFY(f_->Urgence()->isVisible());
        Ticks(20, 5);
        QVERIFY(!f_->isVisible());
        QCOMPARE(test_.Resultat, std::string("INTERRUPTION DU TEST PAR OPERATEUR"));
    }

    // Closing during stabilisation under pressure asks; Ignore keeps the run,
    // Cancel records the verdict of the phase and depressurises.
    void closingDuringStabilisation() {
        Montre();
        f_->BtnStabilisationClick();
        Ticks(5, 105);
        d_.reponses << Bouton::Ignorer;
        f_->close();
        QVERIFY(f_->isVisible());
        QCOMPARE(d_.messages.last().parDefaut, Bouton::Ignorer);
        d_.reponses << Bouton::Annuler;
        f_->close();
        QCOMPARE(test_.Resultat, std::string("PRESSURISATION IMPOSSIBLE"));
        Ticks(20, 5);
        QVERIFY(!f_->isVisible());
    }

    // `n` ticks without a reading, the link in the state `connecte_`.
    void TicksSansMesure(int n) {
        for (int i = 0; i < n && f_->isVisible(); ++i) {
            t_ += 200;
            f_->TimerSerieTimer();
            QCoreApplication::processEvents();
        }
    }
    QString Led(const char* nom) { return f_->findChild<TAfficheurLED*>(nom)->Texte(); }
    bool Visible(const char* nom) { return f_->findChild<QWidget*>(nom)->isVisible(); }
    QString PressionUrgence() { return f_->Urgence()->findChild<QLabel*>("LabelPression")->text(); }

    // A lost link shows at once, in every phase: no pressure, no guidance,
    // a notice; the display comes back with the readings.
    void lostLinkShowsAtOnce_data() {
        QTest::addColumn<int>("phase");
        QTest::newRow("avant") << 0;
        QTest::newRow("pressurisation") << 2;
        QTest::newRow("essai") << 4;
        QTest::newRow("depressurisation") << 5;
    }
    void lostLinkShowsAtOnce() {
        QFETCH(int, phase);
        Montre();
        if (phase >= 2) {
            f_->BtnStabilisationClick();
            Ticks(2, 50);
        }
        if (phase >= 4) Ticks(60, 110);
        if (phase >= 5) f_->UrgenceBtnClick();
        const char* led = phase >= 4 ? "LEDPression2" : "LEDPression1";
        QVERIFY(!Visible("LabLiaison"));
        connecte_ = false;
        f_->ConnexionChange(false);
        QVERIFY(Visible("LabLiaison"));
        QCOMPARE(Led(led), QStringLiteral("  ---.-"));
        if (phase >= 4) QCOMPARE(f_->findChild<TBarrePression*>("BarrePression")->Texte(), QStringLiteral("--- mB"));
        QVERIFY(!f_->findChild<TFleche*>("FlecheMonte")->Active());
        QVERIFY(!f_->findChild<TFleche*>("FlecheDescend")->Active());
        if (phase == 5) {
            QVERIFY(f_->Urgence()->isVisible());
            QCOMPARE(PressionUrgence(), QStringLiteral("inconnue (liaison interrompue)"));
        }
        connecte_ = true;
        f_->ConnexionChange(true);
        Ticks(1, 105);
        QVERIFY(!Visible("LabLiaison"));
        QCOMPARE(Led(led), QStringLiteral("  105.0"));
        if (phase >= 4) QCOMPARE(f_->findChild<TBarrePression*>("BarrePression")->Texte(), QStringLiteral("105.0 mB"));
        if (phase == 2) QVERIFY(f_->findChild<TFleche*>("FlecheMonte")->Active());
    }

    // A reconnection during the depressurisation orders the deflation again
    // (the identification stopped the console); STOP stays out of reach of
    // the keyboard; "Fin" waits for the end of the depressurisation.
    void reconnectionDeflatesAgain() {
        Montre();
        JusquAuTest(95);
        QVERIFY(f_->findChild<QWidget*>("UrgenceBtn")->focusPolicy() == Qt::NoFocus);
        Ticks(1500, 95);
        QVERIFY(f_->Urgence()->isVisible());
        auto* fin = f_->findChild<QPushButton*>("BtnSuivant");
        QVERIFY(!fin->isEnabled());
        envoye_.clear();
        connecte_ = false;
        f_->ConnexionChange(false);
        connecte_ = true;
        f_->ConnexionChange(true);
        QCOMPARE(envoye_, std::string("\xBB\x00\x0F", 3));
        f_->NouvelleMesure(64.37, QStringLiteral("64.37 mB"));
        QCOMPARE(PressionUrgence(), QStringLiteral("64.37 mB"));
        // The emergency window cannot be closed while it depressurises.
        f_->Urgence()->close();
        QVERIFY(f_->Urgence()->isVisible());
        Ticks(2, 10);
        QVERIFY(!f_->isVisible());
        QCOMPARE(test_.Resultat, std::string(kConforme));
    }

    // Readings that stop in the test phase for longer than 20 s end it
    // without a verdict, and the operator is told why; a shorter silence
    // does not.
    void readingsThatStopEndTheTest() {
        Montre();
        JusquAuTest(95);
        Ticks(50, 95);
        connecte_ = false;
        TicksSansMesure(100);
        QCOMPARE(f_->Run()->PhaseEssai(), 4);
        TicksSansMesure(1);
        QCOMPARE(test_.Resultat, std::string(kNonEffectue));
        QTRY_VERIFY(!d_.messages.isEmpty());
        QVERIFY(d_.messages.last().texte.contains(QStringLiteral("depuis plus de 20 secondes")));
        QVERIFY(f_->Urgence()->isVisible());
    }

    // "Précédent" is never offered: page 2 is the test phase to its end.
    void previousIsNeverOffered() {
        Montre();
        auto* precedent = f_->findChild<QPushButton*>("BtnPrecedent");
        QVERIFY(!precedent->isEnabled());
        f_->BtnStabilisationClick();
        Ticks(2, 50);
        QVERIFY(!precedent->isEnabled());
        Ticks(60, 110);
        QCOMPARE(f_->Run()->Page(), 2);
        QVERIFY(!precedent->isEnabled());
        Ticks(10, 95);
        QVERIFY(!precedent->isEnabled());
        f_->UrgenceBtnClick();
        QVERIFY(!precedent->isEnabled());
    }

    // Without a link, "Pressurisation & stabilisation" warns and starts nothing.
    void stabilisationNeedsTheLink() {
        Montre();
        connecte_ = false;
        f_->BtnStabilisationClick();
        QCOMPARE(d_.messages.size(), 1);
        QCOMPARE(d_.messages[0].texte, QStringLiteral("La transmission avec le matériel de test semble interrompue.\r\n"
                                                      "Veuillez vérifier le câblage et l'alimentation du testeur."));
        QCOMPARE(f_->Run()->PhaseEssai(), 0);
        QVERIFY(envoye_.empty());
    }

    // By keyboard: Space on the first action starts the run; a second Space
    // presses nothing (neither STOP nor "Annuler").
    void spaceStartsTheRunOnce() {
        Montre();
        QApplication::setActiveWindow(f_.get());
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f_->Run()->PhaseEssai(), 2);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != f_->findChild<QWidget*>("UrgenceBtn"));
        QVERIFY(focus != f_->findChild<QWidget*>("BtnAnnuler"));
        QTest::keyClick(focus ? focus : f_.get(), Qt::Key_Space);
        QCOMPARE(f_->Run()->PhaseEssai(), 2);
        QVERIFY(f_->isVisible());
        QVERIFY(d_.messages.isEmpty());
    }

    // Each run opens on its first action, its caption naming the test.
    void opensOnItsFirstAction() {
        Montre();
        f_->BtnStabilisationClick();
        f_->UrgenceBtnClick();
        Ticks(2, 5);
        QVERIFY(!f_->isVisible());
        OptionsRun options;
        options.stabilisationS = 10;
        f_->FormShow(test_, options, QStringLiteral("Cana. R2 - R3 le 12/12/2026"));
        f_->show();
        QCOMPARE(f_->focusWidget(), f_->findChild<QWidget*>("BtnStabilisation"));
        QCOMPARE(f_->windowTitle(), QStringLiteral("Réalisation de l'essai à l'air - Cana. R2 - R3 le 12/12/2026"));
    }

    void displays() {
        Montre();
        QCOMPARE(f_->findChild<TCadranPression*>("CadranPression")->Maximum(), 110.0);
        QCOMPARE(f_->findChild<TAfficheurLED*>("LEDLabel1")->Texte(), QStringLiteral("00:10"));
        f_->BtnStabilisationClick();
        Ticks(1, 50);
        QVERIFY(f_->findChild<TFleche*>("FlecheMonte")->Active());
        QCOMPARE(f_->findChild<TAfficheurLED*>("LEDPression1")->Texte(), QStringLiteral("   50.0"));
        QVERIFY(!f_->findChild<QPushButton*>("BtnStabilisation")->isEnabled());
    }
};

QTEST_MAIN(TestAssistRealiseTest)
#include "test_assistrealisetestform.moc"
