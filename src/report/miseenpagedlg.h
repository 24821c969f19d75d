#pragma once
// "Mise en page du rapport": the report options of the open dossier, its
// margins, its header and footer lines and its number of signature boxes.
// Every showing fills the controls from the dossier; the single OK writes
// them back and marks the dossier modified. There is no way out without OK:
// no cancel button, no close box, and Escape does nothing.

#include <QDialog>
#include <memory>

class QButtonGroup;

namespace Ui {
class TMiseEnPageDlg;
}

namespace qrv {

class TRapport;

class TMiseEnPageDlg : public QDialog {
    Q_OBJECT
public:
    TMiseEnPageDlg(TRapport& rapport, QWidget* parent = nullptr);
    ~TMiseEnPageDlg() override;

    // Fills the controls from the dossier and shows the first tab (run at
    // each showing). The four report switches are offered only when the
    // dossier's options are valid (OptionsValides 1).
    void FormShow();
    // OK: the controls into the dossier (the switches only when offered),
    // the dossier marked modified, the dialog closed.
    void BtnOKClick();

    // Escape and the window manager's close request leave the dialog open.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TMiseEnPageDlg> ui_;
    TRapport& rapport_;
    QButtonGroup* signatures_;  // ids 1, 2, 3: the number of boxes
};

}  // namespace qrv
