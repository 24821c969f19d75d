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
#include "lienrun.h"
#include "test.h"
#include "transportscript.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

// The main window's link and run window, with its wiring.
struct Banc {
    explicit Banc(const std::vector<std::string>& options) : console(options) {
        auto t = std::make_unique<TransportScript>("/dev/ttyUSB0");
        ligne = t.get();
        ligne->Relie(&console);
        Reglages r;
        r.FrequenceAcquisition = 100;
        liaison = std::make_unique<TLiaisonConsole>(r, dialogues, std::move(t));
        run = std::make_unique<TAssistRealiseTestForm>(dialogues);
        BrancheRun(*liaison, *run, run.get());
        run->FixeHorloge([this] { return ligne->Maintenant(); });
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
        OptionsRun o = OptionsDuLien(liaison->Etat(), 15);
        o.stabilisationS = 5;
        run->FormShow(test, o);
        run->show();
        run->BtnStabilisationClick();
    }
    // The run's ticks every 200 ms of the line's clock, until `fin` or `maxS`;
    // `pendant` acts before each tick.
    bool Tourne(const std::function<bool()>& fin, int maxS = 600, const std::function<void()>& pendant = {}) {
        for (int i = 0; i < maxS * 5; ++i) {
            if (fin()) return true;
            if (pendant) pendant();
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

    void lineFaults_data();
    void lineFaults();
};

// The faults of a field line, in one phase of a tight section's 30 s test:
// a silence of the console of `silenceMs` (0: none) starting in `etape`,
// or replies lost at random throughout.
enum class Moment { Stabilisation, Essai, Depressurisation };
struct Panne {
    Moment etape;
    int silenceMs;
    double perte;
    std::string_view verdict;
    const char* renvoi;  // the order sent again after the reconnection's B8, or nullptr
};
Q_DECLARE_METATYPE(Panne)

void TestEssaiAirConsole::lineFaults_data() {
    QTest::addColumn<Panne>("panne");
    QTest::newRow("une reponse perdue en essai") << Panne{Moment::Essai, 1600, 0, kConforme, nullptr};
    QTest::newRow("1 sur 50 perdues") << Panne{Moment::Essai, 0, 0.02, kConforme, nullptr};
    QTest::newRow("silence de 2,5 s") << Panne{Moment::Essai, 2500, 0, kConforme, nullptr};
    QTest::newRow("silence de 12 s") << Panne{Moment::Essai, 12000, 0, kConforme, nullptr};
    QTest::newRow("silence de 25 s") << Panne{Moment::Essai, 25000, 0, kNonEffectue, nullptr};
    QTest::newRow("reconnexion en stabilisation") << Panne{Moment::Stabilisation, 3000, 0, kConforme, "\xB9\x00\x6E"};
    QTest::newRow("reconnexion en depressurisation")
        << Panne{Moment::Depressurisation, 3000, 0, kConforme, "\xBB\x00\x0F"};
}

void TestEssaiAirConsole::lineFaults() {
    QFETCH(Panne, panne);
    Banc b(Console("0"));
    b.console.Console().Pannes().perteAleatoire = panne.perte;
    QVERIFY(b.ligne->AvanceJusqua([&] { return b.liaison->Connecte(); }, 30000));
    b.Lance("30");
    const auto dans = [&] {
        const DeroulementAir* r = b.run->Run();
        switch (panne.etape) {
            case Moment::Stabilisation: return r->PhaseEssai() == 2 && r->PressionActuelle() > 50;
            case Moment::Essai: return r->PhaseEssai() == 4 && r->TempsEcoule() >= 500;
            case Moment::Depressurisation: return r->EnDepressurisation() && r->PressionActuelle() > 60;
        }
        return false;
    };
    std::optional<std::int64_t> debut;
    std::size_t envoisAvant = 0;
    QVERIFY(b.Tourne([&] { return !b.run->isVisible(); }, 600, [&] {
        if (!debut && panne.silenceMs > 0 && dans()) {
            debut = b.ligne->Maintenant();
            envoisAvant = b.ligne->Ecrits().size();
            b.console.Console().Pannes().muet = true;
        }
        if (debut && b.ligne->Maintenant() - *debut >= panne.silenceMs) b.console.Console().Pannes().muet = false;
    }));
    QCOMPARE(b.test.Resultat, std::string(panne.verdict));
    QVERIFY(b.liaison->PressionActuelle() <= 15.0);
    if (panne.renvoi) {
        // The link's identification stops the console (B8); the order of the phase follows it.
        const std::string apres = b.ligne->Envoye(envoisAvant);
        const std::size_t stop = apres.find('\xB8');
        QVERIFY(stop != std::string::npos);
        QVERIFY2(apres.find(std::string(panne.renvoi, 3), stop) != std::string::npos, OctetsHex(apres).c_str());
    }
}

QTEST_MAIN(TestEssaiAirConsole)
#include "test_essaiair_console.moc"
