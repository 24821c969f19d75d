#pragma once
// The main window: the tree of the dossier's pages and tests, the page shown
// beside it, the menus, the toolbar and the status bar. It owns the one
// dossier of the program for the whole run.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>

#include "rapport.h"
#include "recents.h"
#include "reglages.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv {

class Dialogues;
class TPageDeGardeForm;
class TResumeEtanchForm;
class TConfigurationDlg;
class TOrdonneTestDlg;
class TSuppTestForm;
class TLiaisonConsole;
class TVoyant;
class TSaisieDonneesEtalonForm;
class TSaisieNouveauTestForm;
class TAssistRealiseTestForm;
class CopiesSecours;
class GardeDossier;
class TEssaiEtanchForm;
class TImpressionDlg;
class TMiseEnPageDlg;
class TPreviewProForm;
class TSaisieTestEau;
struct GenreEssai;

// Kinds of tree node.
enum class Noeud : int { PageGarde = 0, Essais = 3, Test = 6 };

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    TMainWindow(Reglages& reglages, const QString& base, Dialogues& dialogues, bool modeDebug,
                QWidget* parent = nullptr);
    ~TMainWindow() override;

    TRapport Rapport;
    const bool ModeDebug;
    // A printer queue was found at start-up; without one, printing and the
    // preview say so instead of opening (the PDF export works all the same).
    bool ImprimantePresente = true;

    // Services of the window, used by the commands and the forms.
    void ConstruitArbre();
    void MajMenus();
    void ValideAffichage();
    void RafraichitAffichage();
    bool DemandeSauvegarde();  // true when the operator cancels
    QString TitreFenetre() const;
    void SelectionneNoeud(int position);  // selects and shows the page at once
    bool OpenRapportFile(QString nom);
    // The dossier to open once the window has shown, as "&Ouvrir..." opens it.
    void OuvreAuDemarrage(QString chemin) { fichierDemarrage_ = std::move(chemin); }

    // Commands of the menus and the toolbar.
    void Nouveau1Click();
    void OpenItemClick();
    void SaveItemClick();
    void Enregistrersous1Click();
    void Supprimer1Click();
    void Fusionner1Click();
    void RecentClick(const QString& chemin);
    void BtnSupprTestClick();
    void OrdonnerTestClick();
    void MenuSuppMultiClick();
    // The four kinds of "&Nouveau test...": the two preconditions, a new test
    // pre-filled from the last one, its characteristics, then the run.
    void NouvTestAirClick(const GenreEssai& genre);
    // Runs the current test through the run window, then shows it.
    // The air run on the current test; `relance`: a test run again from its sheet.
    void LancerTest(bool relance = false);
    // "S&aisie d'un test à l'eau...": a new water test pre-filled from the
    // last one, kept on OK, removed again on Cancel.
    void NouveauTestEauManuelClick();
    // "M&odification d'un test à l'eau...": the water window on the current
    // test; on OK the test is shown again and the dossier is modified.
    void ModifierTestEauClick();
    // The report: print (dialog, then the job), preview, PDF export, page set-up.
    void PrintItemClick();
    void PreviewItemClick();
    void ExportAcrobatPDFClick();
    void ConfigImpClick();
    // The recovery copy of the dossier: written while it is modified and not
    // saved (every 30 s, and at once after a test is measured), removed
    // otherwise.
    // False when the copy could not be written (the operator was told once).
    bool MajCopieSecours();
    // The guard of `nom` for this program before it opens it: false when
    // another program holds it and the operator chose not to open it.
    bool GardeAvantOuverture(const QString& nom);
    bool LectureSeule() const { return lectureSeule_; }
    // SIGTERM or SIGHUP: the recovery copy written, the port closed, the
    // program ended without questions.
    void TermineSurSignal();
    // At start-up: the copies that programs which did not end normally left
    // behind, each offered in turn; true when one was taken back.
    bool ProposeRecuperation();
    void VersZIPClick();
    void DepuisZIPClick();
    void ConfigurationClick();
    void AProposClick();

    // For the commands' dialogs and the tests.
    QAction* Action(const QString& nom) const;
    QTreeWidget* Arbre() const { return arbre_; }
    // The page area and the tree side by side, the operator moving the line
    // between them; its position is kept for the next run.
    QSplitter* Separateur() const { return separateur_; }
    QWidget* PageAffichee() const;
    TPageDeGardeForm* PageDeGarde() const { return pageDeGarde_; }
    TResumeEtanchForm* Resume() const { return resume_; }
    TOrdonneTestDlg* DialogueOrdonner() const { return ordonner_; }
    TSuppTestForm* DialogueSuppression() const { return suppression_; }
    TConfigurationDlg* DialogueConfiguration() const { return configuration_; }
    TLiaisonConsole* Liaison() const { return liaison_; }
    TSaisieDonneesEtalonForm* DialogueEtalon() const { return etalon_; }
    TSaisieNouveauTestForm* DialogueNouveauTest() const { return saisieTest_; }
    TAssistRealiseTestForm* DialogueRun() const { return run_; }
    TEssaiEtanchForm* FeuilleTest() const { return feuilleTest_; }
    TSaisieTestEau* DialogueEau() const { return saisieEau_; }
    TImpressionDlg* DialogueImpression() const { return impression_; }
    TPreviewProForm* Apercu() const { return apercu_; }
    TMiseEnPageDlg* DialogueMiseEnPage() const { return miseEnPage_; }
    const ListeRecents& Recents() const { return recents_; }
    QLabel* Panneau(int i) const { return panneaux_.at(static_cast<size_t>(i)); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // The window, one group of controls at a time.
    void ConstruitFenetre();
    void DimensionneFenetre();
    void ConstruitBarreOutils();
    void ConstruitPanneauConnexion(QToolBar* barre);
    void ConstruitCentre();
    void ConstruitPages();
    void ConstruitDialogues();
    void ConstruitImpression();
    void ConstruitLiaison();
    void ConstruitMenus();
    void ConstruitBarreEtat();
    void AfficherConnexion();
    QAction* NouvelleAction(QMenu* menu, const QString& nom, const QString& texte, const QString& aide = {});
    void FormShow();
    void TreeRapportsChange();
    void AfficheNoeud(QTreeWidgetItem* noeud);
    // The node of test `index` (1, 2, ...), found by the index it carries;
    // null when the tree has none.
    QTreeWidgetItem* NoeudDuTest(int index) const;
    // Once the run's windows have gone, however the run ended: the main
    // window active again and the keyboard in its tree.
    void RendFocus();
    void MontreCouverture();
    void MontreTestCourant();
    // A new test left with Cancel goes, and the dossier is as modified as it
    // was before the test was added.
    void AbandonneNouveauTest(bool modifieAvant);
    void MajRecents();
    void MajTitre();
    bool DossierEstNouveau() const;
    ResultatFichier OuvreDossier(QString nom);
    // Opens as "&Ouvrir..." does, the dossier then first of the recent ones.
    void OuvreEtRetient(const QString& nom);
    template <class Dialogue>
    void EditeListe(Dialogue* dialogue);

    Reglages& reglages_;
    const QString base_;
    Dialogues& dialogues_;
    ListeRecents recents_;

    QTreeWidget* arbre_ = nullptr;
    QSplitter* separateur_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    TPageDeGardeForm* pageDeGarde_ = nullptr;
    TResumeEtanchForm* resume_ = nullptr;
    TEssaiEtanchForm* feuilleTest_ = nullptr;
    TConfigurationDlg* configuration_ = nullptr;
    TOrdonneTestDlg* ordonner_ = nullptr;
    TSuppTestForm* suppression_ = nullptr;
    TSaisieDonneesEtalonForm* etalon_ = nullptr;
    TSaisieNouveauTestForm* saisieTest_ = nullptr;
    TAssistRealiseTestForm* run_ = nullptr;
    TSaisieTestEau* saisieEau_ = nullptr;
    std::unique_ptr<QPrinter> imprimante_;
    TImpressionDlg* impression_ = nullptr;
    TPreviewProForm* apercu_ = nullptr;
    TMiseEnPageDlg* miseEnPage_ = nullptr;
    TLiaisonConsole* liaison_ = nullptr;
    QLabel* labelConnexion_ = nullptr;
    TVoyant* voyant_ = nullptr;
    std::array<QLabel*, 6> panneaux_{};
    QLabel* attentePort_ = nullptr;
    bool finSurSignal_ = false;
    QMenu* menuChantier_ = nullptr;
    QAction* separateurRecents_ = nullptr;
    QList<QAction*> actionsRecents_;
    QTimer reactionArbre_;
    bool montree_ = false;
    QString fichierDemarrage_;
    std::unique_ptr<CopiesSecours> secours_;
    std::unique_ptr<GardeDossier> garde_;
    bool lectureSeule_ = false;  // the dossier is open in another program: saving asks for another name
    QTimer minuterieSecours_;
    bool secoursSignale_ = false;  // a copy that could not be written, said once
};

}  // namespace qrv
