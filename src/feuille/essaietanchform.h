#pragma once
// "Essai d'étanchéité": the test sheet, the page of the main window that
// shows the dossier's current test, air or water, with its pressure curve.
// The descriptive fields are edited in place: every change is written into
// the test at once (never while the sheet fills itself) and marks the dossier
// modified. An air test can be run again; Ctrl + right click on the date or
// the stabilisation sets them by hand; in debug mode the samples are written
// to and read from a text file beside the dossier. What it shows of each
// kind, the record field of each control and when an edit is stored are the
// rules of feuilleessai.h: the sheet fills, stores and compares its controls
// by walking their one table.

#include <QDate>
#include <QDialog>
#include <QTime>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "feuilleessai.h"
#include "texte.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace qrv {

class Dialogues;
class TEditBranchDlg;
class TRapport;

// "Date ?": the date and time of a test set by hand.
class TSaisieDateTestDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSaisieDateTestDlg(QWidget* parent = nullptr);

    // Shows the old date text and presets the pickers.
    void Prepare(const QString& ancienneDate, const QDate& date, const QTime& heure);
    QDate Date() const;
    QTime Heure() const;

private:
    QLabel* labDate_ = nullptr;
    QDateEdit* datePick_ = nullptr;
    QTimeEdit* timePick_ = nullptr;
};

class TEssaiEtanchForm : public QWidget {
    Q_OBJECT
public:
    // What the sheet asks of the main window.
    struct Services {
        // The air run on the current test, again, then the test shown again:
        // the test keeps its result until the new run has stored one.
        std::function<void()> LancerTest;
        // Whether a run can start (the console is connected, or debug mode);
        // when not, the operator has been told why.
        std::function<bool()> LiaisonPrete;
        std::function<void()> ModifierTestEau;  // the water window on the current test
    };

    TEssaiEtanchForm(TRapport& rapport, Dialogues& dialogues, bool modeDebug, Services services,
                     QWidget* parent = nullptr);
    ~TEssaiEtanchForm() override;

    // Fills the sheet from the current test; nothing is stored meanwhile.
    void ChargeEssai();
    // Writes the editable controls into the current test (nothing without a
    // test or while the sheet fills itself); a change marks the dossier
    // modified.
    void SauveEssai();
    // On the first showing only, ChargeEssai.
    void FormShow();

    // The path of the current test's sample file: the dossier's name + "." +
    // the test's position + ".csv".
    QString FichierMesures() const;

    // The commands of the sheet, as its controls run them.
    void EditChange();
    void CBSousNappeChange();
    void BoutonBranchTestClick();
    void BtnRelancerTestClick();
    void DateEffetMouseUp();      // Ctrl + right button released on the date or the time
    void StabilisationMouseUp();  // Ctrl + right button released on the stabilisation
    void BtnSauveDonneesClick();
    void BtnChargeDonneesClick();

    // Fills the curve's image with white.
    void EffaceCourbe();

signals:
    // The sheet has just marked the dossier modified.
    void DossierModifie();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    // The page: where, what and in which conditions on the left; the
    // equipment, the test and its curve on the right.
    void Construit();
    QGroupBox* ConstruitLocalisation();
    QGroupBox* ConstruitOuvrage();
    QGroupBox* ConstruitConditions();
    QGroupBox* ConstruitMateriel();
    QGroupBox* ConstruitTest();
    QLayout* ConstruitCourbe();
    void Connecte();
    void Vide();
    void AppliqueGenre(const TTest& t);
    void AfficheBlocTest(const BlocTest& bloc);
    void CouleurResultat(const std::string& resultat);
    void TraceCourbe();
    // The curve's image at the label's size: `t`'s curve, or white without.
    void DessineImage(const TTest* t);
    void MarqueModifie();
    // The same, with the controls' values already read.
    void MarqueModifie(ValeursFeuille valeurs);
    // The editable controls' values, in the order of Liaisons().
    ValeursFeuille Instantane() const;

    TRapport& rapport_;
    Dialogues& dialogues_;
    bool modeDebug_;
    Services services_;
    FeuilleEssai regles_;
    bool montre_ = false;  // shown once already

    TSaisieDateTestDlg* dlgDate_ = nullptr;
    TEditBranchDlg* dlgBranch_ = nullptr;

    QGroupBox *groupeLocalisation_ = nullptr, *groupeOuvrage_ = nullptr, *groupeConditions_ = nullptr,
              *groupeMateriel_ = nullptr, *groupeTest_ = nullptr;
    QLineEdit *editCommune_ = nullptr, *editRue_ = nullptr, *editOperateur_ = nullptr;
    QComboBox* cbSituation_ = nullptr;
    QLabel *nameReg1_ = nullptr, *nameReg2_ = nullptr, *nameBranc_ = nullptr, *nbBranchTest_ = nullptr;
    QLineEdit *reg1_ = nullptr, *reg2_ = nullptr, *refBranch_ = nullptr;
    QPushButton* boutonBranchTest_ = nullptr;
    QLabel *nameLong_ = nullptr, *nameLongTest_ = nullptr, *nameDiam_ = nullptr, *nameDims_ = nullptr,
           *nameDims2_ = nullptr;
    QLineEdit *longTotal_ = nullptr, *long_ = nullptr, *diam_ = nullptr, *coteA_ = nullptr, *coteB_ = nullptr;
    QComboBox *comboMater_ = nullptr, *comboTypeReseau_ = nullptr, *comboEcoulement_ = nullptr;
    QCheckBox* cbImpregnation_ = nullptr;
    QComboBox *comboMeteo_ = nullptr, *comboVoirie_ = nullptr, *comboRemblai_ = nullptr;
    QCheckBox *cbTempInfZero_ = nullptr, *cbSousNappe_ = nullptr;
    QLineEdit* editProfNappe_ = nullptr;
    QLabel *serNumTesteur_ = nullptr, *serNumCapteur_ = nullptr, *etalonnage_ = nullptr;
    QLabel *proto_ = nullptr, *dateEffet_ = nullptr, *heureEffet_ = nullptr, *pTest_ = nullptr,
           *namePDiff_ = nullptr, *pDiff_ = nullptr, *nameDureTest_ = nullptr, *dureTest_ = nullptr,
           *stabilisation_ = nullptr, *status_ = nullptr, *namePFinale_ = nullptr, *pFinale_ = nullptr,
           *nameTFinal_ = nullptr, *tFinal_ = nullptr;
    QPlainTextEdit* memoObs_ = nullptr;
    QPushButton* btnRelancerTest_ = nullptr;
    QFrame* cadreCourbe_ = nullptr;
    QLabel* graphTest_ = nullptr;  // the curve, at the size the page leaves it
    QPushButton *btnSauveDonnees_ = nullptr, *btnChargeDonnees_ = nullptr;
    std::vector<QWidget*> controles_;  // the control of each of Liaisons()
};

}  // namespace qrv
