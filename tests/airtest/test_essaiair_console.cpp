// An air test carried by the run window and the real console link, with the
// simulated console of quorvel-console-sim at the other end of a scripted
// line: the console pumps on B9, lets down slowly on BA, deflates on BB and
// stops on B8, on the line's clock, so that a run takes milliseconds.
#include <QTest>

#include "arreturgenceform.h"
#include "assistrealisetestform.h"
#include "consolescript.h"
#include "dialoguesscript.h"
#include "liaisonconsole.h"
#include "test.h"
#include "transportscript.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

// The main window's link and run window, as it wires them.
struct Banc {
    explicit Banc(const std::vector<std::string>& options) : console(options) {
        auto t = std::make_unique<TransportScript>("/dev/ttyUSB0");
        ligne = t.get();
        ligne->Relie(&console);
        Reglages r;
        r.FrequenceAcquisition = 100;
        liaison = std::make_unique<TLiaisonConsole>(r, dialogues, std::move(t));
        LiaisonRun lien;
        lien.connecte = [this] { return liaison->Connecte(); };
        lien.consoleNG = [this] { return liaison->EstConsoleNG(); };
        lien.console = [this]() -> std::optional<ValeursConsole> { return liaison->Etat().Console; };
        lien.envoie = [this](std::string_view o) { liaison->Envoie(o); };
        run = std::make_unique<TAssistRealiseTestForm>(dialogues, std::move(lien));
        run->FixeHorloge([this] { return ligne->Maintenant(); });
        QObject::connect(liaison.get(), &TLiaisonConsole::pressionChange, run.get(),
                         [this] { run->NouvelleMesure(liaison->PressionActuelle()); });
        liaison->OuvrirLiaison();
    }
    // A "Non Standard" test of 100 mbar, 15 tolerated, `duree` seconds, with
    // 5 s of stabilisation.
    void Lance(const char* duree) {
        test.TypeTest = "TEST A L'AIR DE CANALISATION";
        test.Methode = "Non Standard";
        test.PressionDepart = "100";
        test.ChutePression = "15";
        test.DureeTest = duree;
        OptionsRun o;
        o.consoleNG = liaison->EstConsoleNG();
        o.stabilisationS = 5;
        run->FormShow(test, o);
        run->show();
        run->BtnStabilisationClick();
    }
    // The run's ticks every 200 ms of the line's clock, until `fin` or `maxS`.
    bool Tourne(const std::function<bool()>& fin, int maxS = 600) {
        for (int i = 0; i < maxS * 5; ++i) {
            if (fin()) return true;
            ligne->Avance(kPeriodeTickMs);
            run->TimerSerieTimer();
            QCoreApplication::processEvents();
        }
        return fin();
    }

    DialoguesScript dialogues;
    ConsoleScript console;
    TransportScript* ligne;
    std::unique_ptr<TLiaisonConsole> liaison;
    std::unique_ptr<TAssistRealiseTestForm> run;
    TTest test{Instant{2026, 12, 12, 9, 0, 0}};
};

std::vector<std::string> Console(const char* fuite) {
    return {"--type", "BP/NG", "--version", "01.04", "--pression", "0", "--fuite", fuite, "--pompe", "50"};
}

}  // namespace

class TestEssaiAirConsole : public QObject {
    Q_OBJECT
private slots:
    // A tight section: the console pumps to 110, the run lets it down to
    // 100, ten seconds pass within the band, then the console deflates.
    void tightSectionPasses() {
        Banc b(Console("0"));
        QVERIFY(b.ligne->AvanceJusqua([&] { return b.liaison->Connecte(); }, 30000));
        b.Lance("10");
        QVERIFY(b.Tourne([&] { return !b.run->isVisible(); }));
        QCOMPARE(b.test.Resultat, std::string(kConforme));
        QCOMPARE(b.test.NbMesures, 50);
        QCOMPARE(b.test.NumConsole, b.liaison->Etat().Console.Numero);
        QVERIFY(b.liaison->PressionActuelle() <= 15.0);
        const std::string envoye = b.ligne->Envoye();
        for (const std::string_view ordre : {std::string_view("\xB9\x00\x6E", 3), std::string_view("\xBA\x00\x64", 3),
                                             std::string_view("\xBB\x00\x0F", 3)})
            QVERIFY(envoye.find(ordre) != std::string::npos);
    }

    // A leaking section leaves the band: NON CONFORME, then the deflation.
    void leakFails() {
        Banc b(Console("200"));
        QVERIFY(b.ligne->AvanceJusqua([&] { return b.liaison->Connecte(); }, 30000));
        b.Lance("60");
        QVERIFY(b.Tourne([&] { return !b.run->isVisible(); }));
        QCOMPARE(b.test.Resultat, std::string(kNonConforme));
        QVERIFY(b.test.NbMesures > 0 && b.test.NbMesures < 300);
    }

    // STOP during the test: the emergency window until the console has
    // deflated, then the operator's interruption.
    void stopInterrupts() {
        Banc b(Console("0"));
        QVERIFY(b.ligne->AvanceJusqua([&] { return b.liaison->Connecte(); }, 30000));
        b.Lance("60");
        QVERIFY(b.Tourne([&] { return b.run->Run()->PhaseEssai() == 4 && !b.run->Run()->AttenteDepart(); }));
        b.run->UrgenceBtnClick();
        QVERIFY(b.run->Urgence()->isVisible());
        QVERIFY(b.Tourne([&] { return !b.run->isVisible(); }));
        QCOMPARE(b.test.Resultat, std::string("INTERRUPTION DU TEST PAR OPERATEUR"));
        QVERIFY(!b.run->Urgence()->isVisible());
    }
};

QTEST_MAIN(TestEssaiAirConsole)
#include "test_essaiair_console.moc"
