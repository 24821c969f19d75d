// The print dialog "Imprimer" and the print command: the digit filter, the
// range messages, the state kept between uses, the range, copies and order
// that reach the paper, and a real job on the CUPS queue "PDF" read back from
// the file cups-pdf writes.

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <pwd.h>
#include <unistd.h>

#include "controles.h"
#include "commandesimpression.h"
#include "dialoguesscript.h"
#include "impressiondlg.h"
#include "lecturepdf.h"
#include "progression.h"
#include "rapport.h"
#include "reglages.h"

using namespace qrv;

namespace {

constexpr auto kQueue = "PDF";

// Cover, one synthesis page, three test pages: five pages.
TRapport Dossier(const QString& fichier) {
    TRapport r([] { return Instant{2026, 11, 16, 9, 0, 0}; });
    for (int i = 0; i < 3; ++i) {
        TTest& t = r.AjouteTest();
        t.Regard1 = "R" + std::to_string(i + 1), t.Regard2 = "R" + std::to_string(i + 2);
    }
    r.NomFichier = fichier.toStdString();
    return r;
}

// What the operator does in the dialog once it is shown modally.
void Repond(std::function<void(TImpressionDlg&)> geste) { DansModale<TImpressionDlg>(std::move(geste)); }

void ChoisitPages(TImpressionDlg& dlg, int de, int a, int copies, bool inverse) {
    dlg.EditDe()->setText(QString::number(de));
    dlg.EditA()->setText(QString::number(a));
    dlg.SpinCopies()->setValue(copies);
    dlg.CBOrdreInverse()->setChecked(inverse);
    dlg.OKBtnClick();
}

// The printed number of every page of a PDF, in the order of its pages.
QList<int> PagesImprimees(const std::string& chemin) {
    const test::LecturePdf pdf(chemin);
    QList<int> pages;
    for (int p = 1; p <= pdf.NbPages(); ++p) {
        int numero = 0;
        for (int n = 1; n <= 5; ++n)
            if (pdf.Contient(p, "Page : " + std::to_string(n) + "/5")) numero = n;
        pages << numero;
    }
    return pages;
}

// --- cups-pdf ------------------------------------------------------------------

QString Domicile() {
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
}

QString Utilisateur() {
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// Where cups-pdf writes the jobs of this user: "Out" of its configuration
// (${HOME} and ${USER} those of the job's owner), the folder of anonymous
// jobs, and ~/PDF, the usual setting.
QStringList DossiersCupsPdf() {
    QString sortie = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QString anonyme = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QRegularExpression cle(QStringLiteral("^\\s*(Out|AnonDirName)\\s+(\\S.*?)\\s*$"));
        for (const QString& ligne : QString::fromLocal8Bit(conf.readAll()).split(u'\n')) {
            const auto m = cle.match(ligne);
            if (!m.hasMatch()) continue;
            (m.captured(1) == u"Out" ? sortie : anonyme) = m.captured(2);
        }
    }
    sortie.replace(QStringLiteral("${HOME}"), Domicile()).replace(QStringLiteral("${USER}"), Utilisateur());
    return {sortie, anonyme, Domicile() + QStringLiteral("/PDF")};
}

// The newest PDF whose name holds `marque`, written since `depuis`.
QString FichierCupsPdf(const QString& marque, const QDateTime& depuis) {
    QString trouve;
    QDateTime plusRecent = depuis;
    for (const QString& dossier : DossiersCupsPdf())
        for (const QFileInfo& f : QDir(dossier).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            if (f.fileName().contains(marque) && f.lastModified() >= plusRecent)
                plusRecent = f.lastModified(), trouve = f.absoluteFilePath();
    return trouve;
}

bool JobEnCours(const QString& fichier) {
    // cups-pdf names the file "...-job_<n>.pdf" when it labels jobs.
    const auto m = QRegularExpression(QStringLiteral("job_(\\d+)")).match(fichier);
    const std::string attente =
        test::Commande(std::string("LC_ALL=C lpstat -W not-completed -o ") + kQueue + " 2>/dev/null");
    if (!m.hasMatch()) return !attente.empty();
    return QString::fromStdString(attente).contains(QRegularExpression(
        QStringLiteral("^%1-%2\\s").arg(QLatin1String(kQueue), m.captured(1)), QRegularExpression::MultilineOption));
}

// The file of the finished job, or an empty string after the time limit.
QString AttendJob(const QString& marque, const QDateTime& depuis) {
    const QDeadlineTimer limite(40000);
    while (!limite.hasExpired()) {
        const QString fichier = FichierCupsPdf(marque, depuis);
        if (!fichier.isEmpty() && !JobEnCours(fichier)) return fichier;
        QThread::msleep(200);
    }
    return {};
}

}  // namespace

class TestImpressionDlg : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    Reglages reglages_;
    DialoguesScript dialogues_;
    QPrinter ecran_{QPrinter::HighResolution};  // any printer: the dialog only shows its name
    TImpressionDlg* dlg_ = nullptr;
    int bips_ = 0;
    ProgressionMuette progression_;

    // The dialog shown as the print command shows it, modeless here.
    void Montre(int de = 0, int a = 0) {
        dlg_->hide();
        dlg_->PageMin = 1, dlg_->PageMax = 0, dlg_->DePage = de, dlg_->APage = a, dlg_->Copies = 1;
        dlg_->show();
        bips_ = 0;
        dialogues_.messages.clear();
    }

    // A Qt printer writing the job into a PDF file of the temporary folder.
    void VersFichier(QPrinter& p, const QString& nom) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(temp_.filePath(nom));
    }

private slots:
    void initTestCase() {
        QVERIFY(temp_.isValid());
        dlg_ = new TImpressionDlg(ecran_, dialogues_);
        dlg_->Bip = [this] { ++bips_; };
    }
    void cleanupTestCase() { delete dlg_; }

    void filtreDesChiffres_data() {
        QTest::addColumn<bool>("champA");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<int>("curseur");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<bool>("colle");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<int>("curseurApres");
        QTest::addColumn<int>("bips");
        QTest::newRow("1, a, 2 dans De") << false << "" << 0 << "1a2" << false << "12" << 2 << 1;
        QTest::newRow("x au milieu de à") << true << "12" << 1 << "x" << false << "12" << 1 << 1;
        QTest::newRow("collé : un bip par caractère") << false << "9" << 0 << "a1b" << true << "19" << 1 << 2;
        QTest::newRow("chiffres seuls") << true << "" << 0 << "7" << false << "7" << 1 << 0;
        QTest::newRow("4 chiffres, pas un 5e") << false << "" << 0 << "12345" << false << "1234" << 4 << 0;
    }
    void filtreDesChiffres() {
        QFETCH(bool, champA);
        QFETCH(QString, avant);
        QFETCH(int, curseur);
        QFETCH(QString, frappe);
        QFETCH(bool, colle);
        Montre();
        QLineEdit* champ = champA ? dlg_->EditA() : dlg_->EditDe();
        champ->setText(avant);
        dlg_->RBTout()->setChecked(true);
        champ->setFocus();
        champ->setCursorPosition(curseur);
        if (colle) champ->insert(frappe);
        else QTest::keyClicks(champ, frappe);
        QTEST(champ->text(), "apres");
        QTEST(champ->cursorPosition(), "curseurApres");
        QTEST(bips_, "bips");
        QVERIFY(dlg_->RBPages()->isChecked());
    }

    void messagesDePlage_data() {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("pageMax");
        QTest::addColumn<QString>("message");  // empty: the dialog closes with OK
        QTest::addColumn<bool>("surA");         // the field that takes the focus
        const QString debut = "Valeur de début de page incorrecte ! (min : 1)";
        QTest::newRow("de 0") << "0" << "2" << 5 << debut << false;
        QTest::newRow("de vide") << "" << "2" << 5 << debut << false;
        QTest::newRow("de 1, la page minimum") << "1" << "1" << 5 << "" << false;
        QTest::newRow("de 3 à 2") << "3" << "2" << 5 << "Valeur de fin de page incorrecte ! (min : 3)" << true;
        QTest::newRow("de 3 à 3") << "3" << "3" << 5 << "" << false;
        QTest::newRow("de 5, la dernière page") << "5" << "9" << 5 << "" << false;
        QTest::newRow("de 6 sur 5 pages") << "6" << "6" << 5 << "Valeur de début de page incorrecte ! (max : 5)"
                                          << false;
    }
    void messagesDePlage() {
        QFETCH(QString, de);
        QFETCH(QString, a);
        QFETCH(QString, message);
        QFETCH(bool, surA);
        Montre();
        QFETCH(int, pageMax);
        dlg_->PageMax = pageMax;
        dlg_->EditDe()->setText(de);
        dlg_->EditA()->setText(a);
        dlg_->OKBtnClick();
        if (message.isEmpty()) {
            QVERIFY(dialogues_.messages.isEmpty());
            QVERIFY(!dlg_->isVisible());
            QCOMPARE(dlg_->result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(dialogues_.Textes(), QStringList{message});
        QCOMPARE(dialogues_.messages.first().genre, GenreMessage::Erreur);
        QVERIFY(dlg_->isVisible());
        QCOMPARE(dlg_->focusWidget(), surA ? dlg_->EditA() : dlg_->EditDe());
    }

    void toutIgnoreLesChamps() {
        Montre();
        dlg_->EditDe()->setText("0");
        dlg_->EditA()->clear();
        dlg_->RBTout()->setChecked(true);
        dlg_->OKBtnClick();
        QVERIFY(dialogues_.messages.isEmpty());
        QVERIFY(!dlg_->isVisible());
        QVERIFY(dlg_->Tout());
    }

    // Each showing reloads the fields from the values of the last OK, starts
    // from "&Tout" with the box unchecked; the order is stored only by OK.
    void etatGardeEntreDeuxUtilisations() {
        Montre(0, 0);
        QCOMPARE(dlg_->EditDe()->text(), QString("0"));
        QVERIFY(dlg_->Tout());
        dlg_->Copies = 1;
        ChoisitPages(*dlg_, 2, 4, 3, true);
        QCOMPARE((QList<int>{dlg_->DePage, dlg_->APage, dlg_->Copies}), (QList<int>{2, 4, 3}));
        QVERIFY(dlg_->OrdreInverse);
        dlg_->show();
        QCOMPARE(dlg_->EditDe()->text(), QString("2"));
        QCOMPARE(dlg_->EditA()->text(), QString("4"));
        QCOMPARE(dlg_->SpinCopies()->value(), 3);
        QVERIFY(dlg_->Tout());
        QVERIFY(!dlg_->CBOrdreInverse()->isChecked());
        dlg_->reject();
        QVERIFY(dlg_->OrdreInverse);
        dlg_->show();
        dlg_->OKBtnClick();
        QVERIFY(!dlg_->OrdreInverse);
    }

    void dialogueEtSesControles() {
        Montre();
        QCOMPARE(dlg_->windowTitle(), QString("Imprimer"));
        QCOMPARE(dlg_->SpinCopies()->minimum(), 1);
        QCOMPARE(dlg_->SpinCopies()->maximum(), 10);
        QCOMPARE(dlg_->EditDe()->maxLength(), 4);
        QCOMPARE(dlg_->EditA()->maxLength(), 4);
        QCOMPARE(dlg_->LabelNom()->toolTip(), ecran_.printerName());
        QTest::keyClick(dlg_, Qt::Key_Escape);
        QVERIFY(!dlg_->isVisible());
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
    }

    // "Configurer..." opens the system's dialog on the same printer, then
    // shows the name again.
    void configurerPuisLeNom() {
        Montre();
        dlg_->LabelNom()->setText("ancien nom");
        QString titre;
        QPrinter* imprimante = nullptr;
        QTimer::singleShot(0, [&] {
            auto* systeme = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!systeme) return;
            titre = systeme->windowTitle(), imprimante = systeme->printer();
            systeme->reject();
        });
        dlg_->ConfigurerClick();
        QCOMPARE(titre, QString("Configuration de l'impression"));
        QCOMPARE(imprimante, &ecran_);
        QCOMPARE(dlg_->LabelNom()->text(), ecran_.printerName());
        dlg_->hide();
    }

    void titreDuTravail() {
        QCOMPARE(TitreTravailImpression("/chantiers/2026/CHANTIER.QRV"), std::string("Quorvel - CHANTIER.QRV"));
        QCOMPARE(TitreTravailImpression("CHANTIER.QRV"), std::string("Quorvel - CHANTIER.QRV"));
    }

    // The command on a Qt printer writing a file: the dialog starts from
    // pages 0 to 0 and one copy whatever the last job was; the job takes the
    // range, the copies and the order chosen, and the dossier's name as title.
    void commandeImprime_data() {
        QTest::addColumn<bool>("tout");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("inverse");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("tout") << true << 1 << false << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("2 à 3, deux copies") << false << 2 << false << QList<int>{2, 3, 2, 3};
        QTest::newRow("2 à 3, deux copies, ordre inverse") << false << 2 << true << QList<int>{3, 2, 3, 2};
    }
    void commandeImprime() {
        QFETCH(bool, tout);
        QFETCH(int, copies);
        QFETCH(bool, inverse);
        TRapport rapport = Dossier(temp_.filePath("CHANTIER.QRV"));
        QPrinter imprimante(QPrinter::HighResolution);
        VersFichier(imprimante, QTest::currentDataTag() + QString(".pdf"));
        TImpressionDlg dlg(imprimante, dialogues_);
        dlg.DePage = 4, dlg.APage = 5, dlg.Copies = 3;  // left by an earlier job
        ContexteImpression c{rapport, reglages_, QRV_BIN, imprimante, dialogues_};
        QStringList auDebut;
        Repond([&](TImpressionDlg& d) {
            auDebut << d.EditDe()->text() << d.EditA()->text() << QString::number(d.SpinCopies()->value());
            if (tout) d.OKBtnClick();
            else ChoisitPages(d, 2, 3, copies, inverse);
        });
        dialogues_.messages.clear();
        QVERIFY(LanceImpression(c, dlg, progression_));
        QCOMPARE(auDebut, (QStringList{"0", "0", "1"}));
        QVERIFY(dialogues_.messages.isEmpty());
        QCOMPARE(imprimante.docName(), QString("Quorvel - CHANTIER.QRV"));
        QTEST(PagesImprimees(imprimante.outputFileName().toStdString()), "pages");
    }

    void annulerNImprimeRien() {
        TRapport rapport = Dossier(temp_.filePath("CHANTIER.QRV"));
        QPrinter imprimante(QPrinter::HighResolution);
        VersFichier(imprimante, "annule.pdf");
        TImpressionDlg dlg(imprimante, dialogues_);
        ContexteImpression c{rapport, reglages_, QRV_BIN, imprimante, dialogues_};
        Repond([](TImpressionDlg& d) { d.reject(); });
        QVERIFY(!LanceImpression(c, dlg, progression_));
        QVERIFY(!QFile::exists(temp_.filePath("annule.pdf")));
    }

    // An empty report is said, not printed as nothing; the dialog is not shown.
    void rapportSansPage() {
        TRapport rapport = Dossier(temp_.filePath("VIDE.QRV"));
        rapport.Tests.Vide();
        rapport.AvecPageGarde = 0;
        QPrinter imprimante(QPrinter::HighResolution);
        VersFichier(imprimante, "vide.pdf");
        TImpressionDlg dlg(imprimante, dialogues_);
        ContexteImpression c{rapport, reglages_, QRV_BIN, imprimante, dialogues_};
        dialogues_.messages.clear();
        QVERIFY(!LanceImpression(c, dlg, progression_));
        QCOMPARE(dialogues_.Textes(), QStringList{"Le rapport ne contient aucune page à imprimer."});
        QVERIFY(!dlg.isVisible() && dlg.result() == 0);
    }

    // A page that cannot be drawn ends the job and is told in an error box.
    void erreurDuTravailMontree() {
        TRapport rapport = Dossier(temp_.filePath("CHANTIER.QRV"));
        rapport.Cartouche.Logo = "absent.BMP";
        QPrinter imprimante(QPrinter::HighResolution);
        VersFichier(imprimante, "erreur.pdf");
        TImpressionDlg dlg(imprimante, dialogues_);
        ContexteImpression c{rapport, reglages_, temp_.path().toStdString(), imprimante, dialogues_};
        Repond([](TImpressionDlg& d) { d.OKBtnClick(); });
        dialogues_.messages.clear();
        QVERIFY(!LanceImpression(c, dlg, progression_));
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages.first().genre, GenreMessage::Erreur);
        QVERIFY2(dialogues_.Dernier().contains("absent.BMP"), qPrintable(dialogues_.Dernier()));
    }

    // Through CUPS to the cups-pdf queue, as the operator prints: pages 2 and
    // 3, two copies, then read back from the file cups-pdf writes.
    void impressionReelle_data() {
        QTest::addColumn<bool>("inverse");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("dans l'ordre") << false << QList<int>{2, 3, 2, 3};
        QTest::newRow("ordre inverse") << true << QList<int>{3, 2, 3, 2};
    }
    void impressionReelle() {
        QFETCH(bool, inverse);
        if (QPrinterInfo::printerInfo(kQueue).isNull()) {
            // test.sh sets the queue up and asks for it: there its absence is a fault.
            if (qEnvironmentVariable("QRV_IMPRIMANTE_REQUISE") == u"1")
                QFAIL("No CUPS queue \"PDF\" (cups-pdf), though test.sh set one up");
            QSKIP("No CUPS queue \"PDF\" (cups-pdf): test.sh sets one up; run it, or lpadmin -p PDF -E -v cups-pdf:/");
        }
        const QString marque = QStringLiteral("QRV%1%2").arg(QCoreApplication::applicationPid()).arg(
            QDateTime::currentMSecsSinceEpoch() % 100000000);
        TRapport rapport = Dossier(temp_.filePath(marque + ".QRV"));
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setPrinterName(kQueue);
        QCOMPARE(imprimante.outputFormat(), QPrinter::NativeFormat);
        QCOMPARE(imprimante.printerName(), QString(kQueue));
        // Left by the system's dialog: copies, a range and an order of its
        // own, which the job must drop, and the renderer of the queue's PDF to
        // PostScript filter, which it must keep: the one that leaves the text
        // of the PDF cups-pdf writes readable.
        imprimante.setCopyCount(3);
        imprimante.printEngine()->setProperty(
            QPrintEngine::PrintEnginePropertyKey(0xfe00),
            QStringList{"page-ranges", "1", "outputorder", "reverse", "pdftops-renderer", "pdftocairo"});
        TImpressionDlg dlg(imprimante, dialogues_);
        ContexteImpression c{rapport, reglages_, QRV_BIN, imprimante, dialogues_};
        Repond([&](TImpressionDlg& d) {
            QCOMPARE(d.LabelNom()->text(), QString(kQueue));
            ChoisitPages(d, 2, 3, 2, inverse);
        });
        const QDateTime depuis = QDateTime::currentDateTime().addSecs(-2);
        dialogues_.messages.clear();
        QVERIFY(LanceImpression(c, dlg, progression_));
        QCOMPARE(dialogues_.Textes(), QStringList{});
        const QString fichier = AttendJob(marque, depuis);
        QVERIFY2(!fichier.isEmpty(), qPrintable("no file of cups-pdf named after the job in " +
                                                 DossiersCupsPdf().join(", ") + " after 40 s"));
        const struct Efface {
            QString fichier;
            ~Efface() { QFile::remove(fichier); }
        } efface{fichier};
        QVERIFY2(QFileInfo(fichier).fileName().startsWith("Quorvel_-_" + marque), qPrintable(fichier));
        QTEST(PagesImprimees(fichier.toStdString()), "pages");
    }
};

QTEST_MAIN(TestImpressionDlg)
#include "test_impressiondlg.moc"
