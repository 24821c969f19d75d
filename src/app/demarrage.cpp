/*
 * Brings the program up to its main window. The application object puts Qt's own texts in French
 * and turns any exception escaping an event into an error box. PrepareFenetre then runs the
 * start-up steps in order: it creates the settings folder, checks for a printer, shows the splash
 * and loads the settings. It then makes the program folder current, builds the window and waits
 * out the splash.
 */
#include "demarrage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPrinterInfo>
#include <QThread>
#include <QTranslator>

#include "dialogues.h"
#include "dossierprogramme.h"
#include "mainwindow.h"
#include "qtexte.h"
#include "startdlg.h"
#include "texte.h"
#include "version.h"

namespace qrv {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    SeparateurDecimalPoint();
    ChargeTraductionsQt(*this);
}

bool ChargeTraductionsQt(QCoreApplication& application) {
    auto* traduction = new QTranslator(&application);
    // Tries file names built from the French locale and "qtbase" with "_" in the system Qt's
    // translations folder.
    if (!traduction->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that did not load is freed here; once installed, the application, its
        // parent, owns it.
        delete traduction;
        return false;
    }
    return QCoreApplication::installTranslator(traduction);
}

bool TApplication::notify(QObject* destinataire, QEvent* e) {
    try {
        return QApplication::notify(destinataire, e);
    } catch (const std::exception& erreur) {
        if (dialogues_) dialogues_->Erreur(QStringLiteral("Une erreur inattendue s'est produite :\r\n") +
                                           QString::fromUtf8(erreur.what()));
    } catch (...) {
        if (dialogues_) dialogues_->Erreur(QStringLiteral("Une erreur inattendue s'est produite."));
    }
    // Reached only after an exception: the event counts as not handled and the event loop goes on.
    return false;
}

bool ModeDebugDemande(const QStringList& arguments) {
    // Starts at 1 to skip the program's own name; because of the lowering, "DEBUG" also counts.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].toLower() == QStringLiteral("debug")) return true;
    return false;
}

QString FichierDemande(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].toLower() != QStringLiteral("debug")) return arguments[i];
    return {};
}

std::unique_ptr<TMainWindow> PrepareFenetre(Reglages& reglages, Dialogues& dialogues, const QStringList& arguments,
                                            const Demarrage& options) {
    const std::string dossier = DossierReglages();
    if (auto erreur = CreeDossierReglages(dossier)) {
        dialogues.Erreur(Q(*erreur));
        // Without the settings folder, null tells main to end with code 1.
        return nullptr;
    }
    QApplication::setApplicationName(QStringLiteral("Quorvel 2"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // A test can supply its own check; otherwise the system's printer queues decide.
    const bool imprimante = options.imprimantePresente ? options.imprimantePresente()
                                                       : !QPrinterInfo::availablePrinterNames().isEmpty();
    if (!imprimante) dialogues.Avertissement(kSansImprimante);
    TStartDlg splash;
    splash.show();
    QElapsedTimer depuis;
    depuis.start();

    // Named from where the program was started, before the program's folder
    // becomes the current one.
    const QString fichier = FichierDemande(arguments);
    const QString cheminFichier = fichier.isEmpty() ? QString() : QFileInfo(fichier).absoluteFilePath();
    const QString base = DossierProgramme(QCoreApplication::applicationDirPath());
    auto charges = ChargeReglages(dossier);
    if (charges.erreur) dialogues.Erreur(Q(*charges.erreur));
    // A load error is shown but does not stop start-up; whatever ChargeReglages returned is used.
    reglages = std::move(charges.reglages);
    if (auto erreur = CreeDossierRapports(reglages)) dialogues.Avertissement(Q(*erreur));
    QDir::setCurrent(base);
    auto fenetre = std::make_unique<TMainWindow>(reglages, base, dialogues, ModeDebugDemande(arguments));
    fenetre->ImprimantePresente = imprimante;
    if (!cheminFichier.isEmpty()) fenetre->OuvreAuDemarrage(cheminFichier);

    // The splash stays until its time is up or it is clicked, but never
    // before every window exists (they were all created above).
    while (depuis.elapsed() < options.dureeSplashMs && !splash.Clique()) {
        // Handling events keeps the splash drawn and its click seen, and the 10 ms sleep keeps the
        // wait from spinning. With the default 4000 ms, a start that took 5 s skips the loop.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    splash.close();
    return fenetre;
}

}  // namespace qrv
