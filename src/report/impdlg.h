#pragma once
// The progress dialog of a print or export job: one line of text and the
// stop button "Abandon".

#include <QDialog>

#include "progression.h"

class QLabel;
class QPushButton;

namespace qrv {

class TImpDlg : public QDialog, public Progression {
    Q_OBJECT
public:
    explicit TImpDlg(QWidget* parent = nullptr);

    void Montre() override;
    void Texte(const std::string& texte) override;
    void TraiteMessages() override;
    bool Arret() const override { return arret_; }
    void Ferme() override;

    QPushButton* BoutonAbandon() const { return abandon_; }

private:
    void AbandonClick();

    QLabel* texte_;
    QPushButton* abandon_;
    bool arret_ = false;
};

}  // namespace qrv
