// The summary view: counts per group and outcome.

#include <QLabel>
#include <QTest>

#include "rapport.h"
#include "resumeetanchform.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {
// The five numbers of one group, "Total :" first, then Branchements,
// Canalisations, Regards, Joints.
QStringList Groupe(QWidget* page, const QString& groupe) {
    // Labels are found by object name, the group followed by a row prefix, so "Rapports" + "Cana"
    // gives "RapportsCana"; the order matches the expected columns.
    QStringList n;
    for (const char* ligne : {"Total", "Branch", "Cana", "Regard", "Joint"})
        n << page->findChild<QLabel*>(groupe + ligne)->text();
    return n;
}
}  // namespace

class TestResumeEtanch : public QObject {
    Q_OBJECT
private slots:
    // Each row lists tests as kind and verdict pairs, then the five expected counts of each group.
    // In the second row, three pipe tests and one manhole test give 4 reports; the manhole's NON
    // EFFECTUE leaves 3 done, of which 2 are CONFORME and 1 NON CONFORME.
    void comptes_data() {
        QTest::addColumn<QStringList>("essais");  // kind, verdict, kind, verdict...
        QTest::addColumn<QStringList>("rapports");
        QTest::addColumn<QStringList>("realises");
        QTest::addColumn<QStringList>("positifs");
        QTest::addColumn<QStringList>("negatifs");
        const QString canal = QString::fromUtf8(kAirCanalisation.data());
        const QString regard = QString::fromUtf8(kEauRegard.data());
        QTest::newRow("vide") << QStringList{} << QStringList{"0", "0", "0", "0", "0"}
                              << QStringList{"0", "0", "0", "0", "0"} << QStringList{"0", "0", "0", "0", "0"}
                              << QStringList{"0", "0", "0", "0", "0"};
        QTest::newRow("canalisations et regard")
            << QStringList{canal, "CONFORME", canal, "CONFORME", canal, "NON CONFORME", regard, "NON EFFECTUE"}
            << QStringList{"4", "0", "3", "1", "0"} << QStringList{"3", "0", "3", "0", "0"}
            << QStringList{"2", "0", "2", "0", "0"} << QStringList{"1", "0", "1", "0", "0"};
        // Here a pipe test with an empty verdict counts as reported but not done, and the box kind
        // counts only in the Rapports total (5 against 4 in the groups).
        QTest::newRow("chaque groupe et hors groupe")
            << QStringList{QString::fromUtf8(kEauBranchementCanal.data()), "CONFORME",
                           QString::fromUtf8(kAirBranchementRegard.data()), "NON CONFORME",
                           QString::fromUtf8(kAirJoint.data()), "CONFORME",
                           QString::fromUtf8(kEauCanalisation.data()), "",
                           QString::fromUtf8(kEauBoiteBranchement.data()), "CONFORME"}
            << QStringList{"5", "2", "1", "0", "1"} << QStringList{"3", "2", "0", "0", "1"}
            << QStringList{"2", "1", "0", "0", "1"} << QStringList{"1", "1", "0", "0", "0"};
    }
    void comptes() {
        QFETCH(QStringList, essais);
        TRapport r;
        // Strings are taken two at a time; an odd last kind with no verdict adds no test.
        for (int i = 0; i + 1 < essais.size(); i += 2) {
            TTest& t = r.AjouteTest();
            t.TypeTest = essais[i].toStdString();
            t.Resultat = essais[i + 1].toStdString();
        }
        TResumeEtanchForm page(r);
        // The labels are filled only by AfficheResume, so it runs before any of them is read.
        page.AfficheResume();
        QTEST(Groupe(&page, "Rapports"), "rapports");
        QTEST(Groupe(&page, "Realises"), "realises");
        QTEST(Groupe(&page, "Positifs"), "positifs");
        QTEST(Groupe(&page, "Negatifs"), "negatifs");
    }
};

QTEST_MAIN(TestResumeEtanch)
#include "test_resumeetanch.moc"
