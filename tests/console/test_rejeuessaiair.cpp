// A whole air test recorded on a port with `qrv essai-air` (how, at the top
// of journaux/essai-air-bpng-silence-depressurisation.log), played back on
// the scripted line: the console link of the program and the air test run,
// wired by BrancheRun as the command wires them, must write every byte the
// command wrote, in the same order, and come to the same end. The console
// fell silent for 3 s as the deflation started: the link is lost once and
// identifies the console twice, and the run sends its deflation again.
//
// The run goes on the session's clock, rebuilt from the log: the recorded
// instant of the program's last write plus the time the line has run since
// it was made again. The command ticked its run every 200 ms from the moment
// it started it, which is where the log has the first order (B9); the ticks
// come at the same instants here, so each order the run gives falls between
// the same two polls as it did then.
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>

#include "airrun.h"
#include "dialoguesscript.h"
#include "liaisonconsole.h"
#include "runsansfenetre.h"
#include "test.h"
#include "transportscript.h"
#include "vocabulaire.h"

using namespace qrv;

class TestRejeuEssaiAir : public QObject {
    Q_OBJECT

private slots:
    void replaysARecordedAirTest() {
        QFile f(QStringLiteral(QRV_JOURNAUX "/essai-air-bpng-silence-depressurisation.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        std::string erreur;
        const auto journal = LitJournal(f.readAll().toStdString(), erreur);
        QVERIFY2(journal, erreur.c_str());
        std::vector<PassageOctets> ecritsEnregistres;
        for (const PassageOctets& p : *journal)
            if (p.sens == Sens::VersConsole) ecritsEnregistres.push_back(p);
        const auto b9 = std::find_if(ecritsEnregistres.begin(), ecritsEnregistres.end(),
                                     [](const PassageOctets& p) { return !p.octets.empty() && p.octets[0] == '\xB9'; });
        QVERIFY(b9 != ecritsEnregistres.end());
        const std::int64_t debut = b9->instantMs;

        // The link as the command makes it, with the settings by default.
        auto transport = std::make_unique<TransportScript>("/dev/ttyUSB0");
        TransportScript& ligne = *transport;
        RejeuJournal rejeu(*journal, 20);  // the recording's timers ran a few ms late
        ligne.Relie(&rejeu);
        std::vector<PassageOctets> rejoue;
        ligne.SurJournal([&](const PassageOctets& p) { rejoue.push_back(p); });
        DialoguesScript dialogues;
        Reglages reglages;
        TLiaisonConsole liaison(reglages, dialogues, std::move(transport));
        QStringList deroulement;  // the link's changes and the run's orders, as they come
        bool connecte = false;
        connect(&liaison, &TLiaisonConsole::affichageChange, this, [&] {
            if (liaison.Connecte() == connecte) return;
            connecte = liaison.Connecte();
            deroulement << (connecte ? "liaison identifiee" : "liaison perdue");
        });

        auto enregistre = [&]() -> std::int64_t {
            const auto& e = ligne.Ecrits();
            if (e.empty()) return ligne.Maintenant();
            const std::size_t i = std::min(e.size(), ecritsEnregistres.size()) - 1;
            return ecritsEnregistres[i].instantMs + (ligne.Maintenant() - e[i].instantMs);
        };
        // Lets the line run until the session's clock reads `t`.
        auto avanceJusqua = [&](std::int64_t t) {
            for (std::int64_t reste = t - enregistre(); reste > 0; reste = t - enregistre()) {
                const std::size_t n = ligne.Ecrits().size();
                ligne.AvanceJusqua([&] { return ligne.Ecrits().size() != n; }, static_cast<int>(reste));
            }
        };

        liaison.OuvrirLiaison();
        avanceJusqua(debut);
        QVERIFY(liaison.Connecte());
        TTest test{Instant{2026, 12, 12, 9, 0, 0}};
        test.TypeTest = kAirCanalisation;
        test.Methode = kMethodeNonStandard;
        test.PressionDepart = "100";
        test.ChutePression = "15";
        test.DureeTest = "3";
        OptionsRun options = OptionsDuLien(liaison.Etat(), reglages.PressionMaxDegonflage);
        options.stabilisationS = 1;
        options.horloge = [] { return Instant{2026, 12, 12, 9, 0, 0}; };
        // The command's own run without a window, on the session's clock.
        TRunSansFenetre operateur(liaison, test, options, enregistre);
        operateur.SurEvenement = [&](const Evenement& e) {
            if (e.type == Evenement::Type::Console) deroulement << QString::fromStdString(DecritEvenement(e));
        };
        operateur.Affiche();
        QVERIFY(operateur.Demarre());
        for (std::int64_t t = debut + kPeriodeTickMs; !operateur.Run().Fermee() && t < debut + 120000;
             t += kPeriodeTickMs) {
            avanceJusqua(t);
            QVERIFY2(rejeu.Ecart().empty(), rejeu.Ecart().c_str());
            operateur.Tick();
        }
        QVERIFY(operateur.Run().Fermee());
        // The command closed the port at its next tick: the polls until then.
        QVERIFY(ligne.AvanceJusqua([&] { return rejeu.Termine() || !rejeu.Ecart().empty(); }, 10000));
        QVERIFY2(rejeu.Ecart().empty(), rejeu.Ecart().c_str());

        // Every byte both ways, as recorded.
        QCOMPARE(rejoue.size(), journal->size());
        for (std::size_t i = 0; i < rejoue.size(); ++i) {
            QCOMPARE(rejoue[i].sens, (*journal)[i].sens);
            QCOMPARE(rejoue[i].octets, (*journal)[i].octets);
        }
        QCOMPARE(deroulement, (QStringList{"liaison identifiee", "console B9 00 6E", "console BA 00 64", "console B8",
                                           "console BB 00 0F", "liaison perdue", "liaison identifiee",
                                           "console BB 00 0F", "console B8"}));
        QCOMPARE(test.Resultat, std::string(kConforme));
        QCOMPARE(test.NbMesures, 15);
        QCOMPARE(test.NumConsole, liaison.Etat().Console.Numero);
        QVERIFY(operateur.Run().PressionActuelle() <= 15.0);
        QVERIFY(dialogues.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRejeuEssaiAir)
#include "test_rejeuessaiair.moc"
