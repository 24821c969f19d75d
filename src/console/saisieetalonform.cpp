/*
 * Runs the calibration entry dialog. The constructor sets the mask, the initial gain, a French
 * calendar and fixed field widths, and it watches the console number field through the event
 * filter. Each showing sets the picker to the day from `aujourdhui_`, which also gives the access
 * code. Leaving the number field can fill in a known console and, on Yes, run OK. OK reads every
 * control into a SaisieEtalon, encodes it, and closes the dialog: accepted with the record kept,
 * or rejected with the record emptied.
 */
#include "saisieetalonform.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include "dialogues.h"
#include "qtexte.h"
#include "ui_saisieetalonform.h"

namespace qrv {
namespace {

QDate DateQt(const DateCalendrier& d) { return QDate(d.annee, d.mois, d.jour); }
DateCalendrier DateCoeur(const QDate& d) { return {d.year(), d.month(), d.day()}; }

// The width a line edit needs to show `caracteres` digits without scrolling.
int LargeurPour(QLineEdit* champ, int caracteres) {
    const QFontMetrics mesure(champ->font());
    QStyleOptionFrame option;
    option.initFrom(champ);
    option.lineWidth = champ->hasFrame() ? champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, champ) : 0;
    const QMargins marges = champ->textMargins();
    // The width is measured on a run of '0' digits plus the text margins and a fixed allowance,
    // and the style then adds its frame around that size.
    const int texte = mesure.horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + 6 + marges.left() + marges.right();
    return champ->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(texte, mesure.height()), champ)
        .width();
}

}  // namespace

// An empty `aujourdhui` falls back to the current date, so Aujourdhui and FormShow can always call
// it.
TSaisieDonneesEtalonForm::TSaisieDonneesEtalonForm(Dialogues& dialogues, QWidget* parent,
                                                   std::function<QDate()> aujourdhui)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TSaisieDonneesEtalonForm>()),
      dialogues_(dialogues),
      aujourdhui_(aujourdhui ? std::move(aujourdhui) : std::function<QDate()>(&QDate::currentDate)) {
    ui_->setupUi(this);
    setWindowTitle(Q(std::string(kTitreSaisieEtalon)));
    ui_->MaskEdit1->setInputMask(Q(std::string(kMasqueNumeroConsole)));
    ui_->EditGain->setText(Q(std::string(kGainInitial)));
    // The calendar names its months in French whatever the program's locale.
    ui_->DatePick->setLocale(QLocale(QLocale::French, QLocale::France));
    AjusteLargeurs();

    ui_->MaskEdit1->installEventFilter(this);
    connect(ui_->BtnOK, &QPushButton::clicked, this, &TSaisieDonneesEtalonForm::BtnOKClick);
    connect(ui_->BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    FiltreSaisieCp1252(this);
}

// The filter is removed here because ui_ is released before the QDialog base deletes the child
// widgets. A focus event during that teardown would otherwise reach eventFilter, which reads ui_.
TSaisieDonneesEtalonForm::~TSaisieDonneesEtalonForm() { ui_->MaskEdit1->removeEventFilter(this); }

void TSaisieDonneesEtalonForm::AjusteLargeurs() {
    ui_->MaskEdit1->setFixedWidth(LargeurPour(ui_->MaskEdit1, 10));
    ui_->EditNumCapteur1->setFixedWidth(LargeurPour(ui_->EditNumCapteur1, 2));
    ui_->EditNumCapteur2->setFixedWidth(LargeurPour(ui_->EditNumCapteur2, 6));
    ui_->EditNumCapteur3->setFixedWidth(LargeurPour(ui_->EditNumCapteur3, 3));
    ui_->EditGain->setFixedWidth(LargeurPour(ui_->EditGain, 10));
    ui_->EditMP->setFixedWidth(LargeurPour(ui_->EditMP, 10));
    ui_->DatePick->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TSaisieDonneesEtalonForm::showEvent(QShowEvent* event) {
    // FormShow runs before the base showEvent, so the picker already holds today when Qt shows the
    // dialog.
    FormShow();
    QDialog::showEvent(event);
}

// Leaving the console number field for another control of the form; the
// window losing the focus or a context menu opening is not leaving it.
bool TSaisieDonneesEtalonForm::eventFilter(QObject* objet, QEvent* event) {
    if (objet == ui_->MaskEdit1 && event->type() == QEvent::FocusOut) {
        QWidget* suivant = QApplication::focusWidget();
        // The new focus owner must be another widget inside this dialog. A null owner, as when the
        // window is deactivated, does not count.
        if (suivant && suivant != ui_->MaskEdit1 && isAncestorOf(suivant)) MaskEdit1Exit();
    }
    return QDialog::eventFilter(objet, event);
}

Instant TSaisieDonneesEtalonForm::Aujourdhui() const {
    const QDate jour = aujourdhui_();
    Instant t;
    t.annee = jour.year();
    t.mois = jour.month();
    t.jour = jour.day();
    return t;
}

void TSaisieDonneesEtalonForm::FormShow() { ui_->DatePick->setDate(aujourdhui_()); }

// The console number keeps its eight positions, an unfilled one as a blank,
// so that the rules read the number and the date where the mask puts them.
SaisieEtalon TSaisieDonneesEtalonForm::Saisie() const {
    SaisieEtalon s;
    s.NumeroConsole = S(ui_->MaskEdit1->displayText());
    s.LettreCapteur = S(ui_->EditNumCapteur1->text());
    s.NumeroCapteur = S(ui_->EditNumCapteur2->text());
    s.SuffixeCapteur = S(ui_->EditNumCapteur3->text());
    s.DateEtalonnage = DateCoeur(ui_->DatePick->date());
    s.Gain = S(ui_->EditGain->text());
    s.MotDePasse = S(ui_->EditMP->text());
    return s;
}

void TSaisieDonneesEtalonForm::AfficheSaisie(const SaisieEtalon& s) {
    ui_->EditNumCapteur1->setText(Q(s.LettreCapteur));
    ui_->EditNumCapteur2->setText(Q(s.NumeroCapteur));
    ui_->EditNumCapteur3->setText(Q(s.SuffixeCapteur));
    ui_->DatePick->setDate(DateQt(s.DateEtalonnage));
    ui_->EditGain->setText(Q(s.Gain));
}

void TSaisieDonneesEtalonForm::MaskEdit1Exit() {
    // displayText keeps the mask's blanks, so only a number typed in full can equal a row exactly.
    const ConsolePredefinie* console = ConsolePredefinieParNumero(S(ui_->MaskEdit1->displayText()));
    if (console == nullptr) return;
    SaisieEtalon saisie = Saisie();
    // The known data appear before the question and stay in the fields if the operator answers No.
    RemplitSaisie(saisie, *console);
    AfficheSaisie(saisie);
    if (!dialogues_.OuiNon(GenreMessage::Confirmation, Q(std::string(kQuestionConsolePredefinie)))) return;
    // Writing today's code lets the following OK pass the access-code rule. OK still checks every
    // other field and closes the dialog either way.
    ui_->EditMP->setText(Q(CodeAcces(Aujourdhui())));
    BtnOKClick();
}

void TSaisieDonneesEtalonForm::BtnOKClick() {
    const std::optional<std::string> enregistrement = EncodeEtalon(Saisie(), Aujourdhui());
    if (!enregistrement) {
        dialogues_.Erreur(Q(std::string(kMessageSaisieInvalide)));
        // Emptying the record keeps DonneesEtalon from returning an earlier entry's bytes after
        // this rejection.
        donnees_.clear();
        reject();
        return;
    }
    donnees_ = *enregistrement;
    accept();
}

}  // namespace qrv

#include "moc_saisieetalonform.cpp"
