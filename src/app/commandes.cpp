// The dossier commands of the main window: new, open, save, save as, delete
// the file, merge, recent dossiers, and the commands on the list of tests.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "assistrealisetestform.h"
#include "configurationdlg.h"
#include "commandesimpression.h"
#include "miseenpagedlg.h"
#include "previewproform.h"
#include "copiesecours.h"
#include "defauts.h"
#include "demarrage.h"
#include "exportacrobat.h"
#include "impdlg.h"
#include "dialogues.h"
#include "mainwindow.h"
#include "ordonnetestdlg.h"
#include "liaisonconsole.h"
#include "gardedossier.h"
#include "libelles.h"
#include "pagedegardeform.h"
#include "qtexte.h"
#include "saisieeau.h"
#include "saisienouveautestform.h"
#include "saisietesteauform.h"
#include "supptestform.h"

namespace qrv {
namespace {

const QString kFiltreOuvrir = QStringLiteral("Rapports d'essais (*.QRV)|*.QRV");
const QString kFiltreEnregistrer = QStringLiteral("Rapports de tests à l'air|*.QRV");

// A failure the dossier commands cannot mend goes to the operator as an error.
void SignaleEchec(Dialogues& d, const ResultatFichier& r) {
    if (!r) d.Erreur(Q(r.message));
}

// "Le rapport\r\nNOM\r\nest [déjà ]ouvert par U sur la machine M depuis le D":
// who has a dossier open elsewhere.
QString Detention(const QString& nom, const Detenteur& d, bool deja) {
    return QStringLiteral("Le rapport\r\n%1\r\nest %2ouvert par %3 sur la machine %4 depuis le %5")
        .arg(nom, deja ? QStringLiteral("déjà ") : QString(), Q(d.utilisateur), Q(d.machine), Q(d.depuis));
}

QString AvecExtension(const QString& nom) {
    return QFileInfo(nom).suffix().isEmpty() ? nom + QStringLiteral(".QRV") : nom;
}

}  // namespace

bool TMainWindow::DemandeSauvegarde() {
    if (!Rapport.Modifie) return false;
    const Bouton b = dialogues_.Message(GenreMessage::Avertissement,
                                        QStringLiteral("Le rapport a été modifié.\rVoulez-vous le sauvegarder ?"),
                                        {Bouton::Oui, Bouton::Non, Bouton::Annuler});
    if (b == Bouton::Oui) {
        SaveItemClick();
        // A save that did not happen (save as cancelled, disk error) must not
        // let the command go on and drop the operator's work.
        return Rapport.Modifie;
    }
    if (b == Bouton::Annuler) return true;
    // The operator drops the changes: their recovery copy goes with them.
    secours_->Supprime();
    return false;
}

void TMainWindow::Nouveau1Click() {
    ValideAffichage();
    if (DemandeSauvegarde()) return;
    garde_->Libere();
    lectureSeule_ = false;
    ReinitialiseDossier(Rapport, reglages_);
    setWindowTitle(TitreFenetre());
    ConstruitArbre();
    pageDeGarde_->ChargeCartouche();
    SelectionneNoeud(0);
}

void TMainWindow::OpenItemClick() {
    ValideAffichage();
    if (DemandeSauvegarde()) return;
    const QString nom = dialogues_.OuvrirFichier(DemandeFichier::Ouverture(
        QStringLiteral("Ouvrir"), kFiltreOuvrir, Q(reglages_.Rapports), QStringLiteral("QRV")));
    if (nom.isEmpty()) return;
    OuvreEtRetient(nom);
}

void TMainWindow::OuvreEtRetient(const QString& nom) {
    if (!OpenRapportFile(nom)) return;
    recents_.Ajoute(AvecExtension(nom));
    MajRecents();
}

bool TMainWindow::OpenRapportFile(QString nom) { return static_cast<bool>(OuvreDossier(nom)); }

bool TMainWindow::GardeAvantOuverture(const QString& nom) {
    const GardeDossier::Resultat g = garde_->Pose(S(nom), Maintenant());
    lectureSeule_ = false;
    switch (g.etat) {
        case GardeDossier::Etat::Posee: return true;
        case GardeDossier::Etat::Impossible:
            dialogues_.Information(QStringLiteral("Le rapport\r\n") + nom +
                                   QStringLiteral("\r\nest ouvert sans protection contre une ouverture par un autre "
                                                  "programme : ") +
                                   Q(g.raison) + QLatin1Char('.'));
            return true;
        case GardeDossier::Etat::DetenueAilleurs: break;
    }
    if (!dialogues_.OuiNon(GenreMessage::Avertissement,
                           Detention(nom, g.detenteur, true) +
                               QStringLiteral(".\r\nVoulez-vous l'ouvrir en lecture seule ?\r\n(Il faudra "
                                              "l'enregistrer sous un autre nom.)")))
        return false;
    lectureSeule_ = true;
    return true;
}

ResultatFichier TMainWindow::OuvreDossier(QString nom) {
    MontreCouverture();
    nom = AvecExtension(nom);
    // Another program that has it open is asked about before anything changes here.
    if (QFileInfo::exists(nom) && !GardeAvantOuverture(nom)) return {ResultatFichier::Etat::ErreurSysteme, {}};
    const ResultatFichier r = Rapport.Ouvre(S(nom));
    if (!r) dialogues_.Erreur(Q(r.message));
    // A file that cannot be read at all leaves the open dossier as it was,
    // and guarded; a file that is no dossier leaves an empty one.
    if (r.etat == ResultatFichier::Etat::ErreurSysteme) {
        lectureSeule_ = false;
        if (DossierEstNouveau()) garde_->Libere();
        else garde_->Pose(Rapport.NomFichier, Maintenant());
        return r;
    }
    if (r) {
        MajTitre();
    } else {
        Rapport.Modifie = false;
        Nouveau1Click();
    }
    pageDeGarde_->ChargeCartouche();
    ConstruitArbre();
    SelectionneNoeud(0);
    return r;
}

void TMainWindow::RecentClick(const QString& chemin) {
    ValideAffichage();
    if (DemandeSauvegarde()) return;
    const ResultatFichier r = OuvreDossier(chemin);
    if (r.etat == ResultatFichier::Etat::NonReconnu || r.etat == ResultatFichier::Etat::Corrompu) {
        recents_.Retire(chemin);
        MajRecents();
    }
}

void TMainWindow::SaveItemClick() {
    ValideAffichage();
    if (DossierEstNouveau() || lectureSeule_) {
        Enregistrersous1Click();
        return;
    }
    const ResultatFichier r = Rapport.Enregistre();
    SignaleEchec(dialogues_, r);
    // A dossier saved is one to come back to, as one opened is.
    if (r) {
        recents_.Ajoute(Q(Rapport.NomFichier));
        MajRecents();
    }
    if (!Rapport.Modifie) secours_->Supprime();
    MajMenus();
}

void TMainWindow::Enregistrersous1Click() {
    DemandeFichier d{QStringLiteral("Enregistrer sous"), kFiltreEnregistrer, Q(reglages_.Rapports),
                     QStringLiteral("QRV"), true};
    QString nom = dialogues_.EnregistrerFichier(d);
    if (nom.isEmpty()) return;
    if (QFileInfo(nom).suffix().toUpper() != QStringLiteral("QRV")) nom += QStringLiteral(".QRV");
    // A name another program has open is not written over; the dossier open
    // here keeps its guard until another name is taken.
    if (const auto autre = garde_->DetenuAilleurs(S(nom))) {
        dialogues_.Erreur(Detention(nom, *autre, false) + QStringLiteral(" : choisissez un autre nom."));
        return;
    }
    garde_->Pose(S(nom), Maintenant());
    lectureSeule_ = false;
    Rapport.NomFichier = S(nom);
    MajTitre();
    SaveItemClick();
}

void TMainWindow::Supprimer1Click() {
    if (!dialogues_.ConfirmeDestruction(QStringLiteral(
            "La TOTALITE du dossier va être DEFINITIVEMENT supprimée.\r\nEtes-vous sûr de vouloir effectuer cette "
            "opération ?")))
        return;
    if (!dialogues_.ConfirmeDestruction(QStringLiteral("Etes-vous VRAIMENT sûr de vouloir effectuer cette opération ?")))
        return;
    QFile::remove(Q(Rapport.NomFichier));
    Rapport.Modifie = false;
    QDir::setCurrent(base_);
    Nouveau1Click();
}

void TMainWindow::Fusionner1Click() {
    const QString choisi = dialogues_.OuvrirFichier(
        DemandeFichier::Ouverture(QStringLiteral("Fusionner"), kFiltreOuvrir, Q(reglages_.Rapports), QStringLiteral("QRV")));
    if (choisi.isEmpty()) return;
    MontreCouverture();
    SignaleEchec(dialogues_, Rapport.Fusionne(S(AvecExtension(choisi))));
    pageDeGarde_->ChargeCartouche();
    ConstruitArbre();
    SelectionneNoeud(0);
}

void TMainWindow::BtnSupprTestClick() {
    if (Rapport.NbTests() == 0) {
        dialogues_.Avertissement(QStringLiteral("Il n'y a aucun test a supprimer !!"));
        return;
    }
    if (!dialogues_.ConfirmeDestruction(QStringLiteral("Etes vous certain de vouloir supprimer ce test ?")))
        return;
    Rapport.SupprimeTestCourant();
    RafraichitAffichage();
    ConstruitArbre();
    MontreTestCourant();
    Rapport.Modifie = true;
}

// The two list dialogs change the dossier as the operator goes; once closed
// the tree is rebuilt around the current test.
template <class Dialogue>
void TMainWindow::EditeListe(Dialogue* dialogue) {
    ValideAffichage();
    dialogue->Remplit();
    dialogue->exec();
    Rapport.Modifie = true;
    ConstruitArbre();
    MontreTestCourant();
}

void TMainWindow::OrdonnerTestClick() { EditeListe(ordonner_); }

void TMainWindow::MenuSuppMultiClick() { EditeListe(suppression_); }

// What the options changed among the page settings a dossier takes at its
// creation is offered to the open dossier too, each line said.
void TMainWindow::ConfigurationClick() {
    const Reglages avant = reglages_;
    if (configuration_->exec() != QDialog::Accepted) return;
    const std::vector<Remplacement> remplacements = RemplacementsPages(avant, reglages_, Rapport);
    if (remplacements.empty()) return;
    QString liste;
    for (const Remplacement& r : remplacements)
        liste += QStringLiteral("\r\n    %1 : « %2 » par « %3 »").arg(Q(r.libelle), Q(r.ancien), Q(r.nouveau));
    if (!dialogues_.OuiNon(GenreMessage::Confirmation,
                           QStringLiteral("Les nouveaux rapports reprendront ces changements des options.\r\n"
                                          "Voulez-vous les appliquer aussi au rapport ouvert ?\r\n\r\nDans sa mise "
                                          "en page seront remplacés :") +
                               liste))
        return;
    AppliqueChangementsPages(avant, reglages_, Rapport);
    Rapport.Modifie = true;
}

// The report is made from the dossier as the page shown has just stored it.
void TMainWindow::PrintItemClick() {
    if (!ImprimantePresente) {
        dialogues_.Avertissement(kSansImprimante);
        return;
    }
    ValideAffichage();
    ContexteImpression c{Rapport, reglages_, S(base_), *imprimante_, dialogues_};
    TImpDlg progression(this);
    LanceImpression(c, *impression_, progression);
}

void TMainWindow::PreviewItemClick() {
    if (!ImprimantePresente) {
        dialogues_.Avertissement(kSansImprimante);
        return;
    }
    ValideAffichage();
    apercu_->exec();
}

void TMainWindow::ExportAcrobatPDFClick() {
    ValideAffichage();
    ContexteExport c{Rapport, reglages_, S(base_), dialogues_, S(TitreFenetre())};
    TImpDlg progression(this);
    qrv::ExportAcrobatPDFClick(c, progression);
}

void TMainWindow::ConfigImpClick() {
    ValideAffichage();
    miseEnPage_->exec();
}

}  // namespace qrv

namespace qrv {

void TMainWindow::NouvTestAirClick(const GenreEssai& genre) {
    const DateCalendrier& etalonnage = liaison_->Etat().Console.DateEtalonnage;
    switch (VerifieEntree(liaison_->Connecte(), ModeDebug, etalonnage.annee, etalonnage.mois, etalonnage.jour,
                          Maintenant())) {
        case EntreeAir::LiaisonInterrompue:
            dialogues_.Erreur(Q(kMessageLiaison));
            return;
        case EntreeAir::EtalonnageAncien:
            if (!dialogues_.OuiNonPrudent(GenreMessage::Avertissement, Q(kMessageEtalonnage))) return;
            break;
        case EntreeAir::Autorisee: break;
    }
    ValideAffichage();
    const bool modifieAvant = Rapport.Modifie;
    TTest& test = AjouteTestAir(Rapport, genre);
    if (saisieTest_->Execute(test, genre) == QDialog::Accepted) {
        LancerTest();
        return;
    }
    AbandonneNouveauTest(modifieAvant);
}

void TMainWindow::AbandonneNouveauTest(bool modifieAvant) {
    Rapport.SupprimeTestCourant();
    Rapport.Modifie = modifieAvant;
    MontreTestCourant();
}

void TMainWindow::NouveauTestEauManuelClick() {
    ValideAffichage();
    const bool modifieAvant = Rapport.Modifie;
    TTest& test = AjouteTestEau(Rapport);
    if (saisieEau_->Execute(test) != QDialog::Accepted) {
        AbandonneNouveauTest(modifieAvant);
        return;
    }
    ConstruitArbre();
    MontreTestCourant();
    Rapport.Modifie = true;
    MajCopieSecours();
}

void TMainWindow::ModifierTestEauClick() {
    TTest* test = Rapport.TestCourant();
    if (test == nullptr) return;
    // The sheet's pending edits go into the test first; once the window has
    // written it, the sheet is filled again from it and never stored over it.
    ValideAffichage();
    if (saisieEau_->Execute(*test) != QDialog::Accepted) return;
    ConstruitArbre();
    MontreTestCourant();
    Rapport.Modifie = true;
    MajCopieSecours();
}

// --- Recovery copy ------------------------------------------------------------------

bool TMainWindow::MajCopieSecours() {
    if (!Rapport.Modifie) {
        secours_->Supprime();
        return true;
    }
    std::string erreur;
    if (secours_->Ecrit(Rapport, Maintenant(), erreur)) return true;
    // Said once: the operator can still save, and is not pestered every 30 s.
    if (!secoursSignale_) {
        secoursSignale_ = true;
        dialogues_.Avertissement(QStringLiteral("La copie de secours du rapport n'a pas pu être écrite dans\r\n") +
                                 Q(secours_->Dossier()) + QStringLiteral(" :\r\n") + Q(erreur) +
                                 QStringLiteral("\r\nPensez à enregistrer le rapport régulièrement."));
    }
    return false;
}

bool TMainWindow::ProposeRecuperation() {
    bool recupere = false;
    QStringList ecartees;  // what was set aside, and where it is kept
    for (const CopieSecours& copie : secours_->Abandonnees()) {
        // A dossier another running program has open is its business, not a loss.
        if (!copie.dossier.empty() && garde_->DetenuAilleurs(copie.dossier)) continue;
        const QString nom = copie.dossier.empty() ? QStringLiteral("(nom du rapport inconnu)") : Q(copie.dossier);
        // One dossier at a time: once one is taken back, the others are set aside.
        if (!recupere &&
            dialogues_.OuiNon(GenreMessage::Avertissement,
                              QStringLiteral("Quorvel 2 ne s'est pas terminé normalement.\r\nUne copie de secours du "
                                             "rapport\r\n") +
                                  nom + QStringLiteral("\r\na été faite le ") + Q(copie.date) + QStringLiteral(" à ") +
                                  Q(copie.heure) + QStringLiteral(".\r\nVoulez-vous récupérer ce rapport ?"))) {
            const ResultatFichier r = Rapport.Ouvre(copie.fichier);
            if (r) {
                // The dossier as it was, under its own name, still to be saved.
                Rapport.NomFichier = copie.dossier.empty() ? reglages_.Rapports + kNomNouveau : copie.dossier;
                if (!copie.dossier.empty()) GardeAvantOuverture(Q(copie.dossier));
                Rapport.Modifie = true;
                MajTitre();
                pageDeGarde_->ChargeCartouche();
                ConstruitArbre();
                SelectionneNoeud(0);
                // The old copy goes only once this program's own is written:
                // otherwise it is offered again at the next start.
                if (MajCopieSecours()) CopiesSecours::Retire(copie);
                recupere = true;
                continue;
            }
            const auto ou = secours_->MetDeCote(copie, Maintenant());
            dialogues_.Erreur(Q(r.message) + (ou ? QStringLiteral("\r\nLa copie est conservée dans ") + Q(*ou) +
                                                       QLatin1Char('.')
                                                 : QString()));
            continue;
        }
        // Not taken back: kept aside, out of the way of the next start, and said.
        if (const auto ou = secours_->MetDeCote(copie, Maintenant()))
            ecartees << nom + QStringLiteral(" (") + Q(copie.date) + QStringLiteral(" ") + Q(copie.heure) +
                            QStringLiteral(") :\r\n    ") + Q(*ou);
    }
    if (!ecartees.isEmpty())
        dialogues_.Information(
            QStringLiteral("Ces copies de secours ont été mises de côté ; chacune peut être ouverte avec « Ouvrir... » "
                           "puis enregistrée sous le nom du rapport :\r\n") +
            ecartees.join(QStringLiteral("\r\n")));
    return recupere;
}

void TMainWindow::LancerTest(bool relance) {
    TTest* test = Rapport.TestCourant();
    if (test == nullptr) return;
    if (const auto erreur = ErreurParametres(*test)) {
        dialogues_.Erreur(Q(*erreur));
        return;
    }
    OptionsRun options = OptionsDuLien(liaison_->Etat(), reglages_.PressionMaxDegonflage);
    options.modeDebug = ModeDebug;
    // A run again that never starts leaves the test as it was: its verdict,
    // its figures and its curve.
    const TTest avant = *test;
    run_->Execute(*test, std::move(options), Q(LibelleNoeud(*test)));
    const bool mesure = run_->Run()->Demarre();
    if (relance && !mesure) *test = avant;
    ConstruitArbre();
    MontreTestCourant();
    if (relance && !mesure) return;
    Rapport.Modifie = true;
    // A measured test is kept at once, not at the next periodic copy.
    MajCopieSecours();
}

}  // namespace qrv
