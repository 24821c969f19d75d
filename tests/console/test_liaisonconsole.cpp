// The console link of the main window on a scripted line: the simulated
// console at the other end, time on the line's clock, so that every reply
// wait and every pause of the write sequences is exact and costs nothing.
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "consolescript.h"
#include "dialoguesscript.h"
#include "liaisonconsole.h"
#include "saisie_etalon.h"
#include "transportscript.h"

using namespace qrv;

namespace {

// Bytes as a test reads them: "$1RID\r", "\xC8".
QString Lisible(std::string_view octets) {
    QString r;
    for (char c : octets) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r') r += QStringLiteral("\\r");
        else if (b < 0x20 || b >= 0x7F)
            r += QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, '0');
        else r += QChar(c);
    }
    return r;
}

// A message service that notes where the line stood at each question.
struct DialoguesNotes : DialoguesScript {
    TransportScript* ligne = nullptr;
    std::vector<std::pair<std::size_t, std::int64_t>> aLaQuestion;  // writes made so far, instant
    Bouton Message(GenreMessage genre, const QString& texte, QList<Bouton> boutons, Bouton parDefaut) override {
        if (ligne) aLaQuestion.emplace_back(ligne->Ecrits().size(), ligne->Maintenant());
        return DialoguesScript::Message(genre, texte, std::move(boutons), parDefaut);
    }
};

// The link on a scripted line, with the simulated console of `options` at
// the other end (nothing answers when there are none).
struct Banc {
    explicit Banc(const std::vector<std::string>& options, int frequence = 10, int port = 0) {
        Reglages r;
        r.FrequenceAcquisition = static_cast<std::uint16_t>(frequence);
        r.Port = static_cast<std::uint8_t>(port);
        auto t = std::make_unique<TransportScript>("/dev/ttyUSB0");
        ligne = t.get();
        dialogues.ligne = ligne;
        if (!options.empty()) {
            console = std::make_unique<ConsoleScript>(options);
            ligne->Relie(console.get());
        }
        liaison = std::make_unique<TLiaisonConsole>(r, dialogues, std::move(t));
    }
    bool Attend(const std::function<bool()>& condition, int maxMs = 30000) {
        return ligne->AvanceJusqua(condition, maxMs);
    }
    bool Connecte(int maxMs = 30000) {
        return Attend([this] { return liaison->Connecte(); }, maxMs);
    }
    // The writes from the `depuis`-th on, each with its instant less `origine`.
    QStringList Ecrits(std::size_t depuis, std::int64_t origine = 0, std::size_t nombre = 1000) const {
        QStringList l;
        const auto& e = ligne->Ecrits();
        for (std::size_t i = depuis; i < e.size() && i < depuis + nombre; ++i)
            l << QStringLiteral("%1 %2").arg(e[i].instantMs - origine).arg(Lisible(e[i].octets));
        return l;
    }
    // The commands after the preamble, without their instants.
    QStringList Commandes(std::size_t nombre) const {
        QStringList l;
        const auto& e = ligne->Ecrits();
        for (std::size_t i = kPreambule.size(); i < e.size() && i < kPreambule.size() + nombre; ++i)
            l << Lisible(e[i].octets);
        return l;
    }
    const AffichageLiaison& Affichage() const { return liaison->Etat().Affichage; }

    DialoguesNotes dialogues;
    std::unique_ptr<ConsoleScript> console;
    TransportScript* ligne;
    std::unique_ptr<TLiaisonConsole> liaison;
};

std::vector<std::string> Options(const QString& type, const QStringList& autres = {}) {
    std::vector<std::string> o{"--type", type.toStdString(), "--pression", "95", "--fuite", "0"};
    for (const QString& a : autres) o.push_back(a.toStdString());
    return o;
}

// The record an operator types for console 314-0512.
std::string EnregistrementTape() {
    SaisieEtalon saisie;
    saisie.NumeroConsole = "314-0512";
    saisie.LettreCapteur = "X";
    saisie.NumeroCapteur = "02633";
    saisie.SuffixeCapteur = "06";
    saisie.DateEtalonnage = {2026, 11, 30};
    saisie.Gain = "1.0000";
    const Instant aujourdhui{2026, 12, 11};
    saisie.MotDePasse = CodeAcces(aujourdhui);
    return EncodeEtalon(saisie, aujourdhui).value();
}

}  // namespace

class TestLiaisonConsole : public QObject {
    Q_OBJECT

private slots:
    // RTS up, the twelve bytes one by one, 50 ms, RTS down; the cycle's
    // first tick one acquisition period later.
    void opensWithThePreamble() {
        Banc b({}, 100);
        b.liaison->OuvrirLiaison();
        QVERIFY(b.dialogues.messages.isEmpty());
        QVERIFY(b.liaison->PortOuvert());
        QCOMPARE(b.ligne->Ecrits().size(), kPreambule.size());
        for (std::size_t i = 0; i < kPreambule.size(); ++i) {
            QCOMPARE(b.ligne->Ecrits()[i].octets, std::string(1, kPreambule[i]));
            QCOMPARE(b.ligne->Ecrits()[i].instantMs, std::int64_t{0});
        }
        QCOMPARE(b.ligne->Rts(), (std::vector<std::pair<std::int64_t, bool>>{{0, true}, {50, false}}));
        QCOMPARE(b.ligne->EcheanceMinuterie(), std::optional<std::int64_t>(150));
    }

    // A port that cannot be opened: one warning naming the port, its device
    // and why; the link then waits for the device at its pace and takes it
    // up once it appears (an adapter plugged in after the start), without a
    // second box.
    void takesUpAPortThatAppearsLater() {
        Banc b(Options("BP"), 100, 2);
        b.ligne->Debranche();
        b.liaison->OuvrirLiaison();
        QCOMPARE(b.dialogues.messages.size(), 1);
        QCOMPARE(b.dialogues.messages.first().genre, GenreMessage::Avertissement);
        QVERIFY(b.dialogues.Dernier().startsWith(
            QStringLiteral("Le port COM3 (/dev/ttyUSB0) est déjà occupé\r\nou n'existe pas sur ce système.\r\n")));
        QCOMPARE(b.liaison->EnAttenteDe(), QStringLiteral("/dev/ttyUSB0"));
        b.ligne->Avance(10000);
        QVERIFY(!b.liaison->PortOuvert());
        QVERIFY(b.ligne->Ecrits().empty());
        QCOMPARE(b.Affichage().label, std::string("Pas de connection..."));
        b.ligne->Rebranche();
        QVERIFY(b.Connecte());
        QVERIFY(b.liaison->EnAttenteDe().isEmpty());
        QCOMPARE(b.ligne->Envoye().substr(0, kPreambule.size()), std::string(kPreambule));
        QCOMPARE(b.dialogues.messages.size(), 1);
    }

    // Without a console the four types are probed in turn, one command every
    // reply wait plus acquisition period.
    void probesEveryReplyWait_data() {
        QTest::addColumn<int>("attente");  // 0: left as it is
        QTest::addColumn<int>("periode");  // between two commands
        QTest::newRow("default wait") << 0 << 1600;
        QTest::newRow("wait of 300 ms") << 300 << 400;
    }
    void probesEveryReplyWait() {
        QFETCH(int, attente);
        QFETCH(int, periode);
        Banc b({}, 100);
        if (attente) b.liaison->FixeAttenteReponse(attente);
        b.liaison->OuvrirLiaison();
        b.ligne->Avance(150 + 4 * periode);
        const QStringList attendu{"150 $1RID\\r", QStringLiteral("%1 \\xC8").arg(150 + periode),
                                  QStringLiteral("%1 $2RID\\r").arg(150 + 2 * periode),
                                  QStringLiteral("%1 \\xC9").arg(150 + 3 * periode),
                                  QStringLiteral("%1 $1RID\\r").arg(150 + 4 * periode)};
        QCOMPARE(b.Ecrits(kPreambule.size()), attendu);
        QCOMPARE(b.Affichage().label, std::string("Pas de connection..."));
    }

    // Each type found by its own probe; a byte-family console counts as
    // connected only once its version has come.
    void connectsToEachType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("commandes");  // from the first probe to the first two polls
        QTest::addColumn<QString>("pression");
        QTest::newRow("BP") << "BP" << QStringList{"$1RID\\r", "$1ND\\r", "$1ND\\r"} << "95.0 mB";
        QTest::newRow("HP") << "HP" << QStringList{"$1RID\\r", "\\xC8", "$2RID\\r", "$2ND\\r", "$2ND\\r"} << "95.0 mB";
        QTest::newRow("BP/NG") << "BP/NG" << QStringList{"$1RID\\r", "\\xC8", "\\xB8", "\\xC7", "\\xB1", "\\xB1"}
                               << "95.00 mB";
        QTest::newRow("HP/NG") << "HP/NG"
                               << QStringList{"$1RID\\r", "\\xC8", "$2RID\\r", "\\xC9", "\\xB8", "\\xC7", "\\xB2", "\\xB2"}
                               << "95.00 mB";
    }
    void connectsToEachType() {
        QFETCH(QString, type);
        QFETCH(QStringList, commandes);
        QFETCH(QString, pression);
        Banc b(Options(type, {"--version", "01.04"}));
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Connecte());
        // Connected on the reply to the identification, or to the version.
        const bool ng = type.endsWith("NG");
        QCOMPARE(b.Commandes(1000).last(), ng ? QStringLiteral("\\xC7") : commandes[commandes.size() - 3]);
        QCOMPARE(b.Affichage().panneaux[0], std::string("Console :   287-0306"));
        QCOMPARE(QString::fromStdString(b.Affichage().panneaux[3]), QStringLiteral("Type :   ") + type);
        QCOMPARE(b.Affichage().panneaux[4], std::string("Etalonnage :   01/12/2026"));
        QCOMPARE(b.Affichage().label, std::string("Connection établie"));
        if (ng) QCOMPARE(b.Affichage().panneaux[1], std::string("Version :   01.04"));
        QVERIFY(b.Attend([&] { return b.ligne->Ecrits().size() >= kPreambule.size() + std::size_t(commandes.size()); }));
        QCOMPARE(b.Commandes(std::size_t(commandes.size())), commandes);
        QVERIFY(b.Attend([&] { return !b.liaison->Etat().TextePression.empty(); }));
        QCOMPARE(QString::fromStdString(b.liaison->Etat().TextePression), pression);
    }

    // A reply counts up to the last millisecond of its wait; one past it
    // the link is lost.
    void replyWaitLimit_data() {
        QTest::addColumn<int>("attente");
        QTest::addColumn<int>("delai");
        QTest::addColumn<bool>("garde");
        QTest::newRow("1500 ms, reply at 1500") << 1500 << 1500 << true;
        QTest::newRow("1500 ms, reply at 1501") << 1500 << 1501 << false;
        QTest::newRow("300 ms, reply at 300") << 300 << 300 << true;
        QTest::newRow("300 ms, reply at 301") << 300 << 301 << false;
    }
    void replyWaitLimit() {
        QFETCH(int, attente);
        QFETCH(int, delai);
        QFETCH(bool, garde);
        Banc b(Options("BP"));
        b.liaison->FixeAttenteReponse(attente);
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Connecte());
        b.console->Console().Delai() = delai / 1000.0;
        const std::size_t n = b.ligne->Ecrits().size();
        QVERIFY(b.Attend([&] { return b.ligne->Ecrits().size() > n; }));
        QCOMPARE(b.ligne->Ecrits().back().octets, std::string("$1ND\r"));
        b.ligne->Avance(delai);
        QCOMPARE(b.liaison->Connecte(), garde);
        QCOMPARE(int(b.liaison->Etat().EtatLiaison), garde ? 1 : 9);
    }

    // Falling silent loses the link one reply wait after the unanswered
    // poll: identity gone, probing from the first type again; speaking
    // again finds the console back.
    void reconnectsAfterSilence() {
        Banc b(Options("BP"));
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Connecte());
        b.console->Console().Pannes().muet = true;
        QVERIFY(b.Attend([&] { return !b.liaison->Connecte(); }));
        QCOMPARE(b.ligne->Maintenant(), b.ligne->Ecrits().back().instantMs + kAttenteReponseMs);
        QCOMPARE(b.ligne->Ecrits().back().octets, std::string("$1ND\r"));
        QCOMPARE(b.Affichage().panneaux, AffichageLiaison{}.panneaux);
        QCOMPARE(b.liaison->Etat().Console, ValeursSansConsole());
        const std::size_t n = b.ligne->Ecrits().size();
        QVERIFY(b.Attend([&] { return b.ligne->Ecrits().size() > n; }));
        QCOMPARE(b.ligne->Ecrits().back().octets, std::string("$1RID\r"));
        b.console->Console().Pannes().muet = false;
        QVERIFY(b.Connecte());
        QCOMPARE(b.Affichage().panneaux[0], std::string("Console :   287-0306"));
    }

    // Noise between frames, over-long frames and "?" frames neither stop
    // the cycle nor shift the readings.
    void survivesANoisyLine() {
        Banc b(Options("HP/NG", {"--garbage", "--trames-longues", "--interrogation"}));
        QSignalSpy pressions(b.liaison.get(), &TLiaisonConsole::pressionChange);
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Attend([&] { return pressions.count() >= 20; }));
        for (const auto& p : pressions) QCOMPARE(p.at(0).toString(), QStringLiteral("95.00 mB"));
        QVERIFY(b.liaison->Connecte());
    }

    // A device that goes away (an adapter pulled out) is opened again, with
    // its preamble, when it comes back; no box meanwhile.
    void reopensAVanishedDevice() {
        Banc b(Options("BP"));
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Connecte());
        b.ligne->Debranche();
        QVERIFY(b.Attend([&] { return !b.liaison->Connecte(); }));
        b.ligne->Avance(5000);
        b.ligne->Rebranche();
        const std::size_t n = b.ligne->Ecrits().size();
        QVERIFY(b.Connecte());
        QCOMPARE(b.ligne->Ouvertures(), 2);
        QCOMPARE(b.ligne->Envoye(n).substr(0, kPreambule.size()), std::string(kPreambule));
        QCOMPARE(b.ligne->Rts().size(), std::size_t(4));
        QVERIFY(b.dialogues.messages.isEmpty());
    }

    // Zeroing: refused without a link; otherwise the question, then the
    // command by type and firmware with its pauses; the cycle polls again
    // one acquisition period later whatever the answer.
    void zeroesTheSensor_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("ecrits");  // after the question, instants from it
        QTest::addColumn<bool>("avertit");
        QTest::newRow("BP/NG 01.04") << "BP/NG" << "01.04" << int(Bouton::Ok) << QStringList{"0 \\xB5", "210 \\xB1"}
                                     << false;
        QTest::newRow("HP/NG 01.10") << "HP/NG" << "01.10" << int(Bouton::Ok) << QStringList{"0 \\xB5", "210 \\xB2"}
                                     << false;
        QTest::newRow("BP/NG 01.03") << "BP/NG" << "01.03" << int(Bouton::Ok) << QStringList{"10 \\xB1"} << true;
        QTest::newRow("HP") << "HP" << "01.04" << int(Bouton::Ok)
                            << QStringList{"0 $2WE\\r", "200 $2TZ+00000.00\\r", "410 $2ND\\r"} << false;
        QTest::newRow("BP") << "BP" << "01.04" << int(Bouton::Ok)
                            << QStringList{"0 $1WE\\r", "200 $1TZ+00000.00\\r", "410 $1ND\\r"} << false;
        QTest::newRow("cancelled") << "BP" << "01.04" << int(Bouton::Annuler) << QStringList{"10 $1ND\\r"} << false;
    }
    void zeroesTheSensor() {
        QFETCH(QString, type);
        QFETCH(QString, version);
        QFETCH(int, reponse);
        QFETCH(QStringList, ecrits);
        QFETCH(bool, avertit);
        Banc b(Options(type, {"--version", version}));
        b.liaison->OuvrirLiaison();
        b.liaison->MenuZeroCapClick();  // not connected yet: refused
        QCOMPARE(b.dialogues.Dernier(), QStringLiteral("La connexion avec la console n'est pas établie.\r\nLa remise "
                                                       "à zéro du capteur est impossible immédiatement."));
        QVERIFY(b.Connecte());
        b.dialogues.messages.clear();
        b.dialogues.aLaQuestion.clear();
        b.dialogues.reponses << static_cast<Bouton>(reponse);
        b.liaison->MenuZeroCapClick();
        QCOMPARE(b.dialogues.messages.first().genre, GenreMessage::Information);
        QCOMPARE(b.dialogues.messages.size(), avertit ? 2 : 1);
        if (avertit) QVERIFY(b.dialogues.Dernier().contains(QStringLiteral("Version actuelle : 01.03")));
        // Plain names: a lambda cannot capture a structured binding in C++20.
        const std::size_t n = b.dialogues.aLaQuestion.front().first;
        const std::int64_t t = b.dialogues.aLaQuestion.front().second;
        QVERIFY(b.Attend([&] { return b.ligne->Ecrits().size() >= n + std::size_t(ecrits.size()); }));
        QCOMPARE(b.Ecrits(n, t, std::size_t(ecrits.size())), ecrits);
        QVERIFY(b.liaison->Connecte());
    }

    // While the sensor is zeroed the data receiver is off: a frame then is
    // neither a reading nor a reply that starts the cycle in the middle of
    // the sequence.
    void zeroingIgnoresFramesMeanwhile() {
        Banc b(Options("HP"));
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Attend([&] { return !b.liaison->Etat().TextePression.empty(); }));
        QSignalSpy pressions(b.liaison.get(), &TLiaisonConsole::pressionChange);
        const std::size_t n = b.ligne->Ecrits().size();
        const std::int64_t t = b.ligne->Maintenant();
        b.ligne->Programme(100, "*1.0\r");
        b.liaison->MenuZeroCapClick();
        QCOMPARE(pressions.count(), 0);
        QCOMPARE(b.Ecrits(n, t), (QStringList{"0 $2WE\\r", "200 $2TZ+00000.00\\r"}));
    }

    // A console whose record does not decode: read again, or the operator
    // types the data and the record is written in by probe type, then the
    // input is discarded; the probe cycle goes on and reads it back.
    void handlesAnUnreadableRecord_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("tape");      // the form returns a record (or Cancel)
        QTest::addColumn<QStringList>("ecrits");  // after the question, instants from it
        QTest::addColumn<int>("vidage");     // instant of the discard from the question; -1 none
        const QString r = Lisible(EnregistrementTape());
        QTest::newRow("BP typed") << "BP" << int(Bouton::Non) << true
                                  << QStringList{"0 $1WE\\r", "100 $1ID" + r + "\\r", "610 \\xC8"} << 600;
        QTest::newRow("HP/NG typed") << "HP/NG" << int(Bouton::Non) << true
                                     << QStringList{"0 \\xCB" + r, "2020 $1RID\\r"} << 500;
        QTest::newRow("read again") << "BP" << int(Bouton::Oui) << false << QStringList{"10 \\xC8"} << -1;
        QTest::newRow("form cancelled") << "BP" << int(Bouton::Non) << false << QStringList{"10 \\xC8"} << -1;
    }
    void handlesAnUnreadableRecord() {
        QFETCH(QString, type);
        QFETCH(int, reponse);
        QFETCH(bool, tape);
        QFETCH(QStringList, ecrits);
        QFETCH(int, vidage);
        Banc b(Options(type, {"--checksum-faux"}));
        int formulaires = 0;
        b.liaison->SaisieEtalon = [&]() -> std::optional<std::string> {
            ++formulaires;
            return tape ? std::optional(EnregistrementTape()) : std::nullopt;
        };
        b.dialogues.reponses << static_cast<Bouton>(reponse);
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Attend([&] { return !b.dialogues.aLaQuestion.empty(); }));
        QVERIFY(b.dialogues.Textes().first().startsWith(
            QStringLiteral("Les données d'étalonnage de la console ne semblent pas avoir été initialisées.")));
        // Plain names: a lambda cannot capture a structured binding in C++20.
        const std::size_t n = b.dialogues.aLaQuestion.front().first;
        const std::int64_t t = b.dialogues.aLaQuestion.front().second;
        QCOMPARE(formulaires, reponse == int(Bouton::Non) ? 1 : 0);
        QVERIFY(b.Attend([&] { return b.ligne->Ecrits().size() >= n + std::size_t(ecrits.size()); }));
        QCOMPARE(b.Ecrits(n, t, std::size_t(ecrits.size())), ecrits);
        QCOMPARE(b.ligne->Vidages(), vidage < 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{t + vidage});
        // Only a record written in makes the console readable.
        QCOMPARE(b.Connecte(), tape);
        if (tape) {
            QCOMPARE(b.Affichage().panneaux[0], std::string("Console :   314-0512"));
            QCOMPARE(b.Affichage().panneaux[2], std::string("Capteur :   X02633/06"));
        }
    }

    // A session logged on a real port, played back: the program writes the
    // same bytes at each step, and its own byte log is the recorded one.
    void replaysARecordedSession() {
        QFile f(QStringLiteral(QRV_JOURNAUX "/hpng-ligne-bruitee.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        std::string erreur;
        const auto journal = LitJournal(f.readAll().toStdString(), erreur);
        QVERIFY2(journal, erreur.c_str());
        Banc b({}, 100);
        RejeuJournal rejeu(*journal, 20);  // the recording's timers ran a few ms late
        b.ligne->Relie(&rejeu);
        std::vector<PassageOctets> rejoue;
        b.ligne->SurJournal([&](const PassageOctets& p) { rejoue.push_back(p); });
        QSignalSpy pressions(b.liaison.get(), &TLiaisonConsole::pressionChange);
        b.liaison->OuvrirLiaison();
        QVERIFY(b.Attend([&] { return rejeu.Termine() || !rejeu.Ecart().empty(); }, 60000));
        QVERIFY2(rejeu.Ecart().empty(), rejeu.Ecart().c_str());
        QCOMPARE(rejoue.size(), journal->size());
        for (std::size_t i = 0; i < rejoue.size(); ++i) {
            QCOMPARE(rejoue[i].sens, (*journal)[i].sens);
            QCOMPARE(rejoue[i].octets, (*journal)[i].octets);
        }
        // Every measure frame recorded was read, and the lost link keeps the
        // last pressure.
        const auto mesures = std::count_if(journal->begin(), journal->end(), [](const PassageOctets& p) {
            return p.sens == Sens::DeConsole && p.octets.find("95.00\r") != std::string::npos;
        });
        QCOMPARE(pressions.count(), int(mesures));
        for (const auto& p : pressions) QCOMPARE(p.at(0).toString(), QStringLiteral("95.00 mB"));
        QVERIFY(!b.liaison->Connecte());
        QCOMPARE(b.Affichage().panneaux, AffichageLiaison{}.panneaux);
        QCOMPARE(b.liaison->PressionActuelle(), 95.0);
    }
};

QTEST_GUILESS_MAIN(TestLiaisonConsole)
#include "test_liaisonconsole.moc"
