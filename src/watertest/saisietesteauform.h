#pragma once
// "Saisie d'un test à l'eau": the operator describes the structure, enters the
// measured water addition and chooses the verdict. The rules (surfaces,
// tolerated addition, what each kind and method shows, the consistency
// question) are SaisieEau's; the window reads its controls, calls them and
// writes back what they give. Nothing reaches the record before OK: the
// remarks are held here, kind, method, verdict and branches in SaisieEau.
//
// Also the remarks dialog "Remarques et observations sur le test".

#include <QDialog>

#include "saisieeau.h"
#include "test.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimeEdit;

namespace qrv {

class Dialogues;
class TEditBranchDlg;

// One multi-line text, as the remarks of a test; Tab leaves the text.
class TRemarquesTestDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRemarquesTestDlg(QWidget* parent = nullptr);

    // Shows the dialog modally on `lignes`; on OK replaces them with the
    // dialog's lines and returns true; Cancel leaves them as they were.
    bool Edite(TMaStringList& lignes);

private:
    QPlainTextEdit* memo_ = nullptr;
};

class TSaisieTestEau : public QDialog {
    Q_OBJECT
public:
    explicit TSaisieTestEau(Dialogues& dialogues, QWidget* parent = nullptr);

    // Shows the window modally on `test`. OK (after the consistency question,
    // if any, answered Oui) writes everything into the test and returns
    // QDialog::Accepted; otherwise the test is left exactly as it was.
    int Execute(TTest& test);
    // Loads every control from the record (what showing the window does).
    void FormShow(const TTest& test);

    void CBTypeTestChange(int index);
    void CBProtocoleChange(int index);
    void UpDownStatusClick(int position);
    void BoutonBranchTestClick();  // "Visualiser / Modifier"
    void BtnObservTestClick();     // "Remarques"
    void OKBtnClick();

    TEditBranchDlg* ListeBranchements() const { return branches_; }
    TRemarquesTestDlg* DialogueRemarques() const { return remarques_; }

private:
    QGroupBox* ConstruitSite();
    QGroupBox* ConstruitOuvrage();
    QGroupBox* ConstruitTest();
    void ConstruitChoix(QGroupBox* g);
    void ConstruitMesures(QGroupBox* g);
    void ConstruitVerdict(QGroupBox* g);
    void OrdreTabulation();
    void Relie();
    void Affiche();  // the controls the rules link, from SaisieEau
    void AffichePresentation();
    void EcritRecord(TTest& t) const;

    Dialogues& dialogues_;
    SaisieEau saisie_;
    TMaStringList observations_;  // the remarks, held until OK
    TTest* test_ = nullptr;       // while Execute runs: what OK writes into
    bool affichage_ = false;      // controls being written by the window itself

    TEditBranchDlg* branches_ = nullptr;
    TRemarquesTestDlg* remarques_ = nullptr;

    // "Site"
    QLineEdit* commune_ = nullptr;
    QLineEdit* rue_ = nullptr;
    // The structure; its caption follows the kind.
    QGroupBox* ouvrage_ = nullptr;
    QLabel* labRegard1_ = nullptr;
    QComboBox* regard1_ = nullptr;
    QLabel* labRegard2_ = nullptr;
    QComboBox* regard2_ = nullptr;
    QLineEdit* branchement_ = nullptr;
    QPushButton* boutonBranches_ = nullptr;
    QComboBox* situation_ = nullptr;
    QComboBox* materiau_ = nullptr;
    QLabel* labLongueur_ = nullptr;
    QLineEdit* longueur_ = nullptr;
    QLineEdit* diametre_ = nullptr;
    QLineEdit* coteA_ = nullptr;
    QLineEdit* coteB_ = nullptr;
    QCheckBox* impregnation_ = nullptr;
    QLineEdit* nappe_ = nullptr;
    // "Test à l'eau"
    QComboBox* typeTest_ = nullptr;
    QComboBox* protocole_ = nullptr;
    QDateEdit* date_ = nullptr;
    QTimeEdit* heure_ = nullptr;
    QLabel* labPression_ = nullptr;
    QLineEdit* pression_ = nullptr;
    QLabel* theorique_ = nullptr;
    QLabel* siBranch_ = nullptr;
    QLabel* surface_ = nullptr;
    QLineEdit* appointTolere_ = nullptr;
    QLabel* taux_ = nullptr;
    QLineEdit* duree_ = nullptr;
    QLabel* labMesure_ = nullptr;
    QLineEdit* mesure_ = nullptr;
    QLabel* labApres_ = nullptr;
    QLabel* apres_ = nullptr;
    QLabel* volume_ = nullptr;
    QScrollBar* upDown_ = nullptr;
    QLabel* statut_ = nullptr;
    QPushButton* boutonRemarques_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* annuler_ = nullptr;
};

}  // namespace qrv
