#pragma once
// "Imprimer": the printer, the range of pages, the copies and the order of a
// print job. Created once and reused; its values stay between showings and
// are read by the print command after OK.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qrv {

class Dialogues;

class TImpressionDlg : public QDialog {
    Q_OBJECT
public:
    TImpressionDlg(QPrinter& imprimante, Dialogues& dialogues, QWidget* parent = nullptr);

    // The values of the dialog: shown on showing, read back by OK.
    int PageMin = 1;
    int PageMax = 0;  // last page of the report; 0 when not known
    int DePage = 0, APage = 0, Copies = 1;
    bool OrdreInverse = false;

    // The warning of a character refused by "De :" or "à :".
    std::function<void()> Bip;

    bool Tout() const;  // "&Tout" selected
    void FormShow();
    void OKBtnClick();
    // The system's printer set-up on the same printer, then its name again.
    void ConfigurerClick();

    QLineEdit* EditDe() const { return de_; }
    QLineEdit* EditA() const { return a_; }
    QRadioButton* RBTout() const { return tout_; }
    QRadioButton* RBPages() const { return pages_; }
    QSpinBox* SpinCopies() const { return copies_; }
    QCheckBox* CBOrdreInverse() const { return inverse_; }
    QLabel* LabelNom() const { return nom_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AfficheNom();
    void ChampChange(QLineEdit* champ);

    QPrinter& imprimante_;
    Dialogues& dialogues_;
    QLabel* nom_ = nullptr;
    QRadioButton* tout_ = nullptr;
    QRadioButton* pages_ = nullptr;
    QLineEdit* de_ = nullptr;
    QLineEdit* a_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QCheckBox* inverse_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace qrv
