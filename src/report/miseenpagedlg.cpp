/*
 * Edits the dossier's report layout through a designer form. FormShow copies the margins, the five
 * header and footer texts, the signature count and, when the options are valid, the four report
 * switches into the controls; BtnOKClick copies them back. Two tables of member pointers pair each
 * control with its dossier field, so both directions walk the same pairs and stay in step.
 */
#include "miseenpagedlg.h"

#include <QButtonGroup>
#include <QShowEvent>
#include <algorithm>
#include <array>
#include <utility>

#include "qtexte.h"
#include "rapport.h"
#include "ui_miseenpagedlg.h"

namespace qrv {
namespace {

using Interrupteur = std::uint8_t TEntete::*;

// The check group's items and the dossier switch each one stands for.
std::array<std::pair<QCheckBox*, Interrupteur>, 4> Interrupteurs(const Ui::TMiseEnPageDlg& ui) {
    // A switch added to this table is both filled on showing and saved on OK, with no other
    // change.
    return {{{ui.CheckPageGarde, &TEntete::AvecPageGarde},
             {ui.CheckSynthese, &TEntete::AvecSynthese},
             {ui.CheckResultats, &TEntete::AvecResultats},
             {ui.CheckHeure, &TEntete::AvecHeure}}};
}

// The dossier's text fields and the line edit of each.
std::array<std::pair<QLineEdit*, std::string TEntete::*>, 5> Textes(const Ui::TMiseEnPageDlg& ui) {
    return {{{ui.EditEntete1, &TEntete::Entete1},
             {ui.EditEntete2, &TEntete::Entete2},
             {ui.EditEntete3, &TEntete::Entete3},
             {ui.EditBasDePage1, &TEntete::BasDePage1},
             {ui.EditBasDePage2, &TEntete::BasDePage2}}};
}

}  // namespace

// Custom window hints with only the title hint leave the window with a title bar and no close box.
TMiseEnPageDlg::TMiseEnPageDlg(TRapport& rapport, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TMiseEnPageDlg>()),
      rapport_(rapport),
      signatures_(new QButtonGroup(this)) {
    ui_->setupUi(this);
    // The button ids are the signature counts themselves, so checkedId on OK gives the count with
    // no conversion.
    signatures_->addButton(ui_->RadioSignatures1, 1);
    signatures_->addButton(ui_->RadioSignatures2, 2);
    signatures_->addButton(ui_->RadioSignatures3, 3);
    ui_->EditEntete1->setMinimumWidth(280);
    // The group keeps the height of its four items when it shows none.
    ui_->GroupeMiseEnPage->setMinimumHeight(ui_->GroupeMiseEnPage->sizeHint().height());
    // The dialog keeps the size its layout asks for, and the operator cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(ui_->BtnOK, &QPushButton::clicked, this, &TMiseEnPageDlg::BtnOKClick);
    FiltreSaisieCp1252(this);
}

TMiseEnPageDlg::~TMiseEnPageDlg() = default;

void TMiseEnPageDlg::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore after minimising. Only a
    // show asked for by the program refills the controls, so edits in progress survive.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TMiseEnPageDlg::FormShow() {
    const TRapport& r = rapport_;
    ui_->Pages->setCurrentIndex(0);
    ui_->SpinMargeGauche->setValue(r.MargeGauche);  // a file's value beyond 50 shows as 50
    ui_->SpinMargeHaute->setValue(r.MargeHaute);
    for (const auto& [edit, texte] : Textes(*ui_)) edit->setText(Q(r.*texte));
    // The report prints one box below 1 and three above 3: the button shows that.
    const int signatures = std::clamp<std::int32_t>(r.NbSignatures, 1, 3);
    // The clamp keeps the id between 1 and 3, so a button with that id always exists here.
    signatures_->button(signatures)->setChecked(true);
    const bool offertes = r.OptionsValides == 1;
    for (const auto& [coche, interrupteur] : Interrupteurs(*ui_)) {
        coche->setVisible(offertes);
        if (offertes) coche->setChecked(r.*interrupteur != 0);
    }
}

void TMiseEnPageDlg::BtnOKClick() {
    TRapport& r = rapport_;
    // When the switches are hidden, the dossier's values for them are left as they were.
    if (r.OptionsValides == 1)
        for (const auto& [coche, interrupteur] : Interrupteurs(*ui_)) r.*interrupteur = coche->isChecked() ? 1 : 0;
    r.MargeGauche = static_cast<std::uint16_t>(ui_->SpinMargeGauche->value());
    r.MargeHaute = static_cast<std::uint16_t>(ui_->SpinMargeHaute->value());
    for (const auto& [edit, texte] : Textes(*ui_)) r.*texte = S(edit->text());
    r.NbSignatures = signatures_->checkedId();
    r.Modifie = true;
    accept();
}

void TMiseEnPageDlg::reject() {}

}  // namespace qrv

#include "moc_miseenpagedlg.cpp"
