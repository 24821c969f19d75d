// The test sheet, driven through its controls on a dossier in memory.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "controles.h"
#include "dialoguesscript.h"
#include "editbranchdlg.h"
#include "essaietanchform.h"
#include "saisieeau.h"
#include "qtexte.h"
#include "rapport.h"
#include "test.h"

using namespace qrv;

namespace {

// Fixed instant handed to every dossier that Cree builds, through a lambda given to the TRapport
// constructor, so each test sees the same creation time.
const Instant kCreation{2026, 12, 12, 10, 0, 0};

// What the sheet shows, visible once the page is shown.
bool Visible(QWidget* f, const char* nom) { return C<QWidget>(f, nom)->isVisibleTo(f); }

// Opens the file in binary mode, so the "\r\n" line ends reach the comparison in
// sampleFileRoundTrip byte for byte, with no newline translation.
std::string LitTout(const QString& chemin) {
    std::ifstream f(chemin.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The ofstream is a temporary: it is flushed and closed at the end of this statement, so the file
// is complete before the caller asks the sheet to read it back.
void EcritTout(const QString& chemin, const std::string& contenu) {
    std::ofstream(chemin.toStdString(), std::ios::binary) << contenu;
}

// True only when every pixel equals qRgb(255, 255, 255), which carries full opacity, so a
// transparent pixel also counts as not white. An image with no pixels passes.
bool ToutBlanc(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

// Answers the next modal dialog once the event loop runs it: records its
// caption, then lets `action` close it. `vu` stays false when none opened.
struct ReponseModale {
    // Set only when the timer finds an active modal QDialog. A test that expects no dialog checks
    // that it stays false.
    bool vu = false;
    QString titre;
    // Must be called before the action that opens the dialog, because that dialog's own event loop
    // then blocks. The zero-delay timer fires inside that loop. The timer keeps a pointer to this
    // object, so it must still exist when the event loop next runs.
    void Arme(std::function<void(QDialog*)> action) {
        QTimer::singleShot(0, qApp, [this, action] {
            // The active modal widget may be null or may not be a QDialog. In both cases
            // qobject_cast gives null, and the reply does nothing.
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            vu = true;
            titre = d->windowTitle();
            action(d);
            // A check that failed inside leaves no dialog waiting.
            if (QTest::currentTestFailed() && d->isVisible()) d->reject();
        });
    }
};

}  // namespace

// A Qt Test object. Each private slot is run as a test. init and cleanup run around each one, and
// a slot ending in _data supplies the rows of the slot of the same name.
class TestEssaiEtanch : public QObject {
    Q_OBJECT

    std::unique_ptr<TRapport> r_;
    // Records every message the sheet shows and hands out the answers queued in reponses. Tests
    // read messages, their kind and Dernier() to check what was said.
    DialoguesScript d_;
    // Declared after r_ and d_, so it is destroyed before them. The form is built on references to
    // *r_ and d_.
    std::unique_ptr<TEssaiEtanchForm> f_;
    // Count how many times the sheet called the LancerTest and ModifierTestEau services. rerun and
    // noCurrentTestClears compare them against 0 or 1.
    int lancer_ = 0;
    int eau_ = 0;
    // Returned by the LiaisonPrete service. rerun sets it to false to check that nothing starts
    // and nothing is asked.
    bool liaison_ = true;  // a run can start

    // Drops the old form first, because it still refers to the dossier and the dialogue script
    // that the following lines replace. The debug flag only changes whether the sample file
    // buttons are shown, as sampleFileButtonsOnlyInDebug checks.
    void Cree(bool debug = false) {
        f_.reset();
        d_ = DialoguesScript();
        lancer_ = eau_ = 0;
        liaison_ = true;
        // The dossier's clock always returns kCreation.
        r_ = std::make_unique<TRapport>([] { return kCreation; });
        TEssaiEtanchForm::Services s;
        s.LancerTest = [this] { ++lancer_; };
        s.ModifierTestEau = [this] { ++eau_; };
        s.LiaisonPrete = [this] { return liaison_; };
        // The services are lambdas capturing this, so they bump the counters of whichever test
        // object built the form.
        f_ = std::make_unique<TEssaiEtanchForm>(*r_, d_, debug, s);
        // A known starting size. curve() later enlarges it to 1400×1000 and expects the graph
        // label to grow.
        f_->resize(1100, 700);
    }

    // A new current test of that kind, filled with recognisable values.
    TTest& Nouveau(const std::string& type, const std::string& methode = "100mB-85mB") {
        // The added test becomes the one the sheet loads on its next ChargeEssai, as every test
        // below relies on.
        TTest& t = r_->AjouteTest();
        t.TypeTest = type;
        t.Methode = methode;
        t.Commune = "Lyon";
        t.Regard1 = "R1";
        t.Regard2 = "R2";
        t.Diametre = "300";
        t.RefBranchement = "BR-7";
        t.NbBranchements = "4";
        t.Resultat = "CONFORME";
        // Each value appears on the sheet in a form that is easy to spot: "86.2" as "86.2 mB", and
        // "30" as "30 s" or "30 min" depending on the kind of test.
        t.PressionFinale = "86.2";
        t.DureeEffective = "300";
        t.AppointTolere = "1.50";
        t.AppointEffectif = "0.80";
        t.DureeTest = "30";
        t.Materiau = "PVC";
        return t;
    }
    // Adds the test and loads it at once. Tests that change fields afterwards must call
    // ChargeEssai again for the sheet to show them.
    TTest& Montre(const std::string& type, const std::string& methode = "100mB-85mB") {
        TTest& t = Nouveau(type, methode);
        f_->ChargeEssai();
        return t;
    }
    // Looks for a label, then a line edit, then a group box with that object name, and returns the
    // first match's text or title. With no match, qFatal aborts the whole run, so no return
    // follows.
    QString Texte(const char* nom) const {
        if (auto* l = f_->findChild<QLabel*>(QLatin1String(nom))) return l->text();
        if (auto* e = f_->findChild<QLineEdit*>(QLatin1String(nom))) return e->text();
        if (auto* g = f_->findChild<QGroupBox*>(QLatin1String(nom))) return g->title();
        qFatal("no text control %s", nom);
    }
    // The image of the GraphTest label's pixmap, which is where the sheet draws the pressure
    // curve.
    QImage Courbe() const { return C<QLabel>(f_.get(), "GraphTest")->pixmap().toImage(); }

private slots:
    // A fresh dossier, script and form before each test, so no state carries from one test to the
    // next.
    void init() { Cree(); }
    void cleanup() { f_.reset(); }

    // Nine rows: each kind of work for air and for water, plus a joint, which appears only for
    // air.
    void layoutByKind_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("groupe");
        QTest::addColumn<QString>("regard1");
        QTest::addColumn<bool>("regard2");
        QTest::addColumn<QString>("branc");  // caption of NameBranc
        QTest::addColumn<QString>("nbBranch");  // the branch count shown, or the reference typed
        QTest::addColumn<bool>("bouton");
        QTest::addColumn<QString>("longueur");  // "" when the lengths are hidden
        QTest::addColumn<bool>("diametre");
        QTest::addColumn<QString>("blocTest");
        const QString lg = QStringLiteral("Longueur totale (ml) :");
        const QString air = QStringLiteral("Test à l'air"), eau = QStringLiteral("Test à l'eau");
        QTest::newRow("air canalisation") << "TEST A L'AIR DE CANALISATION" << "Canalisation" << "Du regard :" << true
                                          << "Branchement :" << "4" << true << lg << true << air;
        QTest::newRow("air branchement regard")
            << "TEST A L'AIR DE BRANCHEMENT (REGARD)" << "Branchement sur Regard" << "Au regard :" << false << "Branchement :"
            << "BR-7" << false << lg << true << air;
        QTest::newRow("air regard") << "TEST A L'AIR DE REGARD" << "Regard" << "Regard :" << false << "Branchement :"
                                    << "4" << true << "Profondeur totale (m):" << true << air;
        QTest::newRow("air branchement canal")
            << "TEST A L'AIR DE BRANCHEMENT (CANAL.)" << "Branchement sur canalisation" << "Du regard :" << true
            << "Branchement :" << "BR-7" << false << lg << true << air;
        QTest::newRow("air joint") << "TEST A L'AIR DE JOINT" << "Joint" << "Du regard :" << true << "Joint :" << "BR-7"
                                   << false << "" << false << air;
        QTest::newRow("eau canalisation") << "TEST A L'EAU DE CANALISATION" << "Canalisation" << "Du regard :" << true
                                          << "Branchement :" << "4" << true << lg << true << eau;
        QTest::newRow("eau branchement regard")
            << "TEST A L'EAU DE BRANCHEMENT (REGARD)" << "Branchement sur Regard" << "Au regard :" << false << "Branchement :"
            << "BR-7" << false << lg << true << eau;
        QTest::newRow("eau regard") << "TEST A L'EAU DE REGARD" << "Regard" << "Regard :" << false << "Branchement :"
                                    << "4" << true << "Profondeur totale (m):" << true << eau;
        QTest::newRow("eau branchement canal")
            << "TEST A L'EAU DE BRANCHEMENT (CANAL.)" << "Branchement sur canalisation" << "Du regard :" << true
            << "Branchement :" << "BR-7" << false << lg << true << eau;
    }
    // Compares the captions, the visibility of each control and the values shown for every kind of
    // work.
    void layoutByKind() {
        QFETCH(QString, type);
        QFETCH(QString, groupe);
        QFETCH(QString, regard1);
        QFETCH(bool, regard2);
        QFETCH(QString, branc);
        QFETCH(QString, nbBranch);
        QFETCH(bool, bouton);
        QFETCH(QString, longueur);
        QFETCH(bool, diametre);
        QFETCH(QString, blocTest);
        // A manhole first, so that nothing of its layout may stay behind.
        Montre("TEST A L'AIR DE REGARD");
        // Water kinds are given "METHODE W" and air kinds "100mB-85mB".
        Montre(S(type), type.contains(QStringLiteral("EAU")) ? "METHODE W" : "100mB-85mB");
        QWidget* f = f_.get();
        QCOMPARE(Texte("GroupeOuvrage"), groupe);
        QCOMPARE(Texte("NameReg1"), regard1);
        QCOMPARE(Visible(f, "NameReg2"), regard2);
        QCOMPARE(Visible(f, "Reg2"), regard2);
        QVERIFY(Visible(f, "NameBranc"));
        QCOMPARE(Texte("NameBranc"), branc);
        // Whichever of the reference field and the branch count is visible decides what is read.
        // In "air branchement regard" the reference shows "BR-7" and there is no list button. In
        // "air canalisation" the count shows "4" and the button is there.
        const bool reference = Visible(f, "RefBranch");
        QCOMPARE(Visible(f, "NbBranchTest"), !reference);
        QCOMPARE(Texte(reference ? "RefBranch" : "NbBranchTest"), nbBranch);
        QCOMPARE(reference, !bouton);  // a branch or a joint: its reference, no list
        QCOMPARE(Visible(f, "BoutonBranchTest"), bouton);
        QCOMPARE(Visible(f, "NameLong"), !longueur.isEmpty());
        QCOMPARE(Visible(f, "LongTotal"), !longueur.isEmpty());
        QCOMPARE(Visible(f, "Long"), !longueur.isEmpty());
        if (!longueur.isEmpty()) QCOMPARE(Texte("NameLong"), longueur);
        QCOMPARE(Visible(f, "NameDiam"), diametre);
        QCOMPARE(Visible(f, "Diam"), diametre);
        // Nouveau leaves CoteA empty, so the sides stay hidden in every row. The sides test shows
        // them for water once CoteA is set.
        QVERIFY(!Visible(f, "CoteA"));
        QCOMPARE(Texte("GroupeTest"), blocTest);
        QCOMPARE(Texte("Reg1"), QStringLiteral("R1"));
    }

    // The lengths read as lengths again after a manhole.
    void lengthLabelsComeBack() {
        // A manhole relabels the lengths as a depth. The next pipe must put the tested-length
        // caption back.
        Montre("TEST A L'AIR DE REGARD");
        Montre("TEST A L'AIR DE CANALISATION");
        QCOMPARE(Texte("NameLongTest"), QStringLiteral("Longueur testée (ml) :"));
    }

    // A kind the sheet does not know keeps the layout, not the figures.
    void unknownKindKeepsLayoutOnly() {
        // The pipe is loaded first, so that the layout kept for the unknown kind can be seen to be
        // the pipe's.
        Montre("TEST A L'AIR DE CANALISATION");
        TTest& t = Montre("TEST A L'EAU DE BOITE DE BRANCHEMENT", "METHODE W");
        QCOMPARE(Texte("GroupeOuvrage"), QStringLiteral("Canalisation"));
        // The tolerance figure is left blank, while the location fields still show the test's
        // values.
        QCOMPARE(Texte("PDiff"), QString());
        QCOMPARE(Texte("EditCommune"), QStringLiteral("Lyon"));
        // The unknown water kind still counts as editable by the water-test editor.
        QVERIFY(EstModifiableALEau(t));
    }

    // Eleven columns: the kind, method, start pressure and verdict going in, and the captions and
    // values expected in the result block, with whether its last line shows.
    void resultBlock_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("methode");
        QTest::addColumn<QString>("pression");
        QTest::addColumn<QString>("resultat");
        QTest::addColumn<QString>("namePDiff");
        QTest::addColumn<QString>("pDiff");
        QTest::addColumn<QString>("dureTest");
        QTest::addColumn<QString>("namePFinale");
        QTest::addColumn<QString>("pFinale");
        QTest::addColumn<QString>("tFinal");
        QTest::addColumn<bool>("derniereLigne");
        const char* air = "TEST A L'AIR DE CANALISATION";
        const char* eau = "TEST A L'EAU DE CANALISATION";
        QTest::newRow("air conforme") << air << "100mB-85mB" << "100" << "CONFORME" << "Chute de pression tolérée :"
                                      << "15 mB" << "30 s" << "Pression finale :" << "86.2 mB" << "300 s" << true;
        QTest::newRow("air non conforme") << air << "100mB-85mB" << "100" << "NON CONFORME"
                                          << "Chute de pression tolérée :" << "15 mB" << "30 s"
                                          << "Pression finale :" << "86.2 mB" << "300 s" << true;
        QTest::newRow("air interrompu") << air << "100mB-85mB" << "100" << "INTERRUPTION DU TEST PAR OPERATEUR"
                                        << "Chute de pression tolérée :" << "15 mB" << "30 s"
                                        << "Pression finale :" << "86.2 mB" << "300 s" << false;
        QTest::newRow("air depression") << air << "Non Standard" << "-100" << "CONFORME"
                                        << "Elévation de pression tolérée :" << "15 mB" << "30 s"
                                        << "Pression finale :" << "86.2 mB" << "300 s" << true;
        QTest::newRow("eau appoint sans verdict") << eau << "METHODE W" << "100" << "NON EFFECTUE"
                                                  << "Appoint en eau toléré :" << "1.50 Litres" << "30 min"
                                                  << "Appoint effectif :" << "0.80 l" << "300 min" << true;
        QTest::newRow("eau sans appoint conforme") << eau << "SANS APPOINT" << "100" << "CONFORME"
                                                   << "Chute de pression tolérée :" << "15 mB" << "30 s"
                                                   << "Pression finale :" << "86.2 mB" << "300 s" << true;
        QTest::newRow("eau sans appoint sans verdict") << eau << "SANS APPOINT" << "100" << ""
                                                       << "Chute de pression tolérée :" << "15 mB" << "30 s"
                                                       << "Pression finale :" << "86.2 mB" << "300 s" << false;
    }
    // Every pressure row expects a tolerance of "15 mB". The "METHODE W" row shows a refill
    // tolerance in litres and durations in minutes instead.
    void resultBlock() {
        QFETCH(QString, type);
        QFETCH(QString, methode);
        QFETCH(QString, pression);
        QFETCH(QString, resultat);
        QFETCH(QString, namePDiff);
        QFETCH(QString, pDiff);
        QFETCH(QString, dureTest);
        QFETCH(QString, namePFinale);
        QFETCH(QString, pFinale);
        QFETCH(QString, tFinal);
        QFETCH(bool, derniereLigne);
        // The fields are set before ChargeEssai, because the sheet reads the test only when it
        // loads it.
        TTest& t = Nouveau(S(type), S(methode));
        t.PressionDepart = S(pression);
        t.Resultat = S(resultat);
        f_->ChargeEssai();
        // The start pressure is shown with " mB" added. In "air depression", "-100" gives "-100
        // mB" and the caption speaks of a rise rather than a drop.
        QCOMPARE(Texte("PTest"), pression + QStringLiteral(" mB"));
        QCOMPARE(Texte("Proto"), methode);
        QCOMPARE(Texte("NamePDiff"), namePDiff);
        QCOMPARE(Texte("PDiff"), pDiff);
        QCOMPARE(Texte("DureTest"), dureTest);
        QCOMPARE(Texte("NamePFinale"), namePFinale);
        QCOMPARE(Texte("Pfinale"), pFinale);
        QCOMPARE(Texte("Tfinal"), tFinal);
        // The last line is hidden for an operator interruption, and also for an empty verdict
        // under "SANS APPOINT".
        for (const char* nom : {"NamePFinale", "Pfinale", "NameTFinal", "Tfinal"})
            QCOMPARE(Visible(f_.get(), nom), derniereLigne);
        QVERIFY(Visible(f_.get(), "DureTest"));
    }

    // The match is on the exact uppercase text. "Conforme" in other case and "NON EFFECTUE" both
    // fall back to black.
    void verdictColour_data() {
        QTest::addColumn<QString>("resultat");
        QTest::addColumn<QColor>("couleur");
        const QColor vert(0, 128, 0), rouge(255, 0, 0), noir(0, 0, 0);
        QTest::newRow("conforme") << "CONFORME" << vert;
        QTest::newRow("non conforme") << "NON CONFORME" << rouge;
        QTest::newRow("pressurisation") << "PRESSURISATION IMPOSSIBLE" << rouge;
        QTest::newRow("non maintien") << "NON MAINTIEN DE PRESSION PAR OPERATEUR" << rouge;
        QTest::newRow("interruption") << "INTERRUPTION DU TEST PAR OPERATEUR" << rouge;
        QTest::newRow("non effectue") << "NON EFFECTUE" << noir;
        QTest::newRow("vide") << "" << noir;
        QTest::newRow("casse differente") << "Conforme" << noir;
    }
    void verdictColour() {
        QFETCH(QString, resultat);
        QFETCH(QColor, couleur);
        Montre("TEST A L'AIR DE CANALISATION").Resultat = "NON CONFORME";
        f_->ChargeEssai();  // red first: black must be set, not left
        // TestCourant() gives back the test loaded above, so this second ChargeEssai recolours the
        // same sheet.
        r_->TestCourant()->Resultat = S(resultat);
        f_->ChargeEssai();
        auto* status = C<QLabel>(f_.get(), "Status");
        QCOMPARE(status->text(), resultat);
        // The colour is read from the WindowText role of the label's palette, and every verdict
        // must also be shown in bold.
        QCOMPARE(status->palette().color(QPalette::WindowText), couleur);
        QVERIFY(status->font().bold());
    }

    // Filling stores nothing, not even what the controls cannot show.
    void fillStoresNothing() {
        // The values are chosen so that some cannot be shown by their list: "siphon" in Ecoulement
        // and 9 in TypeReseau.
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        t.Ecoulement = "siphon";
        t.Voirie = "Chemin";
        t.Impregnation = "";
        t.TypeReseau = 9;
        t.Emplacement = "Sous un pont";
        t.Observations = {"ligne 1", "ligne 2"};
        t.SousNappe = 1;
        t.ProfNappe = "2.5";
        const TTest avant = t;
        QSignalSpy signal(f_.get(), &TEssaiEtanchForm::DossierModifie);
        f_->ChargeEssai();
        QCOMPARE(t.Ecoulement, avant.Ecoulement);
        QCOMPARE(t.Voirie, avant.Voirie);
        QCOMPARE(t.Impregnation, avant.Impregnation);
        QCOMPARE(int(t.TypeReseau), int(avant.TypeReseau));
        QCOMPARE(t.Observations, avant.Observations);
        QCOMPARE(t.ProfNappe, avant.ProfNappe);
        QVERIFY(!r_->Modifie);
        QCOMPARE(signal.count(), 0);
        // -1 means no entry of the list matched "siphon", so the list shows nothing rather than
        // picking a neighbour.
        QCOMPARE(C<QComboBox>(f_.get(), "ComboEcoulement")->currentIndex(), -1);
        // The location list shows "Sous un pont" as typed text even though the value is not one of
        // its entries.
        QCOMPARE(C<QComboBox>(f_.get(), "CBSituation")->currentText(), QStringLiteral("Sous un pont"));
        // The depth field is enabled because SousNappe is 1 in the loaded test.
        QVERIFY(C<QLineEdit>(f_.get(), "EditProfNappe")->isEnabled());
        QCOMPARE(C<QPlainTextEdit>(f_.get(), "MemoObs")->toPlainText(), QStringLiteral("ligne 1\nligne 2"));

        // A later edit keeps what a list could not show.
        QTest::keyClicks(C<QLineEdit>(f_.get(), "EditCommune"), QStringLiteral("x"));
        // Typing in the town field stores the record, yet the flow, network type and location
        // values that the lists could not show come out unchanged.
        QCOMPARE(t.Ecoulement, avant.Ecoulement);
        QCOMPARE(int(t.TypeReseau), int(avant.TypeReseau));
        QCOMPARE(t.Emplacement, avant.Emplacement);
    }

    void editsAreStoredAtOnce() {
        // selectAll followed by typing: the first key replaces "Lyon", and each of the four keys
        // stores and signals once.
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        QSignalSpy signal(f_.get(), &TEssaiEtanchForm::DossierModifie);
        auto* commune = C<QLineEdit>(f_.get(), "EditCommune");
        commune->selectAll();
        QTest::keyClicks(commune, QStringLiteral("Bron"));
        QCOMPARE(t.Commune, std::string("Bron"));
        QVERIFY(r_->Modifie);
        QCOMPARE(signal.count(), 4);  // one per key

        f_->show();
        QTest::mouseClick(C<QCheckBox>(f_.get(), "CBImpregnation"), Qt::LeftButton);
        QCOMPARE(t.Impregnation, std::string("AVEC"));
        // Some lists store their index and others their text: index 3 of the network type is
        // stored as 3, while index 2 of the road list is stored as "Forme terminée".
        C<QComboBox>(f_.get(), "ComboTypeReseau")->setCurrentIndex(3);
        QCOMPARE(int(t.TypeReseau), 3);
        C<QComboBox>(f_.get(), "ComboVoirie")->setCurrentIndex(2);
        QCOMPARE(t.Voirie, std::string("Forme terminée"));
        // Text typed into the material list is stored as typed.
        C<QComboBox>(f_.get(), "ComboMater")->setEditText(QStringLiteral("Fonte"));
        QCOMPARE(t.Materiau, std::string("Fonte"));
        C<QCheckBox>(f_.get(), "CBTempInfZero")->setChecked(true);
        QCOMPARE(int(t.TempInfZero), 1);
        C<QPlainTextEdit>(f_.get(), "MemoObs")->setPlainText(QStringLiteral("fissure\nà reprendre"));
        // The observations box is split at each newline into one list entry per line.
        QCOMPARE(t.Observations, (TMaStringList{"fissure", "à reprendre"}));
    }

    // A branch's or a joint's own reference is typed on the sheet in place of
    // the branch count, and stored at once; a pipe shows its count.
    void branchReferenceIsTyped() {
        // For a branch the sheet shows the reference field in place of the count, under the
        // caption "Branchement :".
        TTest& t = Montre("TEST A L'AIR DE BRANCHEMENT (CANAL.)");
        f_->show();
        auto* reference = C<QLineEdit>(f_.get(), "RefBranch");
        QVERIFY(reference->isVisible());
        QVERIFY(!C<QLabel>(f_.get(), "NbBranchTest")->isVisible());
        QCOMPARE(C<QLabel>(f_.get(), "NameBranc")->text(), QStringLiteral("Branchement :"));
        reference->selectAll();
        QTest::keyClicks(reference, QStringLiteral("B8"));
        QCOMPARE(t.RefBranchement, std::string("B8"));
        // Loading a pipe hides the same QLineEdit object, so the pointer taken above is still
        // valid to check.
        Montre("TEST A L'AIR DE CANALISATION");
        QVERIFY(!reference->isVisible());
        QVERIFY(C<QLabel>(f_.get(), "NbBranchTest")->isVisible());
    }

    // A French decimal comma typed in a length or a side reaches the record
    // as a point.
    void decimalCommaIsStoredAsAPoint() {
        // SousNappe is set without reloading, so each field is enabled by hand before typing. For
        // example, "2,5" must reach the record as "2.5".
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        t.SousNappe = 1;
        // Each pair links a control name to the TTest string member it must fill, read back
        // through t.*champ.
        const std::pair<const char*, std::string TTest::*> champs[] = {
            {"LongTotal", &TTest::LongueurTotale}, {"Long", &TTest::LongueurTestee}, {"CoteA", &TTest::CoteA},
            {"CoteB", &TTest::CoteB},              {"EditProfNappe", &TTest::ProfNappe}};
        for (const auto& [nom, champ] : champs) {
            auto* e = C<QLineEdit>(f_.get(), nom);
            e->setEnabled(true);
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("2,5"));
            QCOMPARE(t.*champ, std::string("2.5"));
        }
    }

    // The diameter has no change event: it goes with the next store.
    void diameterWaitsForNextStore() {
        // Key_End puts the cursor after "300", so "0" makes the field show "3000" while the record
        // keeps "300" and the dossier stays unmodified. Typing in Reg1 then stores the whole
        // record, both fields included.
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        QTest::keyClick(C<QLineEdit>(f_.get(), "Diam"), Qt::Key_End);
        QTest::keyClicks(C<QLineEdit>(f_.get(), "Diam"), QStringLiteral("0"));
        QCOMPARE(t.Diametre, std::string("300"));
        QVERIFY(!r_->Modifie);
        QTest::keyClick(C<QLineEdit>(f_.get(), "Reg1"), Qt::Key_End);
        QTest::keyClicks(C<QLineEdit>(f_.get(), "Reg1"), QStringLiteral("b"));
        QCOMPARE(t.Diametre, std::string("3000"));
        QCOMPARE(t.Regard1, std::string("R1b"));
        // What the main window does when the page is left: a store that
        // changes nothing leaves the dossier as it is, the diameter typed
        // alone marks it modified, or closing would drop it unasked.
        r_->Modifie = false;
        // The record already matches the controls, so this store must not mark the dossier as
        // modified.
        f_->SauveEssai();
        QVERIFY(!r_->Modifie);
        C<QLineEdit>(f_.get(), "Diam")->setText(QStringLiteral("250"));
        f_->SauveEssai();
        QCOMPARE(t.Diametre, std::string("250"));
        QVERIFY(r_->Modifie);
    }

    // The depth field follows the box: it is disabled while the box is unticked.
    void groundwaterBox() {
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        auto* boite = C<QCheckBox>(f_.get(), "CBSousNappe");
        auto* prof = C<QLineEdit>(f_.get(), "EditProfNappe");
        QVERIFY(!prof->isEnabled());
        boite->setChecked(true);
        QVERIFY(prof->isEnabled());
        // Ticking only enables the depth field. Nothing is stored until a depth is typed, and then
        // both the box and the depth are stored.
        QCOMPARE(int(t.SousNappe), 0);  // ticking alone stores nothing
        QVERIFY(!r_->Modifie);
        QTest::keyClicks(prof, QStringLiteral("1.5"));
        QCOMPARE(int(t.SousNappe), 1);
        QCOMPARE(t.ProfNappe, std::string("1.5"));
        // Unticking clears and disables the depth and stores both the box and the empty depth at
        // once.
        boite->setChecked(false);
        QVERIFY(!prof->isEnabled());
        QCOMPARE(prof->text(), QString());
        QCOMPARE(int(t.SousNappe), 0);
        QCOMPARE(t.ProfNappe, std::string());

        // Unticking with no depth typed is stored all the same.
        boite->setChecked(true);
        // Stores SousNappe as 1 with no depth, so the unticking below is a real change, and
        // Modifie was reset just before it.
        f_->SauveEssai();
        QCOMPARE(int(t.SousNappe), 1);
        r_->Modifie = false;
        boite->setChecked(false);
        QCOMPARE(int(t.SousNappe), 0);
        QVERIFY(r_->Modifie);
    }

    // Only a release of the right button with Ctrl held opens the picker. A release with no
    // modifier, or of the left button, leaves the date and time as they were.
    void dateGesture_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("bouton");
        QTest::addColumn<int>("touches");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("dialogue");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("heure");
        const int droit = Qt::RightButton, gauche = Qt::LeftButton, ctrl = Qt::ControlModifier;
        // In every row the dialog is set to 21/02/2024 07:05:09. The expected values are those
        // only when the dialog opens and OK is pressed; otherwise they stay 05/06/2026 14:03:00.
        QTest::newRow("ctrl droit date, OK") << "DateEffet" << droit << ctrl << true << true << "21/02/2024"
                                             << "07:05:09";
        QTest::newRow("ctrl droit heure, OK") << "HeureEffet" << droit << ctrl << true << true << "21/02/2024"
                                              << "07:05:09";
        QTest::newRow("ctrl droit, Annuler") << "DateEffet" << droit << ctrl << false << true << "05/06/2026"
                                             << "14:03:00";
        QTest::newRow("droit seul") << "DateEffet" << droit << int(Qt::NoModifier) << true << false << "05/06/2026"
                                    << "14:03:00";
        QTest::newRow("ctrl gauche") << "HeureEffet" << gauche << ctrl << true << false << "05/06/2026"
                                     << "14:03:00";
    }
    void dateGesture() {
        QFETCH(QString, label);
        QFETCH(int, bouton);
        QFETCH(int, touches);
        QFETCH(bool, ok);
        QFETCH(bool, dialogue);
        QFETCH(QString, date);
        QFETCH(QString, heure);
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        t.DateTest = "05/06/2026";
        t.HeureTest = "14:03:00";
        f_->ChargeEssai();
        f_->show();
        QString ancienne;
        QDate proposee;
        ReponseModale reponse;
        // The captures are by reference. The callback runs inside the dialog's loop, which
        // mouseRelease starts, before the checks below read the captured values.
        reponse.Arme([&](QDialog* d) {
            ancienne = C<QLabel>(d, "LabDate")->text();
            proposee = C<QDateEdit>(d, "DatePick")->date();
            C<QDateEdit>(d, "DatePick")->setDate(QDate(2024, 2, 21));
            C<QTimeEdit>(d, "TimePick")->setTime(QTime(7, 5, 9));
            // Return accepts the dialog and Escape cancels it.
            if (ok) QTest::keyClick(d, Qt::Key_Return);
            else QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseRelease(C<QLabel>(f_.get(), label.toLatin1().constData()), Qt::MouseButton(bouton),
                            Qt::KeyboardModifiers(touches));
        // Runs the pending timer when no dialog opened, so the armed reply fires, finds no modal
        // widget and leaves vu false.
        QCoreApplication::processEvents();
        QCOMPARE(reponse.vu, dialogue);
        if (dialogue) {
            QCOMPARE(reponse.titre, QStringLiteral("Date ?"));
            QCOMPARE(ancienne, QStringLiteral("05/06/2026"));
            // The picker is primed from the test's date read as day/month/year: "05/06/2026" gives
            // 5 June 2026.
            QCOMPARE(proposee, QDate(2026, 6, 5));
        }
        QCOMPARE(Q(t.DateTest), date);
        QCOMPARE(Q(t.HeureTest), heure);
        QCOMPARE(Texte("DateEffet"), date);
        QCOMPARE(Texte("HeureEffet"), heure);
        // The dossier is marked modified only when the picker opened and was accepted.
        QCOMPARE(r_->Modifie, dialogue && ok);
    }

    // 31 February is not a date, 25 o'clock is not a time, and an empty date gives the message
    // with empty quotes.
    void unreadableDateShowsError_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("heure");
        QTest::addColumn<QString>("message");
        QTest::newRow("date") << "31/02/2026" << "10:00:00" << "« 31/02/2026 » n'est pas une date correcte.";
        QTest::newRow("heure") << "05/06/2026" << "25:00:00" << "« 25:00:00 » n'est pas une heure correcte.";
        QTest::newRow("vide") << "" << "10:00:00" << "«  » n'est pas une date correcte.";
    }
    void unreadableDateShowsError() {
        QFETCH(QString, date);
        QFETCH(QString, heure);
        QFETCH(QString, message);
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        t.DateTest = S(date);
        t.HeureTest = S(heure);
        f_->ChargeEssai();
        ReponseModale reponse;
        reponse.Arme([](QDialog* d) { d->reject(); });
        // The gesture that would open the picker. It must instead report the unreadable value
        // through the script's messages.
        QTest::mouseRelease(C<QLabel>(f_.get(), "DateEffet"), Qt::RightButton, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // vu staying false shows that the picker never opened; the error message took its place.
        QVERIFY(!reponse.vu);
        QCOMPARE(d_.messages.size(), 1);
        QCOMPARE(d_.messages[0].genre, GenreMessage::Erreur);
        QCOMPARE(d_.Dernier(), message);
        QVERIFY(!r_->Modifie);
    }

    // A plain right release leaves "4mn 12s" alone. Only Ctrl with the right button replaces it,
    // stores "5mn 0s", shows it, and signals exactly once.
    void stabilisationGesture() {
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        t.Stabilisation = "4mn 12s";
        f_->ChargeEssai();
        auto* stab = C<QLabel>(f_.get(), "Stabilisation");
        QTest::mouseRelease(stab, Qt::RightButton);
        QCOMPARE(t.Stabilisation, std::string("4mn 12s"));
        QVERIFY(!r_->Modifie);
        QSignalSpy signal(f_.get(), &TEssaiEtanchForm::DossierModifie);
        QTest::mouseRelease(stab, Qt::RightButton, Qt::ControlModifier);
        QCOMPARE(t.Stabilisation, std::string("5mn 0s"));
        QCOMPARE(stab->text(), QStringLiteral("5mn 0s"));
        QVERIFY(r_->Modifie);
        QCOMPARE(signal.count(), 1);
    }

    // Water with a first side shows the two sides in place of the diameter. An empty side, or an
    // air test, shows the diameter.
    void sides_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("coteA");
        QTest::addColumn<bool>("cotes");
        QTest::newRow("eau avec cote") << "TEST A L'EAU DE CANALISATION" << "300" << true;
        QTest::newRow("eau sans cote") << "TEST A L'EAU DE CANALISATION" << "" << false;
        QTest::newRow("air avec cote") << "TEST A L'AIR DE CANALISATION" << "300" << false;
    }
    void sides() {
        QFETCH(QString, type);
        QFETCH(QString, coteA);
        QFETCH(bool, cotes);
        // CoteB is always "200", so only CoteA and the kind decide whether the sides show.
        TTest& t = Nouveau(S(type), "METHODE W");
        t.CoteA = S(coteA);
        t.CoteB = "200";
        f_->ChargeEssai();
        QWidget* f = f_.get();
        for (const char* nom : {"NameDims", "CoteA", "NameDims2", "CoteB"}) QCOMPARE(Visible(f, nom), cotes);
        QCOMPARE(Visible(f, "NameDiam"), !cotes);
        QCOMPARE(Visible(f, "Diam"), !cotes);
        if (cotes) {
            QCOMPARE(Texte("NameDims"), QStringLiteral("Dim. :"));
            QCOMPARE(Texte("CoteA"), QStringLiteral("300"));
            QCOMPARE(Texte("NameDims2"), QStringLiteral(" x "));
            QCOMPARE(Texte("CoteB"), QStringLiteral("200"));
        }
    }

    // The test is loaded with ticked boxes, a road value and notes, so the clearing has something
    // to remove.
    void noCurrentTestClears() {
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        t.SousNappe = 1;
        t.TempInfZero = 1;
        t.Voirie = "Forme en cours";
        t.Observations = {"note"};
        f_->ChargeEssai();
        // With index 0 selected the dossier has no current test, and the next load must blank the
        // sheet.
        r_->SelectionneTest(0);
        f_->ChargeEssai();
        QWidget* f = f_.get();
        for (const char* g : {"GroupeOuvrage", "GroupeLocalisation", "GroupeTest"})
            QVERIFY(!C<QGroupBox>(f, g)->isEnabled());
        for (const char* nom : {"EditCommune", "Reg1", "Diam", "NbBranchTest", "Proto", "DateEffet", "PTest", "Status",
                                "SerNumTesteur", "Stabilisation"})
            QCOMPARE(Texte(nom), QString());
        // Unlike an unmatched value, which gives -1, a cleared list goes back to index 0.
        for (const char* nom : {"ComboEcoulement", "ComboMeteo", "ComboVoirie", "ComboRemblai"})
            QCOMPARE(C<QComboBox>(f, nom)->currentIndex(), 0);
        for (const char* nom : {"CBImpregnation", "CBTempInfZero", "CBSousNappe"})
            QVERIFY(!C<QCheckBox>(f, nom)->isChecked());
        QVERIFY(!C<QLineEdit>(f, "EditProfNappe")->isEnabled());
        QVERIFY(!Visible(f, "BoutonBranchTest"));
        QCOMPARE(C<QPlainTextEdit>(f, "MemoObs")->toPlainText(), QString());
        // The curve label must be reset to plain white as well.
        QVERIFY(ToutBlanc(Courbe()));
        // The test left behind is not touched by the clearing.
        QCOMPARE(t.Voirie, std::string("Forme en cours"));
        QCOMPARE(int(t.SousNappe), 1);
        QVERIFY(!r_->Modifie);
        // Nor do the commands act.
        f_->BtnRelancerTestClick();
        // With no current test the rerun and store commands must do nothing: no message, and no
        // service called.
        f_->SauveEssai();
        QCOMPARE(d_.messages.size(), 0);
        QCOMPARE(lancer_ + eau_, 0);
    }

    // Without a link nothing is asked and nothing starts. Water with "METHODE W" goes to the water
    // editor without a question. Water "SANS APPOINT" is asked and run like air.
    void rerun_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("methode");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("relance");
        QTest::addColumn<bool>("eau");
        QTest::addColumn<bool>("liaison");
        QTest::newRow("air sans liaison") << "TEST A L'AIR DE CANALISATION" << "100mB-85mB" << int(Bouton::Ok) << false
                                          << false << false << false;
        QTest::newRow("air OK") << "TEST A L'AIR DE CANALISATION" << "100mB-85mB" << int(Bouton::Ok) << true << true
                                << false << true;
        QTest::newRow("air Annuler") << "TEST A L'AIR DE REGARD" << "100mB-85mB" << int(Bouton::Annuler) << true
                                     << false << false << true;
        QTest::newRow("eau avec appoint") << "TEST A L'EAU DE REGARD" << "METHODE W" << int(Bouton::Ok) << false
                                          << false << true << true;
        QTest::newRow("eau sans appoint") << "TEST A L'EAU DE CANALISATION" << "SANS APPOINT" << int(Bouton::Ok)
                                          << true << true << false << true;
    }
    void rerun() {
        QFETCH(QString, type);
        QFETCH(QString, methode);
        QFETCH(int, reponse);
        QFETCH(bool, question);
        QFETCH(bool, relance);
        QFETCH(bool, eau);
        QFETCH(bool, liaison);
        liaison_ = liaison;
        TTest& t = Nouveau(S(type), S(methode));
        t.DateTest = "05/06/2026";
        t.DimensionneMesures(10);
        t.Mesures[0] = 100.0f;
        t.NbMesures = 1;
        f_->ChargeEssai();
        // The queued answer is used by the warning question. Rows that ask nothing leave it queued
        // until the next Cree replaces the script.
        d_.reponses.enqueue(Bouton(reponse));
        QTest::mouseClick(C<QPushButton>(f_.get(), "BtnRelancerTest"), Qt::LeftButton);
        QCOMPARE(d_.messages.size(), question ? 1 : 0);
        if (question) {
            QCOMPARE(d_.messages[0].genre, GenreMessage::Avertissement);
            QCOMPARE(d_.messages[0].texte, QStringLiteral("Etes-vous sûr de vouloir relancer ce test ?\r\nLes "
                                                          "données actuelles du test seront remplacées."));
            // The question defaults to Annuler, so a bare Return would not start a rerun.
            QCOMPARE(d_.messages[0].parDefaut, Bouton::Annuler);
        }
        QCOMPARE(lancer_, relance ? 1 : 0);
        QCOMPARE(eau_, eau ? 1 : 0);
        // The sheet clears nothing: the run replaces the test's figures once it has started.
        QCOMPARE(t.DateTest, std::string("05/06/2026"));
        // The sample count and the size of the store are unchanged too, and the dossier is not
        // marked modified.
        QCOMPARE(t.NbMesures, 1);
        QCOMPARE(t.Mesures.size(), std::size_t(10));
        QVERIFY(!r_->Modifie);
    }

    // NbBranchements is set to "2" and reloaded before the list opens, and the count label must
    // show whatever the dialog left in the record after OK.
    void branchButtonOpensList() {
        TTest& t = Montre("TEST A L'AIR DE CANALISATION");
        t.NbBranchements = "2";
        f_->ChargeEssai();
        f_->show();
        bool liste = false;
        ReponseModale reponse;
        reponse.Arme([&](QDialog* d) {
            auto* dlg = qobject_cast<TEditBranchDlg*>(d);
            liste = dlg != nullptr;
            if (dlg) {
                // Accepts through the list's own OK handler, which is what marks the dossier as
                // modified here.
                dlg->OKBtnClick();
            } else {
                d->reject();
            }
        });
        QTest::mouseClick(C<QPushButton>(f_.get(), "BoutonBranchTest"), Qt::LeftButton);
        QVERIFY(reponse.vu);
        QVERIFY(liste);
        QVERIFY(r_->Modifie);
        QCOMPARE(Texte("NbBranchTest"), Q(t.NbBranchements));
    }

    // The two sample file buttons are hidden by default and shown only for a form built with debug
    // set to true.
    void sampleFileButtonsOnlyInDebug() {
        Montre("TEST A L'AIR DE CANALISATION");
        QVERIFY(!Visible(f_.get(), "BtnSauveDonnees"));
        QVERIFY(!Visible(f_.get(), "BtnChargeDonnees"));
        Cree(true);
        Montre("TEST A L'AIR DE CANALISATION");
        QVERIFY(Visible(f_.get(), "BtnSauveDonnees"));
        QVERIFY(Visible(f_.get(), "BtnChargeDonnees"));
    }

    void sampleFileRoundTrip() {
        QTemporaryDir dossier;
        Cree(true);
        // The sample file is named after the dossier file. The second test added gives
        // "CHANTIER.QRV.2.csv" next to it.
        r_->NomFichier = S(dossier.filePath(QStringLiteral("CHANTIER.QRV")));
        Nouveau("TEST A L'AIR DE REGARD");
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        t.DimensionneMesures(3);
        t.Mesures = {100.25f, 99.5f, 98.5f};
        t.NbMesures = 3;
        t.PressionFinale = "0.0";
        f_->ChargeEssai();
        const QString chemin = dossier.filePath(QStringLiteral("CHANTIER.QRV.2.csv"));
        QCOMPARE(f_->FichierMesures(), chemin);
        QTest::mouseClick(C<QPushButton>(f_.get(), "BtnSauveDonnees"), Qt::LeftButton);
        // The count comes first, then each sample with two decimals and a decimal comma, each line
        // ending in CRLF: 100.25 gives "100,25" and 99.5 gives "99,50".
        QCOMPARE(LitTout(chemin), std::string("3\r\n100,25\r\n99,50\r\n98,50\r\n"));

        // The figures are overwritten so that the load has to bring them back. The final pressure
        // becomes the last sample, 98.5, and the dossier stays unmodified.
        t.Mesures = {1.0f, 2.0f, 3.0f};
        t.NbMesures = 0;
        QTest::mouseClick(C<QPushButton>(f_.get(), "BtnChargeDonnees"), Qt::LeftButton);
        QCOMPARE(d_.messages.size(), 0);
        QCOMPARE(t.NbMesures, 3);
        QCOMPARE(t.Mesures, (std::vector<float>{100.25f, 99.5f, 98.5f}));
        QCOMPARE(t.PressionFinale, std::string("98.5"));
        QCOMPARE(Texte("Pfinale"), QStringLiteral("98.5 mB"));
        QVERIFY(!r_->Modifie);
    }

    // The store holds what the run sized it for: one sample more is refused
    // and nothing changes; a faulty line keeps the samples read before it and
    // leaves the final pressure as it was. A sample is a single-precision
    // float: a number it cannot hold (beyond ±3.4028235e38) is a faulty line,
    // as are "inf" and "nan".
    void sampleFileReadErrors_data() {
        // The file's bytes, whether an error is expected, a piece of its message, and the count
        // and four stored samples expected afterwards.
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("erreur");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("nbMesures");
        QTest::addColumn<QList<float>>("mesures");
        // The four samples in place before each load, expected unchanged in the rows that are
        // refused at the count line.
        const QList<float> avant{5.0f, 6.0f, 7.0f, 8.0f};
        // Exactly four samples fill the store, whose capacity is the size of Mesures. Commas and
        // points are both read.
        QTest::newRow("capacite juste") << QByteArray("4\r\n1,5\r\n2\r\n3.5\r\n4,25\r\n") << false << QString() << 4
                                        << QList<float>{1.5f, 2.0f, 3.5f, 4.25f};
        QTest::newRow("une de trop") << QByteArray("5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n") << true
                                     << "contient 5 mesures ; ce test ne peut en contenir que 4." << 4 << avant;
        // A shorter file zero-fills the rest of the store, so the load clears it before reading.
        // The same shows in the error rows, where the slots after the samples read are 0.
        QTest::newRow("moins que la capacite") << QByteArray("2\r\n1,5\r\n2,5\r\n") << false << QString() << 2
                                               << QList<float>{1.5f, 2.5f, 0.0f, 0.0f};
        QTest::newRow("ligne pas un nombre") << QByteArray("3\r\n1,5\r\nabc\r\n2\r\n") << true
                                             << "la ligne 3 n'est pas un nombre : « abc »." << 1
                                             << QList<float>{1.5f, 0.0f, 0.0f, 0.0f};
        QTest::newRow("fichier court") << QByteArray("3\r\n1,5\r\n2,5\r\n") << true
                                       << "le fichier s'arrête à la ligne 3." << 2
                                       << QList<float>{1.5f, 2.5f, 0.0f, 0.0f};
        // A count that is not a non-negative number, or an empty file, is refused before anything
        // is read, leaving all four samples in place.
        QTest::newRow("pas de nombre de mesures") << QByteArray("trois\r\n1\r\n") << true
                                                  << "ne commence pas par un nombre de mesures." << 4 << avant;
        QTest::newRow("nombre negatif") << QByteArray("-1\r\n") << true
                                        << "ne commence pas par un nombre de mesures." << 4 << avant;
        QTest::newRow("vide") << QByteArray() << true << "ne commence pas par un nombre de mesures." << 4 << avant;
        // 3.4e38 still fits a float, and either sign is accepted.
        QTest::newRow("3.4e38") << QByteArray("2\r\n3,4e38\r\n-3.4E38\r\n") << false << QString() << 2
                                << QList<float>{3.4e38f, -3.4e38f, 0.0f, 0.0f};
        QTest::newRow("plus grand float") << QByteArray("1\r\n3,4028235e38\r\n") << false << QString() << 1
                                          << QList<float>{3.4028235e38f, 0.0f, 0.0f, 0.0f};
        QTest::newRow("au-dela du plus grand float")
            << QByteArray("2\r\n1,5\r\n3,4028236e38\r\n") << true
            << "la ligne 3 est hors des limites d'une mesure : « 3,4028236e38 »." << 1
            << QList<float>{1.5f, 0.0f, 0.0f, 0.0f};
        QTest::newRow("1e39") << QByteArray("3\r\n1,5\r\n2\r\n1e39\r\n") << true
                              << "la ligne 4 est hors des limites d'une mesure : « 1e39 »." << 2
                              << QList<float>{1.5f, 2.0f, 0.0f, 0.0f};
        // Failing on the first sample leaves a count of 0 and a zeroed store.
        QTest::newRow("-1e39") << QByteArray("1\r\n-1e39\r\n") << true
                               << "la ligne 2 est hors des limites d'une mesure : « -1e39 »." << 0
                               << QList<float>{0.0f, 0.0f, 0.0f, 0.0f};
        QTest::newRow("inf") << QByteArray("2\r\n1,5\r\ninf\r\n") << true
                             << "la ligne 3 n'est pas un nombre : « inf »." << 1
                             << QList<float>{1.5f, 0.0f, 0.0f, 0.0f};
        QTest::newRow("nan") << QByteArray("1\r\nnan\r\n") << true << "la ligne 2 n'est pas un nombre : « nan »."
                             << 0 << QList<float>{0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Fills the store, the count and the final pressure directly, then loads, so that whatever a
    // failed load leaves can be compared against them.
    void sampleFileReadErrors() {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, erreur);
        QFETCH(QString, message);
        QFETCH(int, nbMesures);
        QFETCH(QList<float>, mesures);
        QTemporaryDir dossier;
        Cree(true);
        r_->NomFichier = S(dossier.filePath(QStringLiteral("C.QRV")));
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        t.Mesures = {5.0f, 6.0f, 7.0f, 8.0f};
        t.NbMesures = 4;
        t.PressionFinale = "8.0";
        f_->ChargeEssai();
        // The file is written at the path the sheet itself reports for this dossier and this test.
        EcritTout(f_->FichierMesures(), contenu.toStdString());
        f_->BtnChargeDonneesClick();
        QCOMPARE(d_.messages.size(), erreur ? 1 : 0);
        if (erreur) {
            QCOMPARE(d_.messages[0].genre, GenreMessage::Erreur);
            QVERIFY2(d_.Dernier().contains(message), qPrintable(d_.Dernier()));
            // On any error the final pressure, and the label showing it, keep "8.0".
            QCOMPARE(t.PressionFinale, std::string("8.0"));
            QCOMPARE(Texte("Pfinale"), QStringLiteral("8.0 mB"));
        }
        QCOMPARE(t.NbMesures, nbMesures);
        QCOMPARE(QList<float>(t.Mesures.begin(), t.Mesures.end()), mesures);
    }

    // With no file, the load reports that it cannot read and keeps the one sample.
    void sampleFileMissing() {
        QTemporaryDir dossier;
        Cree(true);
        r_->NomFichier = S(dossier.filePath(QStringLiteral("C.QRV")));
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        t.Mesures = {5.0f};
        t.NbMesures = 1;
        f_->ChargeEssai();
        f_->BtnChargeDonneesClick();
        QCOMPARE(d_.messages.size(), 1);
        QVERIFY(d_.Dernier().startsWith(QStringLiteral("Impossible de lire le fichier des mesures ")));
        QCOMPARE(t.NbMesures, 1);
        // A folder in place of the file: the write is refused and said.
        QDir().mkpath(f_->FichierMesures());
        // The folder created at the sample file's path makes the write fail, which must add a
        // second message.
        f_->BtnSauveDonneesClick();
        QCOMPARE(d_.messages.size(), 2);
        QVERIFY(d_.Dernier().startsWith(QStringLiteral("Impossible d'écrire le fichier des mesures ")));
    }

    // A test without samples must give a plain white image of the label's own size.
    void curve() {
        TTest& t = Nouveau("TEST A L'AIR DE CANALISATION");
        f_->ChargeEssai();
        f_->show();
        // Waits until the window is exposed, so the label has its laid-out size before the image
        // size is compared with it.
        QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
        auto* graphe = C<QLabel>(f_.get(), "GraphTest");
        QCOMPARE(Courbe().size(), graphe->size());
        QVERIFY(ToutBlanc(Courbe()));

        t.DureeTest = "300";
        t.DureeEffective = "300";
        t.DimensionneMesures(1500);
        // Falls from 100 toward 90: sample 0 is 100, and sample 400 is 100 − 10(1 − e⁻¹), about
        // 93.68.
        for (int i = 0; i < 1500; ++i) t.Mesures[std::size_t(i)] = float(100.0 - 10.0 * (1.0 - std::exp(-i / 400.0)));
        t.NbMesures = 1500;
        f_->ChargeEssai();
        QVERIFY(!ToutBlanc(Courbe()));
        const QImage image = Courbe();
        bool vert = false;
        // Searches for at least one pixel of the green 0,128,0 in the drawn curve.
        for (int y = 0; y < image.height() && !vert; ++y)
            for (int x = 0; x < image.width() && !vert; ++x) vert = image.pixelColor(x, y) == QColor(0, 128, 0);
        QVERIFY(vert);

        // A larger page, a larger curve, drawn again at its new size.
        const QSize avant = graphe->size();
        // After the enlargement the label must grow in both directions, and the image must be
        // redrawn at the label's new size.
        f_->resize(1400, 1000);
        Pose();
        QVERIFY(graphe->width() > avant.width());
        QVERIFY(graphe->height() > avant.height());
        QCOMPARE(Courbe().size(), graphe->size());
        QVERIFY(!ToutBlanc(Courbe()));

        // Another test without samples leaves no trace of the first.
        Montre("TEST A L'AIR DE REGARD");
        // A new test without samples must give a fully white image again, with nothing left of the
        // previous curve.
        QVERIFY(ToutBlanc(Courbe()));
    }
};

// Creates the application and runs every private slot as a test. The moc include provides the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestEssaiEtanch)
#include "test_essaietanchform.moc"
