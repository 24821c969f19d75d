// qrv essai-air end to end and in real time: the built qrv runs a short
// "Non Standard" air test (100 mbar, 15 tolerated, 3 s, 1 s of stabilisation)
// against quorvel-console-sim on a pseudo-terminal, with settings and state
// folders of its own and the settings by default (a poll every 100 ms after
// each reply, 1500 ms to reply). The run itself is tested on ticks
// (test_rejoueair.cpp, tests/airtest/); here the command as the operator
// meets it: the link and its clock, the lines it prints as it goes, the
// dossier it writes, the console at the end, and a console that loses
// replies or falls silent on the way. Each live case lasts 20 to 35 s.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dossiertemp.h"
#include "rapport.h"
#include "simulateurpty.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// A command that has not ended by then is stuck: it is killed.
constexpr int kLimiteCommandeMs = 90000;
constexpr int kSilenceMs = 3000;

struct Execution {
    int statut = -1;  // -1: killed, or did not start
    QStringList lignes;
    QString erreurs;
};

// What a line says without its time: "1670 console B9 00 6E" -> "console B9 00 6E".
QString Quoi(const QString& ligne) {
    const qsizetype blanc = ligne.indexOf(' ');
    return blanc < 0 ? ligne : ligne.mid(blanc + 1);
}

// `attendus` occur among the lines' WHAT in this order (others may come between).
testing::AssertionResult DansLOrdre(const QStringList& lignes, const QStringList& attendus) {
    qsizetype i = 0;
    for (const QString& attendu : attendus) {
        while (i < lignes.size() && Quoi(lignes[i]) != attendu) ++i;
        if (i == lignes.size())
            return testing::AssertionFailure() << "\"" << attendu.toStdString() << "\" missing, or out of order, in\n"
                                               << lignes.join('\n').toStdString();
        ++i;
    }
    return testing::AssertionSuccess();
}

class EssaiAirPty : public test::DossierTemporaire {
protected:
    void SetUp() override {
        DossierTemporaire::SetUp();
        fs::create_directory(Chemin("travail"));
        TRapport rapport;
        TTest& t = rapport.AjouteTest();
        t.TypeTest = kAirCanalisation;
        t.Methode = kMethodeNonStandard;
        t.PressionDepart = "100";
        t.ChutePression = "15";
        t.DureeTest = "3";
        rapport.NomFichier = Dossier();
        ASSERT_TRUE(rapport.Enregistre());
    }

    std::string Dossier() const { return Chemin("travail/ENTREE.QRV"); }
    std::string Sortie() const { return Chemin("travail/SORTIE.QRV"); }
    QString Lien() const { return QString::fromStdString(Chemin("console")); }

    // `qrv essai-air ARGS`, its lines read as they come. With `silenceApres`,
    // the console falls silent as soon as a line says that, and speaks again
    // kSilenceMs later.
    Execution Lance(const QStringList& args, QProcess* console = nullptr, const QString& silenceApres = {}) {
        QProcess qrv;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(Chemin("xdg-config")));
        env.insert("XDG_STATE_HOME", QString::fromStdString(Chemin("xdg-etat")));
        env.remove("QUORVEL_JOURNAL_PORT");
        env.remove("QUORVEL_PORT");
        qrv.setProcessEnvironment(env);
        qrv.start(QStringLiteral(QRV_EXE), QStringList{"essai-air"} + args);
        Execution e;
        if (!qrv.waitForStarted(10000)) return e;
        QElapsedTimer chrono;
        chrono.start();
        std::optional<qint64> muetDepuis;
        bool reparle = false;
        auto DitALaConsole = [&](const char* commande) {
            console->write(commande);
            console->waitForBytesWritten(2000);
        };
        for (;;) {
            qrv.waitForReadyRead(50);
            while (qrv.canReadLine()) {
                const QString ligne = QString::fromUtf8(qrv.readLine()).chopped(1);
                e.lignes << ligne;
                if (console && !silenceApres.isEmpty() && !muetDepuis && Quoi(ligne) == silenceApres) {
                    DitALaConsole("muet\n");
                    muetDepuis = chrono.elapsed();
                }
            }
            if (muetDepuis && !reparle && chrono.elapsed() - *muetDepuis >= kSilenceMs) {
                DitALaConsole("parle\n");
                reparle = true;
            }
            if (qrv.state() == QProcess::NotRunning) break;
            if (chrono.elapsed() > kLimiteCommandeMs) {
                qrv.kill();
                qrv.waitForFinished(5000);
                ADD_FAILURE() << "qrv essai-air had not ended after " << kLimiteCommandeMs / 1000 << " s";
                return e;
            }
        }
        qrv.waitForFinished(5000);
        for (const QByteArray& reste : qrv.readAllStandardOutput().split('\n'))
            if (!reste.isEmpty()) e.lignes << QString::fromUtf8(reste);
        e.erreurs = QString::fromUtf8(qrv.readAllStandardError());
        if (qrv.exitStatus() == QProcess::NormalExit) e.statut = qrv.exitCode();
        return e;
    }

    // The console's own pressure, asked on its standard input.
    static std::optional<double> PressionConsole(QProcess& console) {
        console.readAllStandardOutput();  // its answers so far ("silent", "speaking")
        console.write("etat\n");
        console.waitForBytesWritten(2000);
        static const QRegularExpression pression(QStringLiteral("^type .*, pressure (-?[0-9.]+) mbar"));
        QElapsedTimer chrono;
        chrono.start();
        while (chrono.elapsed() < 5000) {
            console.waitForReadyRead(100);
            while (console.canReadLine()) {
                const auto m = pression.match(QString::fromUtf8(console.readLine()));
                if (m.hasMatch()) return m.captured(1).toDouble();
            }
        }
        return std::nullopt;
    }
};

// ------------------------------------------------------------ live runs

struct CasEnDirect {
    const char* nom;
    QStringList console;      // options of the simulator besides its type and pump
    QString silenceApres;     // the line after which it is silent kSilenceMs; empty: never
    QStringList attendus;     // lines (without time) that come, in this order
    QStringList absents;      // lines that never come
};
void PrintTo(const CasEnDirect& c, std::ostream* os) { *os << c.nom; }

class EnDirect : public EssaiAirPty, public testing::WithParamInterface<CasEnDirect> {};

// The test runs to its end: status 0, the last line, the verdict and the
// readings in the dossier written, the orders on the way, and the console
// let down to the safe pressure.
TEST_P(EnDirect, TestMeneASonTerme) {
    const CasEnDirect& c = GetParam();
    auto console = DemarreSimulateur(Lien(), QStringList{"--type", "BP/NG", "--version", "01.04", "--pression", "0",
                                                         "--pompe", "60"} +
                                                 c.console);
    ASSERT_TRUE(console);
    const Execution e = Lance({QString::fromStdString(Dossier()), "--test", "1", "--port", Lien(),
                               "--stabilisation", "1", "-o", QString::fromStdString(Sortie())},
                              console.get(), c.silenceApres);
    const std::string sortie = e.lignes.join('\n').toStdString();
    ASSERT_EQ(e.statut, 0) << sortie << '\n' << e.erreurs.toStdString();
    ASSERT_FALSE(e.lignes.isEmpty());
    EXPECT_EQ(e.lignes.last(), "etat: termine") << sortie;

    // Every other line is "MS WHAT", the times never going back.
    static const QRegularExpression forme(QStringLiteral("^([0-9]+) \\S"));
    qint64 avant = 0;
    for (qsizetype i = 0; i + 1 < e.lignes.size(); ++i) {
        const auto m = forme.match(e.lignes[i]);
        ASSERT_TRUE(m.hasMatch()) << e.lignes[i].toStdString();
        EXPECT_GE(m.captured(1).toLongLong(), avant) << e.lignes[i].toStdString();
        avant = m.captured(1).toLongLong();
    }
    EXPECT_TRUE(DansLOrdre(e.lignes, c.attendus));
    for (const QString& absent : c.absents)
        EXPECT_FALSE(std::any_of(e.lignes.begin(), e.lignes.end(), [&](const QString& l) { return Quoi(l) == absent; }))
            << absent.toStdString() << " in\n" << sortie;

    TRapport r;
    ASSERT_TRUE(r.Ouvre(Sortie()));
    ASSERT_EQ(r.NbTests(), 1);
    EXPECT_EQ(r.Test(1).Resultat, kConforme);
    EXPECT_EQ(r.Test(1).NbMesures, 15);  // 3 s of test, five readings a second

    // The depressurisation ended at the safe pressure, 15 mbar by default.
    const auto pression = PressionConsole(*console);
    ASSERT_TRUE(pression);
    EXPECT_LE(*pression, 15.0);
}

const QStringList kOrdres{"console B9 00 6E", "console BA 00 64", "console B8", "depressurisation debut",
                          "console BB 00 0F", "depressurisation fin", "console B8", "resultat CONFORME"};

INSTANTIATE_TEST_SUITE_P(
    TempsReel, EnDirect,
    testing::Values(
        // A tight section: pumped to 110, let down to 100, held 3 s, deflated.
        CasEnDirect{"section_etanche", {"--fuite", "0"}, {}, QStringList{"liaison identifiee BP/NG"} + kOrdres,
                    {"liaison perdue"}},
        // One reply in twenty lost: each loss costs the link a probe cycle;
        // the orders go again after each reconnection and the test still
        // completes.
        CasEnDirect{"reponses_perdues",
                    {"--fuite", "0", "--perte-aleatoire", "0.05", "--graine", "3"},
                    {},
                    kOrdres,
                    {}},
        // The console silent for 3 s as the deflation starts: the link is
        // lost, the console identified again (which stops it) and told to
        // deflate once more.
        CasEnDirect{"silence_pendant_la_depressurisation",
                    {"--fuite", "0"},
                    "depressurisation debut",
                    {"console BA 00 64", "depressurisation debut", "console BB 00 0F", "liaison perdue",
                     "liaison identifiee BP/NG", "console BB 00 0F", "depressurisation fin", "console B8",
                     "resultat CONFORME"},
                    {}}),
    [](const auto& i) { return std::string(i.param.nom); });

// ------------------------------------------------------------ refusals

struct CasRefus {
    const char* nom;
    QStringList args;  // after "essai-air"; DOSSIER, ABSENT and SORTIE stand for the paths
    int statut;
    const char* message;  // part of standard error
};
void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

class Refus : public EssaiAirPty, public testing::WithParamInterface<CasRefus> {};

// Refused before anything runs: the status, the reason, nothing on standard
// output, the dossier as it was and nothing written beside it.
TEST_P(Refus, RienNEstEcrit) {
    const CasRefus& c = GetParam();
    const std::string avant = Lit(Dossier());
    QStringList args;
    for (QString a : c.args) {
        a.replace("DOSSIER", QString::fromStdString(Dossier()));
        a.replace("ABSENT", QString::fromStdString(Chemin("absente")));
        a.replace("SORTIE", QString::fromStdString(Sortie()));
        args << a;
    }
    const Execution e = Lance(args);
    EXPECT_EQ(e.statut, c.statut) << e.erreurs.toStdString();
    EXPECT_TRUE(e.erreurs.contains(QString::fromUtf8(c.message))) << e.erreurs.toStdString();
    EXPECT_EQ(e.lignes, QStringList{});
    EXPECT_EQ(Lit(Dossier()), avant);
    EXPECT_EQ(test::NomsDans(Chemin("travail")), std::vector<std::string>{"ENTREE.QRV"});
}

INSTANTIATE_TEST_SUITE_P(
    Immediat, Refus,
    testing::Values(
        CasRefus{"peripherique_absent",
                 {"DOSSIER", "--test", "1", "--port", "ABSENT", "-o", "SORTIE"},
                 1,
                 "n'existe pas sur ce système"},
        CasRefus{"sortie_sur_le_dossier",
                 {"DOSSIER", "--test", "1", "--port", "ABSENT", "-o", "DOSSIER"},
                 1,
                 "c'est le document lu."},
        CasRefus{"option_inconnue",
                 {"DOSSIER", "--test", "1", "--port", "ABSENT", "--vite", "-o", "SORTIE"},
                 2,
                 "unknown option --vite"}),
    [](const auto& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace qrv

// QProcess and the simulator's helper want an application object.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
