/*
 * Connects the Liaison state machine to a TransportConsole: the transport's timer and receive
 * callbacks drive Tick and frame handling, and after each step Applique copies the timer Liaison
 * describes onto the transport and signals the window. Opening sends the preamble with RTS raised;
 * a failed open shows a diagnosis of the device but still starts the cycle, which retries the port
 * on every tick. The calibration-record and sensor-zeroing dialogs hold back frame handling while
 * they run and send their step sequences.
 */
#include "liaisonconsole.h"

#include <fstream>

#include "dialogues.h"
#include "inventaireserie.h"
#include "portserie.h"
#include "qtexte.h"

namespace qrv {
namespace {

// The byte log of a session, appended to a file line by line, so that a
// session cut short keeps what it logged.
TransportConsole::Journal JournalFichier(const QString& chemin) {
    // The stream is owned by a shared_ptr captured in the callback, so it stays open as long as
    // any copy of the log function exists; append mode keeps the lines of earlier sessions.
    auto fichier = std::make_shared<std::ofstream>(chemin.toStdString(), std::ios::app | std::ios::binary);
    return [fichier](const PassageOctets& p) { *fichier << LigneJournal(p) << '\n' << std::flush; };
}

}  // namespace

std::unique_ptr<TransportConsole> PortDesReglages(const Reglages& reglages, const QString& peripherique) {
    ConfigurationPort configuration = ConfigurationPort::Depuis(reglages);
    // An empty device name keeps the one from the settings.
    if (!peripherique.isEmpty()) configuration.peripherique = peripherique;
    auto port = std::make_unique<PortSerie>(configuration);
    if (const QString chemin = qEnvironmentVariable("QUORVEL_JOURNAL_PORT"); !chemin.isEmpty())
        port->SurJournal(JournalFichier(chemin));
    return port;
}

TLiaisonConsole::TLiaisonConsole(const Reglages& reglages, Dialogues& dialogues, QObject* parent)
    : TLiaisonConsole(reglages, dialogues, PortDesReglages(reglages), parent) {}

TLiaisonConsole::TLiaisonConsole(const Reglages& reglages, Dialogues& dialogues,
                                 std::unique_ptr<TransportConsole> transport, QObject* parent)
    : QObject(parent),
      transport_(std::move(transport)),
      dialogues_(dialogues),
      numeroPort_(reglages.Port + 1),
      liaison_(reglages.FrequenceAcquisition) {
    transport_->SurEcheance([this] { TimerTimer(); });
    transport_->SurReception([this](std::string_view octets) { Recu(octets); });
}

// The callbacks capture this, so they are emptied and the timer stopped before the members,
// transport included, are destroyed.
TLiaisonConsole::~TLiaisonConsole() {
    transport_->ArreteMinuterie();
    transport_->SurEcheance({});
    transport_->SurReception({});
}

void TLiaisonConsole::Applique() {
    if (liaison_.TimerActif()) {
        transport_->ArmeMinuterie(liaison_.Intervalle());
    } else {
        transport_->ArreteMinuterie();
    }
    emit affichageChange();
}

bool TLiaisonConsole::OuvrePort() {
    if (!transport_->Ouvre()) return false;
    // Each preamble byte is written alone; any failed write ends the attempt. The result is read
    // again after the 50 ms pause, so a port that dropped meanwhile counts as not opened.
    transport_->FixeRts(true);
    for (char c : kPreambule)
        if (!transport_->Ecrit(std::string_view(&c, 1))) return false;
    Attendre(50);
    transport_->FixeRts(false);
    return transport_->EstOuvert();
}

void TLiaisonConsole::OuvrirLiaison() {
    // The timer stops and Liaison resets before the port closes, so no tick runs against a port
    // being reopened.
    transport_->ArreteMinuterie();
    liaison_.Ouverture();
    transport_->Ferme();
    if (!OuvrePort()) {
        transport_->Ferme();
        const std::string peripherique = transport_->Peripherique();
        dialogues_.Avertissement(Q(MessageOuverture(numeroPort_, peripherique, DiagnostiquePort(peripherique))));
    }
    // Opened or not, the cycle runs: a device that is missing now (an adapter
    // plugged in later) is looked for at every tick.
    ouvertureDemandee_ = true;
    ActiverAcquisition(true);
}

QString TLiaisonConsole::EnAttenteDe() const {
    // Empty before any open was asked and while the port is open; otherwise the device still
    // awaited.
    if (!ouvertureDemandee_ || transport_->EstOuvert()) return {};
    return QString::fromStdString(transport_->Peripherique());
}

void TLiaisonConsole::Fermer() {
    transport_->ArreteMinuterie();
    transport_->Ferme();
}

void TLiaisonConsole::ActiverAcquisition(bool actif) {
    liaison_.ActiverAcquisition(actif);
    Applique();
}

void TLiaisonConsole::Attendre(int ms) {
    transport_->Attendre(ms);
}

bool TLiaisonConsole::Envoie(std::string_view octets) {
    // Tick and Trame return empty when there is nothing to send; that counts as success without
    // touching the transport.
    if (octets.empty()) return true;
    return transport_->Ecrit(octets);
}

void TLiaisonConsole::TimerTimer() {
    // A device that is not there (an adapter not yet plugged in, or pulled
    // out) is looked for again at every tick; meanwhile the cycle runs on and
    // the link shows as lost.
    if (ouvertureDemandee_ && !transport_->EstOuvert() && !OuvrePort()) transport_->Ferme();
    // Tick runs whether or not the port opened, so unanswered commands show the link as lost.
    Envoie(liaison_.Tick());
    Applique();
}

void TLiaisonConsole::Recu(std::string_view octets) {
    for (char c : octets) {
        // Bytes arriving while zeroing runs are dropped, not kept for later.
        if (!receptionActive_) continue;
        if (auto trame = captureData_.Ajoute(c)) {
            // While the calibration dialog is open, complete frames are still extracted but thrown
            // away.
            if (!occupe_) CaptureDataMessage(*trame);
        }
    }
}

void TLiaisonConsole::CaptureDataMessage(const std::string& trame) {
    // The reply timeout must not fire during handling; Applique rearms the timer with the interval
    // Trame left.
    transport_->ArreteMinuterie();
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
            // Which write sequence is sent depends on the probing state the record was read in.
            for (const Etape& e : SequenceEcritureEtalon(liaison_.EtatLiaison, *enregistrement)) {
                Envoie(e.octets);
                Attendre(e.attenteMs);
            }
            // The pause and the flushed input keep the console's replies to these writes from
            // being read as frames.
            Attendre(500);
            transport_->VideEntree();
        }
    }
    occupe_ = false;
}

void TLiaisonConsole::MenuZeroCapClick() {
    // Zeroing needs both an open port and a console counted as connected.
    if (!transport_->EstOuvert() || !liaison_.Connecte) {
        dialogues_.Erreur(QStringLiteral("La connexion avec la console n'est pas établie.\r\nLa remise à zéro du "
                                         "capteur est impossible immédiatement."));
        return;
    }
    transport_->ArreteMinuterie();
    receptionActive_ = false;
    const Bouton choix = dialogues_.Message(
        GenreMessage::Information,
        QStringLiteral("Veuillez vous assurer de mettre le capteur à l'air libre\r\navant de cliquer sur OK pour "
                       "remettre à zéro le capteur."),
        {Bouton::Ok, Bouton::Annuler});
    if (choix == Bouton::Ok) {
        // The steps depend on the console type and firmware version; any warning is shown before
        // they are sent.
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

#include "moc_liaisonconsole.cpp"
