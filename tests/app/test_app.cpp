#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>

#include "arreturgenceform.h"
#include "assistrealisetestform.h"
#include "ecran.h"
#include "configurationdlg.h"
#include "essaietanchform.h"
#include "impressiondlg.h"
#include "miseenpagedlg.h"
#include "previewproform.h"
#include "copiesecours.h"
#include "gardedossier.h"
#include "demarrage.h"
#include "dialoguesscript.h"
#include "essaiairdebug.h"
#include "libelles.h"
#include "mainwindow.h"
#include "ordonnetestdlg.h"
#include "pagedegardeform.h"
#include "resumeetanchform.h"
#include "qtexte.h"
#include "saisienouveautestform.h"
#include "saisietesteauform.h"
#include "supptestform.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

const QString kInvite = QStringLiteral("Le rapport a été modifié.\rVoulez-vous le sauvegarder ?");
const QKeySequence kRaccourciPdf(Qt::CTRL | Qt::SHIFT | Qt::Key_E);

// A dossier of tests named by their operator "A", "B", ... on disk.
QString EcritDossier(const QString& chemin, const QStringList& operateurs, const char* commune = "Ailleurs") {
    TRapport r;
    r.Cartouche.Commune = commune;
    for (const QString& o : operateurs) {
        TTest& t = r.AjouteTest();
        t.Operateur = S(o);
        t.Regard1 = S(o);
    }
    r.NomFichier = S(chemin);
    if (!r.Enregistre()) qFatal("fixture");
    return chemin;
}

QString Ordre(TRapport& r) {
    QString s;
    for (int i = 1; i <= r.NbTests(); ++i) s += Q(r.Test(i).Operateur);
    return s;
}

}  // namespace

class TestApp : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    Reglages reglages_;
    std::unique_ptr<DialoguesScript> d_;
    std::unique_ptr<TMainWindow> w_;

    QString Chemin(const QString& nom) const { return dossier_.filePath(nom); }
    QLineEdit* ChampFeuille(const char* nom) const {
        return w_->FeuilleTest()->findChild<QLineEdit*>(QLatin1String(nom));
    }
    QLineEdit* ChampEau(const char* nom) const {
        return w_->DialogueEau()->findChild<QLineEdit*>(QLatin1String(nom));
    }
    // Types over a field as the operator does.
    static void Tape(QLineEdit* champ, const QString& texte) {
        champ->selectAll();
        QTest::keyClicks(champ, texte);
    }
    // A dossier holding one water manhole test of commune "Ici", opened and
    // its test shown.
    [[nodiscard]] bool OuvreTestEau() {
        TRapport r;
        TTest& t = r.AjouteTest();
        t.TypeTest = kEauRegard;
        t.Methode = kEau4Metres;
        t.Commune = "Ici";
        t.Diametre = "1000";
        t.LongueurTestee = "3";
        r.NomFichier = S(Chemin("eau.QRV"));
        if (!r.Enregistre() || !w_->OpenRapportFile(Chemin("eau.QRV"))) return false;
        w_->SelectionneNoeud(2);
        d_->messages.clear();
        return w_->PageAffichee() == w_->FeuilleTest();
    }
    QAction* A(const char* nom) const { return w_->Action(QLatin1String(nom)); }
    // The recent dossiers as "&Chantier" lists them.
    QStringList CheminsDuMenu() const {
        QStringList chemins;
        for (QAction* a : qobject_cast<QMenu*>(A("Quitter")->associatedObjects().value(0))->actions())
            if (a->objectName().startsWith(QStringLiteral("Recent"))) chemins << a->data().toString();
        return chemins;
    }

    // A main window in debug mode whose recovery copies are under `etat`;
    // what its construction said is forgotten.
    std::unique_ptr<TMainWindow> FenetreSurEtat(const QString& etat, DialoguesScript& d) {
        const QByteArray avant = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", etat.toLocal8Bit());
        auto w = std::make_unique<TMainWindow>(reglages_, QCoreApplication::applicationDirPath(), d, true);
        qputenv("XDG_STATE_HOME", avant);
        d.messages.clear();
        return w;
    }

    // The window as the operator finds it, with `operateurs` tests in the
    // dossier; false when the dossier did not open, and the test must stop
    // there (QVERIFY(Ouvre(...))) rather than go on without its tests.
    [[nodiscard]] bool Ouvre(const QStringList& operateurs) {
        if (operateurs.isEmpty()) return true;
        if (!w_->OpenRapportFile(EcritDossier(Chemin("depart.QRV"), operateurs, "Ici"))) return false;
        d_->messages.clear();
        return true;
    }

private slots:
    void init() {
        QSettings(QStringLiteral("HALVORIC"), QStringLiteral("Quorvel 2")).clear();
        reglages_ = Reglages();
        reglages_.Rapports = S(dossier_.path()) + "/";
        reglages_.Peripheriques[0] = "/dev/null/pas-de-console";  // the link fails to open, once
        d_ = std::make_unique<DialoguesScript>();
        w_ = std::make_unique<TMainWindow>(reglages_, QCoreApplication::applicationDirPath(), *d_, false);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        QCoreApplication::processEvents();  // the link opens once the window shows
        d_->messages.clear();
    }
    void cleanup() {
        w_->Rapport.Modifie = false;
        w_.reset();
        for (const QString& f : QDir(dossier_.path()).entryList(QDir::Files)) QFile::remove(Chemin(f));
    }

    // The program killed (SIGKILL) after a change of the cover and a
    // measured test: started again on the same settings, Yes gives back both,
    // under the dossier's own name and still to be saved; No keeps the copy
    // aside and starts on a new dossier.
    void recoveryCopyAfterAKill_data() {
        QTest::addColumn<bool>("oui");
        QTest::addColumn<bool>("sigterm");  // a logout: the program ends by itself, without questions
        QTest::newRow("Oui") << true << false;
        QTest::newRow("Non") << false << false;
        QTest::newRow("SIGTERM") << true << true;
    }
    void recoveryCopyAfterAKill() {
        QFETCH(bool, oui);
        QFETCH(bool, sigterm);
        const QString etat = Chemin(QStringLiteral("etat-") + QTest::currentDataTag());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), etat);
        QProcess enfant;
        enfant.setProcessEnvironment(env);
        enfant.start(QStringLiteral(QRV_ENFANT), {dossier_.path() + QLatin1Char('/')});
        QVERIFY(enfant.waitForStarted());
        while (!enfant.readAllStandardOutput().contains("pret"))
            QVERIFY2(enfant.waitForReadyRead(30000), enfant.readAllStandardError().constData());
        const qint64 pid = enfant.processId();
        if (sigterm) {
            enfant.terminate();
            QVERIFY(enfant.waitForFinished(10000));
            QCOMPARE(enfant.exitStatus(), QProcess::NormalExit);
            QCOMPARE(enfant.exitCode(), 0);
        } else {
            enfant.kill();  // SIGKILL: nothing of the program's own ending runs
            QVERIFY(enfant.waitForFinished());
        }
        const QString copie = QStringLiteral("secours-%1.").arg(pid);

        DialoguesScript d;
        auto fenetre = FenetreSurEtat(etat, d);
        TMainWindow& w = *fenetre;
        d.reponses << (oui ? Bouton::Oui : Bouton::Non);  // the question comes once the window shows
        w.show();
        QTRY_VERIFY(d.Textes().join(QString()).contains(QStringLiteral("ne s'est pas terminé normalement")));
        const QStringList noms = QDir(etat + QStringLiteral("/Quorvel2")).entryList(QDir::Files);
        if (oui) {
            QCOMPARE(w.Rapport.Cartouche.Commune, std::string("Voiron"));
            QCOMPARE(w.Rapport.NbTests(), 1);
            QCOMPARE(w.Rapport.Test(1).NbMesures, 50);
            QCOMPARE(w.Rapport.Test(1).Resultat, std::string("CONFORME"));
            QVERIFY(w.Rapport.Modifie);
            QCOMPARE(Q(NomDeFichier(w.Rapport.NomFichier)), QStringLiteral("NOUVEAU.QRV"));
            QVERIFY(noms.filter(copie).isEmpty());  // taken back: this program keeps its own now
        } else {
            QCOMPARE(w.Rapport.NbTests(), 0);
            QCOMPARE(w.Rapport.Cartouche.Commune, std::string());
            QVERIFY(noms.filter(copie).isEmpty());
            QCOMPARE(noms.filter(QStringLiteral("ecartee-%1-").arg(pid)).size(), qsizetype(2));
        }
        w.Rapport.Modifie = false;
    }

    // Copies left by three programs that ended badly, newest first: each is
    // offered in turn until one is taken back; the others are set aside and
    // the operator told where. A copy that does not read is set aside and
    // said; a take-back whose own copy cannot be written keeps the old copy.
    void severalRecoveryCopies_data() {
        QTest::addColumn<QList<Bouton>>("reponses");
        QTest::addColumn<QString>("reprise");      // the commune taken back, "" for none
        QTest::addColumn<QStringList>("ecartees");  // the communes set aside, as said
        QTest::addColumn<QString>("cas");           // "" | "illisible" | "plein"
        QTest::newRow("non non non") << QList<Bouton>{Bouton::Non, Bouton::Non, Bouton::Non} << ""
                                     << QStringList{"A", "B", "C"} << "";
        QTest::newRow("non oui") << QList<Bouton>{Bouton::Non, Bouton::Oui} << "B" << QStringList{"A", "C"} << "";
        QTest::newRow("oui") << QList<Bouton>{Bouton::Oui} << "A" << QStringList{"B", "C"} << "";
        QTest::newRow("illisible") << QList<Bouton>{Bouton::Oui, Bouton::Ok, Bouton::Oui} << "B" << QStringList{"C"}
                                   << "illisible";
        QTest::newRow("plein") << QList<Bouton>{Bouton::Oui} << "A" << QStringList{"B", "C"} << "plein";
    }
    void severalRecoveryCopies() {
        QFETCH(QList<Bouton>, reponses);
        QFETCH(QString, reprise);
        QFETCH(QStringList, ecartees);
        QFETCH(QString, cas);
        const QString etat = Chemin(QStringLiteral("etat-") + QTest::currentDataTag()).replace(' ', '-');
        const std::string dossier = S(etat) + "/Quorvel2/";
        // Three programs whose processes are gone: A the newest.
        const char* communes[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            TRapport r;
            r.Cartouche.Commune = communes[i];
            r.NomFichier = "/chantiers/" + std::string(communes[i]) + ".QRV";
            std::string erreur;
            QVERIFY(CopiesSecours(dossier, 999999001 + i).Ecrit(r, {2026, 12, 13, 10 - i, 0, 0}, erreur));
        }
        const std::string copieA = dossier + "secours-999999001.QRV";
        if (cas == "illisible") QFile(Q(copieA)).open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The state folder refuses this program's own copy: where it goes is taken.
        if (cas == "plein") QDir().mkpath(Q(dossier) + QStringLiteral("secours-%1.QRV").arg(QCoreApplication::applicationPid()));

        DialoguesScript d;
        auto fenetre = FenetreSurEtat(etat, d);
        TMainWindow& w = *fenetre;
        for (Bouton b : reponses) d.reponses << b;
        w.show();
        QTRY_VERIFY(!d.messages.isEmpty());
        QTRY_VERIFY(d.reponses.isEmpty());
        QCoreApplication::processEvents();
        const QStringList textes = d.Textes();
        QCOMPARE(textes.filter(QStringLiteral("ne s'est pas terminé normalement")).size(), reponses.count(Bouton::Oui) +
                                                                                             reponses.count(Bouton::Non));
        QCOMPARE(Q(w.Rapport.Cartouche.Commune), reprise);
        const QStringList noms = QDir(Q(dossier)).entryList(QDir::Files);
        if (!ecartees.isEmpty()) {
            const QString dit = textes.filter(QStringLiteral("mises de côté")).value(0);
            for (const QString& c : ecartees) QVERIFY2(dit.contains(QStringLiteral("/chantiers/%1.QRV").arg(c)), qPrintable(dit));
            QCOMPARE(dit.count(Q(dossier) + QStringLiteral("ecartee-")), ecartees.size());
        }
        if (cas == "illisible") {
            const QString erreur = textes.filter(QStringLiteral("La copie est conservée dans")).value(0);
            QVERIFY2(erreur.contains(Q(dossier) + QStringLiteral("ecartee-999999001-")), qPrintable(textes.join('|')));
        }
        // The copy taken back goes once this program's own is written, and only then.
        const QString reprisePid = reprise == "A" ? "999999001" : "999999002";
        if (!reprise.isEmpty())
            QCOMPARE(noms.contains(QStringLiteral("secours-%1.QRV").arg(reprisePid)), cas == "plein");
        if (cas == "plein") QVERIFY(textes.filter(QStringLiteral("n'a pas pu être écrite")).size() == 1);
        w.Rapport.Modifie = false;
    }

    // A dossier another program has open: who, where and since when, then
    // read-only (saving asks for another name) or not at all. A guard of a
    // program that is gone is taken over silently; one that cannot be
    // written is said and the dossier opens.
    void guardOfAnOpenDossier_data() {
        QTest::addColumn<QString>("garde");  // the guard found beside the dossier; "dossier" when one is in the way
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("ouvert");
        QTest::addColumn<QString>("dit");
        const QString ailleurs = QStringLiteral("Quorvel 2,jean,autre-poste,12/12/2026 08:00,42;");
        QTest::newRow("ailleurs, lecture seule") << ailleurs << int(Bouton::Oui) << true
                                                 << "déjà ouvert par jean sur la machine autre-poste depuis le 12/12/2026 08:00";
        QTest::newRow("ailleurs, pas du tout") << ailleurs << int(Bouton::Non) << false << "déjà ouvert par jean";
        QTest::newRow("programme disparu") << QStringLiteral("Quorvel 2,jean,%1,12/12/2026 08:00,999999001;")
                                                  .arg(Q(CeProgramme({2026, 12, 13}).machine))
                                           << int(Bouton::Aucun) << true << "";
        QTest::newRow("garde impossible") << "dossier" << int(Bouton::Aucun) << true << "sans protection";
    }
    void guardOfAnOpenDossier() {
        QFETCH(QString, garde);
        QFETCH(int, reponse);
        QFETCH(bool, ouvert);
        QFETCH(QString, dit);
        const QString chemin = EcritDossier(Chemin("garde.QRV"), {"A"});
        const QString fichierGarde = Q(FichierGarde(S(chemin)));
        if (garde == "dossier") QDir().mkpath(fichierGarde);
        else {
            QFile f(fichierGarde);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garde.toUtf8());
        }
        if (reponse != int(Bouton::Aucun)) d_->reponses << Bouton(reponse);
        QCOMPARE(w_->OpenRapportFile(chemin), ouvert);
        QCOMPARE(w_->Rapport.NbTests(), ouvert ? 1 : 0);
        if (dit.isEmpty()) QVERIFY(d_->messages.isEmpty());
        else QVERIFY2(d_->Dernier().contains(dit), qPrintable(d_->Dernier()));
        const bool lectureSeule = reponse == int(Bouton::Oui);
        QCOMPARE(w_->LectureSeule(), lectureSeule);
        QCOMPARE(w_->windowTitle().endsWith(QStringLiteral("(lecture seule)")), lectureSeule);
        if (QTest::currentDataTag() == QStringLiteral("programme disparu"))
            QCOMPARE(LitGarde(S(chemin))->processus, static_cast<long>(QCoreApplication::applicationPid()));
        if (lectureSeule) {
            // Saving asks for another name, which this program then guards; the other's stays.
            d_->fichiers << Chemin("copie.QRV");
            w_->SaveItemClick();
            QCOMPARE(Q(w_->Rapport.NomFichier), Chemin("copie.QRV"));
            QVERIFY(QFileInfo::exists(Chemin("copie.QRV")));
            QVERIFY(!w_->LectureSeule());
            QCOMPARE(LitGarde(S(Chemin("copie.QRV")))->processus, static_cast<long>(QCoreApplication::applicationPid()));
            QCOMPARE(LitGarde(S(chemin))->machine, std::string("autre-poste"));
        }
        if (garde == "dossier") QDir().rmdir(fichierGarde);
        QFile::remove(fichierGarde);
    }

    // "Enregistrer sous" a name another program has open: refused, and the
    // dossier open here keeps its own guard.
    void saveAsANameHeldElsewhere() {
        const QString chemin = EcritDossier(Chemin("mien.QRV"), {"A"});
        QVERIFY(w_->OpenRapportFile(chemin));
        const QString autre = Chemin("autre.QRV");
        QFile f(Q(FichierGarde(S(autre))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Quorvel 2,jean,autre-poste,12/12/2026 08:00,42;");
        f.close();
        d_->fichiers << autre;
        w_->Enregistrersous1Click();
        QVERIFY(d_->Dernier().contains(QStringLiteral("est ouvert par jean sur la machine autre-poste")));
        QCOMPARE(Q(w_->Rapport.NomFichier), chemin);
        QVERIFY(!QFileInfo::exists(autre));
        QCOMPARE(LitGarde(S(chemin))->processus, static_cast<long>(QCoreApplication::applicationPid()));
        QFile::remove(f.fileName());
    }

    // A copy of a dossier another running program has open is not offered:
    // that program has the dossier.
    void noCopyOfADossierHeldElsewhere() {
        const QString etat = Chemin(QStringLiteral("etat-garde"));
        const QString chemin = EcritDossier(Chemin("tenu.QRV"), {"A"});
        TRapport r;
        QVERIFY(r.Ouvre(S(chemin)));
        std::string erreur;
        QVERIFY(CopiesSecours(S(etat) + "/Quorvel2/", 999999001).Ecrit(r, {2026, 12, 13, 9, 0, 0}, erreur));
        QFile f(Q(FichierGarde(S(chemin))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Quorvel 2,jean,autre-poste,12/12/2026 08:00,42;");
        f.close();
        DialoguesScript d;
        auto fenetre = FenetreSurEtat(etat, d);
        TMainWindow& w = *fenetre;
        w.show();
        QTest::qWait(50);
        QVERIFY(d.messages.isEmpty());
        QVERIFY(QFileInfo::exists(etat + QStringLiteral("/Quorvel2/secours-999999001.QRV")));
        QFile::remove(f.fileName());
    }

    // The caption's version is the project's: 2.1.0 reads "v2.10".
    void captionCarriesTheVersion() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Quorvel 2 v%1.%2%3 - Essais d'étanchéité EN 1610")
                                        .arg(QRV_VERSION_MAJEURE)
                                        .arg(QRV_VERSION_MINEURE)
                                        .arg(QRV_VERSION_CORRECTIVE));
    }

    // Without a printer queue the program starts all the same, after one
    // warning; printing and the preview, from the menu and the toolbar, say
    // why they cannot and open nothing. With one, they open their windows
    // and nothing is said.
    void startWithoutAPrinter_data() {
        QTest::addColumn<bool>("imprimante");
        QTest::addColumn<QString>("action");
        for (const bool imprimante : {false, true})
            for (const char* action : {"Imprimer", "BtnImprimer", "Apercu", "BtnApercu"})
                QTest::addRow("%s, %s", imprimante ? "imprimante" : "aucune imprimante", action)
                    << imprimante << QString::fromLatin1(action);
    }
    void startWithoutAPrinter() {
        QFETCH(bool, imprimante);
        QFETCH(QString, action);
        DialoguesScript d;
        Reglages r;
        auto fenetre = PrepareFenetre(r, d, {"quorvel2", "debug"}, Demarrage{[imprimante] { return imprimante; }, 0});
        QVERIFY(fenetre);
        // (The offscreen screen is small: the window says so too.)
        QCOMPARE(d.Textes().count(kSansImprimante), imprimante ? 0 : 1);
        if (!imprimante) QCOMPARE(d.messages[d.Textes().indexOf(kSansImprimante)].genre, GenreMessage::Avertissement);
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
        QVERIFY(fenetre->OpenRapportFile(EcritDossier(Chemin("depart.QRV"), {"A"})));
        d.messages.clear();
        QDialog* attendue = action.contains(u"Imprimer") ? static_cast<QDialog*>(fenetre->DialogueImpression())
                                                         : static_cast<QDialog*>(fenetre->Apercu());
        bool montree = false;
        QTimer::singleShot(0, attendue, [&] {
            montree = attendue->isVisible();
            attendue->done(QDialog::Rejected);
        });
        if (action == u"Imprimer") QTest::keyClick(fenetre.get(), Qt::Key_P, Qt::ControlModifier);
        else fenetre->Action(action)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(montree, imprimante);
        QCOMPARE(d.Textes(), imprimante ? QStringList() : QStringList{kSansImprimante});
    }

    void debugArgument() {
        QVERIFY(ModeDebugDemande({"quorvel2", "DEBUG"}));
        QVERIFY(ModeDebugDemande({"quorvel2", "x", "Debug"}));
        QVERIFY(!ModeDebugDemande({"quorvel2", "-debug"}));
    }

    // What the file manager runs: "quorvel2 FILE", "debug" anywhere. The file
    // opens once the window shows, as "&Ouvrir..." opens it: its tests in the
    // tree, first of the recent dossiers; a file that is no dossier gets the
    // open command's message.
    void fileNamedOnTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("lisible");
        QTest::newRow("seul") << QStringList{"quorvel2", "CHANTIER.QRV"} << true;
        QTest::newRow("debug avant") << QStringList{"quorvel2", "DEBUG", "CHANTIER.QRV"} << true;
        QTest::newRow("debug apres") << QStringList{"quorvel2", "CHANTIER.QRV", "debug"} << true;
        QTest::newRow("pas un dossier") << QStringList{"quorvel2", "CHANTIER.QRV"} << false;
    }
    void fileNamedOnTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, lisible);
        QCOMPARE(FichierDemande(arguments), QStringLiteral("CHANTIER.QRV"));
        QCOMPARE(FichierDemande({"quorvel2", "debug"}), QString());
        if (lisible) {
            EcritDossier(Chemin("CHANTIER.QRV"), {"A", "B"});
        } else {
            QFile f(Chemin("CHANTIER.QRV"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("pas un dossier");
        }
        // A name relative to the folder the program is started from.
        const QString avant = QDir::currentPath();
        QDir::setCurrent(dossier_.path());
        DialoguesScript d;
        Reglages r;
        auto fenetre = PrepareFenetre(r, d, arguments, Demarrage{[] { return true; }, 0});
        QDir::setCurrent(avant);
        QVERIFY(fenetre);
        fenetre->show();
        QCOMPARE(fenetre->ModeDebug, arguments.contains(QStringLiteral("debug"), Qt::CaseInsensitive));
        if (lisible) {
            QTRY_COMPARE(fenetre->Rapport.NbTests(), 2);
            QCOMPARE(Q(fenetre->Rapport.NomFichier), Chemin("CHANTIER.QRV"));
            QCOMPARE(fenetre->Recents().Chemins().value(0), Chemin("CHANTIER.QRV"));
        } else {
            const QString message = Q(TRapport().Ouvre(S(Chemin("CHANTIER.QRV"))).message);
            QTRY_VERIFY(d.Textes().contains(message));
            QCOMPARE(fenetre->Rapport.NbTests(), 0);
            QVERIFY(fenetre->Recents().Chemins().isEmpty());
        }
    }

    // A new operator: the dossier folder of the settings is created at start
    // and the file dialogs open there, not in the program's folder.
    void dossierFolderCreatedAtStart() {
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", Chemin("maison").toLocal8Bit());
        DialoguesScript d;
        Reglages r;
        auto fenetre = PrepareFenetre(r, d, {"quorvel2", "debug"}, Demarrage{[] { return true; }, 0});
        qputenv("HOME", home);
        QVERIFY(fenetre);
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("%1.%2.%3")
                                                             .arg(QRV_VERSION_MAJEURE)
                                                             .arg(QRV_VERSION_MINEURE)
                                                             .arg(QRV_VERSION_CORRECTIVE));
        const QString dossier = Chemin("maison/Rapports Quorvel2/");
        QVERIFY(QFileInfo(dossier).isDir());
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->Action(QStringLiteral("SaveItem"))->trigger();
        QCOMPARE(d.demandesFichier.last().dossier, dossier);
    }

    // Qt's own dialogs speak French too.
    void qtInFrench() {
        QVERIFY(ChargeTraductionsQt(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    }

    void treeLabels_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("regard") << Q(std::string(kAirRegard)) << "Regard R12 le 01/02/2008 à 10:00:00"
                                << "le 01/02/2008 à 10:00:00 Regard R12 ==> CONFORME";
        QTest::newRow("br. regard") << Q(std::string(kEauBranchementRegard))
                                    << "Br. B7 / reg. R12 le 01/02/2008 à 10:00:00"
                                    << "le 01/02/2008 à 10:00:00 Br. B7 / reg. R12 ==> CONFORME";
        QTest::newRow("canalisation") << Q(std::string(kEauCanalisation)) << "Cana. R12 - R13 le 01/02/2008 à 10:00:00"
                                      << "le 01/02/2008 à 10:00:00 Cana. R12 - R13 ==> CONFORME";
        QTest::newRow("br. canal") << Q(std::string(kAirBranchementCanal))
                                   << "Br. B7 / cana. R12 - R13 le 01/02/2008 à 10:00:00"
                                   << "le 01/02/2008 à 10:00:00 Br. B7 / cana. R12 - R13 ==> CONFORME";
        QTest::newRow("joint") << Q(std::string(kAirJoint)) << "Joint B7 / cana. R12 - R13 le 01/02/2008 à 10:00:00"
                               << "le 01/02/2008 à 10:00:00 Joint B7 / cana. R12 - R13 ==> CONFORME";
    }
    void treeLabels() {
        QFETCH(QString, type);
        TTest t;
        t.TypeTest = S(type);
        t.Regard1 = "R12";
        t.Regard2 = "R13";
        t.RefBranchement = "B7";
        t.DateTest = "01/02/2008";
        t.HeureTest = "10:00:00";
        t.Resultat = "CONFORME";
        QTEST(Q(LibelleNoeud(t)), "libelle");
        QTEST(Q(LigneListe(t)), "ligne");
    }

    void menusFollowTheDossier_data() {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<bool>("ordonner");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("aucun") << 0 << false << false;
        QTest::newRow("un") << 1 << false << false;
        QTest::newRow("deux") << 2 << true << true;
    }
    void menusFollowTheDossier() {
        QFETCH(int, nombre);
        QFETCH(bool, ordonner);
        QFETCH(bool, multiple);
        QStringList operateurs;
        for (int i = 0; i < nombre; ++i) operateurs << QString(QChar('A' + i));
        QVERIFY(Ouvre(operateurs));
        QCOMPARE(w_->Arbre()->topLevelItem(1)->text(0), QStringLiteral("Essais d'étanchéité (%1)").arg(nombre));
        QCOMPARE(w_->Arbre()->currentItem(), w_->Arbre()->topLevelItem(0));
        QCOMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->PageDeGarde()));
        QCOMPARE(A("OrdonnerTest")->isEnabled(), ordonner);
        QCOMPARE(A("MenuSuppMulti")->isEnabled(), multiple);
        QVERIFY(!A("BtnSupprTest")->isEnabled());
        QVERIFY(A("VersZIP")->isEnabled() == (nombre > 0));  // a dossier with a file
        if (nombre > 0) {
            w_->SelectionneNoeud(2);
            QVERIFY(A("BtnSupprTest")->isEnabled());
            QCOMPARE(w_->Rapport.IndexCourant(), 1);
        }
        QVERIFY(!A("ModifEau")->isEnabled());  // air tests only
        for (const char* nom : {"SaisieEau", "Imprimer", "Apercu", "MiseEnPage", "BtnPdf", "BtnImprimer", "BtnApercu"})
            QVERIFY2(A(nom)->isEnabled(), nom);
        QVERIFY(A("NouveauTest")->isEnabled());
        QVERIFY(!A("Archivage")->isVisible());
    }

    // Every command that replaces the dossier asks first: Cancel stops it,
    // No goes on and drops the changes, Yes on a dossier never saved asks a name.
    void savePromptBeforeReplacing_data() {
        QTest::addColumn<QString>("commande");
        for (const char* c : {"Nouveau1", "OpenItem", "Recent1", "Fermer"}) QTest::newRow(c) << c;
    }
    void savePromptBeforeReplacing() {
        QFETCH(QString, commande);
        const QString autre = EcritDossier(Chemin("autre.QRV"), {"X", "Y"});
        const auto lance = [&] {
            if (commande == "Fermer") return void(w_->close());
            if (commande == "Recent1") return w_->RecentClick(autre);
            A(commande.toLatin1().constData())->trigger();
        };
        w_->Rapport.AjouteTest().Operateur = "modifie";
        w_->Rapport.Modifie = true;

        d_->reponses << Bouton::Annuler;
        d_->fichiers << autre;
        lance();
        QCOMPARE(d_->Textes(), QStringList{kInvite});
        QCOMPARE(w_->Rapport.NbTests(), 1);
        QVERIFY(w_->isVisible());

        d_->messages.clear();
        d_->reponses << Bouton::Oui;
        d_->fichiers.clear();
        d_->fichiers << "";  // the save-as dialog, cancelled: nothing is lost
        lance();
        QCOMPARE(d_->demandesFichier.size(), 1);
        QCOMPARE(d_->demandesFichier[0].filtre, QStringLiteral("Rapports de tests à l'air|*.QRV"));
        QCOMPARE(w_->Rapport.NbTests(), 1);
        QVERIFY(w_->isVisible());

        d_->reponses << Bouton::Non;
        d_->fichiers << autre;
        lance();
        if (commande == "Fermer") {
            QVERIFY(!w_->isVisible());
        } else {
            QCOMPARE(Ordre(w_->Rapport), commande == "Nouveau1" ? QString() : QStringLiteral("XY"));
            QVERIFY(!w_->Rapport.Modifie);
        }
    }

    // At start the operator types into "Commune :" of the cover page.
    void coverTakesTheFocusAtStart() {
        QVERIFY(w_->focusWidget());
        QCOMPARE(w_->focusWidget()->objectName(), QStringLiteral("EditCommune"));
    }

    // The link is opened once the window is on the screen: its warning shows
    // over the window, not before it.
    void portWarningAfterTheWindowShows() {
        DialoguesScript d;
        TMainWindow w(reglages_, QCoreApplication::applicationDirPath(), d, false);
        d.messages.clear();  // the screen of the test platform is smaller than the program asks
        w.show();
        QVERIFY(d.messages.isEmpty());
        QTRY_VERIFY(!d.messages.isEmpty());
        QVERIFY(d.Dernier().startsWith(QStringLiteral("Le port COM1 (/dev/null/pas-de-console) est déjà occupé\r\n"
                                                      "ou n'existe pas sur ce système.")));
        // The status bar says which device the link waits for.
        auto* attente = w.findChild<QLabel*>("LabelAttentePort");
        QTRY_VERIFY(attente->isVisible());
        QCOMPARE(attente->text(), QStringLiteral("En attente de /dev/null/pas-de-console"));
        QCOMPARE(attente->toolTip(), QStringLiteral("/dev/null/pas-de-console"));
    }

    // The recent dossiers stand between the separator and "&Quitter".
    void recentListBeforeQuit() {
        EcritDossier(Chemin("essai.QRV"), {"A"});
        d_->fichiers << Chemin("essai.QRV");
        A("OpenItem")->trigger();
        const QList<QAction*> actions = qobject_cast<QMenu*>(A("Quitter")->associatedObjects().value(0))->actions();
        const auto i = actions.indexOf(A("Recent1"));
        QVERIFY(actions.at(i - 1)->isSeparator());
        QCOMPARE(actions.at(i + 1), A("Quitter"));
    }

    void openAddsExtensionAndRecentEntry() {
        EcritDossier(Chemin("essai.QRV"), {"A"});
        d_->fichiers << Chemin("essai");
        A("OpenItem")->trigger();
        QCOMPARE(Q(w_->Rapport.NomFichier), Chemin("essai.QRV"));
        QVERIFY(w_->windowTitle().endsWith(" - essai.QRV"));
        QCOMPARE(w_->Recents().Chemins(), QStringList{Chemin("essai.QRV")});
        QVERIFY(A("Recent1")->text().startsWith("&1 "));
    }

    void saveAsNaming_data() {
        QTest::addColumn<QString>("choisi");
        QTest::addColumn<QString>("ecrit");
        QTest::newRow("sans extension") << "rapport" << "rapport.QRV";
        QTest::newRow("autre extension") << "essai.txt" << "essai.txt.QRV";
        QTest::newRow("en minuscules") << "petit.qrv" << "petit.qrv";
    }
    void saveAsNaming() {
        QFETCH(QString, choisi);
        QFETCH(QString, ecrit);
        w_->Rapport.AjouteTest();
        w_->Rapport.Modifie = true;
        d_->fichiers << Chemin(choisi);
        A("SaveItem")->trigger();  // a new dossier: save runs save as
        QVERIFY(QFile::exists(Chemin(ecrit)));
        QVERIFY(w_->windowTitle().endsWith(" - " + ecrit));
        QVERIFY(!w_->Rapport.Modifie);
        QCOMPARE(w_->Recents().Chemins(), QStringList{Chemin(ecrit)});
    }

    // "Enregistrer" and "Enregistrer sous" put the dossier first of the
    // recent ones, as "Ouvrir" does, for this run and the next; a save that
    // fails does not.
    void savedDossierComesFirstOfTheRecentOnes() {
        QVERIFY(w_->OpenRapportFile(EcritDossier(Chemin("premier.QRV"), {"A"})));  // not from the menu
        QVERIFY(w_->Recents().Chemins().isEmpty());
        w_->Rapport.Modifie = true;
        A("SaveItem")->trigger();
        QVERIFY(!w_->Rapport.Modifie);
        QCOMPARE(w_->Recents().Chemins(), QStringList{Chemin("premier.QRV")});
        d_->fichiers << Chemin("second");
        A("Enregistrersous1")->trigger();
        const QStringList attendus{Chemin("second.QRV"), Chemin("premier.QRV")};
        QCOMPARE(w_->Recents().Chemins(), attendus);
        QCOMPARE(CheminsDuMenu(), attendus);
        QCOMPARE(ListeRecents().Chemins(), attendus);
        // A folder stands where the file would go: the save fails, and says so.
        QVERIFY(QDir().mkpath(Chemin("bloque.QRV")));
        d_->messages.clear();
        d_->fichiers << Chemin("bloque.QRV");
        A("Enregistrersous1")->trigger();
        QCOMPARE(d_->messages.size(), 1);
        QCOMPARE(w_->Recents().Chemins(), attendus);
        QVERIFY(QDir().rmdir(Chemin("bloque.QRV")));
    }

    void unreadableRecentIsRemoved() {
        const QString bon = EcritDossier(Chemin("bon.QRV"), {"A"});
        QFile f(Chemin("vieux.QRV"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const qint32 version = 53248;
        f.write(reinterpret_cast<const char*>(&version), 4);
        f.close();
        for (const QString& c : {Chemin("absent.QRV"), Chemin("vieux.QRV"), bon}) {
            d_->fichiers << c;
            A("OpenItem")->trigger();
        }
        QCOMPARE(w_->Recents().Chemins(), QStringList{bon});
        // Entries as a former run may have left them.
        ListeRecents liste;
        liste.Ajoute(Chemin("absent.QRV"));
        liste.Ajoute(Chemin("vieux.QRV"));
        w_ = std::make_unique<TMainWindow>(reglages_, QCoreApplication::applicationDirPath(), *d_, false);
        w_->show();
        d_->messages.clear();
        w_->RecentClick(Chemin("vieux.QRV"));
        QVERIFY(d_->Textes().contains(
            QStringLiteral("Fichier non reconnu ou réalisé avec\n\rune version plus récente du logiciel...")));
        QCOMPARE(w_->Rapport.NbTests(), 0);
        w_->RecentClick(Chemin("absent.QRV"));  // cannot be opened at all: stays
        QCOMPARE(w_->Recents().Chemins(), (QStringList{Chemin("absent.QRV"), bon}));
    }

    void reorderBlock_data() {
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QString>("ordre");
        QTest::newRow("monter") << "monte" << "BCADE";
        QTest::newRow("descendre") << "descend" << "ADBCE";
        QTest::newRow("glisser sur E") << "depose" << "ADEBC";
    }
    void reorderBlock() {
        QFETCH(QString, geste);
        QVERIFY(Ouvre({"A", "B", "C", "D", "E"}));
        w_->SelectionneNoeud(4);  // C current
        TOrdonneTestDlg* dlg = w_->DialogueOrdonner();
        dlg->Remplit();
        dlg->Liste()->item(1)->setSelected(true);
        dlg->Liste()->item(2)->setSelected(true);
        if (geste == "monte") dlg->MonteBloc();
        else if (geste == "descend") dlg->DescendBloc();
        else dlg->DeposeBloc(4);
        QTEST(Ordre(w_->Rapport), "ordre");
        QCOMPARE(w_->Rapport.TestCourant()->Operateur, std::string("C"));
        QVERIFY(dlg->Liste()->item(0)->text().endsWith(QStringLiteral(" ==> ")));
        if (geste != "depose") QCOMPARE(dlg->Bloc(), (std::pair<int, int>{geste == "monte" ? 0 : 2, 2}));
    }

    // The block B C, chosen with the mouse, dragged onto E through the list
    // itself: passing over the lines on the way must not change the dragged
    // block. The test platform runs no drag of its own, so the drag events
    // the window system would deliver are sent to the list.
    void dragBlockOntoALine() {
        QVERIFY(Ouvre({"A", "B", "C", "D", "E"}));
        TOrdonneTestDlg* dlg = w_->DialogueOrdonner();
        dlg->Remplit();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QListWidget* liste = dlg->Liste();
        QWidget* vue = liste->viewport();
        const auto centre = [liste](int ligne) { return liste->visualItemRect(liste->item(ligne)).center(); };
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, centre(1));
        QTest::mouseClick(vue, Qt::LeftButton, Qt::ControlModifier, centre(2));
        QCOMPARE(dlg->Bloc(), (std::pair<int, int>{1, 2}));

        std::unique_ptr<QMimeData> donnees(liste->model()->mimeData(liste->selectionModel()->selectedIndexes()));
        QDragEnterEvent entree(centre(1), Qt::MoveAction, donnees.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &entree);
        for (int ligne : {2, 3, 4}) {
            QDragMoveEvent passage(centre(ligne), Qt::MoveAction, donnees.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vue, &passage);
            QVERIFY(passage.isAccepted());
            QCOMPARE(liste->currentRow(), ligne);
            QCOMPARE(dlg->Bloc(), (std::pair<int, int>{1, 2}));
        }
        QDropEvent depot(centre(4), Qt::MoveAction, donnees.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &depot);
        QCOMPARE(Ordre(w_->Rapport), QStringLiteral("ADEBC"));
        QCOMPARE(liste->count(), 5);
        dlg->accept();
    }

    // A "Non Standard" air test of 10 s from the menu, in debug mode: the
    // characteristics form, then the run on the test's clock, then the test
    // in the dossier and the tree.
    void airTestFromTheMenu() {
        DialoguesScript d;
        TMainWindow w(reglages_, QCoreApplication::applicationDirPath(), d, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        test::PiloteEssaiAir pilote(w);
        QVERIFY(w.DialogueNouveauTest()->isHidden());
        // Debug mode's console has no calibration date: going on is asked,
        // and Enter would answer No.
        d.reponses << Bouton::Oui;
        pilote.Lance();
        const auto question = std::find_if(d.messages.begin(), d.messages.end(), [](const auto& m) {
            return m.texte.contains(QStringLiteral("L'étalonage de la console"));
        });
        QVERIFY(question != d.messages.end());
        QCOMPARE(question->parDefaut, Bouton::Non);
        QCOMPARE(w.Rapport.NbTests(), 1);
        TTest& test = w.Rapport.Test(1);
        QCOMPARE(test.TypeTest, std::string("TEST A L'AIR DE CANALISATION"));
        QCOMPARE(test.Methode, std::string("Non Standard"));
        QCOMPARE(test.Resultat, std::string("CONFORME"));
        QCOMPARE(test.NbMesures, 50);
        QVERIFY(w.Rapport.Modifie);
        QVERIFY(w.Arbre()->currentItem()->text(0).startsWith(QStringLiteral("Cana. R1 - ")));

        // The sheet shows the test with its curve; "Recommencer le test",
        // confirmed, runs it again on a new date.
        QCOMPARE(w.PageAffichee(), static_cast<QWidget*>(w.FeuilleTest()));
        const auto encre = [&w] {
            const QImage image = w.FeuilleTest()->findChild<QLabel*>("GraphTest")->pixmap().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
            return n;
        };
        QVERIFY(encre() > 0);
        test.DateTest = "01/01/2001";
        test.Resultat.clear();
        d.reponses << Bouton::Ok;
        pilote.Arme();
        w.FeuilleTest()->findChild<QPushButton*>("BtnRelancerTest")->click();
        QCOMPARE(d.messages.last().texte, QStringLiteral("Etes-vous sûr de vouloir relancer ce test ?\r\n"
                                                         "Les données actuelles du test seront remplacées."));
        QCOMPARE(w.Rapport.NbTests(), 1);
        QCOMPARE(test.Resultat, std::string("CONFORME"));
        QCOMPARE(test.NbMesures, 50);
        QVERIFY(test.DateTest != "01/01/2001");
        QVERIFY(encre() > 0);
    }

    // Cancelling the characteristics removes the new test again.
    void abandonedAirTestLeavesNothing() {
        DialoguesScript d;
        TMainWindow w(reglages_, QCoreApplication::applicationDirPath(), d, true);
        w.show();
        QTimer::singleShot(0, &w, [&] { w.DialogueNouveauTest()->findChild<QPushButton*>("BtnAnnuler")->click(); });
        w.Action(QStringLiteral("NouvTestAirRegard"))->trigger();
        QCOMPARE(w.Rapport.NbTests(), 0);
        QVERIFY(!w.Rapport.Modifie);
    }

    // A test's node shows its sheet; an edit there is in the test at once,
    // renames the node and modifies the dossier.
    void testNodeShowsItsSheet() {
        QVERIFY(Ouvre({"A", "B"}));
        w_->SelectionneNoeud(3);
        QCOMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->FeuilleTest()));
        QCOMPARE(ChampFeuille("Reg1")->text(), QStringLiteral("B"));
        Tape(ChampFeuille("Reg1"), QStringLiteral("R7"));
        QCOMPARE(w_->Rapport.Test(2).Regard1, std::string("R7"));
        QVERIFY(w_->Arbre()->currentItem()->text(0).contains(QStringLiteral("R7")));
        QVERIFY(w_->Rapport.Modifie);
        // A diameter typed alone goes into the test when another node is shown.
        Tape(ChampFeuille("Diam"), QStringLiteral("250"));
        w_->Arbre()->setCurrentItem(w_->Arbre()->topLevelItem(0));
        QTRY_COMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->PageDeGarde()));
        QCOMPARE(w_->Rapport.Test(2).Diametre, std::string("250"));
    }

    // The page and the tree share the window along a line the operator
    // drags; the next window finds it where it was left. A test's whole
    // label is in its node's tip, however narrow the tree.
    void treeWidthIsTheOperators() {
        QVERIFY(Ouvre({"A", "B"}));
        // On a screen of the least size the windows are made for.
        const auto dimensionne = [this] {
            w_->setWindowState(Qt::WindowNoState);
            w_->resize(1280, 680);
            QTRY_COMPARE(w_->size(), QSize(1280, 680));
        };
        dimensionne();
        QSplitter* separateur = w_->Separateur();
        QCOMPARE(separateur->widget(1), static_cast<QWidget*>(w_->Arbre()));
        QVERIFY(separateur->widget(0)->isAncestorOf(w_->PageAffichee()));
        const int avant = w_->Arbre()->width();
        QSplitterHandle* poignee = separateur->handle(1);
        const QPoint milieu = poignee->rect().center();
        QTest::mousePress(poignee, Qt::LeftButton, Qt::NoModifier, milieu);
        QTest::mouseMove(poignee, milieu - QPoint(60, 0));
        QTest::mouseRelease(poignee, Qt::LeftButton, Qt::NoModifier, milieu - QPoint(60, 0));
        QTRY_COMPARE(w_->Arbre()->width(), avant + 60);
        QTreeWidgetItem* test = w_->Arbre()->topLevelItem(1)->child(1);
        QVERIFY(test->text(0).startsWith(QStringLiteral("Cana. B - ")));
        QCOMPARE(test->toolTip(0), test->text(0));

        const QList<int> tailles = separateur->sizes();
        w_.reset();  // the program ends; the next run
        w_ = std::make_unique<TMainWindow>(reglages_, QCoreApplication::applicationDirPath(), *d_, false);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        dimensionne();
        QTRY_COMPARE(w_->Separateur()->sizes(), tailles);
    }

    // The tests' folder opens when it is chosen, with the mouse or with the
    // keyboard.
    void testsFolderOpensWhenChosen() {
        QVERIFY(Ouvre({"A", "B"}));
        QTreeWidget* arbre = w_->Arbre();
        QTreeWidgetItem* essais = arbre->topLevelItem(1);
        QVERIFY(!essais->isExpanded());
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, Qt::NoModifier, arbre->visualItemRect(essais).center());
        QTRY_COMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->Resume()));
        QVERIFY(essais->isExpanded());

        essais->setExpanded(false);
        w_->SelectionneNoeud(0);
        arbre->setFocus();
        QTest::keyClick(arbre, Qt::Key_Down);
        QTRY_COMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->Resume()));
        QVERIFY(essais->isExpanded());
        QTest::keyClick(arbre, Qt::Key_Down);  // into it, on its first test
        QTRY_COMPARE(w_->Rapport.IndexCourant(), 1);
    }

    // The windows are laid out for 1280 x 720 logical pixels: on a screen
    // that offers less, the operator is told, and told that size; the main
    // window opens on most of the screen, maximised on a small one.
    void screenRules_data() {
        QTest::addColumn<QRect>("disponible");
        QTest::addColumn<bool>("avertit");
        QTest::addColumn<bool>("maximisee");
        QTest::addColumn<QRect>("normale");
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << true << true << QRect(0, 0, 1024, 768);
        QTest::newRow("1279 x 720") << QRect(0, 0, 1279, 720) << true << true << QRect(0, 0, 1279, 720);
        QTest::newRow("1280 x 719") << QRect(0, 0, 1280, 719) << true << true << QRect(0, 0, 1280, 719);
        QTest::newRow("1280 x 720 (1920 x 1080 à 150 %)") << QRect(0, 0, 1280, 720) << false << true
                                                          << QRect(0, 0, 1280, 720);
        QTest::newRow("1366 x 768, un panneau") << QRect(0, 27, 1366, 741) << false << true
                                                << QRect(0, 27, 1366, 741);
        QTest::newRow("1599 x 900") << QRect(0, 0, 1599, 900) << false << true << QRect(0, 0, 1599, 900);
        QTest::newRow("1600 x 899") << QRect(0, 0, 1600, 899) << false << true << QRect(0, 0, 1600, 899);
        QTest::newRow("1600 x 900") << QRect(0, 0, 1600, 900) << false << false << QRect(80, 45, 1440, 810);
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << false << false << QRect(96, 54, 1728, 972);
        QTest::newRow("2560 x 1440") << QRect(0, 0, 2560, 1440) << false << false << QRect(128, 72, 2304, 1296);
    }
    void screenRules() {
        QFETCH(QRect, disponible);
        QFETCH(bool, avertit);
        const QString avertissement = AvertissementEcran(disponible.size());
        QCOMPARE(!avertissement.isEmpty(), avertit);
        if (avertit)
            QCOMPARE(avertissement, QStringLiteral("La surface de l'écran doit être supérieure ou égale\r\nà 1280x720 "
                                                   "pour que Quorvel fonctionne correctement.\r\nVotre écran offre "
                                                   "actuellement %1x%2 pixels.")
                                                    .arg(disponible.width())
                                                    .arg(disponible.height()));
        const Ouverture o = OuvertureFenetre(disponible);
        QTEST(o.maximisee, "maximisee");
        QTEST(o.normale, "normale");
        QVERIFY(disponible.contains(o.normale));
    }

    // The main window has no largest size, and its least one, with all it
    // holds, fits the least screen the windows are made for, with a frame
    // and a desktop panel around it.
    void mainWindowFitsTheLeastScreen() {
        QCOMPARE(w_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(Ouvre({"A"}));
        for (const int noeud : {0, 1, 2}) {
            w_->SelectionneNoeud(noeud);
            const QSize besoin = w_->minimumSizeHint().expandedTo(w_->minimumSize());
            QVERIFY2(besoin.width() <= 1280 && besoin.height() <= 720 - 80,
                     qPrintable(QStringLiteral("%1x%2").arg(besoin.width()).arg(besoin.height())));
            QVERIFY(w_->minimumSizeHint().boundedTo(w_->minimumSize()) == w_->minimumSizeHint());
        }
    }

    // An edit of test 3 that reaches it only when another node is clicked (a
    // diameter) renames test 3's node, not the node clicked: test 2 keeps its
    // own label, and so is the test the operator deletes.
    void editedTestKeepsItsOwnNode() {
        TRapport r;
        for (const char* regard : {"R1", "R2", "R3"}) {
            TTest& t = r.AjouteTest();
            t.TypeTest = kAirRegard;
            t.Regard1 = regard;
            t.Diametre = "1000";
        }
        r.NomFichier = S(Chemin("regards.QRV"));
        QVERIFY(r.Enregistre());
        QVERIFY(w_->OpenRapportFile(Chemin("regards.QRV")));
        QTreeWidget* arbre = w_->Arbre();
        QTreeWidgetItem* essais = arbre->topLevelItem(1);
        w_->SelectionneNoeud(4);
        QCOMPARE(w_->Rapport.IndexCourant(), 3);
        Tape(ChampFeuille("Diam"), QStringLiteral("800"));
        QVERIFY(!w_->Rapport.Modifie);  // not in the test yet
        const QRect noeud2 = arbre->visualItemRect(essais->child(1));
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, Qt::NoModifier, noeud2.center());
        QTRY_COMPARE(w_->Rapport.IndexCourant(), 2);
        QCOMPARE(w_->Rapport.Test(3).Diametre, std::string("800"));
        QVERIFY(w_->Rapport.Modifie);
        QCOMPARE(arbre->currentItem(), essais->child(1));
        QVERIFY2(essais->child(1)->text(0).startsWith(QStringLiteral("Regard R2 le ")), qPrintable(essais->child(1)->text(0)));
        QVERIFY2(essais->child(2)->text(0).startsWith(QStringLiteral("Regard R3 le ")), qPrintable(essais->child(2)->text(0)));
        QCOMPARE(essais->child(1)->toolTip(0), essais->child(1)->text(0));
        // The test shown and selected is the one deleted.
        d_->reponses << Bouton::Oui;
        A("BtnSupprTest")->trigger();
        QCOMPARE(w_->Rapport.NbTests(), 2);
        QCOMPARE(w_->Rapport.Test(1).Regard1, std::string("R1"));
        QCOMPARE(w_->Rapport.Test(2).Regard1, std::string("R3"));
    }

    // However a run ends (STOP then the emergency window, its verdict then
    // the depressurisation, or closed before it starts), the main window is
    // active again with the focus in it: Alt+C and Alt+S open their menus
    // without a click.
    void focusBackAfterARun_data() {
        QTest::addColumn<QString>("fin");
        QTest::newRow("arrêt d'urgence") << "urgence";
        QTest::newRow("verdict") << "verdict";
        QTest::newRow("fermée avant le départ") << "fermee";
    }
    void focusBackAfterARun() {
        QFETCH(QString, fin);
        DialoguesScript d;
        TMainWindow w(reglages_, QCoreApplication::applicationDirPath(), d, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.OpenRapportFile(EcritDossier(Chemin("relance.QRV"), {"A"})));
        TTest& t = w.Rapport.Test(1);
        t.Methode = "100mB-85mB";
        t.PressionDepart = "100";
        t.ChutePression = "15";
        t.DureeTest = "10";
        w.SelectionneNoeud(2);
        d.reponses << Bouton::Ok;  // "Etes-vous sûr de vouloir relancer ce test ?"
        TAssistRealiseTestForm* run = w.DialogueRun();
        std::int64_t horloge = 0;
        run->FixeHorloge([&horloge] { return horloge; });
        const auto ticks = [&](int n, double p) {
            for (int i = 0; i < n && run->isVisible(); ++i) {
                horloge += 200;
                run->NouvelleMesure(p);
                run->TimerSerieTimer();
                QCoreApplication::processEvents();
            }
        };
        bool urgenceMontree = false, urgenceActive = false;
        auto* attente = new QTimer(&w);
        attente->start(10);
        connect(attente, &QTimer::timeout, &w, [&] {
            if (!run->isVisible()) return;
            attente->stop();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(run));
            if (fin == u"fermee") return void(run->close());
            run->BtnStabilisationClick();
            ticks(2, 50);
            ticks(60, 110);
            ticks(10, 95);
            if (fin == u"urgence") QTest::mouseClick(run->findChild<QWidget*>("UrgenceBtn"), Qt::LeftButton);
            else ticks(50, 95);
            urgenceMontree = run->Urgence()->isVisible();
            // The emergency window has the focus, as a window manager gives it.
            if (urgenceMontree) run->Urgence()->activateWindow();
            urgenceActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == run->Urgence(); }, 2000);
            ticks(10, 5);
        });
        w.FeuilleTest()->findChild<QPushButton*>("BtnRelancerTest")->click();
        QVERIFY(!run->isVisible());
        QCOMPARE(urgenceMontree, fin != u"fermee");
        QCOMPARE(urgenceActive, fin != u"fermee");
        QCOMPARE(Q(t.Resultat), fin == u"urgence"   ? QStringLiteral("INTERRUPTION DU TEST PAR OPERATEUR")
                                : fin == u"verdict" ? QStringLiteral("CONFORME")
                                                    : QString());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == w.Arbre() || w.FeuilleTest()->isAncestorOf(focus)));
        for (const auto& [touche, titre] : {std::pair{Qt::Key_C, "&Chantier"}, {Qt::Key_S, "E&ssai d'étanchéité"}}) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), touche, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(menu, titre);
            QCOMPARE(menu->title(), QString::fromUtf8(titre));
            menu->close();
        }
        w.Rapport.Modifie = false;
    }

    // The menus' access keys belong to the menus on every page: no button of
    // the cover or of a test's sheet takes Alt+C or Alt+S from them.
    void menuAccessKeysOnEveryPage_data() {
        QTest::addColumn<int>("noeud");
        QTest::newRow("page de garde") << 0;
        QTest::newRow("feuille de test") << 2;
    }
    void menuAccessKeysOnEveryPage() {
        QFETCH(int, noeud);
        QVERIFY(Ouvre({"A"}));
        w_->SelectionneNoeud(noeud);
        for (const auto& [touche, titre] : {std::pair{Qt::Key_C, "&Chantier"}, {Qt::Key_S, "E&ssai d'étanchéité"}}) {
            QTest::keyClick(w_->PageAffichee(), touche, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(menu, titre);
            QCOMPARE(menu->title(), QString::fromUtf8(titre));
            menu->close();
        }
    }

    // The report's commands open their windows, from the menu and the
    // toolbar alike.
    void reportCommandsOpenTheirWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fenetre");
        QTest::newRow("Ctrl+P") << "Imprimer" << "impression";
        QTest::newRow("imprimante") << "BtnImprimer" << "impression";
        QTest::newRow("aperçu") << "Apercu" << "apercu";
        QTest::newRow("aperçu, barre") << "BtnApercu" << "apercu";
        QTest::newRow("mise en page") << "MiseEnPage" << "miseenpage";
    }
    void reportCommandsOpenTheirWindows() {
        QFETCH(QString, action);
        QFETCH(QString, fenetre);
        QVERIFY(Ouvre({"A"}));
        QDialog* attendue = fenetre == u"impression" ? static_cast<QDialog*>(w_->DialogueImpression())
                            : fenetre == u"apercu"   ? static_cast<QDialog*>(w_->Apercu())
                                                     : static_cast<QDialog*>(w_->DialogueMiseEnPage());
        bool montree = false;
        QTimer::singleShot(0, w_.get(), [&] {
            montree = attendue->isVisible();
            attendue->done(QDialog::Rejected);
        });
        if (action == u"Imprimer") QTest::keyClick(w_.get(), Qt::Key_P, Qt::ControlModifier);
        else w_->Action(action)->trigger();
        QVERIFY(montree);
        if (fenetre == u"impression") QVERIFY(w_->DialogueImpression()->Tout());
    }

    // The PDF button writes the report where the operator says, named after
    // the dossier by default.
    void pdfExport() {
        QVERIFY(Ouvre({"A", "B"}));
        d_->fichiers << Chemin("rapport");
        A("BtnPdf")->trigger();
        QCOMPARE(d_->demandesFichier.size(), qsizetype(1));
        QVERIFY(d_->demandesFichier[0].dossier.endsWith(QStringLiteral("depart.PDF")));
        QVERIFY(QFileInfo(Chemin("rapport.PDF")).size() > 0);
        QVERIFY(d_->messages.isEmpty());
    }

    // "E&xporter en PDF..." under "&Chantier", or its shortcut typed in the
    // cover's first field, exports as the PDF button does, then shows the
    // file; when no viewer shows it (none for PDF files, or no xdg-open),
    // the operator is told where the file is.
    void pdfExportFromTheKeyboard_data() {
        QTest::addColumn<QString>("lecteur");  // what xdg-open does
        QTest::newRow("montré") << "montre";
        QTest::newRow("aucun lecteur") << "aucun";
        QTest::newRow("sans xdg-open") << "absent";
    }
    void pdfExportFromTheKeyboard() {
        QFETCH(QString, lecteur);
        QAction* exporter = A("ExporterPdf");
        QCOMPARE(exporter->text(), QStringLiteral("E&xporter en PDF..."));
        QCOMPARE(exporter->shortcut(), kRaccourciPdf);
        // Its access key and its shortcut are its own in the menus.
        auto* chantier = qobject_cast<QMenu*>(exporter->associatedObjects().value(0));
        QCOMPARE(chantier->title(), QStringLiteral("&Chantier"));
        for (QAction* a : w_->findChildren<QAction*>()) {
            if (a == exporter) continue;
            if (chantier->actions().contains(a) && a->isVisible())
                QVERIFY2(!a->text().contains(QStringLiteral("&x"), Qt::CaseInsensitive), qPrintable(a->text()));
            QVERIFY2(a->shortcut() != kRaccourciPdf, qPrintable(a->objectName()));
        }

        QTemporaryDir programmes;  // the only folder of PATH
        if (lecteur != u"absent") {
            QFile xdg(programmes.filePath("xdg-open"));
            QVERIFY(xdg.open(QIODevice::WriteOnly));
            xdg.write(lecteur == u"montre" ? "#!/bin/sh\necho \"$1\" > \"${0%/*}/montre\"\n" : "#!/bin/sh\nexit 3\n");
            xdg.close();
            QVERIFY(xdg.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH"), sansLecteur = qgetenv("QUORVEL_NO_VIEWER");
        const auto remet = qScopeGuard([&] {
            qputenv("PATH", path);
            qputenv("QUORVEL_NO_VIEWER", sansLecteur);
        });
        qputenv("PATH", programmes.path().toLocal8Bit());
        qputenv("QUORVEL_NO_VIEWER", "0");

        QVERIFY(Ouvre({"A"}));
        w_->SelectionneNoeud(0);
        QLineEdit* commune = w_->PageDeGarde()->findChild<QLineEdit*>("EditCommune");
        commune->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(commune));
        d_->fichiers << Chemin("rapport");
        QTest::keySequence(commune, kRaccourciPdf);
        QCOMPARE(d_->demandesFichier.size(), qsizetype(1));
        const QString pdf = Chemin("rapport.PDF");
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (lecteur == u"montre") {
            QVERIFY2(d_->messages.isEmpty(), qPrintable(d_->Textes().join('|')));
            QFile montre(programmes.filePath("montre"));
            QVERIFY(montre.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromLocal8Bit(montre.readAll()).trimmed(), pdf);
        } else {
            QCOMPARE(d_->Textes(), QStringList{QStringLiteral("Le fichier %1 a été créé, mais aucun lecteur de fichiers "
                                                              "PDF n'a pu l'ouvrir.").arg(pdf)});
        }
    }

    // A new dossier made before the options were filled: a change of a
    // header line, OK, and the open dossier is offered it, the line said;
    // Yes (Enter) gives it the line, to be saved, No leaves it. Cancel, OK
    // without a change, or a change the dossier does not hold (a
    // signatory's name, read from the settings when printing) ask nothing.
    void optionsOfferedToTheOpenDossier_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<Bouton>("reponse");
        QTest::addColumn<bool>("question");
        QTest::newRow("Oui") << "EditEntete1" << true << Bouton::Oui << true;
        QTest::newRow("Non") << "EditEntete1" << true << Bouton::Non << true;
        QTest::newRow("Annuler") << "EditEntete1" << false << Bouton::Oui << false;
        QTest::newRow("sans changement") << "" << true << Bouton::Oui << false;
        QTest::newRow("signataire") << "EditEtabli" << true << Bouton::Oui << false;
    }
    void optionsOfferedToTheOpenDossier() {
        QFETCH(QString, champ);
        QFETCH(bool, ok);
        QFETCH(Bouton, reponse);
        QFETCH(bool, question);
        // The settings OK writes go to a folder of this test.
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const auto remet = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
        qputenv("XDG_CONFIG_HOME", Chemin("config").toLocal8Bit());
        QVERIFY(QDir().mkpath(Chemin("config/Quorvel2")));
        QCOMPARE(w_->Rapport.Entete1, std::string("<Nom de la Société>"));
        QDialog* options = w_->DialogueConfiguration();
        QTimer::singleShot(0, options, [&] {
            if (auto* edit = options->findChild<QLineEdit*>(champ)) {
                auto* onglets = options->findChild<QTabWidget*>(QStringLiteral("Pages"));
                for (int i = 0; i < onglets->count(); ++i)
                    if (onglets->widget(i)->isAncestorOf(edit)) onglets->setCurrentIndex(i);
                Tape(edit, QStringLiteral("SARL Dupont"));
            }
            auto* boutons = options->findChild<QDialogButtonBox*>(QStringLiteral("Boutons"));
            QTest::mouseClick(boutons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        d_->reponses << Bouton::Ok << reponse;  // "Les changements ne prendront effet...", then the question
        A("Configuration")->trigger();
        QVERIFY(!options->isVisible());
        const QStringList questions = d_->Textes().filter(QStringLiteral("Voulez-vous les appliquer aussi au rapport ouvert ?"));
        QCOMPARE(questions.size(), question ? 1 : 0);
        if (question) {
            QVERIFY2(questions[0].endsWith(QStringLiteral(" :\r\n    Entête 1 : « <Nom de la Société> » par « SARL Dupont »")),
                     qPrintable(questions[0]));
            QCOMPARE(d_->messages.last().parDefaut, Bouton::Oui);
        }
        const bool applique = question && reponse == Bouton::Oui;
        QCOMPARE(w_->Rapport.Entete1, std::string(applique ? "SARL Dupont" : "<Nom de la Société>"));
        QCOMPARE(w_->Rapport.Modifie, applique);
    }

    // "S&aisie d'un test à l'eau...": OK keeps the new test, shown on its
    // sheet; Cancel removes it and leaves the dossier as it was.
    void waterTestFromTheMenu_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Annuler") << false;
    }
    void waterTestFromTheMenu() {
        QFETCH(bool, ok);
        QVERIFY(Ouvre({"A"}));
        QVERIFY(!w_->Rapport.Modifie);
        QTimer::singleShot(0, w_.get(), [&] {
            TSaisieTestEau* f = w_->DialogueEau();
            QVERIFY(f->isVisible());
            // The last test was an air test: a water manhole at 4 m opens.
            QCOMPARE(ChampEau("PTest")->text(), QStringLiteral("400"));
            Tape(ChampEau("Long"), QStringLiteral("3"));
            Tape(ChampEau("Diam"), QStringLiteral("1000"));
            if (ok) f->findChild<QPushButton*>("OKBtn")->click();
            else f->findChild<QPushButton*>("CancelBtn")->click();
        });
        A("SaisieEau")->trigger();
        QCOMPARE(w_->Rapport.NbTests(), ok ? 2 : 1);
        QCOMPARE(w_->Rapport.Modifie, ok);
        if (!ok) return;
        const TTest& t = w_->Rapport.Test(2);
        QCOMPARE(t.TypeTest, std::string(kEauRegard));
        QCOMPARE(t.AppointTolere, std::string("4.08"));
        QCOMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->FeuilleTest()));
        QCOMPARE(ChampFeuille("Long")->text(), QStringLiteral("3"));
        QVERIFY(A("ModifEau")->isEnabled());
    }

    // "M&odification d'un test à l'eau...": what the sheet held is in the
    // window; Cancel leaves the test and the dossier as they were, OK writes
    // the test, modifies the dossier and shows the new values on the sheet
    // (the sheet's old values are not stored over them).
    void waterTestModification() {
        QVERIFY(OuvreTestEau());
        QVERIFY(A("ModifEau")->isEnabled());
        for (const bool ok : {false, true}) {
            if (ok) Tape(ChampFeuille("Diam"), QStringLiteral("800"));  // on the sheet, not stored yet
            QTimer::singleShot(0, w_.get(), [&] {
                TSaisieTestEau* f = w_->DialogueEau();
                QCOMPARE(ChampEau("Diam")->text(), QString::fromLatin1(ok ? "800" : "1000"));
                Tape(ChampEau("EditCommune"), QStringLiteral("Ailleurs"));
                f->findChild<QComboBox*>("CBProtocole")->setCurrentIndex(4);  // "NON STANDARD"
                if (ok) f->findChild<QPushButton*>("OKBtn")->click();
                else f->findChild<QPushButton*>("CancelBtn")->click();
            });
            A("ModifEau")->trigger();
            const TTest& t = *w_->Rapport.TestCourant();
            QCOMPARE(t.Commune, std::string(ok ? "Ailleurs" : "Ici"));
            QCOMPARE(t.Methode, std::string(ok ? "NON STANDARD" : "4 METRES C.E"));
            QCOMPARE(w_->Rapport.Modifie, ok);
            QCOMPARE(ChampFeuille("EditCommune")->text(), QString::fromStdString(t.Commune));
        }
        QCOMPARE(w_->Rapport.TestCourant()->Diametre, std::string("800"));
        QCOMPARE(w_->Rapport.NbTests(), 1);
    }

    // "Recommencer le test" on a water test opens the water window.
    void rerunOfAWaterTestOpensTheWaterWindow() {
        QVERIFY(OuvreTestEau());
        bool ouverte = false;
        QTimer::singleShot(0, w_.get(), [&] {
            ouverte = w_->DialogueEau()->isVisible();
            w_->DialogueEau()->reject();
        });
        w_->FeuilleTest()->findChild<QPushButton*>("BtnRelancerTest")->click();
        QVERIFY(ouverte);
        QVERIFY(d_->messages.isEmpty());
    }

    // Without a console, "Recommencer le test" says why before anything is
    // asked or cleared: the verdict, the date and the curve stay.
    void rerunWithoutTheLinkKeepsTheTest() {
        QVERIFY(Ouvre({"A"}));
        TTest& t = w_->Rapport.Test(1);
        t.TypeTest = "TEST A L'AIR DE CANALISATION";
        t.Resultat = "CONFORME";
        t.DateTest = "05/06/2026";
        t.DimensionneMesures(3);
        t.NbMesures = 3;
        w_->SelectionneNoeud(2);
        w_->FeuilleTest()->findChild<QPushButton*>("BtnRelancerTest")->click();
        QCOMPARE(d_->messages.size(), 1);
        QCOMPARE(d_->Dernier(), QStringLiteral("La transmission avec le matériel de test semble interrompue.\r\n"
                                              "Veuillez vérifier le câblage et l'alimentation du testeur\r\n"
                                              "avant de renouveler l'opération."));
        QCOMPARE(t.Resultat, std::string("CONFORME"));
        QCOMPARE(t.DateTest, std::string("05/06/2026"));
        QCOMPARE(t.NbMesures, 3);
        QVERIFY(!w_->DialogueRun()->isVisible());
    }

    // A rerun closed before "Pressurisation & stabilisation" leaves the test
    // as it was, and the dossier unmodified.
    void rerunClosedBeforeItStartsKeepsTheTest() {
        DialoguesScript d;
        TMainWindow w(reglages_, QCoreApplication::applicationDirPath(), d, true);
        w.show();
        QVERIFY(w.OpenRapportFile(EcritDossier(Chemin("relance.QRV"), {"A"})));
        TTest& t = w.Rapport.Test(1);
        t.TypeTest = "TEST A L'AIR DE CANALISATION";
        t.Methode = "100mB-85mB";
        t.PressionDepart = "100";
        t.ChutePression = "15";
        t.DureeTest = "300";
        t.Resultat = "CONFORME";
        t.DateTest = "05/06/2026";
        t.DimensionneMesures(3);
        t.NbMesures = 3;
        w.SelectionneNoeud(2);
        w.Rapport.Modifie = false;
        d.reponses << Bouton::Ok;
        auto* attente = new QTimer(&w);
        attente->start(10);
        bool vue = false;
        connect(attente, &QTimer::timeout, &w, [&] {
            if (!w.DialogueRun()->isVisible()) return;
            attente->stop();
            vue = w.DialogueRun()->windowTitle().contains(QStringLiteral(" - "));
            w.DialogueRun()->close();
        });
        w.FeuilleTest()->findChild<QPushButton*>("BtnRelancerTest")->click();
        QVERIFY(vue);  // the caption names the test
        QCOMPARE(t.Resultat, std::string("CONFORME"));
        QCOMPARE(t.DateTest, std::string("05/06/2026"));
        QCOMPARE(t.NbMesures, 3);
        QVERIFY(!w.Rapport.Modifie);
    }

    // Without a console, outside debug mode, no test is created.
    void airTestNeedsTheLink() {
        A("NouvTestAirCana")->trigger();
        QCOMPARE(d_->Dernier(), QStringLiteral("La transmission avec le matériel de test semble interrompue.\r\n"
                                              "Veuillez vérifier le câblage et l'alimentation du testeur\r\n"
                                              "avant de renouveler l'opération."));
        QCOMPARE(w_->Rapport.NbTests(), 0);
    }

    void multipleDeletion() {
        QVERIFY(Ouvre({"A", "B", "C", "D", "E"}));
        TSuppTestForm* dlg = w_->DialogueSuppression();
        dlg->Remplit();
        dlg->Liste()->item(1)->setSelected(true);
        dlg->Liste()->item(3)->setSelected(true);
        d_->reponses << Bouton::Oui;
        dlg->SupprimerClick();
        QCOMPARE(d_->Dernier(), QStringLiteral("Etes-vous certain de vouloir supprimer ces tests ?"));
        QCOMPARE(Ordre(w_->Rapport), QStringLiteral("ACE"));
        QCOMPARE(dlg->Liste()->count(), 3);
        QVERIFY(w_->Rapport.Modifie);
    }

    // Enter on every question that would destroy data answers No: pressed
    // twice by mistake, it deletes nothing.
    void enterDestroysNothing_data() {
        QTest::addColumn<QString>("commande");
        QTest::newRow("dossier") << "Supprimer1";
        QTest::newRow("test") << "BtnSupprTest";
        QTest::newRow("plusieurs tests") << "MenuSuppMulti";
    }
    void enterDestroysNothing() {
        QFETCH(QString, commande);
        QVERIFY(Ouvre({"A", "B"}));
        w_->SelectionneNoeud(2);
        if (commande == "MenuSuppMulti") {
            w_->DialogueSuppression()->Remplit();
            w_->DialogueSuppression()->Liste()->item(0)->setSelected(true);
            w_->DialogueSuppression()->SupprimerClick();
        } else {
            A(qPrintable(commande))->trigger();
        }
        QVERIFY(!d_->messages.isEmpty());
        for (const auto& m : d_->messages) QCOMPARE(m.parDefaut, Bouton::Non);
        QCOMPARE(Ordre(w_->Rapport), QStringLiteral("AB"));
        QVERIFY(QFile::exists(Chemin("depart.QRV")));
    }

    void deletingTheOnlyTest() {
        QVERIFY(Ouvre({"A"}));
        w_->SelectionneNoeud(2);
        d_->reponses << Bouton::Oui;
        A("BtnSupprTest")->trigger();
        QCOMPARE(w_->Rapport.NbTests(), 0);
        QCOMPARE(w_->Arbre()->topLevelItem(1)->text(0), QStringLiteral("Essais d'étanchéité (0)"));
        QCOMPARE(w_->PageAffichee(), static_cast<QWidget*>(w_->PageDeGarde()));
        QVERIFY(w_->Rapport.Modifie);
        w_->BtnSupprTestClick();
        QCOMPARE(d_->Dernier(), QStringLiteral("Il n'y a aucun test a supprimer !!"));
    }

    // From the removable disk: the dossier and the folder of its companion
    // files land in the dossier folder, and the dossier opens; a dossier
    // already there is not overwritten.
    void transferFromDisk() {
        QTemporaryDir disque;
        reglages_.Drive = S(disque.path()) + "/";
        EcritDossier(disque.filePath("CHANTIER.QRV"), {"A", "B"});
        QDir(disque.path()).mkdir("CHANTIER");
        QFile photo(disque.filePath("CHANTIER/photo.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("jpeg");
        photo.close();
        d_->fichiers << disque.filePath("CHANTIER.QRV");
        A("DepuisZIP")->trigger();
        QCOMPARE(d_->Textes().first(), QStringLiteral("Insérez la cartouche ZIP dans le lecteur"));
        QCOMPARE(d_->demandesFichier.last().dossier, Q(reglages_.Drive));
        QCOMPARE(Q(w_->Rapport.NomFichier), Chemin("CHANTIER.QRV"));
        QCOMPARE(Ordre(w_->Rapport), QStringLiteral("AB"));
        QVERIFY(QFile::exists(Chemin("CHANTIER/photo.jpg")));

        d_->fichiers << disque.filePath("CHANTIER.QRV");
        A("DepuisZIP")->trigger();
        QCOMPARE(d_->Dernier(), QStringLiteral("Ce fichier existe déjà !! Effacez l'ancien et recommencez"));
        QDir(Chemin("CHANTIER")).removeRecursively();
    }

    void transferToAFolderThatIsNoRemovableDisk() {
        reglages_.Drive = S(dossier_.path()) + "/";
        QVERIFY(Ouvre({"A"}));
        A("VersZIP")->trigger();
        QCOMPARE(d_->Dernier(), QStringLiteral("Le lecteur n'est pas à l'adresse attendue !?"));
    }

    void mergeKeepsTheCover() {
        QVERIFY(Ouvre({"A", "B"}));
        d_->fichiers << EcritDossier(Chemin("trois.QRV"), {"X", "Y", "Z"});
        A("Fusionner1")->trigger();
        QCOMPARE(Ordre(w_->Rapport), QStringLiteral("ABXYZ"));
        QCOMPARE(w_->Rapport.Cartouche.Commune, std::string("Ici"));
        QCOMPARE(Q(w_->Rapport.NomFichier), Chemin("depart.QRV"));
        QVERIFY(w_->Rapport.Modifie);
        QCOMPARE(w_->Arbre()->topLevelItem(1)->text(0), QStringLiteral("Essais d'étanchéité (5)"));
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
