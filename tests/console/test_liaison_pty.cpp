// The console link end to end: the real serial port code over a
// pseudo-terminal, with the simulated console at the other end. The cycle's
// behaviour is tested on a scripted line (test_liaisonconsole.cpp); here the
// port itself: opening it, its bytes both ways and their log, a device that
// goes away, a device that is not there. Short reply waits keep the probing
// quick.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "dialoguesscript.h"
#include "liaisonconsole.h"
#include "simulateurpty.h"
#include "transportscript.h"

using namespace qrv;

class TestLiaisonPty : public QObject {
    Q_OBJECT

    static constexpr int kAttente = 300;  // the simulator replies in 20 ms
    QTemporaryDir dossier_;
    QString Lien() const { return dossier_.filePath(QStringLiteral("console")); }
    QString Journal() const { return dossier_.filePath(QStringLiteral("journal")); }

    // Starts the simulated console; its pty appears at Lien().
    Simulateur Sim(const QStringList& options) {
        return DemarreSimulateur(Lien(), QStringList{"--pression", "95", "--fuite", "0"} + options);
    }
    // The link on the simulator's port; its byte log goes to `journal`, if named.
    std::unique_ptr<TLiaisonConsole> Liaison(DialoguesScript& d, const QString& journal = {}) {
        Reglages r;
        r.Peripheriques[0] = Lien().toStdString();
        r.FrequenceAcquisition = 10;
        if (!journal.isEmpty()) qputenv("QUORVEL_JOURNAL_PORT", journal.toLocal8Bit());
        auto l = std::make_unique<TLiaisonConsole>(r, d);
        qunsetenv("QUORVEL_JOURNAL_PORT");
        l->FixeAttenteReponse(kAttente);
        l->OuvrirLiaison();
        return l;
    }

private slots:
    void connectsToEachType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pression");
        QTest::newRow("BP") << "BP" << "95.0 mB";
        QTest::newRow("HP") << "HP" << "95.0 mB";
        QTest::newRow("BP/NG") << "BP/NG" << "95.00 mB";
        QTest::newRow("HP/NG") << "HP/NG" << "95.00 mB";
    }
    void connectsToEachType() {
        QFETCH(QString, type);
        QFETCH(QString, pression);
        auto sim = Sim({"--type", type, "--numero", "287-0306", "--version", "01.04"});
        QVERIFY(sim);
        DialoguesScript d;
        QFile::remove(Journal());
        auto l = Liaison(d, Journal());
        QVERIFY(d.messages.isEmpty());  // a pty without modem lines is no failure
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        const auto& a = l->Etat().Affichage;
        QCOMPARE(QString::fromStdString(a.panneaux[3]), QStringLiteral("Type :   ") + type);
        QCOMPARE(QString::fromStdString(a.panneaux[0]), QStringLiteral("Console :   287-0306"));
        QCOMPARE(QString::fromStdString(a.label), QStringLiteral("Connection établie"));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(l->Etat().TextePression), pression, 3000);
        sim.reset();
        l.reset();
        // The session's byte log plays back on a scripted line: the same
        // writes, the same console found.
        QFile f(Journal());
        QVERIFY(f.open(QIODevice::ReadOnly));
        std::string erreur;
        const auto journal = LitJournal(f.readAll().toStdString(), erreur);
        QVERIFY2(journal, erreur.c_str());
        auto transport = std::make_unique<TransportScript>();
        TransportScript& ligne = *transport;
        RejeuJournal rejeu(*journal);
        ligne.Relie(&rejeu);
        Reglages r;
        r.FrequenceAcquisition = 10;
        TLiaisonConsole rejouee(r, d, std::move(transport));
        rejouee.FixeAttenteReponse(kAttente);
        rejouee.OuvrirLiaison();
        QVERIFY(ligne.AvanceJusqua([&] { return rejeu.Termine() || !rejeu.Ecart().empty(); }, 60000));
        QVERIFY2(rejeu.Ecart().empty(), rejeu.Ecart().c_str());
        QCOMPARE(QString::fromStdString(rejouee.Etat().Affichage.panneaux[3]), QStringLiteral("Type :   ") + type);
        QCOMPARE(QString::fromStdString(rejouee.Etat().TextePression), pression);
    }

    // A device that goes away (an adapter pulled out) is opened again when
    // it comes back.
    void reopensAVanishedDevice() {
        auto sim = Sim({"--type", "BP"});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        sim.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!l->Connecte(), 5000);
        QVERIFY(!l->PortOuvert());
        sim = Sim({"--type", "BP"});
        QVERIFY(sim);
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 15000);
        QVERIFY(d.messages.isEmpty());  // no box for the failed writes meanwhile
    }

    // A device that is not there: the warning names the port and the device
    // actually tried, which QUORVEL_PORT may have chosen.
    void warnsWithTheDevice_data() {
        QTest::addColumn<QString>("force");  // QUORVEL_PORT, "" unset
        QTest::newRow("device of the settings") << "";
        QTest::newRow("QUORVEL_PORT") << dossier_.filePath(QStringLiteral("forcee"));
    }
    void warnsWithTheDevice() {
        QFETCH(QString, force);
        Reglages r;
        r.Port = 1;
        r.Peripheriques[1] = dossier_.filePath(QStringLiteral("absente")).toStdString();
        if (!force.isEmpty()) qputenv("QUORVEL_PORT", force.toLocal8Bit());
        DialoguesScript d;
        TLiaisonConsole l(r, d);
        qunsetenv("QUORVEL_PORT");
        l.OuvrirLiaison();
        const QString peripherique = force.isEmpty() ? QString::fromStdString(r.Peripheriques[1]) : force;
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.Dernier().startsWith(
            QStringLiteral("Le port COM2 (%1) est déjà occupé\r\nou n'existe pas sur ce système.\r\n").arg(peripherique)));
        QVERIFY(!l.PortOuvert());
    }
};

QTEST_MAIN(TestLiaisonPty)
#include "test_liaison_pty.moc"
