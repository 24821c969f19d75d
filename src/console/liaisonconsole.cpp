#include "liaisonconsole.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "dialogues.h"

namespace qrv {

TLiaisonConsole::TLiaisonConsole(const Reglages& reglages, Dialogues& dialogues, QObject* parent)
    : QObject(parent),
      dialogues_(dialogues),
      port_(ConfigurationPort::Depuis(reglages)),
      liaison_(reglages.FrequenceAcquisition) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TLiaisonConsole::TimerTimer);
    connect(&port_, &PortSerie::recu, this, &TLiaisonConsole::Recu);
}

void TLiaisonConsole::Applique() {
    if (liaison_.TimerActif()) timer_.start(liaison_.Intervalle());
    else timer_.stop();
    emit affichageChange();
}

bool TLiaisonConsole::OuvrePort() {
    if (!port_.Ouvre()) return false;
    port_.FixeRts(true);
    for (char c : kPreambule)
        if (!port_.Ecrit(std::string_view(&c, 1))) return false;
    Attendre(50);
    port_.FixeRts(false);
    return port_.EstOuvert();
}

void TLiaisonConsole::OuvrirLiaison() {
    timer_.stop();
    liaison_.Ouverture();
    port_.Ferme();
    if (!OuvrePort()) {
        dialogues_.Avertissement(QStringLiteral("Le port COM%1 est déjà occupé\r\nou n'existe pas sur ce système.")
                                     .arg(port_.Configuration().numero));
        port_.Ferme();
    }
    ouvertUneFois_ = port_.EstOuvert();
    if (ouvertUneFois_) ActiverAcquisition(true);
}

void TLiaisonConsole::Fermer() {
    timer_.stop();
    port_.Ferme();
}

void TLiaisonConsole::ActiverAcquisition(bool actif) {
    liaison_.ActiverAcquisition(actif);
    Applique();
}

void TLiaisonConsole::Attendre(int ms) {
    QElapsedTimer depuis;
    depuis.start();
    while (depuis.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, ms - static_cast<int>(depuis.elapsed()));
}

bool TLiaisonConsole::Envoie(std::string_view octets) {
    if (octets.empty()) return true;
    return port_.Ecrit(octets);
}

void TLiaisonConsole::TimerTimer() {
    // A device that went away (an adapter pulled out) is looked for again at
    // every tick; meanwhile the cycle runs on and the link shows as lost.
    if (ouvertUneFois_ && !port_.EstOuvert()) OuvrePort();
    Envoie(liaison_.Tick());
    Applique();
}

void TLiaisonConsole::Recu(const QByteArray& octets) {
    for (char c : octets) {
        if (!receptionActive_) continue;
        if (auto trame = captureData_.Ajoute(c)) {
            if (!occupe_) CaptureDataMessage(*trame);
        }
    }
}

void TLiaisonConsole::CaptureDataMessage(const std::string& trame) {
    timer_.stop();
    const ResultatTrame r = liaison_.Trame(trame);
    Envoie(r.aEnvoyer);
    if (r.nouvellePression) emit pressionChange(QString::fromStdString(liaison_.TextePression));
    if (r.enregistrementIllisible) DemandeEnregistrement();
    Applique();
}

void TLiaisonConsole::DemandeEnregistrement() {
    occupe_ = true;
    emit affichageChange();
    const bool relire = dialogues_.OuiNon(
        GenreMessage::Avertissement,
        QStringLiteral("Les données d'étalonnage de la console ne semblent pas avoir été initialisées.\r\n"
                       "Souhaitez-vous retenter une lecture de ces données ?"));
    if (!relire && SaisieEtalon) {
        if (const auto enregistrement = SaisieEtalon()) {
            for (const Etape& e : SequenceEcritureEtalon(liaison_.EtatLiaison, *enregistrement)) {
                Envoie(e.octets);
                Attendre(e.attenteMs);
            }
            Attendre(500);
            port_.VideEntree();
        }
    }
    occupe_ = false;
}

void TLiaisonConsole::MenuZeroCapClick() {
    if (!port_.EstOuvert() || !liaison_.Connecte) {
        dialogues_.Erreur(QStringLiteral("La connexion avec la console n'est pas établie.\r\nLa remise à zéro du "
                                         "capteur est impossible immédiatement."));
        return;
    }
    timer_.stop();
    receptionActive_ = false;
    const Bouton choix = dialogues_.Message(
        GenreMessage::Information,
        QStringLiteral("Veuillez vous assurer de mettre le capteur à l'air libre\r\navant de cliquer sur OK pour "
                       "remettre à zéro le capteur."),
        {Bouton::Ok, Bouton::Annuler});
    if (choix == Bouton::Ok) {
        const RemiseAZero z = SequenceRemiseAZero(liaison_.TypeConsole, liaison_.ConsoleVersion);
        if (!z.avertissement.empty()) dialogues_.Avertissement(QString::fromStdString(z.avertissement));
        for (const Etape& e : z.etapes) {
            Envoie(e.octets);
            Attendre(e.attenteMs);
        }
    }
    // Whatever happened, the cycle and the receiver start again.
    captureData_.Reinitialise();
    receptionActive_ = true;
    liaison_.Ouverture();
    ActiverAcquisition(true);
}

}  // namespace qrv
