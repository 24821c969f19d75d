// The PDF export command (names, the written file, stop and failure leaving
// no file, the viewer) and the page set-up dialog (filled from the dossier,
// OK into the dossier and its file, no way out without OK).

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "dialoguesscript.h"
#include "exportacrobat.h"
#include "lecturepdf.h"
#include "miseenpagedlg.h"
#include "progression.h"
#include "rapport.h"
#include "reglages.h"

using namespace qrv;

namespace {

// Author string handed to the export in its context and expected back verbatim as the PDF's Author
// field.
const QString kAuteur = QStringLiteral("Quorvel 2 v2.10 - Essais d'étanchéité EN 1610");

// Stops the job at the first chance after `pages` pages were drawn.
class ProgressionArretee : public Progression {
public:
    explicit ProgressionArretee(int pages) : pages_(pages) {}
    void Montre() override { montre = true; }
    // Each progress text counts as one drawn page.
    void Texte(const std::string&) override { ++dessinees; }
    // The stop is decided only when the export pumps messages, once the count has reached the
    // limit; with 99, no dossier of these tests reaches it.
    void TraiteMessages() override { arret_ = dessinees >= pages_; }
    bool Arret() const override { return arret_; }
    void Ferme() override { ferme = true; }
    // Recorded for the checks: pages drawn, and whether the export showed and closed the progress.
    int dessinees = 0;
    bool montre = false, ferme = false;

private:
    int pages_;
    bool arret_ = false;
};

// Finds a child by object name and aborts the whole run with qFatal when it is absent, so callers
// never test for null.
template <class W>
W* Controle(QWidget* dlg, const char* nom) {
    auto* w = dlg->findChild<W*>(QString::fromLatin1(nom));
    if (!w) qFatal("control %s missing", nom);
    return w;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
QString Fichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// "Key: value" of pdfinfo.
QString InfoPdf(const QString& chemin, const QString& cle) {
    // The path is wrapped in single quotes for the shell; for the line "Title:   CHANTIER.QRV" and
    // key Title this returns "CHANTIER.QRV", and an absent key gives an empty string.
    const QString sortie = QString::fromStdString(test::Commande("pdfinfo '" + chemin.toStdString() + "' 2>/dev/null"));
    for (const QString& ligne : sortie.split(QLatin1Char('\n')))
        if (ligne.startsWith(cle + QLatin1Char(':'))) return ligne.mid(cle.size() + 1).trimmed();
    return {};
}

// Keys typed one by one, whatever their character.
void Tape(QWidget* w, const QString& texte) {
    // Each event carries the character as text with key code 0 and no release, so only the line
    // edit's own filtering of characters is exercised.
    for (const QChar c : texte) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &appui);
    }
}

// Order matters: the checks index these arrays in step with their expected values, and kEdits also
// follows the expected Tab order.
const char* const kCoches[] = {"CheckPageGarde", "CheckSynthese", "CheckResultats", "CheckHeure"};
const char* const kEdits[] = {"EditEntete1", "EditEntete2", "EditEntete3", "EditBasDePage1", "EditBasDePage2"};

}  // namespace

class TestExportMiseEnPage : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    // Its Rapports folder is set by init to the scratch folder with a trailing slash, and the file
    // dialog is expected to open there.
    Reglages reglages_;
    // Scripted dialogs: file names and button answers are queued for it, and its file requests and
    // messages are read back by the checks.
    DialoguesScript dialogues_;

    QString Chemin(const QString& nom) const { return dossier_.filePath(nom); }

    // A dossier CHANTIER.QRV in the scratch folder: cover, synthesis and `tests` result pages.
    TRapport Dossier(int tests) {
        // A fixed clock keeps the dossier independent of the day the test runs.
        TRapport r([] { return Instant{2026, 11, 16, 9, 0, 0}; });
        // The proposed PDF name and the PDF Title are both expected to come from this file name.
        r.NomFichier = Chemin("CHANTIER.QRV").toStdString();
        r.Cartouche.NumDossier = "2026-77", r.Cartouche.Commune = "Voiron";
        for (int i = 0; i < tests; ++i) {
            TTest& t = r.AjouteTest();
            t.Regard1 = "R" + std::to_string(i + 1), t.Regard2 = "R" + std::to_string(i + 2);
        }
        return r;
    }

    bool Exporte(TRapport& r, Progression& progression) {
        ContexteExport c{r, reglages_, QRV_BIN, dialogues_, kAuteur.toStdString()};
        return ExportAcrobatPDFClick(c, progression);
    }

    // Hidden files are listed too, so a leftover temporary file beside the PDF would fail the
    // comparisons.
    QStringList Contenu() const { return QDir(dossier_.path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    // QtTest runs this before each slot; the looping tests also call it between cases to reset the
    // script and empty the folder.
    void init() {
        dialogues_ = DialoguesScript();
        for (const QString& f : Contenu()) QFile::remove(Chemin(f));
        reglages_.Rapports = dossier_.path().toStdString() + "/";
    }

    // The proposal drops the last four characters of the base name, whatever they are, and appends
    // .PDF: CHANTIER.QRV gives CHANTIER.PDF, and ÀÉÎÕÜ gives À.PDF. A chosen name gets .PDF unless
    // its last component already ends in .pdf in any case, so rapport.pd becomes rapport.pd.PDF.
    void nomsDesFichiers() {
        const struct { const char* dossier; const char* propose; } proposes[] = {
            {"CHANTIER.QRV", "CHANTIER.PDF"},
            {"/home/op/Rapports Quorvel2/CHANTIER.QRV", "CHANTIER.PDF"},
            {"chantier.qrv", "chantier.PDF"},
            {"ÀÉÎÕÜ", "À.PDF"},  // four characters off, not four bytes
        };
        for (const auto& c : proposes) QCOMPARE(NomPdfPropose(c.dossier), std::string(c.propose));
        const struct { const char* choisi; const char* ecrit; } choisis[] = {
            {"rapport", "rapport.PDF"},
            {"rapport.pdf", "rapport.pdf"},
            {"x.Pdf", "x.Pdf"},
            {"/r/rapport.PDF", "/r/rapport.PDF"},
            {"rapport.pd", "rapport.pd.PDF"},
            {"rapport.pdf.bak", "rapport.pdf.bak.PDF"},
            {"/r/v1.pdf/rapport", "/r/v1.pdf/rapport.PDF"},  // a dot of the folder is no extension
        };
        for (const auto& c : choisis) QCOMPARE(NomPdfChoisi(c.choisi), std::string(c.ecrit));
    }

    void exporteLeRapport() {
        // Three tests give five pages: cover, synthesis and one result page per test.
        TRapport r = Dossier(3);
        // The operator types rapport without an extension, and it is written as rapport.PDF.
        dialogues_.fichiers.enqueue(Chemin("rapport"));
        ProgressionMuette muette;
        QVERIFY(Exporte(r, muette));

        QCOMPARE(dialogues_.demandesFichier.size(), 1);
        const DemandeFichier& d = dialogues_.demandesFichier.first();
        QCOMPARE(d.titre, QStringLiteral("Export au format Acrobat"));
        QCOMPARE(d.filtre, QStringLiteral("Fichiers Acrobat|*.PDF"));
        QCOMPARE(d.dossier, Chemin("CHANTIER.PDF"));  // the settings' folder, the proposed name selected
        QCOMPARE(d.extensionParDefaut, QStringLiteral("PDF"));
        QVERIFY(d.confirmeEcrasement);

        const QString pdf = Chemin("rapport.PDF");
        QCOMPARE(test::LecturePdf(pdf.toStdString()).NbPages(), 5);
        QCOMPARE(InfoPdf(pdf, "Author"), kAuteur);
        QCOMPARE(InfoPdf(pdf, "Title"), QStringLiteral("CHANTIER.QRV"));
        // The only file in the folder, so no scrap is left after a success.
        QCOMPARE(Contenu(), QStringList{"rapport.PDF"});
        QVERIFY(dialogues_.messages.isEmpty());
    }

    void dialogueAnnule() {
        // No file name is queued, so the file dialog yields none; the export must then fail before
        // showing progress, leaving no file and no message.
        TRapport r = Dossier(1);
        ProgressionArretee progression(99);
        QVERIFY(!Exporte(r, progression));
        QVERIFY(!progression.montre);
        QVERIFY(Contenu().isEmpty());
        QVERIFY(dialogues_.messages.isEmpty());
    }

    // Stopped after its first page, the export leaves nothing: no file, no
    // scrap beside it, a previous file of that name as it was.
    void arretSansFichier() {
        // Run once into an empty folder and once over an existing empty ARRET.PDF.
        for (const bool ancien : {false, true}) {
            init();
            if (ancien) QVERIFY(QFile(Chemin("ARRET.PDF")).open(QIODevice::WriteOnly));
            TRapport r = Dossier(3);
            dialogues_.fichiers.enqueue(Chemin("ARRET.PDF"));
            ProgressionArretee progression(1);
            QVERIFY(!Exporte(r, progression));
            // Exactly one page: the stop is honoured before a second page is drawn.
            QCOMPARE(progression.dessinees, 1);
            QVERIFY(progression.ferme);
            QCOMPARE(Contenu(), ancien ? QStringList{"ARRET.PDF"} : QStringList{});
            // Size 0 shows the previous empty file was left untouched rather than replaced.
            if (ancien) QCOMPARE(QFileInfo(Chemin("ARRET.PDF")).size(), 0);
            QVERIFY(dialogues_.messages.isEmpty());
        }
    }

    void echecSignaleSansFichier() {
        // Two failures: a target inside a folder that does not exist, and a pressure reading of
        // abc that the page cannot be drawn with. Each must give exactly one error message naming
        // the path or the quoted value, and leave no file.
        const struct { const char* nom; const char* fichier; void (*abime)(TRapport&); const char* message; } cas[] = {
            {"dossier absent", "absent/X.PDF", [](TRapport&) {}, "absent/X.PDF"},
            {"page illisible", "X.PDF", [](TRapport& r) { r.Test(1).PressionDepart = "abc"; }, "'abc'"},
        };
        for (const auto& c : cas) {
            init();
            TRapport r = Dossier(1);
            c.abime(r);
            dialogues_.fichiers.enqueue(Chemin(c.fichier));
            ProgressionArretee progression(99);
            QVERIFY2(!Exporte(r, progression), c.nom);
            QCOMPARE(dialogues_.messages.size(), 1);
            QCOMPARE(dialogues_.messages.first().genre, GenreMessage::Erreur);
            QVERIFY2(dialogues_.Dernier().contains(QString::fromUtf8(c.message)), qPrintable(dialogues_.Dernier()));
            QVERIFY(Contenu().isEmpty());
        }
    }

    // The dialog's overwrite question covered the name typed; the file
    // written with ".PDF" appended is asked about on its own.
    void nomCompleteDejaPris() {
        // For each answer, rapport.PDF already holds ancien and the operator types rapport. The
        // export asks again about rapport.PDF with Non as the default: Non returns false and keeps
        // ancien, while Oui returns true and overwrites it.
        for (const Bouton reponse : {Bouton::Non, Bouton::Oui}) {
            init();
            QFile ancien(Chemin("rapport.PDF"));
            QVERIFY(ancien.open(QIODevice::WriteOnly));
            ancien.write("ancien");
            ancien.close();
            TRapport r = Dossier(0);
            dialogues_.fichiers.enqueue(Chemin("rapport"));
            dialogues_.reponses.enqueue(reponse);
            ProgressionMuette muette;
            QCOMPARE(Exporte(r, muette), reponse == Bouton::Oui);
            QCOMPARE(dialogues_.messages.size(), 1);
            QVERIFY(dialogues_.Dernier().contains(Chemin("rapport.PDF")));
            QCOMPARE(dialogues_.messages.first().parDefaut, Bouton::Non);
            QCOMPARE(Fichier(Chemin("rapport.PDF")) == QStringLiteral("ancien"), reponse == Bouton::Non);
        }
        // A name typed in full is not asked about twice.
        init();
        QVERIFY(QFile(Chemin("rapport.PDF")).open(QIODevice::WriteOnly));
        TRapport r = Dossier(0);
        dialogues_.fichiers.enqueue(Chemin("rapport.PDF"));
        ProgressionMuette muette;
        QVERIFY(Exporte(r, muette));
        QVERIFY(dialogues_.messages.isEmpty());
    }

    // With no desktop viewer (here no xdg-open on the path), without
    // QUORVEL_NO_VIEWER the operator is told where the file is.
    void visionneuse() {
        TRapport r = Dossier(0);
        dialogues_.fichiers.enqueue(Chemin("VU.PDF"));
        qunsetenv("QUORVEL_NO_VIEWER");
        const QByteArray chemins = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dossier_.path()));
        ProgressionMuette muette;
        const bool ecrit = Exporte(r, muette);
        // PATH and QUORVEL_NO_VIEWER are set back before the first check, since a failing QVERIFY
        // returns from the slot at once and would leave them changed for later tests.
        qputenv("PATH", chemins);
        qputenv("QUORVEL_NO_VIEWER", "1");
        QVERIFY(ecrit);
        QCOMPARE(dialogues_.messages.size(), 1);
        // A missing viewer is a warning, not an error: the export still returns true and the file
        // exists.
        QCOMPARE(dialogues_.messages.first().genre, GenreMessage::Avertissement);
        QVERIFY(dialogues_.Dernier().contains(Chemin("VU.PDF")));
        QVERIFY(QFile::exists(Chemin("VU.PDF")));
    }

    void miseEnPageRemplie() {
        TRapport r = Dossier(0);
        r.MargeGauche = 12, r.MargeHaute = 7;
        r.Entete1 = "Société", r.Entete2 = "E2", r.Entete3 = "E3", r.BasDePage1 = "B1", r.BasDePage2 = "B2";
        r.AvecPageGarde = 1, r.AvecSynthese = 0, r.AvecResultats = 1, r.AvecHeure = 0;
        r.NbSignatures = 2;
        TMiseEnPageDlg dlg(r);
        // Tab 1 is selected beforehand to show that FormShow brings the dialog back to its first
        // tab.
        Controle<QTabWidget>(&dlg, "Pages")->setCurrentIndex(1);
        dlg.FormShow();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Mise en page du rapport"));
        const auto* pages = Controle<QTabWidget>(&dlg, "Pages");
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(0), QStringLiteral("Type de rapport"));
        // && is how a tab label shows a literal ampersand instead of a shortcut marker.
        QCOMPARE(pages->tabText(1), QStringLiteral("Marges && adresse"));
        QCOMPARE(Controle<QSpinBox>(&dlg, "SpinMargeGauche")->value(), 12);
        QCOMPARE(Controle<QSpinBox>(&dlg, "SpinMargeHaute")->value(), 7);
        const QStringList textes{"Société", "E2", "E3", "B1", "B2"};
        for (int i = 0; i < 5; ++i) QCOMPARE(Controle<QLineEdit>(&dlg, kEdits[i])->text(), textes[i]);
        // NbSignatures 2 selects the second signature radio button.
        QVERIFY(Controle<QRadioButton>(&dlg, "RadioSignatures2")->isChecked());
        const bool coches[] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) {
            const auto* c = Controle<QCheckBox>(&dlg, kCoches[i]);
            // Shown, and checked as the flags set above: 1, 0, 1, 0.
            QVERIFY(!c->isHidden());
            QCOMPARE(c->isChecked(), coches[i]);
        }
    }

    // Everything changed in the dialog reaches the dossier, then its file.
    void miseEnPageAllerRetour() {
        TRapport r = Dossier(1);
        // Cleared so that the check after OK shows OK sets it.
        r.Modifie = false;
        TMiseEnPageDlg dlg(r);
        dlg.FormShow();
        // Only CheckResultats, the third entry, ends checked; the pointer comparison works because
        // nom comes from the same array.
        for (const char* nom : kCoches) Controle<QCheckBox>(&dlg, nom)->setChecked(nom == kCoches[2]);
        Controle<QRadioButton>(&dlg, "RadioSignatures1")->setChecked(true);
        Controle<QSpinBox>(&dlg, "SpinMargeGauche")->setValue(0);
        Controle<QSpinBox>(&dlg, "SpinMargeHaute")->setValue(50);
        // Non-ASCII text and an empty footer must survive the round trip through the saved file
        // unchanged.
        const QStringList textes{"Études & Contrôles", "12 rue de l'Œuvre", "Tél. — 04 76 00 00 00", "Coût : 3 €",
                                 ""};
        for (int i = 0; i < 5; ++i) Controle<QLineEdit>(&dlg, kEdits[i])->setText(textes[i]);
        dlg.BtnOKClick();
        QVERIFY(r.Modifie);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // Enregistre writes to the dossier's file in the scratch folder, and a fresh dossier reads
        // it back, so the values come from the file, not from memory.
        QVERIFY(r.Enregistre());
        TRapport lu;
        QVERIFY(lu.Ouvre(r.NomFichier));
        const std::vector<std::uint8_t> interrupteurs{lu.AvecPageGarde, lu.AvecSynthese, lu.AvecResultats,
                                                      lu.AvecHeure};
        QCOMPARE(interrupteurs, (std::vector<std::uint8_t>{0, 0, 1, 0}));
        QCOMPARE(lu.OptionsValides, std::uint8_t{1});
        QCOMPARE(lu.NbSignatures, 1);
        QCOMPARE(lu.MargeGauche, std::uint16_t{0});
        QCOMPARE(lu.MargeHaute, std::uint16_t{50});
        const std::string* lus[] = {&lu.Entete1, &lu.Entete2, &lu.Entete3, &lu.BasDePage1, &lu.BasDePage2};
        for (int i = 0; i < 5; ++i) QCOMPARE(QString::fromStdString(*lus[i]), textes[i]);
    }

    void miseEnPageLimites() {
        // The spin boxes clamp margins to 0..50, so -1 becomes 0 and 51 becomes 50. A signature
        // count outside 1..3 selects the nearest button (0 shows 1, 4 shows 3), and OK writes that
        // button's number back.
        const struct { int margeSaisie, marge; std::int32_t signaturesDossier; int bouton; } cas[] = {
            {0, 0, 1, 1}, {-1, 0, 0, 1}, {50, 50, 3, 3}, {51, 50, 4, 3}, {20, 20, 2, 2},
        };
        for (const auto& c : cas) {
            TRapport r = Dossier(0);
            r.NbSignatures = c.signaturesDossier;
            TMiseEnPageDlg dlg(r);
            dlg.FormShow();
            for (const char* nom : {"SpinMargeGauche", "SpinMargeHaute"}) Controle<QSpinBox>(&dlg, nom)->setValue(c.margeSaisie);
            QVERIFY(Controle<QRadioButton>(&dlg, qPrintable(QStringLiteral("RadioSignatures%1").arg(c.bouton)))
                        ->isChecked());
            dlg.BtnOKClick();
            QCOMPARE(int(r.MargeGauche), c.marge);
            QCOMPARE(int(r.MargeHaute), c.marge);
            QCOMPARE(r.NbSignatures, c.bouton);
        }
    }

    // A dossier whose options are not valid is shown no switch, and OK leaves
    // its switches as they are.
    void miseEnPageOptionsNonValides() {
        TRapport r = Dossier(0);
        r.OptionsValides = 0;
        r.AvecPageGarde = 0, r.AvecSynthese = 1, r.AvecResultats = 0, r.AvecHeure = 1;
        TMiseEnPageDlg dlg(r);
        dlg.show();
        for (const char* nom : kCoches) QVERIFY(!Controle<QCheckBox>(&dlg, nom)->isVisible());
        dlg.BtnOKClick();
        QCOMPARE(r.OptionsValides, std::uint8_t{0});
        const std::vector<std::uint8_t> interrupteurs{r.AvecPageGarde, r.AvecSynthese, r.AvecResultats, r.AvecHeure};
        QCOMPARE(interrupteurs, (std::vector<std::uint8_t>{0, 1, 0, 1}));
        // OK marks the dossier modified even though none of the switches changed.
        QVERIFY(r.Modifie);
    }

    void miseEnPageSeulementParOK() {
        TRapport r = Dossier(0);
        TMiseEnPageDlg dlg(r);
        const Qt::WindowFlags f = dlg.windowFlags();
        // No close button and no system menu, so the title bar offers no way out.
        QVERIFY(!(f & Qt::WindowCloseButtonHint) && !(f & Qt::WindowSystemMenuHint));
        QCOMPARE(dlg.findChildren<QPushButton*>().size(), 1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Escape and close() both leave the dialog open and the dossier unmodified; only the
        // default OK button closes it, accepting and marking the dossier modified.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        dlg.close();
        QVERIFY(dlg.isVisible());
        QVERIFY(!r.Modifie);
        auto* ok = Controle<QPushButton>(&dlg, "BtnOK");
        QVERIFY(ok->isDefault());
        ok->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(r.Modifie);
    }

    // Every text field keeps only what the dossier file can hold; Tab walks
    // the second tab in order, down to OK.
    void miseEnPageSaisie() {
        TRapport r = Dossier(0);
        TMiseEnPageDlg dlg(r);
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        Controle<QTabWidget>(&dlg, "Pages")->setCurrentIndex(1);
        for (const char* nom : kEdits) {
            auto* e = Controle<QLineEdit>(&dlg, nom);
            e->clear();
            Tape(e, QStringLiteral("aΩ€b"));
            // Ω is dropped while € is kept, so every field must end up holding a€b.
            QCOMPARE(e->text(), QStringLiteral("a€b"));
        }
        QStringList ordre;
        Controle<QLineEdit>(&dlg, "EditEntete1")->setFocus();
        // Seven Tab presses from EditEntete1 visit eight widgets; the focus is recorded before
        // each press and once more after the last.
        for (int i = 0; i < 7; ++i) {
            QVERIFY(QApplication::focusWidget());
            ordre << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ordre << QApplication::focusWidget()->objectName();
        QCOMPARE(ordre, (QStringList{"EditEntete1", "EditEntete2", "EditEntete3", "EditBasDePage1", "EditBasDePage2",
                                     "SpinMargeGauche", "SpinMargeHaute", "BtnOK"}));
    }
};

QTEST_MAIN(TestExportMiseEnPage)
#include "test_exportmiseenpage.moc"
