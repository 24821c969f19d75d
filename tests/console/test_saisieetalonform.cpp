// The calibration entry form: what each field hands to the rules, the known
// consoles filled on leaving the number field, the access code of the fixed
// day, the one error box and the record kept or emptied.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialoguesscript.h"
#include "etalon.h"
#include "qtexte.h"
#include "saisie_etalon.h"
#include "saisieetalonform.h"

using namespace qrv;

namespace {

const QDate kAujourdhui(2026, 12, 11);
const QString kCodeDuJour = QStringLiteral("622111");  // 111226 read backwards
const QString kQuestion = QStringLiteral("Voulez-vous utiliser ces données prédéfinies ?");
const QString kRefus = QStringLiteral("Mot de passe ou données incorrecte");

// Looks up a child control by object name and stops the whole run with qFatal when it is absent,
// so a renamed control fails at once instead of dereferencing a null pointer later.
template <class W>
W* Controle(QWidget* forme, const char* nom) {
    auto* w = forme->findChild<W*>(QString::fromLatin1(nom));
    if (!w) qFatal("control %s missing", nom);
    return w;
}

QLineEdit* Champ(QWidget* f, const char* nom) { return Controle<QLineEdit>(f, nom); }

// The form shown and active, so that leaving a field moves the focus.
struct Banc {
    // Scripted message boxes: each box the form shows is recorded in messages (read back through
    // Textes()), and confirmations take their answer from the reponses queue, which tests fill
    // before acting.
    DialoguesScript dialogues;
    // The form's clock: it reads this value through the lambda below, so changing jour between two
    // showings moves the form's "today".
    QDate jour = kAujourdhui;
    // Declared after dialogues and jour so both exist before the form is built and captures them;
    // no parent widget.
    TSaisieDonneesEtalonForm forme{dialogues, nullptr, [this] { return jour; }};

    // Returns whether the window became active, since the tests that leave a field need real focus
    // changes.
    bool Montre() {
        forme.show();
        forme.activateWindow();
        return QTest::qWaitForWindowActive(&forme);
    }
    // Clears the field, then types key by key, so the input mask and any validator see the text as
    // a user would type it.
    void Tape(const char* nom, const QString& texte) {
        QLineEdit* champ = Champ(&forme, nom);
        champ->setFocus();
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Delete);
        QTest::keyClicks(champ, texte);
    }
    // Types the console number and leaves the field with Tab.
    void QuitteNumero(const QString& numero) {
        Tape("MaskEdit1", numero);
        // Tab moves the focus to the next control, which is what the form treats as leaving the
        // number field.
        QTest::keyClick(Champ(&forme, "MaskEdit1"), Qt::Key_Tab);
    }
    // Fills an entry that passes every rule; saisie changes one field from it at a time, and the
    // three sensor parts are expected back as "Z12345/78".
    void RemplitValide() {
        Tape("MaskEdit1", "2340512");
        Tape("EditNumCapteur1", "Z");
        Tape("EditNumCapteur2", "12345");
        Tape("EditNumCapteur3", "78");
        Controle<QDateEdit>(&forme, "DatePick")->setDate(QDate(2025, 6, 3));
        Tape("EditGain", "12.3456");
        Tape("EditMP", kCodeDuJour);
    }
    void Ok() { QTest::mouseClick(Controle<QPushButton>(&forme, "BtnOK"), Qt::LeftButton); }
};

}  // namespace

class TestSaisieEtalonForm : public QObject {
    Q_OBJECT
private slots:
    void etatInitial();
    void ordreDeTabulation();
    void motDePasseAfficheEnDieses();
    void saisie_data();
    void saisie();
    void refusVideLEnregistrementPrecedent();
    void consolePredefinieOui();
    void consolePredefinieNon();
    void consoleInconnueNeDemandeRien();
    void fenetreQuitteeNeDemandeRien();
    void dateRemiseAAujourdhuiAChaqueAffichage();
    void annulerFermeSansMessage();
};

// Shown once with nothing typed: the masked number shows only its "-", the gain starts at
// "1.0000", the date comes from the clock, and no record exists yet.
void TestSaisieEtalonForm::etatInitial() {
    Banc b;
    QVERIFY(b.Montre());
    QCOMPARE(b.forme.windowTitle(), QStringLiteral("Gestion des données d'étalonnage"));
    QVERIFY(b.forme.isModal());
    QCOMPARE(Champ(&b.forme, "MaskEdit1")->inputMask(), QStringLiteral("000-0000"));
    QCOMPARE(Champ(&b.forme, "MaskEdit1")->text(), QStringLiteral("-"));
    QCOMPARE(Champ(&b.forme, "EditGain")->text(), QStringLiteral("1.0000"));
    for (const char* nom : {"EditNumCapteur1", "EditNumCapteur2", "EditNumCapteur3", "EditMP"})
        QVERIFY2(Champ(&b.forme, nom)->text().isEmpty(), nom);
    QCOMPARE(Controle<QDateEdit>(&b.forme, "DatePick")->date(), kAujourdhui);
    QCOMPARE(Controle<QPushButton>(&b.forme, "BtnOK")->text(), QStringLiteral("OK"));
    QCOMPARE(Controle<QPushButton>(&b.forme, "BtnAnnuler")->text(), QStringLiteral("Annuler"));
    QVERIFY(b.forme.DonneesEtalon().empty());
}

// Works without showing the form: the focus chain is circular, so walking it from MaskEdit1 ends
// back there.
void TestSaisieEtalonForm::ordreDeTabulation() {
    Banc b;
    const QStringList attendu = {"MaskEdit1", "EditNumCapteur1", "EditNumCapteur2", "EditNumCapteur3", "DatePick",
                                 "EditGain",  "EditMP",          "BtnOK",           "BtnAnnuler"};
    // The named controls in the order the focus chain visits them.
    QStringList ordre;
    QWidget* w = Champ(&b.forme, "MaskEdit1");
    do {
        // Only the named controls that take Tab focus are kept, so labels and unnamed inner
        // widgets drop out of the list.
        if (attendu.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus)) ordre << w->objectName();
        w = w->nextInFocusChain();
    } while (w != Champ(&b.forme, "MaskEdit1"));
    QCOMPARE(ordre, attendu);
}

// The text stays the typed code while the display shows one '#' per character.
void TestSaisieEtalonForm::motDePasseAfficheEnDieses() {
    Banc b;
    QVERIFY(b.Montre());
    b.Tape("EditMP", kCodeDuJour);
    QCOMPARE(Champ(&b.forme, "EditMP")->text(), kCodeDuJour);
    QCOMPARE(Champ(&b.forme, "EditMP")->displayText(), QStringLiteral("######"));
}

// One field changed from a valid entry at a time: each must reach the rules.
void TestSaisieEtalonForm::saisie_data() {
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("accepte");

    // An empty field name leaves the valid entry untouched; the other rows show the rules at their
    // edges, for example gain 72.8999 accepted but 72.9 refused, and a comma not taken as the
    // decimal point.
    QTest::newRow("entrée valide") << "" << "" << true;
    QTest::newRow("console 199") << "MaskEdit1" << "1990512" << false;
    QTest::newRow("console 919") << "MaskEdit1" << "9190512" << true;
    QTest::newRow("console de mois 13") << "MaskEdit1" << "2340113" << false;
    QTest::newRow("console incomplète") << "MaskEdit1" << "234" << false;
    QTest::newRow("lettre minuscule") << "EditNumCapteur1" << "z" << false;
    QTest::newRow("deux lettres") << "EditNumCapteur1" << "ZA" << false;
    QTest::newRow("capteur 100000") << "EditNumCapteur2" << "100000" << false;
    QTest::newRow("capteur non numérique") << "EditNumCapteur2" << "12a45" << false;
    QTest::newRow("suffixe 100") << "EditNumCapteur3" << "100" << false;
    QTest::newRow("gain 72.9") << "EditGain" << "72.9" << false;
    QTest::newRow("gain 72.8999") << "EditGain" << "72.8999" << true;
    QTest::newRow("gain 0") << "EditGain" << "0" << true;
    QTest::newRow("gain à la virgule") << "EditGain" << "12,3456" << false;
    QTest::newRow("mot de passe d'hier") << "EditMP" << "621101" << false;
    QTest::newRow("mot de passe à l'endroit") << "EditMP" << "111226" << false;
    QTest::newRow("mot de passe vide") << "EditMP" << "" << false;
}

// Either outcome closes the form; a refusal shows exactly one error box and leaves no record, and
// an acceptance shows none and yields a record that decodes back to the typed fields.
void TestSaisieEtalonForm::saisie() {
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(bool, accepte);
    Banc b;
    QVERIFY(b.Montre());
    b.RemplitValide();
    // Tape takes a C string; the control names are plain ASCII, so Latin-1 keeps them intact.
    if (!champ.isEmpty()) b.Tape(champ.toLatin1().constData(), texte);
    b.Ok();

    QVERIFY(!b.forme.isVisible());
    if (!accepte) {
        QCOMPARE(b.forme.result(), int(QDialog::Rejected));
        QCOMPARE(b.dialogues.Textes(), QStringList{kRefus});
        QCOMPARE(b.dialogues.messages.first().genre, GenreMessage::Erreur);
        QVERIFY(b.forme.DonneesEtalon().empty());
        return;
    }
    QCOMPARE(b.forme.result(), int(QDialog::Accepted));
    QVERIFY(b.dialogues.messages.isEmpty());
    const std::string& enregistrement = b.forme.DonneesEtalon();
    QCOMPARE(enregistrement.size(), kLongueurEnregistrement);
    const auto valeurs = DecodeEtalon(enregistrement);
    QVERIFY(valeurs.has_value());
    // Compared with the field text, mask dash included, for example "234-0512".
    const QString console = Champ(&b.forme, "MaskEdit1")->text();
    QCOMPARE(Q(valeurs->Numero), console);
    QCOMPARE(Q(valeurs->Capteur), QStringLiteral("Z12345/78"));
    QCOMPARE(valeurs->DateEtalonnage, (DateCalendrier{2025, 6, 3}));
    // The field text parsed as a double, so "0" is expected back as 0.0.
    QCOMPARE(valeurs->Gain, Champ(&b.forme, "EditGain")->text().toDouble());
    // The two gain rows at the ends of the accepted range also pin the record's first three bytes.
    if (texte == "72.8999") QCOMPARE(enregistrement.substr(0, 3), std::string(3, char(89 + 37)));
    if (texte == "0") QCOMPARE(enregistrement.substr(0, 3), std::string(3, char(37)));
}

// A refused OK after an accepted one must not leave the earlier record behind.
void TestSaisieEtalonForm::refusVideLEnregistrementPrecedent() {
    Banc b;
    QVERIFY(b.Montre());
    b.RemplitValide();
    b.Ok();
    QVERIFY(!b.forme.DonneesEtalon().empty());

    QVERIFY(b.Montre());
    // Only the gain is retyped on the second showing, so the refusal comes from 72.9 alone.
    b.Tape("EditGain", "72.9");
    b.Ok();
    QCOMPARE(b.forme.result(), int(QDialog::Rejected));
    QCOMPARE(b.dialogues.Textes(), QStringList{kRefus});
    QVERIFY(b.forme.DonneesEtalon().empty());
}

// The answer is queued before leaving the field, because the question box comes during the Tab.
void TestSaisieEtalonForm::consolePredefinieOui() {
    Banc b;
    QVERIFY(b.Montre());
    b.dialogues.reponses.enqueue(Bouton::Oui);
    b.QuitteNumero("2870306");

    QCOMPARE(b.dialogues.Textes(), QStringList{kQuestion});
    QCOMPARE(b.dialogues.messages.first().genre, GenreMessage::Confirmation);
    // Answering yes fills in the code of the day and accepts the form by itself, closing it with
    // the known console's values.
    QVERIFY(!b.forme.isVisible());
    QCOMPARE(b.forme.result(), int(QDialog::Accepted));
    QCOMPARE(Champ(&b.forme, "EditMP")->text(), kCodeDuJour);
    const auto valeurs = DecodeEtalon(b.forme.DonneesEtalon());
    QVERIFY(valeurs.has_value());
    QCOMPARE(Q(valeurs->Numero), QStringLiteral("287-0306"));
    QCOMPARE(Q(valeurs->Capteur), QStringLiteral("V00450/14"));
    QCOMPARE(valeurs->DateEtalonnage, (DateCalendrier{2008, 1, 14}));
    QCOMPARE(valeurs->Gain, 15.5423);
}

// Answering no still fills the known console's fields but leaves the code empty, builds no record,
// and keeps the form open.
void TestSaisieEtalonForm::consolePredefinieNon() {
    Banc b;
    QVERIFY(b.Montre());
    b.dialogues.reponses.enqueue(Bouton::Non);
    b.QuitteNumero("2870306");

    QCOMPARE(b.dialogues.Textes(), QStringList{kQuestion});
    QVERIFY(b.forme.isVisible());
    QCOMPARE(Champ(&b.forme, "EditNumCapteur1")->text(), QStringLiteral("V"));
    QCOMPARE(Champ(&b.forme, "EditNumCapteur2")->text(), QStringLiteral("00450"));
    QCOMPARE(Champ(&b.forme, "EditNumCapteur3")->text(), QStringLiteral("14"));
    QCOMPARE(Controle<QDateEdit>(&b.forme, "DatePick")->date(), QDate(2008, 1, 14));
    QCOMPARE(Champ(&b.forme, "EditGain")->text(), QStringLiteral("15.5423"));
    QVERIFY(Champ(&b.forme, "EditMP")->text().isEmpty());
    QVERIFY(b.forme.DonneesEtalon().empty());
    // The focus went on to the next field as usual.
    QCOMPARE(QApplication::focusWidget(), Champ(&b.forme, "EditNumCapteur1"));

    // Typing the code by hand then gives the same console's record.
    b.Tape("EditMP", kCodeDuJour);
    b.Ok();
    QCOMPARE(b.forme.result(), int(QDialog::Accepted));
    QCOMPARE(Q(DecodeEtalon(b.forme.DonneesEtalon()).value().Capteur), QStringLiteral("V00450/14"));
}

// A number with no known console asks nothing and changes no field.
void TestSaisieEtalonForm::consoleInconnueNeDemandeRien() {
    Banc b;
    QVERIFY(b.Montre());
    b.QuitteNumero("2880306");
    QVERIFY(b.dialogues.messages.isEmpty());
    QVERIFY(Champ(&b.forme, "EditNumCapteur1")->text().isEmpty());
    QCOMPARE(Champ(&b.forme, "EditGain")->text(), QStringLiteral("1.0000"));
    QVERIFY(b.forme.isVisible());
}

// Another window taking the focus is not leaving the field.
void TestSaisieEtalonForm::fenetreQuitteeNeDemandeRien() {
    // The number is typed but the focus leaves by window activation, not by Tab, so no question
    // may follow.
    Banc b;
    QVERIFY(b.Montre());
    b.Tape("MaskEdit1", "2870306");
    QWidget autre;
    autre.show();
    autre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&autre));
    QVERIFY(b.dialogues.messages.isEmpty());
    QVERIFY(Champ(&b.forme, "EditNumCapteur1")->text().isEmpty());
}

// Each showing resets the date to the clock, whatever the user picked before hiding.
void TestSaisieEtalonForm::dateRemiseAAujourdhuiAChaqueAffichage() {
    Banc b;
    auto* date = Controle<QDateEdit>(&b.forme, "DatePick");
    QVERIFY(b.Montre());
    QCOMPARE(date->date(), kAujourdhui);
    date->setDate(QDate(2020, 2, 29));
    b.forme.hide();

    b.jour = QDate(2027, 1, 2);
    QVERIFY(b.Montre());
    QCOMPARE(date->date(), QDate(2027, 1, 2));
    // The access code follows the clock too: today's code, not the old one.
    b.RemplitValide();
    b.Ok();
    QCOMPARE(b.dialogues.Textes(), QStringList{kRefus});
    QVERIFY(b.Montre());
    // Cleared so the last check sees only what the second OK shows.
    b.dialogues.messages.clear();
    // The same reversed-day rule as kCodeDuJour, applied to the new day.
    b.Tape("EditMP", "721020");  // 020127 read backwards
    b.Ok();
    QCOMPARE(b.forme.result(), int(QDialog::Accepted));
    QVERIFY(b.dialogues.messages.isEmpty());
}

// Cancel closes as rejected with no box and, unlike a refused OK, keeps the record of the earlier
// accepted entry.
void TestSaisieEtalonForm::annulerFermeSansMessage() {
    Banc b;
    QVERIFY(b.Montre());
    b.RemplitValide();
    b.Ok();
    const std::string precedent = b.forme.DonneesEtalon();

    QVERIFY(b.Montre());
    QTest::mouseClick(Controle<QPushButton>(&b.forme, "BtnAnnuler"), Qt::LeftButton);
    QVERIFY(!b.forme.isVisible());
    QCOMPARE(b.forme.result(), int(QDialog::Rejected));
    QVERIFY(b.dialogues.messages.isEmpty());
    QCOMPARE(b.forme.DonneesEtalon(), precedent);
}

// The test class is a Q_OBJECT declared in this source, hence the moc include that follows.
QTEST_MAIN(TestSaisieEtalonForm)
#include "test_saisieetalonform.moc"
