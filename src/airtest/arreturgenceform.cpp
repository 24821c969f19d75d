/*
 * Builds and drives the red emergency window: a blinking notice, the current pressure, and a way
 * out that stays hidden until ProposeFin gives it a reason. Montre resets the window each time it
 * is shown and sets the close guard again. Ferme is the only path that lets closeEvent accept, so
 * the title bar and Escape leave the window open while the run depressurises.
 */
#include "arreturgenceform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qrv {

// A tool window kept above the others, with a title bar and only the frame controls these hints
// ask for. It is not modal, so the run window's timers and buttons keep working behind it.
TArretUrgenceForm::TArretUrgenceForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TArretUrgenceForm"));
    setWindowTitle(QStringLiteral("Arrêt d'urgence"));
    setModal(false);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#TArretUrgenceForm { background: rgb(255, 0, 0); } QLabel { color: white; }"));
    auto* colonne = new QVBoxLayout(this);
    texte_ = new QLabel(QStringLiteral("DEPRESSURISATION\nEN\nCOURS"), this);
    texte_->setAlignment(Qt::AlignCenter);
    QFont grand = texte_->font();
    grand.setPointSize(22);
    grand.setBold(true);
    texte_->setFont(grand);
    colonne->addWidget(texte_);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(new QLabel(QStringLiteral("Pression actuelle :"), this));
    pression_ = new QLabel(QStringLiteral("0 mb"), this);
    pression_->setObjectName(QStringLiteral("LabelPression"));
    ligne->addWidget(pression_);
    ligne->addStretch();
    colonne->addLayout(ligne);
    sansLecture_ = new QLabel(this);
    sansLecture_->setObjectName(QStringLiteral("LabAttenteBloquee"));
    fin_ = new QPushButton(QStringLiteral("&Terminer l'attente..."), this);
    fin_->setObjectName(QStringLiteral("BtnTermineAttente"));
    colonne->addWidget(sansLecture_);
    colonne->addWidget(fin_);
    // Starts with the way out hidden: an empty reason hides both the label and the button.
    ProposeFin({});
    connect(fin_, &QPushButton::clicked, this, [this] {
        // TermineAttente may be unset; the click then does nothing.
        if (TermineAttente) TermineAttente();
    });
    // 500 ms lit, 500 ms dark.
    clignote_.setInterval(500);
    connect(&clignote_, &QTimer::timeout, this, [this] {
        // Alternates between red text on the red background, which cannot be seen, and the
        // stylesheet's white, so each 500 ms timeout flips the notice on or off.
        texte_->setStyleSheet(texte_->styleSheet().isEmpty() ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
    });
}

void TArretUrgenceForm::Montre() {
    // Sets again the guard that Ferme lifted, so the operator cannot close the window during a
    // later depressurisation.
    fermetureAutorisee_ = false;
    ProposeFin({});
    adjustSize();
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        // Example: an available area 1920 pixels wide and a window 400 pixels wide put the
        // window's left edge at 760, 5 pixels below the top of the area.
        move(zone.left() + (zone.width() - width()) / 2, zone.top() + 5);
    }
    // Each showing starts lit, whatever state the blink was left in.
    texte_->setStyleSheet(QString());
    clignote_.start();
    show();
    raise();
}

void TArretUrgenceForm::Ferme() {
    // Lifted before close() so that closeEvent accepts this one close.
    fermetureAutorisee_ = true;
    clignote_.stop();
    close();
}

void TArretUrgenceForm::FixePression(const QString& texte) { pression_->setText(texte); }

void TArretUrgenceForm::ProposeFin(const QString& raison) {
    sansLecture_->setText(raison);
    sansLecture_->setVisible(!raison.isEmpty());
    fin_->setVisible(!raison.isEmpty());
}

void TArretUrgenceForm::closeEvent(QCloseEvent* e) {
    // Any other close, from the title bar or the system, is refused.
    if (fermetureAutorisee_) e->accept();
    else e->ignore();
}

}  // namespace qrv

#include "moc_arreturgenceform.cpp"
