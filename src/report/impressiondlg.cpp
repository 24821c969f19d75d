/*
 * The print dialog offers the printer name, a button for the system setup, the range (all pages or
 * a from-to range), the number of copies and reverse order. The caller sets DePage, APage and
 * Copies, and each non-spontaneous show refills the widgets from them. OK reads the fields back
 * into those public members and checks a page range against PageMin and PageMax. OrdreInverse is
 * written, and the dialog accepted, only when the check passes.
 */
#include "impressiondlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogues.h"

namespace qrv {
namespace {

constexpr int kLargeurNom = 240;       // pixels of the printer's name before the ellipsis
constexpr int kChiffresPage = 4;
// The copies spin box accepts 1 to this many copies.
constexpr int kCopiesMax = 10;

bool EstChiffre(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The field as a number, 0 when it holds none.
int Entier(const QLineEdit* champ) {
    // toInt fails on empty text, so an empty field reads as 0 and fails the PageMin check unless
    // PageMin is 0 or less.
    bool ok = false;
    const int v = champ->text().toInt(&ok);
    return ok ? v : 0;
}

QLineEdit* ChampPage(QWidget* parent, const char* nom) {
    auto* champ = new QLineEdit(parent);
    champ->setObjectName(QLatin1String(nom));
    champ->setMaxLength(kChiffresPage);
    const QFontMetrics fm(champ->font());
    // Wide enough for one digit more than the four allowed, plus 16 pixels for the frame and
    // margins.
    champ->setFixedWidth(fm.horizontalAdvance(QString(kChiffresPage + 1, u'0')) + 16);
    return champ;
}

}  // namespace

TImpressionDlg::TImpressionDlg(QPrinter& imprimante, Dialogues& dialogues, QWidget* parent)
    : QDialog(parent), Bip([] { QApplication::beep(); }), imprimante_(imprimante), dialogues_(dialogues) {
    setObjectName(QStringLiteral("ImpressionDlg"));
    setWindowTitle(QStringLiteral("Imprimer"));

    auto* groupeImprimante = new QGroupBox(QStringLiteral("Imprimante"), this);
    nom_ = new QLabel(groupeImprimante);
    nom_->setObjectName(QStringLiteral("LabelNom"));
    nom_->setFixedWidth(kLargeurNom);
    auto* configurer = new QPushButton(QStringLiteral("Configurer..."), groupeImprimante);
    configurer->setObjectName(QStringLiteral("BtnConfigurer"));
    configurer->setAutoDefault(false);  // Enter prints, whatever has the focus
    auto* ligneImprimante = new QHBoxLayout(groupeImprimante);
    ligneImprimante->addWidget(new QLabel(QStringLiteral("Nom :"), groupeImprimante));
    ligneImprimante->addWidget(nom_);
    ligneImprimante->addStretch();
    ligneImprimante->addWidget(configurer);

    auto* groupeEtendue = new QGroupBox(QStringLiteral("Etendue d'impression"), this);
    tout_ = new QRadioButton(QStringLiteral("&Tout"), groupeEtendue);
    tout_->setObjectName(QStringLiteral("RBTout"));
    pages_ = new QRadioButton(QStringLiteral("&Pages"), groupeEtendue);
    pages_->setObjectName(QStringLiteral("RBPages"));
    de_ = ChampPage(groupeEtendue, "EditDe");
    a_ = ChampPage(groupeEtendue, "EditA");
    auto* grilleEtendue = new QGridLayout(groupeEtendue);
    grilleEtendue->addWidget(tout_, 0, 0);
    grilleEtendue->addWidget(pages_, 1, 0);
    grilleEtendue->addWidget(new QLabel(QStringLiteral("De :"), groupeEtendue), 1, 1);
    grilleEtendue->addWidget(de_, 1, 2);
    grilleEtendue->addWidget(new QLabel(QStringLiteral("à :"), groupeEtendue), 1, 3);
    grilleEtendue->addWidget(a_, 1, 4);
    grilleEtendue->setColumnStretch(5, 1);

    auto* groupeDivers = new QGroupBox(QStringLiteral("Divers"), this);
    copies_ = new QSpinBox(groupeDivers);
    copies_->setObjectName(QStringLiteral("SpinCopies"));
    copies_->setRange(1, kCopiesMax);
    inverse_ = new QCheckBox(QStringLiteral("Impression ordre inverse"), groupeDivers);
    inverse_->setObjectName(QStringLiteral("CBOrdreInverse"));
    auto* grilleDivers = new QGridLayout(groupeDivers);
    grilleDivers->addWidget(new QLabel(QStringLiteral("Nombre de copies :"), groupeDivers), 0, 0);
    grilleDivers->addWidget(copies_, 0, 1);
    grilleDivers->addWidget(inverse_, 1, 0, 1, 2);
    grilleDivers->setColumnStretch(2, 1);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = boutons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));

    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(groupeImprimante);
    disposition->addWidget(groupeEtendue);
    disposition->addWidget(groupeDivers);
    disposition->addWidget(boutons);

    setTabOrder(configurer, tout_);
    setTabOrder(tout_, pages_);
    setTabOrder(pages_, de_);
    setTabOrder(de_, a_);
    setTabOrder(a_, copies_);
    setTabOrder(copies_, inverse_);
    setTabOrder(inverse_, ok_);

    connect(configurer, &QPushButton::clicked, this, &TImpressionDlg::ConfigurerClick);
    // Both fields share one filter, and any change to either selects "&Pages".
    connect(de_, &QLineEdit::textChanged, this, [this] { ChampChange(de_); });
    connect(a_, &QLineEdit::textChanged, this, [this] { ChampChange(a_); });
    connect(boutons, &QDialogButtonBox::accepted, this, &TImpressionDlg::OKBtnClick);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The size is fixed at the layout's preference. The printer name label has a fixed width, so
    // long names do not widen the dialog.
    setFixedSize(sizeHint());
}

bool TImpressionDlg::Tout() const { return tout_->isChecked(); }

void TImpressionDlg::showEvent(QShowEvent* event) {
    // Only shows requested by the program refill the fields. A show sent by the window system
    // keeps what the operator typed.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

// The fields are filled first: filling them selects "&Pages", and "&Tout" is
// the choice every showing starts from.
void TImpressionDlg::FormShow() {
    a_->setText(QString::number(APage));
    de_->setText(QString::number(DePage));
    tout_->setChecked(true);
    AfficheNom();
    copies_->setValue(Copies);
    inverse_->setChecked(false);
    ok_->setFocus();
}

void TImpressionDlg::AfficheNom() {
    const QString nom = imprimante_.printerName();
    // The name is elided to the label's fixed width, and the full name goes in the tooltip.
    nom_->setText(nom_->fontMetrics().elidedText(nom, Qt::ElideRight, nom_->width()));
    nom_->setToolTip(nom);
}

// Only digits stay: anything else is taken out again with a beep per
// character, the caret staying where it was among the digits.
void TImpressionDlg::ChampChange(QLineEdit* champ) {
    const QString texte = champ->text();
    const int curseur = champ->cursorPosition();
    QString chiffres;
    // refusesAvant counts rejected characters left of the caret, and the caret moves back by that
    // many. For example, typing "x" at "12|3" gives "12x3" with the caret at 3; one character is
    // refused before it, so the result is "123" with the caret at 2.
    int refuses = 0, refusesAvant = 0;
    for (int i = 0; i < texte.size(); ++i) {
        if (EstChiffre(texte[i])) {
            chiffres += texte[i];
        } else {
            ++refuses;
            if (i < curseur) ++refusesAvant;
        }
    }
    if (refuses > 0) {
        {
            // Blocking signals keeps the setText call from running ChampChange again.
            const QSignalBlocker bloque(champ);
            champ->setText(chiffres);
        }
        champ->setCursorPosition(curseur - refusesAvant);
        for (int i = 0; i < refuses; ++i)
            if (Bip) Bip();
    }
    // Even a rejected keystroke selects "&Pages". FormShow's filling does the same, which is why
    // FormShow checks "&Tout" afterwards.
    pages_->setChecked(true);
}

void TImpressionDlg::OKBtnClick() {
    DePage = Entier(de_);
    APage = Entier(a_);
    Copies = copies_->value();
    // With "&Tout" no range is checked, yet DePage and APage still hold what the fields read.
    if (!Tout()) {
        QString erreur;
        QLineEdit* fautif = de_;
        // Only the first failing check is reported: start below PageMin, then start above PageMax
        // when PageMax is positive (0 means no upper bound), then end before start. For example,
        // with PageMin 1, PageMax 12 and fields 3 and 2, the third message is shown and the end
        // field takes the focus.
        if (DePage < PageMin)
            erreur = QStringLiteral("Valeur de début de page incorrecte ! (min : %1)").arg(PageMin);
        else if (PageMax > 0 && DePage > PageMax)
            erreur = QStringLiteral("Valeur de début de page incorrecte ! (max : %1)").arg(PageMax);
        else if (APage < DePage)
            erreur = QStringLiteral("Valeur de fin de page incorrecte ! (min : %1)").arg(DePage), fautif = a_;
        if (!erreur.isEmpty()) {
            dialogues_.Erreur(erreur);
            // Focus and selection move to the faulty field, and the dialog stays open for the
            // operator to retype.
            fautif->setFocus();
            fautif->selectAll();
            return;
        }
    }
    OrdreInverse = inverse_->isChecked();
    accept();
}

// The range, the copies and the order are this dialog's: the system's dialog
// offers them as little as it allows, and the print command drops what it
// leaves on the printer.
void TImpressionDlg::ConfigurerClick() {
    QPrintDialog systeme(&imprimante_, this);
    systeme.setWindowTitle(QStringLiteral("Configuration de l'impression"));
    // Only the page-size option is requested from the system dialog.
    systeme.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The OK button is relabelled only when a QDialogButtonBox child exists. Otherwise the dialog
    // is left as the system made it.
    if (auto* boutons = systeme.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = boutons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    systeme.exec();
    // The operator may have picked another printer, so the shown name is refreshed.
    AfficheNom();
}

}  // namespace qrv

#include "moc_impressiondlg.cpp"
