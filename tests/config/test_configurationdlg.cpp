// The options dialog: filled from the store at each opening, OK writes the
// store and the settings files, Cancel changes nothing.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include "configurationdlg.h"
#include "dialoguesscript.h"
#include "fichierini.h"
#include "qtexte.h"
#include "reglages.h"

using namespace qrv;

namespace {

// The one message a successful OK shows. allerRetour expects exactly this text, and
// ecritureImpossible expects it not to appear.
const QString kAvertissement = QStringLiteral("Les changements ne prendront effet qu'au prochain démarrage du logiciel.");

// Finds a control by object name anywhere under the dialog and aborts the run when it is missing,
// so a renamed control fails loudly instead of as a null dereference.
template <class W>
W* Controle(QWidget* dlg, const char* nom) {
    auto* w = dlg->findChild<W*>(QString::fromLatin1(nom));
    if (!w) qFatal("control %s missing", nom);
    return w;
}

// Presses the dialog's own button-box button, so the dialog goes through the same accept path as
// an operator's click.
void Ok(QDialog* dlg) { Controle<QDialogButtonBox>(dlg, "Boutons")->button(QDialogButtonBox::Ok)->click(); }
void Annule(QDialog* dlg) { Controle<QDialogButtonBox>(dlg, "Boutons")->button(QDialogButtonBox::Cancel)->click(); }

// A small image file whose bytes are known.
QByteArray EcritImage(const QString& chemin, Qt::GlobalColor couleur) {
    // Saving a filled 40×20 BMP and reading the file back gives the exact bytes the dialog should
    // store as the logo, so tests compare the stored logo with them byte for byte.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(couleur);
    image.save(chemin, "BMP");
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The size is passed, so embedded zero bytes in the image data are kept.
std::string Octets(const QByteArray& a) { return std::string(a.constData(), static_cast<std::size_t>(a.size())); }

}  // namespace

// Qt Test fixture: one QTemporaryDir lives as long as the object, and init runs before every case
// to give it a fresh settings folder.
class TestConfigurationDlg : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    // The program folder handed to the dialog; after OK it is stored, with a trailing '/', as
    // Base.
    QString base_;

private slots:
    void init() {
        // Each case writes into a settings folder of its own.
        static int n = 0;
        // The static counter gives xdg1, xdg2 and so on, so no case sees a settings file another
        // case wrote.
        const QString xdg = temp_.filePath(QStringLiteral("xdg%1").arg(++n));
        QDir().mkpath(xdg);
        qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());
        // A false result from CreeDossierReglages means the folder was made.
        QVERIFY(!CreeDossierReglages(DossierReglages()));
        base_ = temp_.filePath(QStringLiteral("programme"));
        QDir().mkpath(base_);
    }

    // The device of each port is chosen among those present on the machine:
    // an adapter by its stable name; a stored device that is absent now is
    // offered as absent, not dropped; "Actualiser" reads the machine again;
    // OK stores only the port whose device changed.
    void devicesOfThePorts() {
        // A device known both by its kernel name and by a stable by-id path; the dialog is
        // expected to show and store the stable one.
        const PeripheriqueSerie ftdi{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
                                     "FT232R USB UART", "FTDI", "A1B2C3"};
        const PeripheriqueSerie acm{"/dev/ttyACM0", "", "Console", "Maker", ""};
        // Inventaire reads this vector through the lambda, so pushing to it later changes what the
        // next read of the machine finds.
        std::vector<PeripheriqueSerie> presents{ftdi};
        Reglages r;
        r.Port = 1;
        // COM2 is given a device that is not in the inventory, to check that it is kept and shown
        // as absent.
        r.Peripheriques[1] = "/dev/ttyUSB7";
        // A file that exists but is not in the inventory, used as COM4's device.
        QFile(temp_.filePath("pty")).open(QIODevice::WriteOnly);
        r.Peripheriques[3] = S(temp_.filePath("pty"));
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.Inventaire = [&] { return presents; };
        dlg.show();
        auto* port = Controle<QComboBox>(&dlg, "ComboPort");
        auto* peripherique = Controle<QComboBox>(&dlg, "ComboPeripherique");
        QCOMPARE(port->currentIndex(), 1);
        // Two entries: the present adapter and COM2's stored device that is now absent.
        QCOMPARE(peripherique->count(), 2);
        QVERIFY(peripherique->itemText(0).contains(QString::fromStdString(ftdi.stable)));
        QCOMPARE(peripherique->currentIndex(), 1);
        QVERIFY(peripherique->currentText().contains(QStringLiteral("/dev/ttyUSB7")));
        QVERIFY(peripherique->currentText().contains(QStringLiteral("absent")));

        presents.push_back(acm);  // plugged in while the dialog is open
        Controle<QPushButton>(&dlg, "BtnActualiserPorts")->click();
        // The device plugged in later shows up after Actualiser, without reopening the dialog.
        QCOMPARE(peripherique->count(), 3);

        // By keyboard, as the operator does: the list, then the first device.
        peripherique->setFocus();
        QTest::keyClick(peripherique, Qt::Key_Home);
        QCOMPARE(peripherique->currentIndex(), 0);
        // Home chose the first device for COM2 at once, and COM2's label in the port list now ends
        // with its stable name.
        QVERIFY(port->itemText(1).endsWith(QString::fromStdString(ftdi.stable)));
        port->setCurrentIndex(3);  // COM4: a device that is there, unlisted (a pseudo-terminal)
        QVERIFY(peripherique->currentText().startsWith(temp_.filePath("pty")));
        QVERIFY(!peripherique->currentText().contains(QStringLiteral("absent")));
        // COM1 is only visited. Its empty entry must stay empty, which means the default device.
        port->setCurrentIndex(0);  // COM1: its default device
        Ok(&dlg);
        // Only COM2 changed, so only its entry is rewritten; COM4's stored path stays as it was.
        QCOMPARE(r.Peripheriques[0], std::string());  // untouched: still the default
        QCOMPARE(r.Peripheriques[1], ftdi.stable);
        QCOMPARE(r.Peripheriques[3], S(temp_.filePath("pty")));
        // OK also wrote the settings file, and reading it back gives the same device.
        QCOMPARE(ChargeReglages(DossierReglages()).reglages.Peripheriques[1], ftdi.stable);
    }

    // Every control is filled from the store, the first tab comes first,
    // and every change reaches the store and both files at OK.
    void allerRetour() {
        Reglages r;
        // A device stored for COM2 must appear at the end of that port's label in the list.
        r.Peripheriques[1] = "/dev/ttyUSB0";
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        QCOMPARE(Controle<QTabWidget>(&dlg, "Pages")->currentIndex(), 0);
        QCOMPARE(Controle<QComboBox>(&dlg, "ComboVitesse")->currentText(), QString("9600"));
        QCOMPARE(Controle<QComboBox>(&dlg, "ComboDataBits")->currentText(), QString("8"));
        QCOMPARE(Controle<QComboBox>(&dlg, "ComboParite")->currentText(), QString("aucune"));
        QCOMPARE(Controle<QComboBox>(&dlg, "ComboStopBits")->currentText(), QString("1"));
        QCOMPARE(Controle<QLineEdit>(&dlg, "EditEntete3")->text(), QString("<Téléphone et fax de la société>"));
        QVERIFY(Controle<QRadioButton>(&dlg, "RadioSignatures3")->isChecked());
        auto* port = Controle<QComboBox>(&dlg, "ComboPort");
        QCOMPARE(port->currentIndex(), 0);
        // Port labels read "COMn … device". COM1, with nothing stored, shows its default device.
        QVERIFY(port->itemText(0).startsWith("COM1") && port->itemText(0).endsWith("/dev/ttyS0"));
        QVERIFY(port->itemText(1).startsWith("COM2") && port->itemText(1).endsWith("/dev/ttyUSB0"));
        auto* liste = Controle<QListWidget>(&dlg, "ListeMiseEnPage");
        QCOMPARE(liste->count(), 4);
        QCOMPARE(liste->item(3)->text(), QString("+ Heure de l'essai"));
        // The default mentions fill five lines.
        QCOMPARE(Controle<QPlainTextEdit>(&dlg, "MemoMentions")->toPlainText().split('\n').size(), 5);

        port->setCurrentIndex(2);
        Controle<QComboBox>(&dlg, "ComboVitesse")->setCurrentText("19200");
        // Lists set by index are checked below by the value stored: stop bits index 2 gives 2,
        // parity index 0 gives 0, and the data bits label "7" is stored as 3.
        Controle<QComboBox>(&dlg, "ComboStopBits")->setCurrentIndex(2);
        Controle<QComboBox>(&dlg, "ComboParite")->setCurrentIndex(0);
        Controle<QComboBox>(&dlg, "ComboDataBits")->setCurrentText("7");
        Controle<QSpinBox>(&dlg, "SpinFrequence")->setValue(250);
        Controle<QLineEdit>(&dlg, "EditRapports")->setText(temp_.filePath("dossiers"));
        Controle<QSpinBox>(&dlg, "SpinEchelle")->setValue(80);
        Controle<QSpinBox>(&dlg, "SpinPremierePage")->setValue(5);
        Controle<QSpinBox>(&dlg, "SpinMargeGauche")->setValue(20);
        Controle<QSpinBox>(&dlg, "SpinMargeHaute")->setValue(30);
        Controle<QLineEdit>(&dlg, "EditEntete1")->setText("Société Été");
        Controle<QLineEdit>(&dlg, "EditBasDePage2")->setText("Pied");
        Controle<QLineEdit>(&dlg, "EditVerifie")->setText("M. Vérif");
        // Puts the cursor at the end. The key press that follows carries only the text "→", and
        // the stored name below must still be "M. Vérif".
        Controle<QLineEdit>(&dlg, "EditVerifie")->end(false);
        QKeyEvent fleche(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("→"));
        QApplication::sendEvent(Controle<QLineEdit>(&dlg, "EditVerifie"), &fleche);
        // Unchecking the second layout item clears TableauRecap, while the other three flags stay
        // set.
        liste->item(1)->setCheckState(Qt::Unchecked);
        Controle<QRadioButton>(&dlg, "RadioSignatures2")->setChecked(true);
        Controle<QLineEdit>(&dlg, "EditOrganisme")->setText("ORGA");
        Controle<QCheckBox>(&dlg, "CheckCofrac")->setChecked(true);
        Controle<QLineEdit>(&dlg, "EditNumCofrac")->setText("1-2345");
        Controle<QPlainTextEdit>(&dlg, "MemoMentions")->setPlainText("A\nB");
        const QByteArray logo = EcritImage(temp_.filePath("logo.bmp"), Qt::red);
        // The scripted file dialog answers the next request with this path.
        d.fichiers.enqueue(temp_.filePath("logo.bmp"));
        Controle<QPushButton>(&dlg, "BtnChargeLogo")->click();
        // The filter reaches the file dialog as written: description and pattern pairs separated
        // by '|'.
        QCOMPARE(d.demandesFichier.last().filtre,
                 QString("Tous (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|Fichier image JPEG (*.jpg)|*.jpg|"
                         "Fichier image JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"));
        // The label shows the chosen picture at once, before OK.
        QCOMPARE(Controle<QLabel>(&dlg, "ImageLogo")->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
        Ok(&dlg);

        QVERIFY(!dlg.isVisible());
        // OK shows exactly one message: the restart warning.
        QCOMPARE(d.Textes(), QStringList{kAvertissement});
        const Reglages lu = ChargeReglages(DossierReglages()).reglages;
        // The same checks run on the live store and on a fresh read of the file, so every value
        // must reach both.
        for (const Reglages* x : std::initializer_list<const Reglages*>{&r, &lu}) {
            QCOMPARE(x->Port, 2);
            QCOMPARE(x->Debit, 19200);
            QCOMPARE(x->StopBits, 2);
            QCOMPARE(x->Parite, 0);
            QCOMPARE(x->DataBits, 3);
            QCOMPARE(x->FrequenceAcquisition, 250);
            // A folder setting gains a trailing '/' when stored.
            QCOMPARE(Q(x->Rapports), temp_.filePath("dossiers") + "/");
            QCOMPARE(x->TaillePolices, 80);
            QCOMPARE(x->PremierePage, 5);
            QCOMPARE(x->Marge, 20);
            QCOMPARE(x->MargeH, 30);
            QCOMPARE(Q(x->Cartouche1), QString("Société Été"));
            QCOMPARE(Q(x->Pages2), QString("Pied"));
            QCOMPARE(Q(x->NomVerifie), QString("M. Vérif"));
            QVERIFY(x->Cartouche && !x->TableauRecap && x->ResultatEssai && x->HeureEssai);
            QCOMPARE(x->NombreSignatures, 2);
            QCOMPARE(x->Organisme, std::string("ORGA"));
            QVERIFY(x->RapportCofrac);
            QCOMPARE(x->NumeroAccreditation, std::string("1-2345"));
            QCOMPARE(x->Mentions, (std::vector<std::string>{"A", "B"}));
            // The logo is kept as the file's raw bytes.
            QVERIFY(x->LogoCofrac == Octets(logo));
        }
        QCOMPARE(Q(r.Base), base_ + "/");
        // The settings file also holds values no control shows here: the program folder, and a
        // tester value expected as "15".
        const FichierIni ini = FichierIni::Lit(DossierReglages() + kFichierReglages);
        QCOMPARE(Q(ini.LitTexte("Repertoires", "Base", "")), base_ + "/");
        QCOMPARE(ini.LitTexte("Testeur", "PressionMaxDegonflage", ""), std::string("15"));
    }

    // Cancel keeps the store; the next opening shows the stored values again.
    void annuler() {
        Reglages r;
        // A copy taken before any change, compared field by field after Cancel.
        const Reglages avant = r;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        Controle<QComboBox>(&dlg, "ComboVitesse")->setCurrentText("1200");
        Controle<QLineEdit>(&dlg, "EditOrganisme")->setText("AUTRE");
        Controle<QCheckBox>(&dlg, "CheckCofrac")->setChecked(true);
        // Reset to the default, a cancelled picture dialog, then a new picture: the pending logo
        // has changed twice before Cancel.
        Controle<QPushButton>(&dlg, "BtnLogoDefaut")->click();
        d.fichiers.enqueue(QString());  // the picture dialog cancelled: nothing changes
        Controle<QPushButton>(&dlg, "BtnChargeLogo")->click();
        const QByteArray logo = EcritImage(temp_.filePath("autre.bmp"), Qt::blue);
        d.fichiers.enqueue(temp_.filePath("autre.bmp"));
        Controle<QPushButton>(&dlg, "BtnChargeLogo")->click();
        // Before Cancel, the dialog holds the new picture's bytes as pending.
        QVERIFY(dlg.LogoEnAttente() == Octets(logo));
        Controle<QTabWidget>(&dlg, "Pages")->setCurrentIndex(2);
        Annule(&dlg);

        // Cancel shows no message, not even the restart warning.
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(r.Debit, avant.Debit);
        QCOMPARE(r.Organisme, avant.Organisme);
        QCOMPARE(r.RapportCofrac, avant.RapportCofrac);
        QVERIFY(r.LogoCofrac == avant.LogoCofrac && r.LogoCofracEnAttente == avant.LogoCofracEnAttente);
        // Cancel writes no settings file.
        QVERIFY(!QFile::exists(Q(DossierReglages()) + kFichierReglages));

        // Reopening the same dialog object must refill every control from the store and return to
        // the first tab, though the third was showing.
        dlg.show();
        QCOMPARE(Controle<QTabWidget>(&dlg, "Pages")->currentIndex(), 0);
        QCOMPARE(Controle<QComboBox>(&dlg, "ComboVitesse")->currentText(), QString("9600"));
        QCOMPARE(Controle<QLineEdit>(&dlg, "EditOrganisme")->text(), QString("ORVALINEX"));
        QVERIFY(!Controle<QCheckBox>(&dlg, "CheckCofrac")->isChecked());
        QVERIFY(dlg.LogoEnAttente() == r.LogoCofrac);
    }

    // A stored rate that is not offered leaves the list without a choice,
    // and OK keeps it.
    void debitNonPropose() {
        Reglages r;
        // 2000 is not in the rate list, so the combo has no current item (-1), and OK must keep
        // 2000 rather than write a listed rate.
        r.Debit = 2000;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        QCOMPARE(Controle<QComboBox>(&dlg, "ComboVitesse")->currentIndex(), -1);
        Ok(&dlg);
        QCOMPARE(r.Debit, 2000);
        QCOMPARE(ChargeReglages(DossierReglages()).reglages.Debit, 2000);
    }

    // The accreditation controls follow the box at opening and on change.
    void activationCofrac_data() {
        QTest::addColumn<bool>("stocke");
        QTest::newRow("coché") << true;
        QTest::newRow("décoché") << false;
    }
    void activationCofrac() {
        QFETCH(bool, stocke);
        Reglages r;
        r.RapportCofrac = stocke;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        // The number field, both logo buttons and the mentions must all share the expected enabled
        // state.
        const auto actifs = [&dlg](bool attendu) {
            for (const char* nom : {"EditNumCofrac", "BtnChargeLogo", "BtnLogoDefaut"})
                QCOMPARE(Controle<QWidget>(&dlg, nom)->isEnabled(), attendu);
            QCOMPARE(Controle<QWidget>(&dlg, "MemoMentions")->isEnabled(), attendu);
        };
        actifs(stocke);
        // Toggled both ways, so the handler is tested on checking and on unchecking.
        Controle<QCheckBox>(&dlg, "CheckCofrac")->setChecked(!stocke);
        actifs(!stocke);
        Controle<QCheckBox>(&dlg, "CheckCofrac")->setChecked(stocke);
        actifs(stocke);
    }

    // "Défaut   " makes the built-in logo the pending one; OK stores it.
    void logoParDefaut() {
        Reglages r;
        // Both logo fields start as other bytes, so the test shows that the default really
        // replaces them.
        r.LogoCofrac = r.LogoCofracEnAttente = "autre";
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        Controle<QCheckBox>(&dlg, "CheckCofrac")->setChecked(true);
        Controle<QPushButton>(&dlg, "BtnLogoDefaut")->click();
        QVERIFY(!Controle<QLabel>(&dlg, "ImageLogo")->pixmap().isNull());
        Ok(&dlg);
        QVERIFY(r.LogoCofrac == LogoCofracDefaut());
        // The default logo is also written as a file of its own in the settings folder.
        QFile f(Q(DossierReglages()) + kFichierLogo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(Octets(f.readAll()) == LogoCofracDefaut());
    }

    void dossierDesRapports() {
        Reglages r;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        // An empty answer is a cancelled folder dialog: the field keeps the stored folder.
        d.dossiers.enqueue(QString());
        Controle<QToolButton>(&dlg, "BtnRapports")->click();
        QCOMPARE(Controle<QLineEdit>(&dlg, "EditRapports")->text(), Q(r.Rapports));
        // The folder dialog opened on the stored folder.
        QCOMPARE(d.demandesDossier, QStringList{Q(r.Rapports)});
        d.dossiers.enqueue(temp_.filePath("choisi"));
        Controle<QToolButton>(&dlg, "BtnRapports")->click();
        // A chosen folder gains a trailing '/' in the field.
        QCOMPARE(Controle<QLineEdit>(&dlg, "EditRapports")->text(), temp_.filePath("choisi") + "/");
        Ok(&dlg);
        QCOMPARE(Q(r.Rapports), temp_.filePath("choisi") + "/");
    }

    // A dossier folder typed in the dialog is created at OK, so that the
    // file dialogs open there; one that cannot be is reported.
    void dossierDesRapportsCree_data() {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<bool>("cree");
        QTest::newRow("nouveau") << "nouveau/rapports" << true;
        // A plain file in the way makes creating the folder fail.
        QTest::newRow("sous un fichier") << "fichier/rapports" << false;
    }
    void dossierDesRapportsCree() {
        QFETCH(QString, dossier);
        QFETCH(bool, cree);
        // The file "fichier" exists in both rows; only the second row tries to create a folder
        // beneath it.
        QFile fichier(temp_.filePath("fichier"));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        Reglages r;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        Controle<QLineEdit>(&dlg, "EditRapports")->setText(temp_.filePath(dossier));
        Ok(&dlg);
        QCOMPARE(QFileInfo(temp_.filePath(dossier)).isDir(), cree);
        // Only a failed creation gives a message naming the folder, with its '/', as not existing.
        // In the working row the first message is the restart warning, so first() has a message in
        // both rows.
        QCOMPARE(d.Textes().first().startsWith("Le dossier des rapports " + temp_.filePath(dossier) + "/ n'existe pas"),
                 !cree);
    }

    // Tab leaves the mentions for the next control, and types nothing.
    void tabulationQuitteLesMentions() {
        Reglages r;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        // Focus and key events need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto* memo = Controle<QPlainTextEdit>(&dlg, "MemoMentions");
        // The mentions sit on another tab, which must be showing before they can take focus.
        Controle<QTabWidget>(&dlg, "Pages")->setCurrentWidget(memo->parentWidget());
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(!memo->hasFocus());
        QVERIFY(!memo->toPlainText().contains('\t'));
    }

    // A fixed dialog frame: no minimise or maximise button, no resizing.
    void cadreFixe() {
        Reglages r;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes mean the frame cannot be resized.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    }

    // A settings file that cannot be written: the error, and no warning.
    void ecritureImpossible() {
        const QString xdg = temp_.filePath("bloque");
        QDir().mkpath(xdg);
        // A plain file takes the settings folder's name under this config home, so the folder
        // cannot be made and saving fails.
        QFile bloque(xdg + "/Quorvel2");
        QVERIFY(bloque.open(QIODevice::WriteOnly));
        bloque.close();
        qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());
        Reglages r;
        DialoguesScript d;
        TConfigurationDlg dlg(r, base_, d);
        dlg.show();
        Ok(&dlg);
        // Exactly one error message, and it is not the restart warning.
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].genre, GenreMessage::Erreur);
        QVERIFY(d.Dernier() != kAvertissement);
    }
};

// Creates the QApplication the widgets need and runs each private slot as a case, calling init
// before each.
QTEST_MAIN(TestConfigurationDlg)
#include "test_configurationdlg.moc"
