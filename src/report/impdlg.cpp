/*
 * A non-modal progress dialog that acts as the Progression of a print or export job. Montre clears
 * the stop flag and shows the dialog; the job then calls Texte and TraiteMessages and polls Arret,
 * and Ferme hides it. Pressing Abandon only sets the flag and disables the button.
 */
#include "impdlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qrv {

TImpDlg::TImpDlg(QWidget* parent) : QDialog(parent), texte_(new QLabel(this)), abandon_(new QPushButton("Abandon", this)) {
    setWindowTitle("Impression");
    setModal(false);
    texte_->setMinimumWidth(320);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(texte_);
    disposition->addWidget(abandon_, 0, Qt::AlignHCenter);
    connect(abandon_, &QPushButton::clicked, this, &TImpDlg::AbandonClick);
}

void TImpDlg::Montre() {
    arret_ = false;
    abandon_->setEnabled(true);
    show();
    // Processing events here lets the dialog paint before the job's first step runs.
    QCoreApplication::processEvents();
}

void TImpDlg::Texte(const std::string& texte) { texte_->setText(QString::fromStdString(texte)); }

void TImpDlg::TraiteMessages() { QCoreApplication::processEvents(); }

void TImpDlg::Ferme() { hide(); }

void TImpDlg::AbandonClick() {
    arret_ = true;
    abandon_->setEnabled(false);
}

}  // namespace qrv

#include "moc_impdlg.cpp"
