/*
 * Runs an air test from direct calls instead of a window. Each operator action reads the clock
 * once, hands that time to the DeroulementAir, and passes the run's output to Note. Note sends any
 * bytes over the link, reports each event and reports the run's message at most once. The link
 * used by Demarre, Tick and Note is whatever FixeLiaison last stored.
 */
#include "runsansfenetre.h"

#include "liaisonconsole.h"

namespace qrv {

TRunSansFenetre::TRunSansFenetre(TLiaisonConsole& liaison, TTest& test, OptionsRun options, Horloge horloge)
    : run_(test, std::move(options)), horloge_(std::move(horloge)) {
    BrancheRun(liaison, *this, this);
}

void TRunSansFenetre::Affiche() { Note(run_.Affiche(horloge_())); }

bool TRunSansFenetre::Demarre() {
    const auto s = run_.DemarreStabilisation(horloge_(), lien_.connecte(), lien_.console());
    if (s) Note(*s);
    return s.has_value();
}

void TRunSansFenetre::Tick() { Note(run_.Tick(horloge_(), lien_.connecte())); }

void TRunSansFenetre::Suivant() {
    if (run_.SuivantActif()) Note(run_.Suivant(horloge_(), true));
}

void TRunSansFenetre::Stop() { Note(run_.Stop(horloge_())); }

void TRunSansFenetre::NouvelleMesure(double pression, const QString& texte) {
    const SortieRun s = run_.Mesure(pression, horloge_());
    if (SurPression) SurPression(texte, !s.evenements.empty());
    Note(s);
}

void TRunSansFenetre::ConnexionChange(bool connecte) {
    if (SurConnexion) SurConnexion(connecte);
    // Only a reconnection produces run output to note; a loss just marks the run as disconnected.
    if (connecte) Note(run_.Reconnexion(horloge_()));
    else run_.FixeConnecte(false);
}

void TRunSansFenetre::Note(const SortieRun& s) {
    if (!s.aEnvoyer.empty()) lien_.envoie(s.aEnvoyer);
    if (SurEvenement)
        for (const Evenement& e : s.evenements) SurEvenement(e);
    // messageDit_ latches on the first non-empty message, so SurMessage fires once for this object
    // even while later outputs carry the same message.
    if (!run_.Message().empty() && !messageDit_) {
        messageDit_ = true;
        if (SurMessage) SurMessage(run_.Message());
    }
}

}  // namespace qrv
