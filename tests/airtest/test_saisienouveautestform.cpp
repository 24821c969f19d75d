// The characteristics form of a new air test, driven through its controls.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "controles.h"
#include "dialoguesscript.h"
#include "qtexte.h"
#include "saisienouveautestform.h"
#include "test.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

// Writes straight into the table item, so the cell must already exist once the form is shown;
// setText goes through no cell editor, so no comma-to-point change is applied to what this writes.
void Cellule(QWidget* f, int ligne, int colonne, const QString& texte) {
    C<QTableWidget>(f, "SGDefBranchements")->item(ligne, colonne)->setText(texte);
}

}  // namespace

// Each slot drives a fresh form through its named child widgets, then checks either the widgets or
// the record that ">>" writes.
class TestSaisieNouveauTest : public QObject {
    Q_OBJECT

    DialoguesScript d_;
    // Declared after d_, so it is destroyed first; the form is built on d_ and must not outlive
    // it.
    std::unique_ptr<TSaisieNouveauTestForm> f_;
    // The record handed to FormShow; the tests read it after ">>" or "Annuler" to see what the
    // form wrote, or left alone.
    TTest test_{Instant{2026, 12, 12, 10, 0, 0}};

    // The form shown on a new test of that kind, as the menu shows it.
    void Montre(std::string_view typeTest = kAirCanalisation) {
        const GenreEssai& genre = *GenreDe(typeTest);
        // Rebuilt on every show, so checks such as an unchanged diameter of "300" or an empty
        // commune hold even when a test shows the form more than once.
        test_ = TTest(Instant{2026, 12, 12, 10, 0, 0});
        test_.TypeTest = std::string(typeTest);
        test_.Diametre = "300";
        test_.Materiau = "PVC";
        test_.LongueurTestee = "25";
        f_->FormShow(test_, genre);
        f_->show();
    }
    // Reads a line edit by object name; C is expected to find the child by that name.
    QString Texte(const char* nom) const { return C<QLineEdit>(f_.get(), nom)->text(); }

private slots:
    void init() {
        // A new script for each test, so messages and answers queued by an earlier test are never
        // read here.
        d_ = DialoguesScript();
        f_ = std::make_unique<TSaisieNouveauTestForm>(d_);
    }

    // One row per kind of air test; the columns are the texts and visibilities the form switches
    // when it is shown.
    void labelsByKind_data() {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("groupe");
        QTest::addColumn<QString>("regard1");
        QTest::addColumn<bool>("regard2");
        QTest::addColumn<QString>("longueur");
        QTest::addColumn<bool>("grille");
        QTest::addColumn<bool>("reference");
        // A pipe test has the branch grid but no branch reference field.
        QTest::newRow("canalisation") << Q(kAirCanalisation) << "Canalisation" << "Du regard :" << true
                                      << "Longueur (ml) :" << true << false;
        QTest::newRow("branchement sur collecteur") << Q(kAirBranchementCanal)
                                                    << "Branchement sur canalisation" << "Du regard :" << true
                                                    << "Longueur (ml) :" << false << true;
        QTest::newRow("branchement sur regard") << Q(kAirBranchementRegard) << "Branchement sur Regard"
                                                << "Au regard :" << false << "Longueur (ml) :" << false << true;
        QTest::newRow("regard") << Q(kAirRegard) << "Regard" << "Regard :" << false << "Profondeur :" << true
                                << false;
    }
    // Only "genre" is fetched; each QTEST pulls its expected value from the column of the same
    // name, so those names must match the data table exactly.
    void labelsByKind() {
        QFETCH(QString, genre);
        Montre(S(genre));
        QTEST(C<QGroupBox>(f_.get(), "GroupeOuvrage")->title(), "groupe");
        QTEST(C<QLabel>(f_.get(), "LabelReg1")->text(), "regard1");
        QTEST(C<QLineEdit>(f_.get(), "Reg2")->isVisible(), "regard2");
        QTEST(C<QLabel>(f_.get(), "LabelLongTotal")->text(), "longueur");
        QTEST(C<QTableWidget>(f_.get(), "SGDefBranchements")->isEnabled(), "grille");
        QTEST(C<QLineEdit>(f_.get(), "RefBranch")->isVisible(), "reference");
        QVERIFY(!C<QLineEdit>(f_.get(), "CoteA")->isVisible());
        // The focus starts on the commune, whatever the kind.
        QCOMPARE(f_->focusWidget(), C<QWidget>(f_.get(), "EditCommune"));
    }

    // LB is chosen at showing; LA on DN 300 PVC gives 420 s; concrete
    // without impregnation 300 s; a non-concrete material unticks it.
    void methodAndMaterialDriveTheDuration() {
        Montre();
        QVERIFY(C<QRadioButton>(f_.get(), "RadioMethode1")->isChecked());
        QVERIFY(C<QLineEdit>(f_.get(), "EditPressDep")->isReadOnly());
        // Choosing the method by click sets and fixes the pressures, 10 at the start and 7.5 at
        // the end.
        QTest::mouseClick(C<QRadioButton>(f_.get(), "RadioMethode0"), Qt::LeftButton);
        QCOMPARE(Texte("EditPressDep"), QStringLiteral("10"));
        QCOMPARE(Texte("EditPressFin"), QStringLiteral("7.5"));
        QCOMPARE(Texte("EditDureeTest"), QStringLiteral("420"));
        // Changed in code, not by a click: the duration must follow the material from the combo
        // box's own change.
        C<QComboBox>(f_.get(), "ComboMater")->setCurrentText(QStringLiteral("Béton"));
        QCOMPARE(Texte("EditDureeTest"), QStringLiteral("300"));
        auto* impregnation = C<QCheckBox>(f_.get(), "CBImpregnation");
        QVERIFY(impregnation->isEnabled());
        // Ticking impregnation on concrete brings the duration back to the 420 s of PVC.
        QTest::mouseClick(impregnation, Qt::LeftButton);
        QCOMPARE(Texte("EditDureeTest"), QStringLiteral("420"));
        C<QComboBox>(f_.get(), "ComboMater")->setCurrentText(QStringLiteral("PVC"));
        // Going back to PVC both disables and clears the box, so no stale tick remains.
        QVERIFY(!impregnation->isEnabled() && !impregnation->isChecked());
    }

    void nonStandardVacuum() {
        Montre();
        // The fourth method makes the start pressure editable.
        QTest::mouseClick(C<QRadioButton>(f_.get(), "RadioMethode4"), Qt::LeftButton);
        QVERIFY(!C<QLineEdit>(f_.get(), "EditPressDep")->isReadOnly());
        Tape(f_.get(), "EditPressDep", "-100");
        Tape(f_.get(), "EditDeltaP", "15");
        // The end pressure is start plus tolerance: -100 + 15 gives -85.0, written with one
        // decimal.
        QCOMPARE(Texte("EditPressFin"), QStringLiteral("-85.0"));
        QCOMPARE(C<QLabel>(f_.get(), "LabelDeltaP")->text(), QStringLiteral("Elévation de pression tolérée (mB) :"));
    }

    // The reference of the branch tested is typed in the form and reaches
    // the record, so that the tree and the report can name the branch.
    void branchReferenceReachesTheRecord() {
        Montre(kAirBranchementCanal);
        Tape(f_.get(), "Reg1", QStringLiteral("R2"));
        Tape(f_.get(), "Reg2", QStringLiteral("R3"));
        Tape(f_.get(), "RefBranch", QStringLiteral("B7"));
        // ">>" accepts the dialog only when every check passes.
        C<QPushButton>(f_.get(), "BtnSuite")->click();
        QCOMPARE(f_->result(), int(QDialog::Accepted));
        QCOMPARE(test_.RefBranchement, std::string("B7"));
    }

    // A French keyboard's decimal comma is typed as a point in every number
    // field, and in the length and diameter cells of the branch grid.
    void decimalComma_data() {
        QTest::addColumn<QString>("champ");
        // The fields checked include those that are hidden until a method or the water table box
        // enables them.
        for (const char* champ : {"Diam", "Long", "LongTotal", "EditPressDep", "EditDeltaP", "EditPressFin",
                                  "EditDureeTest", "EditProfNappe"})
            QTest::newRow(champ) << champ;
    }
    void decimalComma() {
        QFETCH(QString, champ);
        Montre();
        // Method 4 opens the pressure fields to typing, and the ticked box shows the water table
        // depth, so every field of the list can take keystrokes.
        QTest::mouseClick(C<QRadioButton>(f_.get(), "RadioMethode4"), Qt::LeftButton);
        C<QCheckBox>(f_.get(), "CBSousNappe")->setChecked(true);
        // Object names are plain ASCII, so Latin-1 gives the name C looks up.
        Tape(f_.get(), champ.toLatin1().constData(), QStringLiteral("2,5"));
        QCOMPARE(Texte(champ.toLatin1().constData()), QStringLiteral("2.5"));
    }
    void decimalCommaInTheBranchGrid() {
        Montre();
        auto* grille = C<QTableWidget>(f_.get(), "SGDefBranchements");
        grille->setCurrentCell(0, 1);
        // editItem opens the delegate's editor as a QLineEdit inside the viewport, where findChild
        // finds it.
        grille->editItem(grille->item(0, 1));
        auto* editeur = grille->viewport()->findChild<QLineEdit*>();
        QVERIFY(editeur);
        // Typed through the editor, so the comma is replaced while typing.
        QTest::keyClicks(editeur, QStringLiteral("2,5"));
        QCOMPARE(editeur->text(), QStringLiteral("2.5"));
        grille->setCurrentCell(1, 1);  // leaving the cell writes it
        QCOMPARE(grille->item(0, 1)->text(), QStringLiteral("2.5"));
    }

    // ">>" refuses with the message and the focus on the field; the record
    // stays as it was.
    void checksOfNext_data() {
        QTest::addColumn<QString>("diametre");
        QTest::addColumn<QString>("message");
        // Just under the 10 mm lower limit.
        QTest::newRow("9.99") << "9.99" << "Le diamètre doit être supérieur ou égal à 10mm !";
        // Letters fail the number check before any range check.
        QTest::newRow("lettres") << "abc" << "Le diamètre n'est pas une valeur correcte !?";
    }
    void checksOfNext() {
        QFETCH(QString, diametre);
        Montre();
        Tape(f_.get(), "Diam", diametre);
        C<QPushButton>(f_.get(), "BtnSuite")->click();
        QTEST(d_.Dernier(), "message");
        QCOMPARE(f_->focusWidget(), C<QWidget>(f_.get(), "Diam"));
        // Nothing is written to the record when a check fails.
        QCOMPARE(test_.Diametre, std::string("300"));
        QVERIFY(f_->isVisible());
    }

    // Rows 1 and 3 complete, row 2 without material: two branches; the
    // diameter typed 200.4 is stored 200; the site fields reach the record.
    void nextWritesTheRecord() {
        Montre();
        Tape(f_.get(), "Diam", "200.4");
        Tape(f_.get(), "EditCommune", "Lyon");
        C<QCheckBox>(f_.get(), "CBSousNappe")->setChecked(true);
        Tape(f_.get(), "EditProfNappe", "1.5");
        // Row 0 is complete: name, length, diameter, material.
        for (int c = 0; c < 4; ++c) Cellule(f_.get(), 0, c, QStringList{"B1", "3", "160", "PVC"}[c]);
        // Row 1 leaves out the material, so it is not counted as a branch.
        for (int c = 0; c < 3; ++c) Cellule(f_.get(), 1, c, QStringList{"B2", "4", "160"}[c]);
        for (int c = 0; c < 4; ++c) Cellule(f_.get(), 2, c, QStringList{"B3", "5", "200", "Grès"}[c]);
        C<QPushButton>(f_.get(), "BtnSuite")->click();
        QVERIFY(d_.messages.isEmpty());
        QCOMPARE(f_->result(), int(QDialog::Accepted));
        // The diameter is kept as a whole number: 200.4 becomes 200.
        QCOMPARE(test_.Diametre, std::string("200"));
        QCOMPARE(test_.Commune, std::string("Lyon"));
        QCOMPARE(test_.SousNappe, 1);
        QCOMPARE(test_.ProfNappe, std::string("1.5"));
        // The method chosen at showing, the radio button checked by default.
        QCOMPARE(test_.Methode, std::string("50mB-40mB"));
        // Rows 0 and 2 count; the incomplete row is skipped, so B3 is stored as branch 2 and slot
        // 3 stays empty.
        QCOMPARE(test_.NbBranchements, std::string("2"));
        QCOMPARE(test_.Branchement(2).Nom, std::string("B3"));
        QCOMPARE(test_.Branchement(2).Materiau, std::string("Grès"));
        QVERIFY(test_.Branchement(3).Nom.empty());
    }

    // A click on the name of an empty row copies the diameter and the
    // material of the row above, not the length.
    void clickCopiesTheRowAbove() {
        Montre();
        for (int c = 0; c < 4; ++c) Cellule(f_.get(), 0, c, QStringList{"B1", "3", "160", "PVC"}[c]);
        auto* grille = C<QTableWidget>(f_.get(), "SGDefBranchements");
        // A click on the centre of row 1's name cell, as the operator does.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grille->visualItemRect(grille->item(1, 0)).center());
        // Column 1, the length, is not copied.
        QCOMPARE(grille->item(1, 1)->text(), QString());
        QCOMPARE(grille->item(1, 2)->text(), QStringLiteral("160"));
        QCOMPARE(grille->item(1, 3)->text(), QStringLiteral("PVC"));
    }

    void abandonLeavesTheRecord() {
        Montre();
        Tape(f_.get(), "EditCommune", "Ailleurs");
        C<QPushButton>(f_.get(), "BtnAnnuler")->click();
        QCOMPARE(f_->result(), int(QDialog::Rejected));
        // The record was empty of a commune after Montre, and the typed "Ailleurs" never reaches
        // it.
        QVERIFY(test_.Commune.empty());
    }
};

// The test class is declared in this file, so its moc output must be included after it for
// Q_OBJECT to link.
QTEST_MAIN(TestSaisieNouveauTest)
#include "test_saisienouveautestform.moc"
