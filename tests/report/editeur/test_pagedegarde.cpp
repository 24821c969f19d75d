// The cover page editor: what reaches the cover, when the dossier is marked
// modified, the logo's folder rule, the picture bytes and the COFRAC box.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <map>

#include "dialoguesscript.h"
#include "pagedegardeform.h"
#include "qtexte.h"
#include "rapport.h"
#include "reglages.h"

using namespace qrv;

namespace {

// This is the filter expected on both picture buttons. It is written as "label|pattern" pairs
// joined by "|", and the dialogs turn it into Qt's own form.
const QString kFiltre = QStringLiteral("Tout (*.jpg;*.bmp)|*.jpg;*.bmp|Fichier image JPEG (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");

// Finds a child widget by type and object name. qFatal stops the whole run when the control is
// absent, so a renamed control in the form halts every test instead of failing one check.
template <class W>
W* Controle(QWidget* page, const QString& nom) {
    auto* w = page->findChild<W*>(nom);
    if (!w) qFatal("control %s missing", qPrintable(nom));
    return w;
}

// Writes a solid 60x30 picture. imageSupplementaire checks that size again after the picture is
// re-encoded into the cover.
void EcritImage(const QString& chemin, Qt::GlobalColor couleur, const char* format = "BMP") {
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(couleur);
    QVERIFY(image.save(chemin, format));
}

// A frame shows a picture exactly when its label holds a non-null pixmap. This is used for the
// "Logo" and "Situation" frames.
bool Montre(QWidget* page, const char* cadre) { return !Controle<QLabel>(page, cadre)->pixmap().isNull(); }

using Champ = std::function<QString(const TCartouche&)>;
// Joins the lines with '\n' so that a list field compares with its editor's text. For example,
// {"ligne 1", "", "ligne 3"} gives "ligne 1\n\nligne 3".
QString Lignes(const TMaStringList& l) {
    QStringList q;
    for (const auto& s : l) q << Q(s);
    return q.join('\n');
}
// Maps each field name used in the _data tables to a reader that returns it as one QString, so a
// field can be compared before and after a key press whatever its type. at() throws on a name
// missing from the map.
const std::map<QString, Champ> kChamps = {
    {"Commune", [](const TCartouche& c) { return Q(c.Commune); }},
    {"Adresse", [](const TCartouche& c) { return Q(c.Adresse); }},
    {"NumDossier", [](const TCartouche& c) { return Q(c.NumDossier); }},
    {"NumSuivi", [](const TCartouche& c) { return Q(c.NumSuivi); }},
    {"MaitreOuvrage", [](const TCartouche& c) { return Q(c.MaitreOuvrage); }},
    {"Client", [](const TCartouche& c) { return Q(c.Client); }},
    {"MaitreOeuvre", [](const TCartouche& c) { return Q(c.MaitreOeuvre); }},
    {"Entreprise", [](const TCartouche& c) { return Q(c.Entreprise); }},
    {"Objectif", [](const TCartouche& c) { return Q(c.Objectif); }},
    {"NumAccreditation", [](const TCartouche& c) { return Q(c.NumAccreditation); }},
    {"Remarques", [](const TCartouche& c) { return Lignes(c.Remarques); }},
    {"MentionsCofrac", [](const TCartouche& c) { return Lignes(c.MentionsCofrac); }},
};

}  // namespace

// Each slot builds its own TRapport, script dialogs and page. The scratch folder, the base folder
// and the settings are shared and are set once in initTestCase.
class TestPageDeGarde : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    // The folder "Programme" inside temp_ holds LOGODEF.BMP, AUTRE.BMP and sous/SOUS.BMP. It is
    // passed to every page as the program's base folder, except in logoAbsent.
    QString base_;
    // The settings carry recognisable values, so the tests can see when they are copied into the
    // dossier.
    Reglages reglages_;

    // A dossier whose cover has something in every field.
    static void Remplit(TRapport& r) {
        TCartouche& c = r.Cartouche;
        c.Commune = "Saint-Étienne";
        c.Adresse = "3 rue des Prés";
        // The 0.25 adds a time of day that the date control does not show. The round trip in
        // chargementSansModification must still give back exactly this value.
        c.DateDebut = DateDelphi(2024, 5, 17) + 0.25;
        c.NumDossier = "D-12";
        c.NumSuivi = "S-7";
        c.MaitreOuvrage = "Ville";
        c.Client = "Client";
        c.MaitreOeuvre = "Bureau";
        c.Entreprise = "Poseur";
        c.Objectif = "Recherches diverses";
        // Type 3 is shown as "Réseau unitaire", and Cofrac 1 enables the accreditation number.
        c.TypeReseau = 3;
        c.Remarques = {"ligne 1", "", "ligne 3"};
        c.Cofrac = 1;
        c.NumAccreditation = "1-0001";
        c.MentionsCofrac = {"M1", "M2"};
        c.LogoSuppl = LogoCofracDefaut();
        // Cleared last, so every test starts from an unmodified dossier and can check that loading
        // alone does not mark it.
        r.Modifie = false;
    }

private slots:
    // photo.jpg lies outside base_. pas-une-image.jpg holds text under a picture extension, so the
    // tests can exercise refused files.
    void initTestCase() {
        base_ = temp_.filePath("Programme");
        QDir().mkpath(base_ + "/sous");
        EcritImage(base_ + "/LOGODEF.BMP", Qt::darkBlue);
        EcritImage(base_ + "/AUTRE.BMP", Qt::darkGreen);
        EcritImage(base_ + "/sous/SOUS.BMP", Qt::red);
        EcritImage(temp_.filePath("photo.jpg"), Qt::yellow, "JPG");
        QFile texte(temp_.filePath("pas-une-image.jpg"));
        QVERIFY(texte.open(QIODevice::WriteOnly));
        texte.write("ceci n'est pas une image");
        // The COFRAC logo here is a plain string. After ticking, it is compared byte for byte with
        // LogoSuppl.
        reglages_.LogoCofrac = "logo des réglages";
        reglages_.NumeroAccreditation = "9-9999";
        reglages_.Mentions = {"LIGNE A", "LIGNE B", "LIGNE C"};
        // Cartouche1 and Pages2 are filled so that choosing a logo can be seen copying them into
        // Entete1 and BasDePage2. Cartouche3 keeps its default and is compared as it is.
        reglages_.Cartouche1 = "Entête un";
        reglages_.Pages2 = "Pied deux";
    }

    // Tab leaves a multi-line field for the next control, as everywhere in
    // the program, and types nothing into the cover.
    void tabulationQuitteLesChampsMultiLignes_data() {
        QTest::addColumn<QString>("champ");
        QTest::newRow("remarques") << "MemoObs";
        QTest::newRow("mentions") << "MemoMentionsCofrac";
    }
    void tabulationQuitteLesChampsMultiLignes() {
        QFETCH(QString, champ);
        TRapport r;
        Remplit(r);
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.show();
        // FormShow and an active window are needed before focus and the Tab key behave as they do
        // for a user.
        page.FormShow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // A plain QWidget is asked for because the remarks are a QPlainTextEdit while the mentions
        // are a QTextEdit.
        auto* memo = Controle<QWidget>(&page, qPrintable(champ));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(!memo->hasFocus());
        page.SauveCartouche();
        // Neither list in the cover may hold a tab after saving.
        for (const auto* lignes : {&r.Cartouche.Remarques, &r.Cartouche.MentionsCofrac})
            for (const std::string& l : *lignes) QVERIFY(l.find('\t') == std::string::npos);
    }

    // Filling the page shows the cover and marks nothing; saving it back
    // gives the same cover.
    void chargementSansModification() {
        TRapport r;
        Remplit(r);
        const TCartouche avant = r.Cartouche;
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.show();
        page.FormShow();
        // The base folder holds LOGODEF.BMP, which is the logo name of a new dossier, so loading
        // raises no message.
        QVERIFY(d.messages.isEmpty());
        QVERIFY(!r.Modifie);
        QCOMPARE(Controle<QLineEdit>(&page, "EditCommune")->text(), QString("Saint-Étienne"));
        QCOMPARE(Controle<QDateEdit>(&page, "DatePick")->date(), QDate(2024, 5, 17));
        // The date is shown with the weekday and the month written out in French.
        QCOMPARE(Controle<QDateEdit>(&page, "DatePick")->text(), QString("vendredi 17 mai 2024"));
        QCOMPARE(Controle<QComboBox>(&page, "ComboTypeReseau")->currentText(), QString("Réseau unitaire"));
        QCOMPARE(Controle<QComboBox>(&page, "ComboObjectifs")->currentText(), QString("Recherches diverses"));
        QCOMPARE(Controle<QPlainTextEdit>(&page, "MemoObs")->toPlainText(), QString("ligne 1\n\nligne 3"));
        QVERIFY(Montre(&page, "Logo") && Montre(&page, "Situation"));
        QVERIFY(Controle<QWidget>(&page, "EditNumCofrac")->isEnabled());
        QCOMPARE(page.focusWidget(), Controle<QWidget>(&page, "EditCommune"));

        // Saving writes every control back into the cover. Each field must come back unchanged,
        // including the time fraction of DateDebut that the date control never shows.
        page.SauveCartouche();
        const TCartouche& c = r.Cartouche;
        QCOMPARE(c.Commune, avant.Commune);
        QCOMPARE(c.Adresse, avant.Adresse);
        QCOMPARE(c.DateDebut, avant.DateDebut);
        QCOMPARE(c.NumDossier, avant.NumDossier);
        QCOMPARE(c.NumSuivi, avant.NumSuivi);
        QCOMPARE(c.MaitreOuvrage, avant.MaitreOuvrage);
        QCOMPARE(c.MaitreOeuvre, avant.MaitreOeuvre);
        QCOMPARE(c.Entreprise, avant.Entreprise);
        QCOMPARE(c.Client, avant.Client);
        QCOMPARE(c.Objectif, avant.Objectif);
        QCOMPARE(c.TypeReseau, avant.TypeReseau);
        QCOMPARE(c.Remarques, avant.Remarques);
        QCOMPARE(c.Logo, avant.Logo);
        QVERIFY(c.LogoSuppl == avant.LogoSuppl);
        QVERIFY(!r.Modifie);
    }

    // One character typed in any field reaches the cover at once and
    // marks the dossier modified.
    void saisieMarqueModifie_data() {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("champ");
        QTest::newRow("commune") << "EditCommune" << "Commune";
        QTest::newRow("adresse") << "EditAdresse" << "Adresse";
        QTest::newRow("dossier") << "EditNum" << "NumDossier";
        QTest::newRow("suivi") << "EditZIP" << "NumSuivi";
        QTest::newRow("ouvrage") << "EditOuvrage" << "MaitreOuvrage";
        QTest::newRow("client") << "EditClient" << "Client";
        QTest::newRow("oeuvre") << "EditOeuvre" << "MaitreOeuvre";
        QTest::newRow("entreprise") << "EditEntreprise" << "Entreprise";
        QTest::newRow("objectif") << "ComboObjectifs" << "Objectif";
        QTest::newRow("accréditation") << "EditNumCofrac" << "NumAccreditation";
        QTest::newRow("remarques") << "MemoObs" << "Remarques";
        QTest::newRow("mentions") << "MemoMentionsCofrac" << "MentionsCofrac";
    }
    void saisieMarqueModifie() {
        QFETCH(QString, controle);
        QFETCH(QString, champ);
        TRapport r;
        Remplit(r);
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        QSignalSpy signal(&page, &TPageDeGardeForm::DossierModifie);
        page.show();
        // ChargeCartouche without FormShow is enough for typing to reach the cover.
        page.ChargeCartouche();
        QWidget* w = Controle<QWidget>(&page, controle);
        // Keys typed into the editable objectives combo go to its line edit.
        if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
        // The cursor is placed at the end of whichever kind of editor it is, so the typed 'x' is
        // appended and the field reads avant + "x".
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) memo->moveCursor(QTextCursor::End);
        if (auto* memo = qobject_cast<QTextEdit*>(w)) memo->moveCursor(QTextCursor::End);
        if (auto* ligne = qobject_cast<QLineEdit*>(w)) ligne->end(false);
        const QString avant = kChamps.at(champ)(r.Cartouche);
        QVERIFY(!r.Modifie);
        // Without a modifier, Key_X types a lowercase "x".
        QTest::keyClick(w, Qt::Key_X);
        QVERIFY(r.Modifie);
        QVERIFY(!signal.isEmpty());
        QCOMPARE(kChamps.at(champ)(r.Cartouche), avant + "x");
        // What the dossier file cannot hold never arrives.
        QKeyEvent fleche(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("→"));
        // The arrow lies outside what the dossier file holds, so the field stays as it was after
        // the 'x'.
        QApplication::sendEvent(w, &fleche);
        QCOMPARE(kChamps.at(champ)(r.Cartouche), avant + "x");
    }

    // Without showing the page, the change signals of the date and of the network combo alone must
    // write the cover.
    void dateEtNatureEcritesAussitot() {
        TRapport r;
        Remplit(r);
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.ChargeCartouche();
        Controle<QDateEdit>(&page, "DatePick")->setDate(QDate(2025, 1, 2));
        // The new date carries no time part, so the 0.25 fraction set by Remplit is gone.
        QCOMPARE(r.Cartouche.DateDebut, DateDelphi(2025, 1, 2));
        QVERIFY(r.Modifie);
        // Cleared here so that the second check sees the combo's own marking.
        r.Modifie = false;
        // The combo index is stored as it is, so index 6 becomes TypeReseau 6, just as type 3
        // showed as the fourth entry.
        Controle<QComboBox>(&page, "ComboTypeReseau")->setCurrentIndex(6);
        QCOMPARE(r.Cartouche.TypeReseau, 6);
        QVERIFY(r.Modifie);
    }

    // A base folder without the logo of a new dossier: the error with the
    // path, no logo shown, the cover keeps the name.
    void logoAbsent() {
        const QString vide = temp_.filePath("vide");
        QDir().mkpath(vide);
        TRapport r;
        DialoguesScript d;
        // Here the base folder is the empty "vide" folder, not base_.
        TPageDeGardeForm page(r, reglages_, vide, d);
        page.ChargeCartouche();
        // The error names the full path that was tried, built from the base folder and the default
        // logo name.
        QCOMPARE(d.Textes(), QStringList{"Impossible d'ouvrir le fichier " + vide + "/LOGODEF.BMP"});
        QCOMPARE(d.messages[0].genre, GenreMessage::Erreur);
        QVERIFY(!Montre(&page, "Logo"));
        // A new dossier's logo name is kept even when its file is missing. Loading it marks
        // nothing, and saving leaves the name as it was.
        QCOMPARE(r.Cartouche.Logo, std::string("LOGODEF.BMP"));
        QVERIFY(!r.Modifie);
        page.SauveCartouche();
        QCOMPARE(r.Cartouche.Logo, std::string("LOGODEF.BMP"));
    }

    // A logo in the program folder is taken by its name, whatever the letter
    // case the folder is given in; one from anywhere else is kept as a copy
    // beside the settings, where the report finds it; a file that is no
    // picture is refused, saying so.
    void dossierDuLogo_data() {
        QTest::addColumn<QString>("choisi");
        QTest::addColumn<QString>("logo");  // empty: refused
        QTest::addColumn<bool>("copie");
        QTest::newRow("base") << "Programme/AUTRE.BMP" << "AUTRE.BMP" << false;
        QTest::newRow("autre casse") << "PROGRAMME/AUTRE.BMP" << "AUTRE.BMP" << false;
        QTest::newRow("sous-dossier") << "Programme/sous/SOUS.BMP" << "SOUS.BMP" << true;
        QTest::newRow("ailleurs") << "photo.jpg" << "photo.jpg" << true;
        QTest::newRow("pas une image") << "pas-une-image.jpg" << "" << false;
    }
    void dossierDuLogo() {
        QFETCH(QString, choisi);
        QFETCH(QString, logo);
        QFETCH(bool, copie);
        // The logo copies folder is emptied before and after each row, so the existence check only
        // sees this row's copy.
        QDir(Q(DossierLogos())).removeRecursively();
        TRapport r;
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.ChargeCartouche();
        // DialoguesScript answers the next file request from this queue and records each request
        // in demandesFichier.
        d.fichiers.enqueue(temp_.filePath(choisi));
        Controle<QPushButton>(&page, "BtnChargeLogo")->click();

        QCOMPARE(d.demandesFichier.size(), 1);
        QCOMPARE(d.demandesFichier[0].titre, QString("Choisissez une image"));
        QCOMPARE(d.demandesFichier[0].filtre, kFiltre);
        QCOMPARE(d.demandesFichier[0].dossier, base_);
        // The dossier is marked modified only when the picture is accepted.
        QCOMPARE(r.Modifie, !logo.isEmpty());
        // Only a file directly in the base folder is kept by name, even when the folder's letter
        // case differs. "Programme/sous/SOUS.BMP" is kept as a copy named "SOUS.BMP" in the logo
        // copies folder.
        QCOMPARE(QFileInfo::exists(Q(DossierLogos()) + logo), copie);
        if (!logo.isEmpty()) {
            QVERIFY(d.messages.isEmpty());
            QCOMPARE(r.Cartouche.Logo, S(logo));
            // Accepting a logo also copies the header and footer texts of the settings into the
            // dossier.
            QCOMPARE(r.Entete1, reglages_.Cartouche1);
            QCOMPARE(r.Entete3, reglages_.Cartouche3);
            QCOMPARE(r.BasDePage2, reglages_.Pages2);
            QVERIFY(!Controle<QLabel>(&page, "Logo")->pixmap().isNull());
            // The report and the cover, opened again, find the same file.
            QVERIFY(!QImage(Q(CheminLogo(r.Cartouche.Logo, S(base_)))).isNull());
        } else {
            QCOMPARE(d.messages.size(), 1);
            QVERIFY(d.Dernier().startsWith(QStringLiteral("Impossible de lire l'image ")));
            // A refused file leaves the default logo name and copies no header.
            QCOMPARE(r.Cartouche.Logo, std::string("LOGODEF.BMP"));
            QVERIFY(r.Entete1.empty());
        }
        QDir(Q(DossierLogos())).removeRecursively();
    }

    // "C&hoisir" keeps the chosen picture as the bytes of a JPEG file; a
    // file that is no picture empties it.
    void imageSupplementaire_data() {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<bool>("lisible");
        QTest::newRow("jpeg") << "photo.jpg" << true;
        QTest::newRow("bitmap") << "Programme/sous/SOUS.BMP" << true;
        QTest::newRow("illisible") << "pas-une-image.jpg" << false;
    }
    void imageSupplementaire() {
        QFETCH(QString, fichier);
        QFETCH(bool, lisible);
        TRapport r;
        Remplit(r);
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.ChargeCartouche();
        // An empty answer stands for a cancelled dialog. The picture must stay as Remplit set it,
        // and the dossier stays unmodified.
        d.fichiers.enqueue(QString());  // cancelled: nothing changes
        Controle<QPushButton>(&page, "BtnChargeSitu")->click();
        QVERIFY(!r.Modifie);
        QVERIFY(r.Cartouche.LogoSuppl == LogoCofracDefaut());

        d.fichiers.enqueue(temp_.filePath(fichier));
        Controle<QPushButton>(&page, "BtnChargeSitu")->click();
        QVERIFY(r.Modifie);
        QCOMPARE(d.demandesFichier.last().filtre, kFiltre);
        const std::string& octets = r.Cartouche.LogoSuppl;
        if (lisible) {
            QVERIFY(d.messages.isEmpty());
            // The bytes begin with the JPEG start marker FF D8 FF, even in the bitmap row, so
            // every accepted picture is stored re-encoded as JPEG.
            QVERIFY(octets.size() > 3 && octets.compare(0, 3, "\xFF\xD8\xFF") == 0);
            const QImage relue = QImage::fromData(QByteArray(octets.data(), qsizetype(octets.size())), "JPG");
            QCOMPARE(relue.size(), QSize(60, 30));
            QVERIFY(Montre(&page, "Situation"));
        } else {
            // An unreadable file empties the picture and still marks the dossier modified.
            QCOMPARE(d.Textes(), QStringList{"Impossible de charger l'image correctement."});
            QVERIFY(octets.empty());
            QVERIFY(!Montre(&page, "Situation"));
        }
        page.SauveCartouche();
        // Saving the page leaves the stored bytes exactly as the button set them.
        QVERIFY(r.Cartouche.LogoSuppl == octets);
    }

    void supprimerEtAucun() {
        TRapport r;
        Remplit(r);
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.ChargeCartouche();
        Controle<QLineEdit>(&page, "EditCommune")->setText("Nouvelle");
        // The typed commune has already reached the cover. The check below shows that removing the
        // logo does not reload it from the cover's old value.
        r.Modifie = false;
        Controle<QPushButton>(&page, "BtnSansLogo")->click();
        QVERIFY(r.Cartouche.Logo.empty() && !Montre(&page, "Logo"));
        QCOMPARE(r.Cartouche.Commune, std::string("Nouvelle"));
        QVERIFY(r.Modifie);
        r.Modifie = false;
        Controle<QPushButton>(&page, "BtnSansSitu")->click();
        QVERIFY(r.Cartouche.LogoSuppl.empty() && !Montre(&page, "Situation"));
        QVERIFY(r.Modifie);
        // An empty logo name shows no logo and reports nothing.
        page.ChargeCartouche();
        QVERIFY(d.messages.isEmpty());
    }

    // Ticking brings the settings' logo, number and mentions; unticking
    // removes the picture and greys the texts, which stay.
    void cofrac() {
        TRapport r;
        DialoguesScript d;
        TPageDeGardeForm page(r, reglages_, base_, d);
        page.ChargeCartouche();
        auto* coche = Controle<QCheckBox>(&page, "CheckCofrac");
        auto* numero = Controle<QLineEdit>(&page, "EditNumCofrac");
        auto* mentions = Controle<QTextEdit>(&page, "MemoMentionsCofrac");
        // In a new dossier COFRAC is off, and both its number and its mentions are disabled.
        QVERIFY(!coche->isChecked() && !numero->isEnabled() && !mentions->isEnabled());

        coche->click();
        QCOMPARE(r.Cartouche.Cofrac, 1);
        QVERIFY(r.Modifie);
        // Ticking copies the settings' logo bytes, accreditation number and mention lines into the
        // cover.
        QVERIFY(r.Cartouche.LogoSuppl == reglages_.LogoCofrac);
        QCOMPARE(r.Cartouche.NumAccreditation, reglages_.NumeroAccreditation);
        QCOMPARE(r.Cartouche.MentionsCofrac, reglages_.Mentions);
        QVERIFY(numero->isEnabled() && mentions->isEnabled());
        QCOMPARE(numero->text(), QString("9-9999"));
        QCOMPARE(mentions->toPlainText(), QString("LIGNE A\nLIGNE B\nLIGNE C"));
        QCOMPARE(mentions->document()->defaultTextOption().alignment(), Qt::AlignHCenter);

        // Leaving the page and coming back keeps all of it.
        page.SauveCartouche();
        // A save and reload round trip keeps the box ticked, the number enabled and the logo
        // bytes.
        page.ChargeCartouche();
        QVERIFY(coche->isChecked() && numero->isEnabled());
        QCOMPARE(numero->text(), QString("9-9999"));
        QVERIFY(r.Cartouche.LogoSuppl == reglages_.LogoCofrac);

        r.Modifie = false;
        // Unticking empties the picture and disables the controls, but the number and the mentions
        // stay in the cover and on screen.
        coche->click();
        QCOMPARE(r.Cartouche.Cofrac, 0);
        QVERIFY(r.Modifie);
        QVERIFY(r.Cartouche.LogoSuppl.empty() && !Montre(&page, "Situation"));
        QVERIFY(!numero->isEnabled() && !mentions->isEnabled());
        QCOMPARE(numero->text(), QString("9-9999"));
        QCOMPARE(r.Cartouche.NumAccreditation, reglages_.NumeroAccreditation);
        QCOMPARE(r.Cartouche.MentionsCofrac, reglages_.Mentions);
        page.SauveCartouche();
        QVERIFY(r.Cartouche.LogoSuppl.empty());
    }
};

QTEST_MAIN(TestPageDeGarde)
#include "test_pagedegarde.moc"
