// The preview window: the page tree, one page drawn per page shown, the
// zoom, the re-fit on resize, the wheel, the empty report and the printer
// button. Offscreen, on a virtual 1920 x 1080 screen so that the window
// has its normal size.

#include <QApplication>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "previewproform.h"
#include "rapport.h"
#include "reglages.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

// Cover, one synthesis page, a pipe, a manhole and a joint: 5 pages.
void Remplit(TRapport& r) {
    // The three kinds give test pages 3 to 5, a manhole in the middle. Regards are numbered R1 to
    // R4 across the tests, and every test uses branch B7.
    const std::string_view sortes[] = {kAirCanalisation, kAirRegard, kAirJoint};
    for (int i = 0; i < 3; ++i) {
        TTest& t = r.AjouteTest();
        t.TypeTest = sortes[i];
        t.Regard1 = "R" + std::to_string(i + 1), t.Regard2 = "R" + std::to_string(i + 2), t.RefBranchement = "B7";
        t.Resultat = kConforme;
        t.NbMesures = 10;
        // Eleven values are stored, one more than NbMesures.
        t.Mesures.assign(11, 100.0f);
    }
}

// Pixels that are neither white nor the light grey outline.
int Encre(const QImage& image) {
    // Counts the pixels that differ from both white and the 192 grey outline; a drawn page has
    // many, a blank one none.
    int encre = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            encre += c != qRgb(255, 255, 255) && c != qRgb(192, 192, 192);
        }
    return encre;
}

// Builds a vertical wheel event at the widget's centre, in local and global coordinates. Qt counts
// 120 units per notch, and Shift can be passed in touches.
QWheelEvent Molette(QWidget* sous, int delta, Qt::KeyboardModifiers touches = Qt::NoModifier) {
    const QPointF centre(sous->width() / 2.0, sous->height() / 2.0);
    return QWheelEvent(centre, sous->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, touches,
                       Qt::NoScrollPhase, false);
}

}  // namespace

// Each test gets a fresh preview from init(), which is destroyed in cleanup(). The report and the
// printer are shared by all tests.
class TestPreviewProForm : public QObject {
    Q_OBJECT

    TRapport rapport_{[] { return Instant{2026, 11, 16, 9, 0, 0}; }};
    Reglages reglages_;
    std::unique_ptr<QPrinter> imprimante_;
    std::unique_ptr<TPreviewProForm> form_;
    // Records each PageDessinee emission; its first argument is the page number drawn.
    std::unique_ptr<QSignalSpy> dessins_;

    // Looks up a child by object name and aborts the whole run if it is missing, rather than
    // dereferencing null.
    template <class T = QWidget>
    T* Enfant(const char* nom) {
        auto* w = form_->findChild<T*>(nom);
        if (!w) qFatal("no child %s", nom);
        return w;
    }
    QTreeWidget* Arbre() { return Enfant<QTreeWidget>("TreePage"); }
    QScrollArea* Defilement() { return Enfant<QScrollArea>("ScrollBox"); }
    QWidget* Image() { return Enfant("PBPage"); }
    // Returns the pages drawn since the last call, then clears the record. Tests call it once
    // first to discard earlier draws.
    QList<int> Dessinees() {
        QList<int> pages;
        for (const auto& s : *dessins_) pages << s.at(0).toInt();
        dessins_->clear();
        return pages;
    }
    // The spy is attached before show() so that the draw done on showing is recorded. The wait
    // then ensures the window is actually exposed before any checks.
    void Ouvre(TRapport& rapport) {
        form_ = std::make_unique<TPreviewProForm>(rapport, reglages_, QRV_BIN, *imprimante_);
        dessins_ = std::make_unique<QSignalSpy>(form_.get(), &TPreviewProForm::PageDessinee);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

private slots:
    // The report is filled once and shared, so a test that changes it must restore it.
    void initTestCase() {
        Remplit(rapport_);
        imprimante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    void init() { Ouvre(rapport_); }
    void cleanup() {
        dessins_.reset();
        form_.reset();
    }

    // GeometrieInitiale takes the available area and the frame size. A 1036 x 780 window on 1920 x
    // 1080 is centred at ((1920 - 1036) / 2, (1080 - 780) / 2) = (442, 150). With a 2 x 30 frame
    // on 1366 x 740, the height becomes 740 - 30 = 710 and x becomes (1366 - 1036 - 2) / 2 = 164.
    void geometrieInitiale_data() {
        QTest::addColumn<QRect>("disponible");
        QTest::addColumn<QSize>("cadre");
        QTest::addColumn<QRect>("attendue");
        QTest::newRow("grand écran, centrée") << QRect(0, 0, 1920, 1080) << QSize(0, 0) << QRect(442, 150, 1036, 780);
        QTest::newRow("juste la place") << QRect(0, 0, 1036, 780) << QSize(0, 0) << QRect(0, 0, 1036, 780);
        QTest::newRow("un pixel de moins") << QRect(0, 0, 1035, 779) << QSize(0, 0) << QRect(0, 0, 1035, 779);
        QTest::newRow("1366 x 768 avec un cadre") << QRect(0, 0, 1366, 740) << QSize(2, 30)
                                                  << QRect(164, 0, 1036, 710);
        // A smaller second screen is filled entirely, with its own origin kept.
        QTest::newRow("second écran") << QRect(1920, 24, 800, 576) << QSize(0, 0) << QRect(1920, 24, 800, 576);
    }
    void geometrieInitiale() {
        QFETCH(QRect, disponible);
        QFETCH(QSize, cadre);
        QTEST(GeometrieInitiale(disponible, cadre), "attendue");
    }

    void fenetreEtArbreDesPages() {
        QCOMPARE(form_->windowTitle(), QString("Aperçu avant impression"));
        QCOMPARE(form_->size(), QSize(1036, 780));
        QCOMPARE(form_->frameGeometry().center(), form_->screen()->availableGeometry().center());
        QCOMPARE(Enfant("PanelOutils")->height(), 48);
        QCOMPARE(Defilement()->width(), 777);
        const struct {
            const char* nom;
            const char* texte;
            const char* bulle;
        } boutons[] = {{"BtnQuitter", "Quitter", "Quitter l'apperçu"},
                       {"BtnConfigImpr", "Imprimer...", "Choix de l'imprimante"},
                       {"BtnZoom", "Zoom x2", "Zoom x2"}};
        for (const auto& b : boutons) {
            QCOMPARE(Enfant<QToolButton>(b.nom)->text(), QString::fromUtf8(b.texte));
            QCOMPARE(Enfant<QToolButton>(b.nom)->toolTip(), QString::fromUtf8(b.bulle));
        }
        QStringList tabulation;
        // Follows the focus chain from the quit button and keeps only visible widgets that accept
        // Tab, until five names are collected.
        for (QWidget* w = Enfant("BtnQuitter"); tabulation.size() < 5; w = w->nextInFocusChain())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) tabulation << w->objectName();
        QCOMPARE(tabulation, (QStringList{"BtnQuitter", "BtnConfigImpr", "BtnZoom", "ScrollBox", "TreePage"}));
        QVERIFY(Enfant("ShPage")->isVisible());
        QVERIFY(Enfant("StatusBar")->isVisible());

        const QStringList titres = {"p1 : Page de garde", "p2 : Récapitulatif des essais 1",
                                    "p3 : Canalisation R1 - R2", "p4 : Regard R2", "p5 : Joint B7 sur tronçon R3 - R4"};
        QCOMPARE(Arbre()->topLevelItemCount(), titres.size());
        for (int i = 0; i < titres.size(); ++i) {
            QCOMPARE(Arbre()->topLevelItem(i)->text(0), titres[i]);
            // The tree text must match TitrePage for the same 1-based page.
            QCOMPARE(Arbre()->topLevelItem(i)->text(0), QString::fromStdString(form_->TitrePage(i + 1)));
        }
        QCOMPARE(Arbre()->currentItem(), Arbre()->topLevelItem(0));
        QCOMPARE(Arbre()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(form_->PageCourante(), 1);
        QCOMPARE(Dessinees(), QList<int>{1});  // showing draws the first page, once
        QVERIFY(Encre(form_->ImagePage()) > 1000);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // While the window is hidden, neither an explicit PaintPage nor a resize may emit a draw.
    void rienNEstDessineFenetreCachee() {
        Dessinees();
        form_->hide();
        form_->PaintPage();
        form_->resize(900, 700);
        QVERIFY(Dessinees().isEmpty());
    }

    // Choosing the third node makes page 3 current and draws only that page, with a different
    // image from the cover.
    void unNoeudChoisiDessineSaPageSeule() {
        Dessinees();
        const QImage garde = form_->ImagePage().copy();
        Arbre()->setCurrentItem(Arbre()->topLevelItem(2));
        QCOMPARE(form_->PageCourante(), 3);
        QCOMPARE(Dessinees(), QList<int>{3});
        QVERIFY(Encre(form_->ImagePage()) > 1000);
        QVERIFY(form_->ImagePage() != garde);
        QVERIFY(Image()->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // A click on the node already chosen draws nothing again.
        QTest::mouseClick(Arbre()->viewport(), Qt::LeftButton, {},
                          Arbre()->visualItemRect(Arbre()->topLevelItem(2)).center());
        QVERIFY(Dessinees().isEmpty());
    }

    // Zoom doubles the drawn page to within one pixel and redraws the current page. The enlarged
    // page is placed against the area's corner, and both bars become scrollable. Zooming back
    // resets both bars to 0.
    void zoomX2DoubleLaPageEtLaBoiteDefile() {
        const QSize a100 = Image()->size(), papier100 = Enfant("ShPage")->size();
        QVERIFY(Defilement()->verticalScrollBar()->maximum() == 0);
        QVERIFY(Defilement()->horizontalScrollBar()->maximum() == 0);
        Dessinees();
        QTest::mouseClick(Enfant<QToolButton>("BtnZoom"), Qt::LeftButton);
        QCOMPARE(form_->PourcentageZoom(), 200);
        QCOMPARE(Dessinees(), QList<int>{1});
        QVERIFY(qAbs(Image()->width() - 2 * a100.width()) <= 1);
        QVERIFY(qAbs(Image()->height() - 2 * a100.height()) <= 1);
        QCOMPARE(form_->ImagePage().size(), Image()->size());
        QCOMPARE(Enfant("ShPage")->pos(), QPoint(1, 1));  // larger than the area: against its corner
        QScrollBar* v = Defilement()->verticalScrollBar();
        QVERIFY(v->maximum() > papier100.height() / 2);
        QVERIFY(Defilement()->horizontalScrollBar()->maximum() > 0);

        v->setValue(v->maximum());
        Defilement()->horizontalScrollBar()->setValue(50);
        QTest::mouseClick(Enfant<QToolButton>("BtnZoom"), Qt::LeftButton);
        QCOMPARE(form_->PourcentageZoom(), 100);
        QCOMPARE(Image()->size(), a100);
        QCOMPARE(v->value(), 0);
        QCOMPARE(Defilement()->horizontalScrollBar()->value(), 0);

        // Showing again starts at 100 % with the button up.
        QTest::mouseClick(Enfant<QToolButton>("BtnZoom"), Qt::LeftButton);
        form_->hide();
        form_->show();
        QCOMPARE(form_->PourcentageZoom(), 100);
        QVERIFY(!Enfant<QToolButton>("BtnZoom")->isChecked());
        QCOMPARE(Image()->size(), a100);
    }

    // The paper fills 95 % of the free area's tighter side and is centred
    // in the free area less the scroll bar's room.
    void redimensionnementRecadre_data() {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("normale") << QSize(1036, 780);
        QTest::newRow("plus haute") << QSize(1036, 1000);
        QTest::newRow("plus basse") << QSize(1036, 500);
        QTest::newRow("plus étroite que la page") << QSize(560, 900);
    }
    // Resizing redraws page 1 once. The free area is the window less the tree, the 48-pixel tool
    // panel and the status bar.
    void redimensionnementRecadre() {
        QFETCH(QSize, taille);
        if (taille != form_->size()) {
            Dessinees();
            form_->resize(taille);
            QCOMPARE(Dessinees(), QList<int>{1});
        }
        const int w = form_->width() - Arbre()->width();
        const int h = form_->height() - 48 - Enfant("StatusBar")->height();
        const QRect papier = Enfant("ShPage")->geometry();
        const Metrique& m = form_->Moteur().Metriques();
        // Compares the aspect ratios by cross-multiplying in 64 bits, so that physical sizes times
        // pixel counts cannot overflow int. The paper's height limits it when it is relatively
        // taller than the area.
        const bool parLaHauteur = m.largeurPhysique * static_cast<long long>(h) < w * static_cast<long long>(m.hauteurPhysique);
        if (parLaHauteur) QVERIFY(qAbs(papier.height() - 0.95 * h) <= 1);
        else QVERIFY(qAbs(papier.width() - 0.95 * w) <= 1);
        // Centred, unless the room left for the scroll bar would cut the paper.
        QCOMPARE(papier.left() + papier.width() / 2, qMax((w - 24) / 2, papier.width() / 2 + 1));
        QCOMPARE(papier.top() + papier.height() / 2, h / 2);
        // The printable area sits on the paper at the printer's offsets.
        QCOMPARE(Image()->x() - papier.x(), qRound(m.decalageX * form_->Moteur().Conv().zoom));
        QVERIFY(Image()->geometry().right() <= papier.right());
        QCOMPARE(Defilement()->verticalScrollBar()->maximum(), 0);
    }

    // Deltas accumulate: -30 - 30 - 30 - 29 = -119 is less than a notch, and the last -1 completes
    // it, so one page forward. -240 is two notches. At the first or last page the wheel changes
    // nothing and draws nothing.
    void moletteSurLArbre_data() {
        QTest::addColumn<int>("depart");  // -1: no node selected
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("dessinees");
        QTest::newRow("vers le bas: suivante") << 0 << QList<int>{-120} << 2 << QList<int>{2};
        QTest::newRow("vers le haut: précédente") << 3 << QList<int>{120} << 3 << QList<int>{3};
        QTest::newRow("haut sur la première") << 0 << QList<int>{120} << 1 << QList<int>{};
        QTest::newRow("bas sur la dernière") << 4 << QList<int>{-120} << 5 << QList<int>{};
        QTest::newRow("deux crans d'un coup") << 0 << QList<int>{-240} << 3 << QList<int>{3};
        QTest::newRow("pavé tactile: un cran en 4 pas") << 0 << QList<int>{-30, -30, -30, -29, -1} << 2
                                                         << QList<int>{2};
        // With no node selected, a wheel step selects the first node and draws page 1.
        QTest::newRow("aucun noeud choisi: le premier") << -1 << QList<int>{-120} << 1 << QList<int>{1};
    }
    void moletteSurLArbre() {
        QFETCH(int, depart);
        QFETCH(QList<int>, deltas);
        if (depart >= 0) Arbre()->setCurrentItem(Arbre()->topLevelItem(depart));
        else Arbre()->setCurrentItem(nullptr);
        Dessinees();
        for (int d : deltas) {
            QWheelEvent e = Molette(Arbre()->viewport(), d);
            QApplication::sendEvent(Arbre()->viewport(), &e);
            QVERIFY(e.isAccepted());
        }
        QTEST(form_->PageCourante(), "page");
        QTEST(Dessinees(), "dessinees");
        // The wheel over the tree also gives it the focus.
        QCOMPARE(form_->focusWidget(), Arbre());
    }

    void moletteSurLaBoite_data() {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("majuscule");
        QTest::addColumn<bool>("auBout");  // starts at the bar's end in the wheel's direction
        QTest::newRow("vers le bas") << -120 << false << false;
        QTest::newRow("vers le haut, déjà en haut") << 120 << false << true;
        QTest::newRow("vers le bas, déjà en bas") << -120 << false << true;
        QTest::newRow("Maj vers le bas: à droite") << -120 << true << false;
        QTest::newRow("Maj vers le haut: à gauche") << 120 << true << false;
        QTest::newRow("Maj vers le haut, déjà à gauche") << 120 << true << true;
    }
    // A wheel over the page scrolls one single step on one bar only; Shift moves the horizontal
    // bar instead. At the bar's end nothing moves. The page never changes and nothing is redrawn.
    void moletteSurLaBoite() {
        QFETCH(int, delta);
        QFETCH(bool, majuscule);
        QFETCH(bool, auBout);
        QTest::mouseClick(Enfant<QToolButton>("BtnZoom"), Qt::LeftButton);  // something to scroll
        QScrollBar* bouge = majuscule ? Defilement()->horizontalScrollBar() : Defilement()->verticalScrollBar();
        QScrollBar* reste = majuscule ? Defilement()->verticalScrollBar() : Defilement()->horizontalScrollBar();
        const int versLaFin = delta < 0 ? 1 : -1;
        // At the end, the start is the bar's end in the wheel's direction; otherwise it is the
        // middle, which leaves room to move both ways.
        const int depart = auBout ? (versLaFin > 0 ? bouge->maximum() : 0) : bouge->maximum() / 2;
        bouge->setValue(depart);
        reste->setValue(reste->maximum() / 2);
        const int autre = reste->value();
        Dessinees();
        QWidget* sous = Defilement()->viewport();
        QCOMPARE(sous->childAt(Image()->mapTo(sous, QPoint(5, 5))), nullptr);  // the wheel over the page reaches it
        QWheelEvent e = Molette(sous, delta, majuscule ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(sous, &e);
        QVERIFY(e.isAccepted());
        QCOMPARE(bouge->value(), auBout ? depart : depart + versLaFin * bouge->singleStep());
        QCOMPARE(reste->value(), autre);
        QCOMPARE(form_->PageCourante(), 1);
        QVERIFY(Dessinees().isEmpty());
    }

    // An empty report without a cover gives no nodes and current page 0. The image is blank apart
    // from its grey outline. Neither the wheel nor a resize draws anything.
    void dossierVideSansPageDeGarde() {
        TRapport vide([] { return Instant{2026, 11, 16, 9, 0, 0}; });
        QCOMPARE(vide.OptionsValides, 1);
        vide.AvecPageGarde = 0;
        Ouvre(vide);
        QCOMPARE(Arbre()->topLevelItemCount(), 0);
        QVERIFY(Arbre()->isVisible());
        QCOMPARE(form_->PageCourante(), 0);
        QVERIFY(Dessinees().isEmpty());
        const QImage& blanc = form_->ImagePage();
        QCOMPARE(blanc.size(), Image()->size());
        QCOMPARE(Encre(blanc), 0);
        QCOMPARE(blanc.pixel(0, 0), qRgb(192, 192, 192));  // the printable area's outline
        QCOMPARE(blanc.pixel(blanc.width() / 2, blanc.height() / 2), qRgb(255, 255, 255));
        // The wheel over an empty tree does nothing.
        QWheelEvent e = Molette(Arbre()->viewport(), -120);
        QApplication::sendEvent(Arbre()->viewport(), &e);
        QCOMPARE(form_->PageCourante(), 0);
        form_->resize(900, 700);
        QVERIFY(Dessinees().isEmpty());
        // Destroys the form opened on the local report while that report still exists; the later
        // cleanup then has nothing to reset.
        cleanup();
    }

    // The print action is replaced by a counter. The printer button must call it once without
    // redrawing or changing the image, and the window stays open.
    void boutonImprimanteImprimeSansRedessiner() {
        int appels = 0;
        form_->Imprime = [&] { ++appels; };
        Dessinees();
        const QImage avant = form_->ImagePage().copy();
        QTest::mouseClick(Enfant<QToolButton>("BtnConfigImpr"), Qt::LeftButton);
        QCOMPARE(appels, 1);
        QVERIFY(Dessinees().isEmpty());
        QCOMPARE(form_->ImagePage(), avant);
        QVERIFY(form_->isVisible());

        // Also when printing fails; the preview then draws its page as before.
        form_->Imprime = [&] { throw std::runtime_error("imprimante hors ligne"); };
        // The exception from the print action leaves BtnConfigImprClick unchanged. A later
        // PaintPage draws page 1 exactly as before.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form_->BtnConfigImprClick());
        form_->PaintPage();
        QCOMPARE(Dessinees(), QList<int>{1});
        QCOMPARE(form_->ImagePage(), avant);
    }

    // A page that cannot be drawn (its logo unreadable) lets the error go to
    // the application's error box, with the cursor and the image restored.
    void erreurDeDessin() {
        Arbre()->setCurrentItem(Arbre()->topLevelItem(1));
        rapport_.Cartouche.Logo = "ABSENT.BMP";
        Dessinees();
        {
            const QSignalBlocker bloque(Arbre());
            Arbre()->setCurrentItem(Arbre()->topLevelItem(0));
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form_->TreePageChange());
        // The shared report is restored at once, so later checks and later tests draw normally.
        rapport_.Cartouche.Logo.clear();
        QCOMPARE(form_->PageCourante(), 1);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(Image()->isVisible());
        QVERIFY(Dessinees().isEmpty());
        form_->TreePageChange();  // the same page drawn again once it can be
        QCOMPARE(Dessinees(), QList<int>{1});
    }

    // Both the quit button and Escape hide the window; it is shown again in between to test the
    // key.
    void quitterEtEchapFerment() {
        QTest::mouseClick(Enfant<QToolButton>("BtnQuitter"), Qt::LeftButton);
        QVERIFY(!form_->isVisible());
        form_->show();
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        QVERIFY(!form_->isVisible());
    }
};

// Before QApplication reads QT_QPA_PLATFORM, an offscreen run is pointed at a config file
// describing one 1920 x 1080 screen at 96 dpi. Any other platform is left as it is. ecran is
// declared first, so the file outlives the application.
int main(int argc, char** argv) {
    // A screen large enough for the window's normal size.
    QTemporaryFile ecran;
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
    if ((plateforme.isEmpty() || plateforme == "offscreen") && ecran.open()) {
        // Frame margins are turned off, so frame and window geometry coincide in the size checks.
        ecran.write(R"({"screens": [{"name": "grand", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96}], "windowFrameMargins": false})");
        ecran.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ecran.fileName().toLocal8Bit());
    }
    QApplication application(argc, argv);
    TestPreviewProForm t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_previewproform.moc"
