// The branch list of a test and the dialog of one branch, driven through
// their buttons, grid and fields; the rows' rules are tested on their own.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controles.h"
#include "dialoguesscript.h"
#include "editbranchdlg.h"
#include "test.h"

using namespace qrv;

namespace {

TTest AvecBranches(int n) {
    TTest t(Instant{2026, 12, 13, 9, 0, 0});
    t.NbBranchements = std::to_string(n);
    for (int i = 1; i <= n; ++i) {
        TBranchement& b = t.Branchement(i);
        b.Longueur = std::to_string(i * 2);
        b.Diametre = "150";
        b.Materiau = "PVC";
        b.Distance = static_cast<float>(i) + 0.5f;
        b.Position = static_cast<std::uint8_t>(i + 3);
    }
    return t;
}

// The branch dialog answers: its fields typed, then OK or Annuler.
void RepondBranche(TEditBranchDlg& liste, const QString& longueur, bool ok) {
    Ensuite([&liste, longueur, ok] {
        TBranchTestModifDlg* b = liste.DialogueBranche();
        QVERIFY(b->isVisible());
        auto* e = C<QLineEdit>(b, "EditLongueur");
        e->selectAll();
        QTest::keyClicks(e, longueur);
        if (ok) QTest::keyClick(b, Qt::Key_Return);
        else QTest::keyClick(b, Qt::Key_Escape);
    });
}

QString Cellule(TEditBranchDlg& d, int ligne, int colonne) {
    return C<QTableWidget>(&d, "SGBranch")->item(ligne, colonne)->text();
}

}  // namespace

class TestEditBranch : public QObject {
    Q_OBJECT

    DialoguesScript d_;

private slots:
    void init() { d_ = DialoguesScript(); }

    // Three branches, the second deleted with the button: the third moves up
    // with its hidden distance and position, and OK saves two.
    void SupprimerRemonteLaSuivante() {
        TTest t = AvecBranches(3);
        TEditBranchDlg dlg(d_);
        Ensuite([&] {
            auto* grille = C<QTableWidget>(&dlg, "SGBranch");
            QCOMPARE(grille->rowCount(), 3);
            QVERIFY(grille->isColumnHidden(4) && grille->isColumnHidden(5));
            grille->setCurrentCell(1, 0);
            C<QPushButton>(&dlg, "BtnSupprimer")->click();
            QCOMPARE(grille->rowCount(), 2);
            QCOMPARE(Cellule(dlg, 1, 1), QStringLiteral("6"));
            QCOMPARE(Cellule(dlg, 1, 4), QStringLiteral("3.50"));
            QCOMPARE(Cellule(dlg, 1, 5), QStringLiteral("6h"));
            C<QPushButton>(&dlg, "OKBtn")->click();
        });
        QVERIFY(dlg.Edite(t));
        QCOMPARE(t.NbBranchements, std::string("2"));
        QCOMPARE(t.Branchement(2).Longueur, std::string("6"));
        QCOMPARE(t.Branchement(2).Distance, 3.5f);
        QCOMPARE(int(t.Branchement(2).Position), 6);
    }

    // "Ajouter" names the row and opens the branch dialog; left without a
    // length it does not survive OK of the list.
    void AjouterPuisAnnuler() {
        TTest t = AvecBranches(2);
        TEditBranchDlg dlg(d_);
        Ensuite([&] {
            RepondBranche(dlg, QString(), false);
            C<QPushButton>(&dlg, "BtnAjouter")->click();
            QCOMPARE(C<QTableWidget>(&dlg, "SGBranch")->rowCount(), 3);
            QCOMPARE(Cellule(dlg, 2, 0), QStringLiteral("BBn°03"));
            C<QPushButton>(&dlg, "OKBtn")->click();
        });
        QVERIFY(dlg.Edite(t));
        QCOMPARE(t.NbBranchements, std::string("2"));
    }

    // Double-click = "Modifier": a length that is no number is refused with
    // the message and the dialog stays; a good one is written back with the
    // distance 0 and the position 12h, a decimal comma as a point. Cancel of
    // the list keeps the test.
    void ModifierParDoubleClic() {
        TTest t = AvecBranches(1);
        TEditBranchDlg dlg(d_);
        Ensuite([&] {
            Ensuite([&] {
                TBranchTestModifDlg* b = dlg.DialogueBranche();
                auto* e = C<QLineEdit>(b, "EditLongueur");
                e->selectAll();
                QTest::keyClicks(e, QStringLiteral("abc"));
                C<QLineEdit>(b, "EditDiametre")->clear();  // an empty diameter is accepted
                QTest::keyClick(b, Qt::Key_Return);
                QVERIFY(b->isVisible());
                QCOMPARE(d_.Dernier(), QStringLiteral("La valeur de la longueur n'est pas correcte !"));
                e->selectAll();
                QTest::keyClicks(e, QStringLiteral("4,5"));  // a French keyboard's decimal comma
                QTest::keyClick(b, Qt::Key_Return);
            });
            auto* grille = C<QTableWidget>(&dlg, "SGBranch");
            const QRect cellule = grille->visualItemRect(grille->item(0, 0));
            // A double-click is a press, a release, then the double-click
            // press on the same cell.
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, cellule.center());
            QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, cellule.center());
            QCOMPARE(Cellule(dlg, 0, 1), QStringLiteral("4.5"));
            QCOMPARE(Cellule(dlg, 0, 2), QString());
            QCOMPARE(Cellule(dlg, 0, 4), QStringLiteral("0"));
            QCOMPARE(Cellule(dlg, 0, 5), QStringLiteral("12h"));
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        const TTest avant = t;
        QVERIFY(!dlg.Edite(t));
        QCOMPARE(t.Branchement(1).Longueur, avant.Branchement(1).Longueur);
        QCOMPARE(t.NbBranchements, avant.NbBranchements);
    }

    // The limits of the buttons: a test without branches shows slot 1 and
    // cannot delete; 35 rows cannot add, 34 can.
    void EtatsDesBoutons_data() {
        QTest::addColumn<int>("branches");
        QTest::addColumn<bool>("supprimer");
        QTest::addColumn<bool>("ajouter");
        QTest::newRow("0") << 0 << false << true;
        QTest::newRow("34") << 34 << true << true;
        QTest::newRow("35") << 35 << true << false;
    }
    void EtatsDesBoutons() {
        QFETCH(int, branches);
        QFETCH(bool, supprimer);
        QFETCH(bool, ajouter);
        TTest t = AvecBranches(branches);
        TEditBranchDlg dlg(d_);
        Ensuite([&] {
            QCOMPARE(C<QPushButton>(&dlg, "BtnSupprimer")->isEnabled(), supprimer);
            QCOMPARE(C<QPushButton>(&dlg, "BtnAjouter")->isEnabled(), ajouter);
            if (branches == 0) QCOMPARE(Cellule(dlg, 0, 0), QStringLiteral("BBn°01"));
            C<QPushButton>(&dlg, "OKBtn")->click();
        });
        QVERIFY(dlg.Edite(t));
        QCOMPARE(t.NbBranchements, std::to_string(branches));
    }
};

QTEST_MAIN(TestEditBranch)
#include "test_editbranchdlg.moc"
