#pragma once
// The start of the program: settings folder, printer check, splash window,
// the main window and its dialogs, all created once.

#include <QApplication>
#include <functional>
#include <memory>

#include "reglages.h"

namespace qrv {

class Dialogues;
class TMainWindow;

// The application object: an error that escapes a command reaches a French
// error box, and the program goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* destinataire, QEvent* e) override;
    void FixeDialogues(Dialogues* d) { dialogues_ = d; }

private:
    Dialogues* dialogues_ = nullptr;
};

// What the operator is told on a machine without a printer queue: once at
// start-up, and again when printing or the preview is asked for.
inline const QString kSansImprimante = QStringLiteral(
    "Aucune imprimante n'est installée sur cet ordinateur : l'impression et l'aperçu avant impression du "
    "rapport ne sont pas disponibles.\r\nL'export du rapport en PDF fonctionne (bouton PDF de la barre "
    "d'outils).\r\nPour imprimer, installez une imprimante puis redémarrez Quorvel 2.");

struct Demarrage {
    std::function<bool()> imprimantePresente;  // installed printers, by default
    int dureeSplashMs = 4000;
};

bool ModeDebugDemande(const QStringList& arguments);
// The dossier named on the command line (what the file manager passes): the
// first argument that is not "debug", whatever its place; empty for none.
QString FichierDemande(const QStringList& arguments);

// Qt's own texts (file dialogs, standard buttons, context menus) in French,
// from the translations of the system's Qt; false when they are missing.
bool ChargeTraductionsQt(QCoreApplication& application);

// Runs the start-up sequence up to the main window, ready to be shown; null
// when the program must end (the reason was shown to the operator). Without
// a printer the program runs, after kSansImprimante.
std::unique_ptr<TMainWindow> PrepareFenetre(Reglages& reglages, Dialogues& dialogues, const QStringList& arguments,
                                            const Demarrage& options = {});

}  // namespace qrv
