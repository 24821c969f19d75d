#pragma once
// The branch list of an existing test ("Edition des branchements") and the
// dialog of one branch ("Matériau"). The rows' rules are ListeBranchements';
// the dialogs show the rows, call the rules and read their buttons' states
// from them. The test sheet and the water window open the list the same way,
// through Edite.

#include <QDialog>
#include <optional>

#include "listebranchements.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qrv {

class Dialogues;
class TTest;

class TBranchTestModifDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBranchTestModifDlg(Dialogues& dialogues, QWidget* parent = nullptr);

    void Charge(const LigneBranchement& valeurs);
    LigneBranchement Valeurs() const;
    // OK: closes only when the length reads as a number.
    void BtnOKClick();

private:
    Dialogues& dialogues_;
    QLineEdit* nom_ = nullptr;
    QLineEdit* longueur_ = nullptr;
    QLineEdit* diametre_ = nullptr;
    QComboBox* materiau_ = nullptr;
};

class TEditBranchDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEditBranchDlg(Dialogues& dialogues, QWidget* parent = nullptr);

    // Loads the list from the test's branches, shows it modally and, when it
    // closes with OK, saves it back into the test. Returns true on OK; Cancel
    // leaves the test as it was.
    bool Edite(TTest& test);

    // The list's commands, as the buttons run them.
    void BtnAjouterClick();
    void BtnSupprimerClick();
    void SGBranchDblClick();  // "Modifier"
    void OKBtnClick();

    TBranchTestModifDlg* DialogueBranche() const { return branche_; }
    const ListeBranchements* Liste() const { return liste_ ? &*liste_ : nullptr; }

private:
    void Charge(ListeBranchements liste);
    void Affiche();

    Dialogues& dialogues_;
    std::optional<ListeBranchements> liste_;
    QTableWidget* grille_ = nullptr;
    QPushButton* ajouter_ = nullptr;
    QPushButton* supprimer_ = nullptr;
    QPushButton* modifier_ = nullptr;
    TBranchTestModifDlg* branche_ = nullptr;
};

}  // namespace qrv
