// The console link end to end: the real serial port code over a
// pseudo-terminal, with the simulated console at the other end.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "dialoguesscript.h"
#include "liaisonconsole.h"
#include "saisie_etalon.h"

using namespace qrv;

class TestLiaisonPty : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    QString Lien() const { return dossier_.filePath(QStringLiteral("console")); }
    QString Journal() const { return dossier_.filePath(QStringLiteral("journal")); }
    QString LuDansJournal() const {
        QFile f(Journal());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the simulated console; its pty appears at Lien().
    std::unique_ptr<QProcess> Simulateur(const QStringList& options) {
        auto p = std::make_unique<QProcess>();
        p->setStandardErrorFile(QProcess::nullDevice());  // its log of every command
        p->start(QStringLiteral(QRV_SIMULATEUR), QStringList{"--lien", Lien(), "--pression", "95", "--fuite", "0"} + options);
        if (!p->waitForStarted(5000)) return nullptr;
        for (int i = 0; i < 100 && !QFileInfo::exists(Lien()); ++i) QTest::qWait(20);
        return p;
    }
    static void Arrete(QProcess& p) {
        p.terminate();
        if (!p.waitForFinished(3000)) p.kill();
    }
    std::unique_ptr<TLiaisonConsole> Liaison(DialoguesScript& d) {
        Reglages r;
        r.Peripheriques[0] = Lien().toStdString();
        r.FrequenceAcquisition = 10;
        auto l = std::make_unique<TLiaisonConsole>(r, d);
        l->OuvrirLiaison();
        return l;
    }

private slots:
    void connectsToEachType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("panneau");
        QTest::addColumn<QString>("pression");
        QTest::newRow("BP") << "BP" << "Type :   BP" << "95.0 mB";
        QTest::newRow("HP") << "HP" << "Type :   HP" << "95.0 mB";
        QTest::newRow("BP/NG") << "BP/NG" << "Type :   BP/NG" << "95.00 mB";
        QTest::newRow("HP/NG") << "HP/NG" << "Type :   HP/NG" << "95.00 mB";
    }
    void connectsToEachType() {
        QFETCH(QString, type);
        QFETCH(QString, panneau);
        QFETCH(QString, pression);
        auto sim = Simulateur({"--type", type, "--numero", "287-0306", "--version", "01.04"});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        QVERIFY(d.messages.isEmpty());  // a pty without modem lines is no failure
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        const auto& a = l->Etat().Affichage;
        QCOMPARE(QString::fromStdString(a.panneaux[3]), panneau);
        QCOMPARE(QString::fromStdString(a.panneaux[0]), QStringLiteral("Console :   287-0306"));
        QCOMPARE(QString::fromStdString(a.label), QStringLiteral("Connection établie"));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(l->Etat().TextePression), pression, 3000);
        Arrete(*sim);
    }

    // Falling silent loses the link; speaking again finds it back.
    void reconnectsAfterSilence() {
        auto sim = Simulateur({"--type", "BP"});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        sim->write("muet\n");
        QTRY_VERIFY_WITH_TIMEOUT(!l->Connecte(), 5000);
        QCOMPARE(QString::fromStdString(l->Etat().Affichage.panneaux[0]), QStringLiteral("Console :"));
        sim->write("parle\n");
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        Arrete(*sim);
    }

    // Noise between frames, over-long frames and "?" frames neither stop
    // the cycle nor shift the readings.
    void survivesANoisyLine() {
        auto sim = Simulateur({"--type", "HP/NG", "--garbage", "--trames-longues", "--interrogation"});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        QSignalSpy pressions(l.get(), &TLiaisonConsole::pressionChange);
        QTRY_VERIFY_WITH_TIMEOUT(pressions.count() >= 20, 15000);
        for (const auto& p : pressions) QCOMPARE(p.at(0).toString(), QStringLiteral("95.00 mB"));
        QVERIFY(l->Connecte());
        Arrete(*sim);
    }

    // A device that goes away (an adapter pulled out) is opened again when
    // it comes back.
    void reopensAVanishedDevice() {
        auto sim = Simulateur({"--type", "BP"});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        Arrete(*sim);
        QTRY_VERIFY_WITH_TIMEOUT(!l->Connecte(), 5000);
        QTest::qWait(300);
        sim = Simulateur({"--type", "BP"});
        QVERIFY(sim);
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 15000);
        QVERIFY(d.messages.isEmpty());  // no box for the failed writes meanwhile
        Arrete(*sim);
    }

    // Zeroing: the question, then the command by type and firmware; the
    // cycle runs again afterwards whatever the answer.
    void zeroesTheSensor_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("commande");  // what the console's log shows, "" for nothing
        QTest::addColumn<bool>("avertit");
        QTest::newRow("BP/NG 01.04") << "BP/NG" << "01.04" << int(Bouton::Ok) << "B5" << false;
        QTest::newRow("HP/NG 01.10") << "HP/NG" << "01.10" << int(Bouton::Ok) << "B5" << false;
        QTest::newRow("BP/NG 01.03") << "BP/NG" << "01.03" << int(Bouton::Ok) << "" << true;
        QTest::newRow("HP") << "HP" << "01.04" << int(Bouton::Ok) << "$2TZ+00000.00" << false;
        QTest::newRow("annule") << "BP" << "01.04" << int(Bouton::Annuler) << "" << false;
    }
    void zeroesTheSensor() {
        QFETCH(QString, type);
        QFETCH(QString, version);
        QFETCH(int, reponse);
        QFETCH(QString, commande);
        QFETCH(bool, avertit);
        auto sim = Simulateur({"--type", type, "--version", version, "--journal", Journal()});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        l->MenuZeroCapClick();  // not connected yet: refused
        QCOMPARE(d.Dernier(), QStringLiteral("La connexion avec la console n'est pas établie.\r\nLa remise à zéro du "
                                             "capteur est impossible immédiatement."));
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 10000);
        d.messages.clear();
        d.reponses << static_cast<Bouton>(reponse);
        l->MenuZeroCapClick();
        QCOMPARE(d.messages.size(), avertit ? 2 : 1);
        if (avertit) QVERIFY(d.Dernier().contains(QStringLiteral("Version actuelle : 01.03")));
        QTRY_VERIFY_WITH_TIMEOUT(l->Etat().EtatLiaison == 1 && l->Etat().ReponseAttendue, 3000);  // polling again
        QTest::qWait(200);
        const bool envoye = LuDansJournal().contains(QStringLiteral("TZ+00000.00")) ||
                            LuDansJournal().contains(QRegularExpression(QStringLiteral("<- B5")));
        QCOMPARE(envoye, !commande.isEmpty());
        QVERIFY(l->Connecte());
        Arrete(*sim);
        QFile::remove(Journal());
    }

    // A console whose record does not decode: the operator types the data,
    // the record is written in, and the next probe cycle identifies it.
    void writesATypedRecord() {
        auto sim = Simulateur({"--type", "BP", "--checksum-faux"});
        QVERIFY(sim);
        DialoguesScript d;
        auto l = Liaison(d);
        SaisieEtalon saisie;
        saisie.NumeroConsole = "314-0512";
        saisie.LettreCapteur = "X";
        saisie.NumeroCapteur = "02633";
        saisie.SuffixeCapteur = "06";
        saisie.DateEtalonnage = {2026, 11, 30};
        saisie.Gain = "1.0000";
        const Instant aujourdhui{2026, 12, 11};
        saisie.MotDePasse = CodeAcces(aujourdhui);
        int demandes = 0;
        l->SaisieEtalon = [&]() -> std::optional<std::string> {
            ++demandes;
            return EncodeEtalon(saisie, aujourdhui);
        };
        d.reponses << Bouton::Non;  // do not read again: type the data
        QTRY_VERIFY_WITH_TIMEOUT(l->Connecte(), 15000);
        QCOMPARE(demandes, 1);
        QVERIFY(d.Textes().first().startsWith(QStringLiteral("Les données d'étalonnage de la console ne semblent pas")));
        QCOMPARE(QString::fromStdString(l->Etat().Affichage.panneaux[0]), QStringLiteral("Console :   314-0512"));
        QCOMPARE(QString::fromStdString(l->Etat().Affichage.panneaux[2]), QStringLiteral("Capteur :   X02633/06"));
        Arrete(*sim);
    }
};

QTEST_MAIN(TestLiaisonPty)
#include "test_liaison_pty.moc"
