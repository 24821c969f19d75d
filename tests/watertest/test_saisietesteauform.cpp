// The water test window and its remarks dialog, driven through their
// controls. The numbers themselves are SaisieEau's (test_saisieeau); here the
// wiring: what typing and choosing show, what OK writes, what Cancel keeps.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

#include "controles.h"
#include "dialoguesscript.h"
#include "editbranchdlg.h"
#include "fichierqrv.h"
#include "qtexte.h"
#include "saisietesteauform.h"
#include "test.h"

using namespace qrv;

namespace {

// The whole record as the dossier file stores it: two records that give the
// same bytes hold the same data.
std::string Octets(const TTest& t) {
    TRapport r([] { return Instant{2026, 12, 12, 10, 0, 0}; });
    r.AjouteTest() = t;
    std::string octets;
    if (!EncodeDossier(r, octets)) qFatal("record not encodable");
    return octets;
}

// A pipe between R1 and R2, DN 300 over 50 m, two branches DN 150 of 5 m:
// 51.84 m², 7.78 l tolerated.
TTest Fiche() {
    TTest t{Instant{2026, 12, 12, 10, 0, 0}};
    t.TypeTest = "TEST A L'EAU DE CANALISATION";
    t.Methode = "METHODE W";
    t.Resultat = "CONFORME";
    t.Commune = "Lyon";
    t.Adresse = "rue Garibaldi";
    t.Regard1 = "R1";
    t.Regard2 = "R2";
    t.LongueurTestee = "50";
    t.Diametre = "300";
    t.NbBranchements = "2";
    // Branch slots are numbered from 1.
    for (int i : {1, 2}) {
        t.Branchement(i).Longueur = "5";
        t.Branchement(i).Diametre = "150";
    }
    t.PressionDepart = "250";
    t.DureeTest = "30";
    // A measure of 1.5 l is below the 7.78 tolerated, so it agrees with CONFORME and OK asks
    // nothing.
    t.AppointEffectif = "1.5";
    t.Materiau = "PVC";
    t.Emplacement = "sous chaussée";
    t.Impregnation = "SANS";
    t.Observations = {"avant"};
    // Instrument fields with values of their own. OK replaces each of them with N/A.
    t.NumCapteur = "C-12";
    t.Reserve5 = "R5";
    t.DateEtalonnage = "01/01/2026";
    t.NumConsole = "K-7";
    return t;
}

// Reads the palette color that the window sets for a given role.
QColor Couleur(QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

// The exact colors the window uses for red, green and black text.
const QColor kRouge(0xFF, 0x00, 0x00);
const QColor kVert(0x00, 0x80, 0x00);
const QColor kNoir(0x00, 0x00, 0x00);

}  // namespace

// Qt Test fixture: each private slot is a test, and init runs before each one. The script d_ takes
// the answers that message boxes get and records each message shown, with its kind and default
// button.
class TestSaisieTestEau : public QObject {
    Q_OBJECT

    DialoguesScript d_;
    // Rebuilt by init, so a window left shown by one test cannot affect the next.
    std::unique_ptr<TSaisieTestEau> f_;

    // Loads the record with FormShow and shows the window without Execute, for tests that only
    // inspect the window.
    void Montre(const TTest& t) {
        f_->FormShow(t);
        f_->show();
    }
    // Execute on `t`, with `action` run once the window is up; a window the
    // action leaves open is then cancelled.
    int Lance(TTest& t, const std::function<void()>& action) {
        Ensuite([this, action] {
            action();
            if (f_->isVisible()) f_->reject();
        });
        // Returns Execute's result, which the tests compare with QDialog::Accepted or
        // QDialog::Rejected.
        return f_->Execute(t);
    }
    // Works for both editable fields and labels: a line edit of that name is used first, otherwise
    // the name is taken as a label.
    QString Texte(const char* nom) const {
        if (auto* e = f_->findChild<QLineEdit*>(QLatin1String(nom))) return e->text();
        return C<QLabel>(f_.get(), nom)->text();
    }
    bool Visible(const char* nom) const { return C<QWidget>(f_.get(), nom)->isVisible(); }
    bool LectureSeule(const char* nom) const { return C<QLineEdit>(f_.get(), nom)->isReadOnly(); }

private slots:
    // Each test starts with no scripted answers, no recorded messages and a new window.
    void init() {
        d_ = DialoguesScript();
        f_ = std::make_unique<TSaisieTestEau>(d_);
    }

    // An air record opens as a manhole at 4 metres with 400 mB. With both sides stored, the
    // diameter shows empty. The date and time come from the record, and the first manhole combo
    // holds only the record's R1.
    void showingLoadsTheRecord() {
        TTest t = Fiche();
        t.TypeTest = "TEST A L'AIR DE CANALISATION";
        t.Methode = "100mB-85mB";
        t.Resultat.clear();
        t.CoteA = "400";
        t.CoteB = "500";
        t.HeureTest = "07:08:09";
        Montre(t);
        QCOMPARE(f_->windowTitle(), QStringLiteral("Saisie d'un test à l'eau"));
        QCOMPARE(C<QComboBox>(f_.get(), "CBTypeTest")->currentText(), QStringLiteral("Test à l'eau de regard"));
        QCOMPARE(C<QComboBox>(f_.get(), "CBProtocole")->currentText(), QStringLiteral("4 METRES C.E"));
        QCOMPARE(Texte("PTest"), QStringLiteral("400"));
        QCOMPARE(Texte("Status"), QStringLiteral("NON EFFECTUE"));  // no verdict before a measure
        QCOMPARE(Texte("Diam"), QString());  // the sides win
        QCOMPARE(Texte("CoteA"), QStringLiteral("400"));
        QCOMPARE(Texte("CoteB"), QStringLiteral("500"));
        QCOMPARE(C<QDateEdit>(f_.get(), "DateEffet")->date(), QDate(2026, 12, 12));
        QCOMPARE(C<QTimeEdit>(f_.get(), "HeureEffet")->time(), QTime(7, 8, 9));
        auto* regard1 = C<QComboBox>(f_.get(), "CBVisit1");
        QCOMPARE(regard1->count(), 1);
        QCOMPARE(regard1->currentText(), QStringLiteral("R1"));
        QCOMPARE(C<QComboBox>(f_.get(), "CBSituation")->currentText(), QStringLiteral("sous chaussée"));
        // Seven materials are offered, and the town field gets the focus; OK is the default
        // button, so Enter accepts.
        QCOMPARE(C<QComboBox>(f_.get(), "ComboMater")->count(), 7);
        QCOMPARE(f_->focusWidget(), C<QWidget>(f_.get(), "EditCommune"));
        QVERIFY(C<QPushButton>(f_.get(), "OKBtn")->isDefault());
    }

    // Typing into the structure's fields redraws the surface, the tolerated
    // addition and the "avec"/"sans" word.
    void surfaceFollowsTyping_data() {
        // Each row sets the kind and the stored length, types one text into one field, then checks
        // the labels, the texts and the colors that follow.
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("longueur");  // in the record
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("taux");
        QTest::addColumn<QString>("appoint");
        QTest::addColumn<bool>("appointRouge");
        QTest::addColumn<QString>("avecSans");
        QTest::addColumn<bool>("avecRouge");
        QTest::addColumn<QString>("diametre");
        QTest::addColumn<QString>("coteB");
        // A pipe with a count of 0 still shows "avec" in red.
        QTest::newRow("canalisation, 0 branche") << "TEST A L'EAU DE CANALISATION" << "" << "Long" << "50"
                                                 << "47.12 m²" << "(0.15 l/m²)" << "7.07" << false << "avec" << true
                                                 << "300" << "";
        // Side A of a manhole 2 m deep is copied to side B and empties the diameter: 9.00 m²,
        // which allows 3.60 at 0.40.
        QTest::newRow("regard carré") << "TEST A L'EAU DE REGARD" << "2" << "CoteA" << "1000" << "9.00 m²"
                                      << "(0.40 l/m²)" << "3.60" << false << "sans" << false << "" << "1000";
        // The window turns the comma into a point in the field itself, so 300,0 reads 300.0 and
        // still gives 47.12 m².
        QTest::newRow("diamètre à virgule") << "TEST A L'EAU DE CANALISATION" << "50" << "Diam" << "300,0"
                                            << "47.12 m²" << "(0.15 l/m²)" << "7.07" << false << "avec" << true
                                            << "300.0" << "";
        // Letter O in place of zeros: the surface fails and the tolerated addition shows a red
        // 0.00, while the field keeps what was typed.
        QTest::newRow("diamètre illisible") << "TEST A L'EAU DE CANALISATION" << "50" << "Diam" << "3OO"
                                            << "?.?? m²" << "(?.?? l/m²)" << "0.00" << true << "avec" << true
                                            << "3OO" << "";
    }
    void surfaceFollowsTyping() {
        QFETCH(QString, genre);
        QFETCH(QString, longueur);
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        TTest t = Fiche();
        t.TypeTest = S(genre);
        t.LongueurTestee = S(longueur);
        // A count of 0, so only the typed field changes the surface.
        t.NbBranchements = "0";
        Montre(t);
        Tape(f_.get(), champ.toLatin1().constData(), texte);
        QTEST(Texte("LabSurfaceMouillee"), "surface");
        QTEST(Texte("LabTaux"), "taux");
        QTEST(Texte("PDiff"), "appoint");
        QTEST(Couleur(C<QWidget>(f_.get(), "PDiff"), QPalette::Text) == kRouge, "appointRouge");
        QTEST(Texte("LabSiBranch"), "avecSans");
        QTEST(Couleur(C<QWidget>(f_.get(), "LabSiBranch"), QPalette::WindowText) == kRouge, "avecRouge");
        QTEST(Texte("Diam"), "diametre");
        QTEST(Texte("CoteB"), "coteB");
    }

    // A measured addition that does not read turns red; typing it right
    // turns it black again.
    void unreadableMeasureInRed() {
        // The window accepts a decimal comma, but not a unit after the number.
        Montre(Fiche());
        auto* mesure = C<QWidget>(f_.get(), "PFinale");
        Tape(f_.get(), "PFinale", "2,5 l");
        QCOMPARE(Couleur(mesure, QPalette::Text), kRouge);
        Tape(f_.get(), "PFinale", "2.5");
        QCOMPARE(Couleur(mesure, QPalette::Text), kNoir);
    }

    // The method chosen from a record "NON STANDARD" with 250 mB and 45 min.
    void methods_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("pression");
        QTest::addColumn<bool>("pressionEditable");
        QTest::addColumn<bool>("pressionVisible");
        QTest::addColumn<bool>("theoriqueVisible");
        QTest::addColumn<bool>("appointEditable");
        QTest::addColumn<QString>("duree");
        QTest::addColumn<bool>("dureeEditable");
        QTest::addColumn<QString>("libelleMesure");
        QTest::addColumn<bool>("volumeVisible");
        // Rows follow the method combo's order, index 0 to 4.
        QTest::newRow("METHODE W") << 0 << "250" << true << true << true << false << "30" << false
                                   << "Appoint effectif (l) :" << false;
        QTest::newRow("4 METRES C.E") << 1 << "400" << false << true << false << false << "30" << false
                                      << "Appoint effectif (l) :" << false;
        QTest::newRow("5 METRES C.E") << 2 << "500" << false << true << false << false << "30" << false
                                      << "Appoint effectif (l) :" << false;
        QTest::newRow("PAR EXFILTRATION") << 3 << "0" << false << false << false << false << "30" << false
                                          << "Perte (mm) :" << true;
        QTest::newRow("NON STANDARD") << 4 << "250" << true << true << false << true << "45" << true
                                      << "Appoint effectif (l) :" << false;
    }
    void methods() {
        QFETCH(int, index);
        TTest t = Fiche();
        // A DN1000 manhole 3 m deep: 10.21 m² × 0.40 gives 4.08 whatever the method, and W shows a
        // theoretical 300 mB.
        t.TypeTest = "TEST A L'EAU DE REGARD";
        t.Diametre = "1000";
        t.LongueurTestee = "3";
        t.Methode = "NON STANDARD";
        t.DureeTest = "45";
        Montre(t);
        // Index 4 is the record's own method, so that row checks what opening shows rather than a
        // change.
        C<QComboBox>(f_.get(), "CBProtocole")->setCurrentIndex(index);
        QTEST(Texte("PTest"), "pression");
        QTEST(!LectureSeule("PTest"), "pressionEditable");
        QTEST(Visible("PTest"), "pressionVisible");
        QTEST(Visible("LabPTest"), "pressionVisible");
        QTEST(Visible("LabPresTheorique"), "theoriqueVisible");
        if (Visible("LabPresTheorique")) QCOMPARE(Texte("LabPresTheorique"), QStringLiteral("(Théorique : 300mB)"));
        QTEST(!LectureSeule("PDiff"), "appointEditable");
        QCOMPARE(Texte("PDiff"), QStringLiteral("4.08"));
        QTEST(Texte("DureTest"), "duree");
        // The time after which the measure is read follows the duration field.
        QCOMPARE(Texte("TFinal"), Texte("DureTest") + QStringLiteral(" min"));
        QTEST(!LectureSeule("DureTest"), "dureeEditable");
        QTEST(Texte("LabPFinale"), "libelleMesure");
        QTEST(Visible("LabVolumExfiltr"), "volumeVisible");
    }

    // Rows follow the kind combo's order: manhole, pipe, branch on a manhole, branch on a pipe.
    void kinds_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("libelleRegard1");
        QTest::addColumn<bool>("regard2");
        QTest::addColumn<bool>("boutonBranches");
        QTest::addColumn<QString>("libelleLongueur");
        QTest::addColumn<bool>("branchementEditable");
        QTest::newRow("regard") << 0 << "Regard" << "Regard :" << false << true << "Profondeur (m) :" << false;
        QTest::newRow("canalisation") << 1 << "Canalisation" << "Du regard :" << true << true << "Longueur (ml) :"
                                      << false;
        QTest::newRow("branchement (regard)") << 2 << "Branchement sur Regard" << "Au regard :" << false << false
                                              << "Longueur (ml) :" << true;
        QTest::newRow("branchement (canalisation)") << 3 << "Branchement sur canalisation" << "Du regard :" << true
                                                    << false << "Longueur (ml) :" << true;
    }
    void kinds() {
        QFETCH(int, index);
        QFETCH(bool, branchementEditable);
        TTest t = Fiche();
        // The starting kind always differs from the row's kind, so every row checks a change of
        // kind and not only what opening shows.
        t.TypeTest = index == 0 ? "TEST A L'EAU DE BRANCHEMENT (REGARD)" : "TEST A L'EAU DE REGARD";
        Montre(t);
        C<QComboBox>(f_.get(), "CBTypeTest")->setCurrentIndex(index);
        QTEST(C<QGroupBox>(f_.get(), "GroupeOuvrage")->title(), "titre");
        QTEST(Texte("LabVisit1"), "libelleRegard1");
        QTEST(Visible("CBVisit2"), "regard2");
        QTEST(Visible("LabVisit2"), "regard2");
        QTEST(Visible("BoutonBranchTest"), "boutonBranches");
        QTEST(Texte("LabLong"), "libelleLongueur");
        // The count keeps the record's 2 across kinds. Only the two branch kinds make it editable,
        // on a white background; the others make it read-only and grey.
        QCOMPARE(Texte("NbBranchTest"), QStringLiteral("2"));
        QCOMPARE(!LectureSeule("NbBranchTest"), branchementEditable);
        QCOMPARE(Couleur(C<QWidget>(f_.get(), "NbBranchTest"), QPalette::Base),
                 branchementEditable ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    }

    // Only CONFORME and NON CONFORME show the measure, its label, the time after and the
    // exfiltration volume.
    void verdicts_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QColor>("couleur");
        QTest::addColumn<bool>("mesureVisible");
        QTest::newRow("1") << 1 << "NON EFFECTUE" << kNoir << false;
        QTest::newRow("2") << 2 << "CONFORME" << kVert << true;
        QTest::newRow("3") << 3 << "NON CONFORME" << kRouge << true;
        QTest::newRow("4") << 4 << "PRESSURISATION IMPOSSIBLE" << kRouge << false;
        QTest::newRow("5") << 5 << "NON MAINTIEN DE PRESSION PAR OPERATEUR" << kRouge << false;
        QTest::newRow("6") << 6 << "INTERRUPTION DU TEST PAR OPERATEUR" << kRouge << false;
    }
    void verdicts() {
        QFETCH(int, position);
        TTest t = Fiche();
        // Exfiltration, so the volume label is among the widgets whose visibility follows the
        // verdict.
        t.Methode = "PAR EXFILTRATION";
        Montre(t);
        C<QScrollBar>(f_.get(), "UpDownStatus")->setValue(position);
        QTEST(Texte("Status"), "verdict");
        QTEST(Couleur(C<QWidget>(f_.get(), "Status"), QPalette::WindowText), "couleur");
        for (const char* nom : {"LabPFinale", "PFinale", "LabApres", "TFinal", "LabVolumExfiltr"})
            QTEST(Visible(nom), "mesureVisible");
    }

    // The arrow keys move the verdict by one and stop at 1 and 6.
    void upDownDoesNotWrap() {
        TTest t = Fiche();
        t.Resultat = "INTERRUPTION DU TEST PAR OPERATEUR";
        Montre(t);
        auto* upDown = C<QScrollBar>(f_.get(), "UpDownStatus");
        QCOMPARE(upDown->value(), 6);
        // On this scroll bar Up raises the position and Down lowers it.
        QTest::keyClick(upDown, Qt::Key_Up);
        QCOMPARE(upDown->value(), 6);
        QCOMPARE(Texte("Status"), QStringLiteral("INTERRUPTION DU TEST PAR OPERATEUR"));
        QTest::keyClick(upDown, Qt::Key_Down);
        QCOMPARE(Texte("Status"), QStringLiteral("NON MAINTIEN DE PRESSION PAR OPERATEUR"));
        upDown->setValue(1);
        QTest::keyClick(upDown, Qt::Key_Down);
        QCOMPARE(Texte("Status"), QStringLiteral("NON EFFECTUE"));
        QTest::keyClick(upDown, Qt::Key_Up);
        QCOMPARE(Texte("Status"), QStringLiteral("CONFORME"));
    }

    // Two clicks at one place of the window move the verdict twice: what the
    // verdict shows or hides moves neither the up-down nor its arrows, and
    // the window keeps its size.
    void upDownStaysUnderTheMouse_data() {
        // Each row's clicks switch the verdict between one that shows the measure and one that
        // hides it, or keep it shown, so any shift in the layout would be caught.
        QTest::addColumn<QString>("methode");
        QTest::addColumn<QString>("depart");
        QTest::addColumn<bool>("bas");              // the lower arrow, else the upper one
        QTest::addColumn<QStringList>("verdicts");  // after each click
        QTest::newRow("measure shown") << "METHODE W" << "NON EFFECTUE" << true
                                       << QStringList{"CONFORME", "NON CONFORME"};
        QTest::newRow("measure hidden") << "METHODE W" << "NON CONFORME" << true
                                        << QStringList{"PRESSURISATION IMPOSSIBLE",
                                                       "NON MAINTIEN DE PRESSION PAR OPERATEUR"};
        QTest::newRow("measure shown, upper arrow") << "METHODE W" << "PRESSURISATION IMPOSSIBLE" << false
                                                    << QStringList{"NON CONFORME", "CONFORME"};
        QTest::newRow("loss and volume shown") << "PAR EXFILTRATION" << "NON EFFECTUE" << true
                                               << QStringList{"CONFORME", "NON CONFORME"};
    }
    void upDownStaysUnderTheMouse() {
        QFETCH(QString, methode);
        QFETCH(QString, depart);
        QFETCH(bool, bas);
        QFETCH(QStringList, verdicts);
        TTest t = Fiche();
        t.Methode = S(methode);
        t.Resultat = S(depart);
        Montre(t);
        // Positions and sizes are compared only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(f_.get()));
        auto* upDown = C<QScrollBar>(f_.get(), "UpDownStatus");
        // The up-down's rectangle in window coordinates, read again after each click.
        const auto place = [&] { return QRect(upDown->mapTo(f_.get(), QPoint()), upDown->size()); };
        const QRect avant = place();
        const QSize taille = f_->size();
        // 3 pixels inside the arrow, where the operator's mouse stays.
        const QPoint fleche(avant.center().x(), bas ? avant.bottom() - 3 : avant.top() + 3);
        for (const QString& verdict : verdicts) {
            // The widget under the point is looked up again on every click. If anything had moved
            // under the mouse, the click would land on it and the verdict check would fail.
            QWidget* sous = f_->childAt(fleche);
            QVERIFY(sous);
            QTest::mouseClick(sous, Qt::LeftButton, {}, sous->mapFrom(f_.get(), fleche));
            Pose();
            QCOMPARE(Texte("Status"), verdict);
            QCOMPARE(place(), avant);
            QCOMPARE(f_->size(), taille);
        }
    }

    // On the pipe of 7.78 l tolerated.
    void consistencyQuestion_data() {
        // The button the script answers with, used only if the question appears.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("mesure");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("accepte");
        // 7.79 is more than the 7.78 tolerated, which contradicts CONFORME.
        QTest::newRow("conforme, M > A, Non") << 2 << "7.79" << int(Bouton::Non) << true << false;
        QTest::newRow("conforme, M > A, Oui") << 2 << "7.79" << int(Bouton::Oui) << true << true;
        // Typed with a French decimal comma: 8.5 l, more than tolerated.
        QTest::newRow("conforme, M = 8,5 > A, Non") << 2 << "8,5" << int(Bouton::Non) << true << false;
        // Equal values agree with CONFORME, so nothing is asked.
        QTest::newRow("conforme, M = A") << 2 << "7.78" << int(Bouton::Non) << false << true;
        // M = A contradicts NON CONFORME, which needs M > A.
        QTest::newRow("non conforme, M = A, Non") << 3 << "7.78" << int(Bouton::Non) << true << false;
        QTest::newRow("non conforme, M > A") << 3 << "7.79" << int(Bouton::Non) << false << true;
        // NON EFFECTUE never asks and needs no measure.
        QTest::newRow("non effectué") << 1 << "100" << int(Bouton::Non) << false << true;
    }
    void consistencyQuestion() {
        QFETCH(int, position);
        QFETCH(QString, mesure);
        QFETCH(int, reponse);
        QFETCH(bool, question);
        QFETCH(bool, accepte);
        TTest t = Fiche();
        // Bytes before the run, to show that a refused OK writes nothing.
        const std::string avant = Octets(t);
        d_.reponses << static_cast<Bouton>(reponse);
        bool ouverteApresOK = false;
        const int resultat = Lance(t, [&] {
            Tape(f_.get(), "PFinale", mesure);
            C<QScrollBar>(f_.get(), "UpDownStatus")->setValue(position);
            f_->OKBtnClick();
            // Read right after OK, before Lance cancels a window that is still open.
            ouverteApresOK = f_->isVisible();
        });
        QCOMPARE(d_.messages.size(), question ? 1 : 0);
        if (question) {
            QCOMPARE(d_.messages[0].genre, GenreMessage::Avertissement);
            QCOMPARE(d_.messages[0].parDefaut, Bouton::Non);  // Enter does not accept it
            QCOMPARE(d_.Dernier(), QStringLiteral("Le résultat du test n'est pas cohérent avec\n\rles données "
                                                  "saisies.\n\rEtes-vous sûr de vouloir valider ?"));
        }
        QCOMPARE(ouverteApresOK, !accepte);
        QCOMPARE(resultat, accepte ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // An accepted measure is stored with two decimals: 7.79 stays as it is and 100 becomes
        // 100.00. A refused OK is followed by Lance's cancel and leaves every byte unchanged.
        if (accepte) QCOMPARE(t.AppointEffectif, S(mesure) + (mesure.contains('.') ? "" : ".00"));
        else QVERIFY(Octets(t) == avant);
    }

    // CONFORME without a measure that reads: OK says so, keeps the window
    // open with the focus on the measure, and writes nothing.
    void okRefusedWithoutMeasure() {
        TTest t = Fiche();
        const std::string avant = Octets(t);
        bool ouverte = false;
        QWidget* focus = nullptr;
        Lance(t, [&] {
            // Position 2 needs a measure, so the empty one makes OK show one message.
            C<QScrollBar>(f_.get(), "UpDownStatus")->setValue(2);
            Tape(f_.get(), "PFinale", "");
            f_->OKBtnClick();
            ouverte = f_->isVisible();
            focus = f_->focusWidget();
        });
        QCOMPARE(d_.messages.size(), 1);
        QCOMPARE(d_.Dernier(), Q(kMesureIllisible));
        QVERIFY(ouverte);
        QCOMPARE(focus, C<QWidget>(f_.get(), "PFinale"));
        QVERIFY(Octets(t) == avant);
    }

    // A branch connection on a main, every field typed, then OK.
    void okWritesEveryField() {
        TTest t = Fiche();
        const int resultat = Lance(t, [&] {
            QWidget* f = f_.get();
            // Index 3 is the branch on a pipe. The count B12 is a reference there, so the
            // tolerated addition counts only the 12 m of DN160.
            C<QComboBox>(f, "CBTypeTest")->setCurrentIndex(3);
            Tape(f, "EditCommune", "Villeurbanne");
            Tape(f, "EditRue", "cours Emile Zola");
            // Editable combos are typed through their line edit, with the old text selected first
            // so that typing replaces it.
            for (auto [nom, texte] : {std::pair{"CBVisit1", "R10"}, std::pair{"CBVisit2", "R11"},
                                      std::pair{"ComboMater", "Fonte"}, std::pair{"CBSituation", "sous trottoir"}}) {
                QLineEdit* e = C<QComboBox>(f, nom)->lineEdit();
                e->selectAll();
                QTest::keyClicks(e, QString::fromUtf8(texte));
            }
            Tape(f, "NbBranchTest", "B12");
            Tape(f, "Long", "12");
            Tape(f, "Diam", "160");
            C<QCheckBox>(f, "CBImpregnation")->setChecked(true);
            Tape(f, "Napp", "1.2");
            C<QDateEdit>(f, "DateEffet")->setDate(QDate(2026, 11, 30));
            C<QTimeEdit>(f, "HeureEffet")->setTime(QTime(8, 5, 9));
            Tape(f, "PFinale", "0.5");
            C<QPushButton>(f, "OKBtn")->click();
        });
        QCOMPARE(resultat, int(QDialog::Accepted));
        QVERIFY(d_.messages.isEmpty());
        QCOMPARE(t.TypeTest, std::string("TEST A L'EAU DE BRANCHEMENT (CANAL.)"));
        QCOMPARE(t.Methode, std::string("METHODE W"));
        QCOMPARE(t.Resultat, std::string("CONFORME"));
        // The date is written as dd/MM/yyyy and the time as HH:mm:ss.
        QCOMPARE(t.DateTest, std::string("30/11/2026"));
        QCOMPARE(t.HeureTest, std::string("08:05:09"));
        QCOMPARE(t.Commune, std::string("Villeurbanne"));
        QCOMPARE(t.Adresse, std::string("cours Emile Zola"));
        QCOMPARE(t.Regard1, std::string("R10"));
        QCOMPARE(t.Regard2, std::string("R11"));
        QCOMPARE(t.Materiau, std::string("Fonte"));
        QCOMPARE(t.Emplacement, std::string("sous trottoir"));
        // The checked box is stored as AVEC; Fiche had SANS.
        QCOMPARE(t.Impregnation, std::string("AVEC"));
        QCOMPARE(t.ProfNappe, std::string("1.2"));
        QCOMPARE(t.LongueurTestee, std::string("12"));
        QCOMPARE(t.Diametre, std::string("160"));
        // The reference goes into both the count and the reference fields.
        QCOMPARE(t.NbBranchements, std::string("B12"));
        QCOMPARE(t.RefBranchement, std::string("B12"));
        // The method stays W with the record's 250 mB.
        QCOMPARE(t.PressionDepart, std::string("250"));
        QCOMPARE(t.AppointTolere, std::string("0.90"));  // π × 0.16 × 12 × 0.15
        QCOMPARE(t.DureeTest, std::string("30"));
        QCOMPARE(t.DureeEffective, std::string("30"));
        QCOMPARE(t.AppointEffectif, std::string("0.50"));
        for (const std::string* instrument : {&t.NumCapteur, &t.Reserve5, &t.DateEtalonnage, &t.NumConsole})
            QCOMPARE(*instrument, std::string("N/A"));
        // The remarks dialog was not opened, so the remarks are kept.
        QCOMPARE(t.Observations, TMaStringList{"avant"});
    }

    // Kind, method, verdict, branches and remarks changed, then the window
    // closed without OK in each of the three ways: the record is as it was.
    void cancelLeavesTheRecord_data() {
        // Three ways to close: the Cancel button, the Escape key and closing the window.
        QTest::addColumn<int>("maniere");
        QTest::newRow("Annuler") << 0;
        QTest::newRow("Echap") << 1;
        QTest::newRow("fermeture") << 2;
    }
    void cancelLeavesTheRecord() {
        QFETCH(int, maniere);
        TTest t = Fiche();
        const std::string avant = Octets(t);
        QString brancheApresListe, surfaceApresListe;
        const int resultat = Lance(t, [&] {
            QWidget* f = f_.get();
            // The first of the two branches removed from the list.
            Ensuite([this] {
                f_->ListeBranchements()->BtnSupprimerClick();
                f_->ListeBranchements()->OKBtnClick();
            });
            C<QPushButton>(f, "BoutonBranchTest")->click();
            // One branch left: 47.12 + π × 0.15 × 5 = 49.48 m².
            brancheApresListe = Texte("NbBranchTest");
            surfaceApresListe = Texte("LabSurfaceMouillee");
            // The remarks dialog gets the same treatment: new text, accepted there.
            Ensuite([this] {
                C<QPlainTextEdit>(f_->DialogueRemarques(), "MemoObs")->setPlainText(QStringLiteral("après"));
                C<QPushButton>(f_->DialogueRemarques(), "OKBtn")->click();
            });
            C<QPushButton>(f, "BtnObservTest")->click();
            C<QComboBox>(f, "CBTypeTest")->setCurrentIndex(0);
            C<QComboBox>(f, "CBProtocole")->setCurrentIndex(3);
            C<QScrollBar>(f, "UpDownStatus")->setValue(5);
            Tape(f, "EditCommune", "Ailleurs");
            Tape(f, "Long", "7");
            if (maniere == 0) C<QPushButton>(f, "CancelBtn")->click();
            else if (maniere == 1) QTest::keyClick(f, Qt::Key_Escape);
            else f->close();
        });
        QCOMPARE(brancheApresListe, QStringLiteral("1"));
        QCOMPARE(surfaceApresListe, QStringLiteral("49.48 m²"));
        QCOMPARE(resultat, int(QDialog::Rejected));
        QVERIFY(d_.messages.isEmpty());
        // Even with the list and the remarks accepted in their own dialogs, cancelling the window
        // leaves every byte of the record.
        QVERIFY(Octets(t) == avant);
    }

    // The remarks reach the record only with OK of the window; Cancel of
    // the remarks dialog keeps the previous ones.
    void remarksHeldUntilOK() {
        TTest t = Fiche();
        // The remarks dialog exists before Execute, so its title and Tab behaviour can be checked
        // first.
        auto* remarques = f_->DialogueRemarques();
        auto* memo = C<QPlainTextEdit>(remarques, "MemoObs");
        QCOMPARE(remarques->windowTitle(), QStringLiteral("Remarques et observations sur le test"));
        // Tab moves the focus out of the memo instead of typing a tab character.
        QVERIFY(memo->tabChangesFocus());
        QString chargees;
        TMaStringList avantOK;
        const int resultat = Lance(t, [&] {
            // First opening: read what was loaded, put two lines in its place and accept.
            Ensuite([&] {
                chargees = memo->toPlainText();
                memo->setPlainText(QStringLiteral("ligne 1\nligne 2"));
                remarques->accept();
            });
            f_->BtnObservTestClick();
            // Second opening: typed text abandoned with Cancel, so the two accepted lines stay
            // pending.
            Ensuite([&] {
                memo->setPlainText(QStringLiteral("abandonnée"));
                C<QPushButton>(remarques, "CancelBtn")->click();
            });
            f_->BtnObservTestClick();
            // Read just before OK: the accepted remarks are still not in t.
            avantOK = t.Observations;
            f_->OKBtnClick();
        });
        QCOMPARE(chargees, QStringLiteral("avant"));
        QCOMPARE(avantOK, TMaStringList{"avant"});
        QCOMPARE(resultat, int(QDialog::Accepted));
        // Each line of the memo becomes one entry.
        QCOMPARE(t.Observations, (TMaStringList{"ligne 1", "ligne 2"}));
    }

    // A level loss of 5 mm in a manhole of DN 1000 is stored as 3.93 l and
    // shown again as 5.00 mm.
    void exfiltrationReopensInMillimetres() {
        // A DN1000 manhole: a 5 mm drop over π × 0.5² = 0.785 m² is 3.93 l.
        TTest t = Fiche();
        t.TypeTest = "TEST A L'EAU DE REGARD";
        t.Methode = "PAR EXFILTRATION";
        t.Diametre = "1000";
        t.LongueurTestee = "3";
        QString volume;
        const int resultat = Lance(t, [&] {
            Tape(f_.get(), "PFinale", "5");
            volume = Texte("LabVolumExfiltr");
            f_->OKBtnClick();
        });
        QCOMPARE(resultat, int(QDialog::Accepted));
        QCOMPARE(volume, QStringLiteral("( soit 3.93 l )"));
        QCOMPARE(t.AppointEffectif, std::string("3.93"));
        // Reopening converts the stored litres back: 3.93 / 0.785 gives 5.00 mm.
        Montre(t);
        QCOMPARE(Texte("PFinale"), QStringLiteral("5.00"));
    }
};

// Creates the application object that widgets need and runs every private slot of the fixture as a
// test.
QTEST_MAIN(TestSaisieTestEau)
#include "test_saisietesteauform.moc"
