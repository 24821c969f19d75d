/*
 * Gives the run a LiaisonRun made of lambdas over the link, then forwards every pressure reading
 * and only the changes of the link's connected state. The lambdas hold references, so the link and
 * the run must outlive `contexte`.
 */
#include "lienrun.h"

#include <memory>

#include "liaisonconsole.h"

namespace qrv {

void BrancheRun(TLiaisonConsole& liaison, RecepteurRun& run, QObject* contexte) {
    LiaisonRun lien;
    lien.connecte = [&liaison] { return liaison.Connecte(); };
    lien.console = [&liaison]() -> std::optional<ValeursConsole> {
        if (!liaison.Connecte()) return std::nullopt;
        return liaison.Etat().Console;
    };
    lien.envoie = [&liaison](std::string_view octets) { liaison.Envoie(octets); };
    run.FixeLiaison(std::move(lien));

    QObject::connect(&liaison, &TLiaisonConsole::pressionChange, contexte,
                     [&liaison, &run](const QString& texte) { run.NouvelleMesure(liaison.PressionActuelle(), texte); });
    // The link's display changes often (every panel); the run hears only
    // the transitions of the link itself.
    auto connecte = std::make_shared<bool>(liaison.Connecte());
    // The shared flag holds the last state told to the run, starting from the state at wiring
    // time, so repeated display changes with the same state stay silent.
    QObject::connect(&liaison, &TLiaisonConsole::affichageChange, contexte, [&liaison, &run, connecte] {
        if (liaison.Connecte() == *connecte) return;
        *connecte = liaison.Connecte();
        run.ConnexionChange(*connecte);
    });
}

}  // namespace qrv
