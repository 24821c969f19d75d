#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTest>

#include "dialogues.h"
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
