/*
 * Shows the About box: the window title followed by a fixed description of what the program tests
 * and which consoles it drives.
 */
#include "dialogues.h"
#include "mainwindow.h"

namespace qrv {

void TMainWindow::AProposClick() {
    dialogues_.Information(TitreFenetre() + QStringLiteral(
        "\r\n\r\nEssais d'étanchéité à l'air et à l'eau des réseaux d'assainissement gravitaires selon la "
        "norme EN 1610.\r\nPilotage des consoles de mesure BP, HP, BP/NG et HP/NG."));
}

}  // namespace qrv
