#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "dialogues.h"
#include "dossierprogramme.h"
#include "qtexte.h"

using namespace qrv;

namespace {
// Types each character as a key press carrying that text (QTest's key
// clicks take only Latin-1 letters).
void Tape(QWidget* w, const QString& texte) {
    for (const QChar c : texte) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &appui);
    }
}
}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void lignesDuProgramme() {
        QCOMPARE(Dialogues::Lignes("a\r\nb\n\rc\rd\ne"), QString("a\nb\nc\nd\ne"));
    }

    void filtresEnFormeQt_data() {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("dossiers") << "Rapports d'essais (*.QRV)|*.QRV" << "Rapports d'essais (*.QRV)";
        QTest::newRow("sans motif") << "Rapports de tests à l'air|*.QRV" << "Rapports de tests à l'air (*.QRV)";
        QTest::newRow("plusieurs") << "Tout (*.jpg;*.bmp)|*.jpg;*.bmp|Bitmaps (*.bmp)|*.bmp"
                                   << "Tout (*.jpg *.bmp);;Bitmaps (*.bmp)";
    }
    void filtresEnFormeQt() {
        QFETCH(QString, filtre);
        QFETCH(QString, attendu);
        QCOMPARE(Dialogues::FiltreQt(filtre), attendu);
    }

    // The base folder in a build tree (pictures beside the executable) and in
    // an installed tree (pictures in the data folder beside bin/), laid out
    // in a scratch folder: the executable's folder wins when it holds the
    // default logo; an installed data folder is found from the executable.
    void dossierProgrammeSelonLaDisposition_data() {
        QTest::addColumn<bool>("logoAcoteDeLExecutable");
        QTest::addColumn<int>("donnees");  // 0 no data folder, 1 empty, 2 with the logo
        QTest::addColumn<QString>("suffixe");  // how the executable's folder is written
        QTest::addColumn<bool>("attenduDonnees");
        QTest::newRow("arbre de construction") << true << 0 << "" << false;
        QTest::newRow("construit puis installe") << true << 2 << "" << false;
        QTest::newRow("installe") << false << 2 << "" << true;
        QTest::newRow("installe, chemin avec /") << false << 2 << "/" << true;
        QTest::newRow("installe, chemin avec /./") << false << 2 << "/./" << true;
        QTest::newRow("dossier de donnees sans logo") << false << 1 << "" << true;
        QTest::newRow("rien d'installe") << false << 0 << "" << false;
    }
    void dossierProgrammeSelonLaDisposition() {
        QFETCH(bool, logoAcoteDeLExecutable);
        QFETCH(int, donnees);
        QFETCH(QString, suffixe);
        QFETCH(bool, attenduDonnees);
        QVERIFY(QDir::isRelativePath(DonneesDepuisExecutable()));

        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QString bin = racine.filePath(QStringLiteral("usr/bin"));
        const QString partage = QDir::cleanPath(bin + QLatin1Char('/') + DonneesDepuisExecutable());
        const auto logo = [](const QString& dossier) {
            QFile f(dossier + QStringLiteral("/LOGODEF.BMP"));
            return f.open(QIODevice::WriteOnly) && f.write("BM", 2) == 2;
        };
        QVERIFY(QDir().mkpath(bin));
        if (logoAcoteDeLExecutable) QVERIFY(logo(bin));
        if (donnees > 0) QVERIFY(QDir().mkpath(partage));
        if (donnees > 1) QVERIFY(logo(partage));

        QCOMPARE(DossierProgramme(bin + suffixe), attenduDonnees ? partage : bin);
    }

    // What the dossier file cannot hold never reaches a field, typed or pasted.
    void saisieLimiteeAuFichier() {
        QWidget fenetre;
        auto* ligne = new QLineEdit(&fenetre);
        auto* memo = new QPlainTextEdit(&fenetre);
        auto* combo = new QComboBox(&fenetre);
        combo->setEditable(true);
        FiltreSaisieCp1252(&fenetre);

        Tape(ligne, QString::fromUtf8("Été→€"));
        QCOMPARE(ligne->text(), QString::fromUtf8("Été€"));
        QApplication::clipboard()->setText(QString::fromUtf8("日本 Œuvre"));
        ligne->clear();
        ligne->paste();
        QCOMPARE(ligne->text(), QString::fromUtf8(" Œuvre"));

        memo->setFocus();
        memo->insertPlainText(QString::fromUtf8("ligne 1\nligne → 2"));
        QCOMPARE(memo->toPlainText(), QString::fromUtf8("ligne 1\nligne  2"));

        Tape(combo->lineEdit(), QString::fromUtf8("Réception ✓"));
        QCOMPARE(combo->currentText(), QString::fromUtf8("Réception "));
    }

    // A name typed in the real open dialog without its extension finds the
    // file that has it; a name that exists as typed is taken as it is.
    void ouvertureAjouteLExtension_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("choisi");
        QTest::newRow("sans extension") << "montluc" << "montluc.QRV";
        QTest::newRow("avec extension") << "montluc.QRV" << "montluc.QRV";
        QTest::newRow("autre extension existante") << "notes.txt" << "notes.txt";
    }
    void ouvertureAjouteLExtension() {
        QFETCH(QString, tape);
        QTemporaryDir dossier;
        for (const char* nom : {"montluc.QRV", "notes.txt"}) {
            QFile f(dossier.filePath(QLatin1String(nom)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        DialoguesQt dialogues;
        QTimer::singleShot(0, [tape] {
            QWidget* dialogue = QApplication::activeModalWidget();
            auto* nom = dialogue ? dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            QVERIFY(nom);
            nom->setText(tape);
            QTest::keyClick(nom, Qt::Key_Return);
            if (dialogue->isVisible()) static_cast<QDialog*>(dialogue)->reject();
        });
        const QString choisi = dialogues.OuvrirFichier(DemandeFichier::Ouverture(
            QStringLiteral("Ouvrir"), QStringLiteral("Tous|*"), dossier.path(), QStringLiteral("QRV")));
        QTEST(QFileInfo(choisi).fileName(), "choisi");
    }

    // Enter in the real box presses its default: Yes for a plain question,
    // No for one whose Yes destroys data, so that a double Enter deletes nothing.
    void entreeChoisitLeBoutonParDefaut_data() {
        QTest::addColumn<bool>("destruction");
        QTest::addColumn<bool>("oui");
        QTest::newRow("question") << false << true;
        QTest::newRow("destruction") << true << false;
    }
    void entreeChoisitLeBoutonParDefaut() {
        QFETCH(bool, destruction);
        DialoguesQt dialogues;
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QString texte = QStringLiteral("Supprimer ?");
        QTEST(destruction ? dialogues.ConfirmeDestruction(texte) : dialogues.OuiNon(GenreMessage::Avertissement, texte),
              "oui");
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
