// The gauges of the air test run, painted offscreen and read back pixel by
// pixel.

#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "afficheurled.h"
#include "avisclignotant.h"
#include "barrepression.h"
#include "boutonstop.h"
#include "cadranpression.h"
#include "fleche.h"

using namespace qrv;

using Zones = QList<TCadranPression::Zone>;
// Lets a list of zones be a QTest data column, as CadranZones_data needs.
Q_DECLARE_METATYPE(Zones)

namespace {

// Same colours as the preview tool, so the zone pixels can be compared with them.
const QColor kRouge(255, 0, 0), kVert(0, 242, 0), kOrange(255, 164, 72);
// The colour the tests expect where the dial face is bare.
const QColor kFace(250, 250, 250);

// Compares red, green and blue separately, each within the tolerance, and ignores alpha; the
// default 3 absorbs antialiasing.
bool Proche(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Rounds the point to the nearest pixel before reading it.
QColor Pixel(const QImage& image, QPointF p) { return image.pixelColor(p.toPoint()); }

// lightness runs 0 to 255, so below 80 catches the needle and dark figures but not the face or the
// zone colours.
bool Sombre(const QColor& c) { return c.lightness() < 80; }

// A lit LED segment: green well above the unlit one.
bool Allume(const QColor& c) { return c.green() > 200 && c.red() < 150; }

// Lit stretches met along a line from a to b.
int Traversees(const QImage& image, QPointF a, QPointF b) {
    // Walks the line one pixel per step along its longer axis and counts each off-to-lit change,
    // so a line that starts on a lit pixel counts that stretch too.
    int n = 0;
    bool avant = false;
    // For a line from (10, 0) to (10, 40), pas is 40, giving 41 samples one pixel apart.
    const int pas = static_cast<int>(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    for (int i = 0; i <= pas; ++i) {
        const bool allume = Allume(Pixel(image, a + (b - a) * i / pas));
        if (allume && !avant) ++n;
        avant = allume;
    }
    return n;
}

}  // namespace

// Each test builds its widget, paints it offscreen with grab() and checks chosen pixels, so only
// what is painted is tested.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void CadranAiguille_data();
    void CadranAiguille();
    void CadranZones_data();
    void CadranZones();
    void FlecheClignote();
    void FlecheSens();
    void AfficheurSegments_data();
    void AfficheurSegments();
    void AfficheurTexteTropLong();
    void BarreRemplissage_data();
    void BarreRemplissage();
    void BarreChiffresEntiers_data();
    void BarreChiffresEntiers();
    void BoutonStopClavier();
    void BoutonStopSouris();
    void AvisClignote();
};

// ------------------------------------------------------------------ dial

void TestWidgets::CadranAiguille_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("reposHaut");
    // At rest no value is ever given, so the needle must sit where the Repos choice puts it.
    QTest::addColumn<double>("valeur");  // NaN: the needle at rest
    // In degrees: minimum at 225, maximum at -45, halfway at 90, so the scale sweeps clockwise
    // over 270 degrees.
    QTest::addColumn<double>("angle");   // where the needle must point
    const double repos = std::nan("");
    QTest::newRow("repos en bas") << 80.0 << 110.0 << false << repos << 225.0;
    QTest::newRow("repos en haut (vide)") << -110.0 << -75.0 << true << repos << -45.0;
    QTest::newRow("minimum") << 80.0 << 110.0 << false << 80.0 << 225.0;
    QTest::newRow("milieu") << 80.0 << 110.0 << false << 95.0 << 90.0;
    QTest::newRow("maximum") << 80.0 << 110.0 << false << 110.0 << -45.0;
    // Values outside the scale must stop the needle at the nearest end, not wrap around.
    QTest::newRow("sous le minimum") << 80.0 << 110.0 << false << 12.0 << 225.0;
    QTest::newRow("au-dessus du maximum") << 5.5 << 12.0 << false << 300.0 << -45.0;
    QTest::newRow("vide, milieu") << -110.0 << -75.0 << true << -92.5 << 90.0;
    // A scale with min equal to max must not divide by zero; the needle stays at the minimum end.
    QTest::newRow("echelle vide") << 50.0 << 50.0 << false << 60.0 << 225.0;
}

void TestWidgets::CadranAiguille() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, reposHaut);
    QFETCH(double, valeur);
    QFETCH(double, angle);
    TCadranPression d;
    d.resize(240, 240);
    // No zones are given, so the face around the needle is bare and can be checked against kFace.
    d.FixeEchelle(min, max, 100, 10, {}, reposHaut ? TCadranPression::Repos::Haut : TCadranPression::Repos::Bas);
    if (!std::isnan(valeur)) d.FixeValeur(valeur);
    const QImage image = d.grab().toImage();
    // The needle must be dark at 0.6 along its direction, and the face bare at 0.4 at 90 degrees
    // either side, which rules out a needle pointing elsewhere.
    QVERIFY(Sombre(Pixel(image, d.Point(angle, 0.6))));
    QVERIFY(Proche(Pixel(image, d.Point(angle + 90, 0.4)), kFace));
    QVERIFY(Proche(Pixel(image, d.Point(angle - 90, 0.4)), kFace));
}

void TestWidgets::CadranZones_data() {
    QTest::addColumn<Zones>("zones");
    QTest::addColumn<double>("pourcent");  // where along the scale to look
    QTest::addColumn<QColor>("couleur");
    // "100mB-85mB": red 17 %, green 50 %, orange the rest; looked at halfway
    // between two labels so that no graduation is in the way.
    const Zones pression{{kRouge, 17}, {kVert, 50}, {kOrange, 33}};
    // With 12 labels they fall at multiples of 100/12 %, so odd multiples of 100/24 fall halfway
    // between two of them.
    QTest::newRow("pression, rouge") << pression << 100.0 / 24 << kRouge;
    QTest::newRow("pression, vert") << pression << 100.0 * 5 / 24 << kVert;
    // 15/24 = 62.5 % lies inside green, which ends at 17 + 50 = 67 %.
    QTest::newRow("pression, vert au bout") << pression << 100.0 * 15 / 24 << kVert;
    QTest::newRow("pression, orange") << pression << 100.0 * 21 / 24 << kOrange;
    const Zones vide{{kOrange, 29}, {kVert, 43}, {kRouge, 28}};
    QTest::newRow("vide, orange") << vide << 100.0 / 24 << kOrange;
    QTest::newRow("vide, vert") << vide << 100.0 * 11 / 24 << kVert;
    QTest::newRow("vide, rouge") << vide << 100.0 * 21 / 24 << kRouge;
    // A negative width must count as nothing, so green starts at 0 %; the widths then add to 120
    // %, and orange must stop at the end of the scale.
    const Zones debord{{kRouge, -10}, {kVert, 60}, {kOrange, 60}};
    QTest::newRow("largeur negative") << debord << 100.0 / 24 << kVert;
    QTest::newRow("coupee au bout") << debord << 100.0 * 23 / 24 << kOrange;
    // One zone covering half the scale leaves the rest of the arc bare.
    QTest::newRow("non couverte") << Zones{{kRouge, 50}} << 100.0 * 21 / 24 << kFace;
}

void TestWidgets::CadranZones() {
    QFETCH(Zones, zones);
    QFETCH(double, pourcent);
    QFETCH(QColor, couleur);
    TCadranPression d;
    d.resize(260, 260);
    d.FixeEchelle(80, 110, 120, 12, zones);
    const QImage image = d.grab().toImage();
    // Turns the position along the scale into an angle, going from the minimum end in the
    // direction of the sweep.
    const double angle = TCadranPression::kAngleMinimum - TCadranPression::kBalayage * pourcent / 100;
    // The failure message gives the colour actually read.
    QVERIFY2(Proche(Pixel(image, d.Point(angle, 0.81)), couleur),
             qPrintable(Pixel(image, d.Point(angle, 0.81)).name()));
}

// ------------------------------------------------------------------ arrows

void TestWidgets::FlecheClignote() {
    TFleche f(TFleche::Sens::Monte);
    f.resize(40, 40);
    const auto centre = [&f] { return f.grab().toImage().pixelColor(20, 20); };
    // A new arrow starts unlit.
    QVERIFY(Proche(centre(), TFleche::kEteinte));
    // Clignote on an inactive arrow must leave it dark.
    f.Clignote();  // off: stays dark
    QVERIFY(Proche(centre(), TFleche::kEteinte));
    // Becoming active lights the arrow at once, without waiting for a blink.
    f.FixeActive(true);  // lit at once
    QVERIFY(Proche(centre(), TFleche::kAllumee));
    // While active, each Clignote flips lit and unlit.
    f.Clignote();
    QVERIFY(Proche(centre(), TFleche::kEteinte));
    f.Clignote();
    QVERIFY(Proche(centre(), TFleche::kAllumee));
    // Turning the arrow off darkens it even if the last blink left it lit.
    f.FixeActive(false);
    QVERIFY(Proche(centre(), TFleche::kEteinte));
}

void TestWidgets::FlecheSens() {
    // The head is wide, the shaft narrow: beside the shaft just above the
    // middle only the up arrow is lit, just below it only the down arrow.
    for (const auto sens : {TFleche::Sens::Monte, TFleche::Sens::Descend}) {
        TFleche f(sens);
        f.resize(102, 102);
        f.FixeActive(true);
        const QImage image = f.grab().toImage();
        const bool monte = sens == TFleche::Sens::Monte;
        // The centre of 102 px is 51; the points 30 px right of it and 5 px above or below are
        // beside the shaft, so only the head can light them.
        QCOMPARE(Proche(image.pixelColor(51 + 30, 51 - 5), TFleche::kAllumee), monte);
        QCOMPARE(Proche(image.pixelColor(51 + 30, 51 + 5), TFleche::kAllumee), !monte);
    }
}

// ------------------------------------------------------------------ LED display

void TestWidgets::AfficheurSegments_data() {
    // Lit stretches crossed by a vertical line through the middle of the
    // character (segments a, g, d), and by horizontal lines through its
    // upper half (f, b) and its lower half (e, c).
    QTest::addColumn<QString>("c");
    // The three counts come from lit stretches crossed along each line: 3 on the vertical line for
    // a, g and d; 2 on the upper line for f and b; 2 on the lower line for e and c.
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("haut");
    QTest::addColumn<int>("bas");
    QTest::newRow("8") << "8" << 3 << 2 << 2;
    QTest::newRow("0") << "0" << 2 << 2 << 2;
    QTest::newRow("1") << "1" << 0 << 1 << 1;
    QTest::newRow("2") << "2" << 3 << 1 << 1;
    QTest::newRow("4") << "4" << 1 << 2 << 1;
    QTest::newRow("6") << "6" << 3 << 1 << 2;
    QTest::newRow("7") << "7" << 1 << 1 << 1;
    QTest::newRow("9") << "9" << 3 << 2 << 1;
    // The minus lights only g.
    QTest::newRow("moins") << "-" << 1 << 0 << 0;
    QTest::newRow("blanc") << " " << 0 << 0 << 0;
    // An unknown character shows blank, like a space.
    QTest::newRow("inconnu") << "x" << 0 << 0 << 0;
    // The colon's two dots lie on the vertical line only.
    QTest::newRow("deux-points") << ":" << 2 << 0 << 0;
    QTest::newRow("point") << "." << 1 << 0 << 0;
}

void TestWidgets::AfficheurSegments() {
    QFETCH(QString, c);
    QFETCH(int, vertical);
    QFETCH(int, haut);
    QFETCH(int, bas);
    TAfficheurLED a(5);
    a.resize(200, 60);
    // The character sits in cell 2, between two 8s, so a segment running into a neighbour would
    // change the counts.
    a.FixeTexte(QStringLiteral("88") + c + QStringLiteral("88"));
    const QImage image = a.grab().toImage();
    const QRectF r = a.RectCaractere(2);
    // Cell 2 must lie between cells 1 and 3, within a pixel, before its lines are trusted.
    QVERIFY(r.left() > a.RectCaractere(1).right() - 1 && r.right() < a.RectCaractere(3).left() + 1);
    // The horizontal lines are at a quarter and three quarters of the cell height; right() - 1 and
    // bottom() - 1 keep the samples inside the cell.
    const double x = r.center().x(), h = r.top() + r.height() / 4, b = r.top() + r.height() * 3 / 4;
    QCOMPARE(Traversees(image, {x, r.top()}, {x, r.bottom() - 1}), vertical);
    QCOMPARE(Traversees(image, {r.left(), h}, {r.right() - 1, h}), haut);
    QCOMPARE(Traversees(image, {r.left(), b}, {r.right() - 1, b}), bas);
}

void TestWidgets::AfficheurTexteTropLong() {
    // Right-aligned in its cells; a text longer than the cells is shown whole.
    TAfficheurLED a(7);
    a.resize(200, 50);
    a.FixeTexte(QStringLiteral("   95.0"));
    // Seven characters in seven cells: the last cell must end within a pixel of 4 px from the
    // right edge.
    QVERIFY(std::abs(a.RectCaractere(6).right() - (a.width() - 4)) < 1);
    // Eight characters for seven cells: the first one, the minus, must still have a cell inside
    // the widget.
    a.FixeTexte(QStringLiteral("-12345.6"));
    const QRectF moins = a.RectCaractere(0);
    QVERIFY(moins.left() >= 0);
    const QImage image = a.grab().toImage();
    // A minus shows a single lit stretch on its vertical line, which tells it is drawn in cell 0.
    QCOMPARE(Traversees(image, {moins.center().x(), moins.top()}, {moins.center().x(), moins.bottom() - 1}), 1);
}

// ------------------------------------------------------------------ bar

void TestWidgets::BarreRemplissage_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("valeur");
    // A fraction of the bar height from 0 to 1; readings outside the bounds are clamped, but the
    // text keeps the true value.
    QTest::addColumn<double>("part");  // filled part of the bar
    QTest::addColumn<QString>("texte");
    QTest::newRow("quart") << 0.0 << 100.0 << 25.0 << 0.25 << "25.0 mB";
    QTest::newRow("vide") << 0.0 << 110.0 << 0.0 << 0.0 << "0.0 mB";
    QTest::newRow("plein") << 0.0 << 110.0 << 110.0 << 1.0 << "110.0 mB";
    QTest::newRow("au-dessus") << 0.0 << 110.0 << 150.0 << 1.0 << "150.0 mB";
    QTest::newRow("dessous") << 0.0 << 110.0 << -20.0 << 0.0 << "-20.0 mB";
    // -95 is halfway from -110 to -80, hence 0.5.
    QTest::newRow("vide d'air") << -110.0 << -80.0 << -95.0 << 0.5 << "-95.0 mB";
    // No value known (the console does not answer): empty, no figure.
    QTest::newRow("inconnue") << 0.0 << 110.0 << qQNaN() << 0.0 << "--- mB";
}

void TestWidgets::BarreRemplissage() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, valeur);
    QFETCH(double, part);
    QFETCH(QString, texte);
    TBarrePression b;
    b.resize(110, 300);
    b.FixeBornes(min, max);
    // A value is set and then cleared, so clearing after a known reading is what gets checked.
    b.FixeValeur(std::isnan(valeur) ? 55.0 : valeur);
    if (std::isnan(valeur)) b.EffaceValeur();
    b.FixeCouleur(kRouge);
    QCOMPARE(b.Texte(), texte);
    const QImage image = b.grab().toImage();
    const QRectF r = b.RectBarre();
    const auto aHauteur = [&](double p) { return QPointF(r.center().x(), r.bottom() - r.height() * p); };
    // Samples 3 % of the height below and above the fill level; an empty bar skips the fill check
    // and a full one the background check.
    if (part > 0) QVERIFY(Proche(Pixel(image, aHauteur(part - 0.03)), kRouge));
    if (part < 1) QVERIFY(Proche(Pixel(image, aHauteur(part + 0.03)), TBarrePression::kFond));
}

// However tall the bar grows in its window, its figures stay inside it:
// none reaches its right edge.
void TestWidgets::BarreChiffresEntiers_data() {
    // 110 px wide; 300 px tall, then 900 px.
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::newRow("sa taille") << QSize(110, 300) << 0.0 << 110.0;
    QTest::newRow("haute") << QSize(110, 900) << 0.0 << 110.0;
    QTest::newRow("haute, vide d'air") << QSize(110, 900) << -110.0 << -80.0;
}

void TestWidgets::BarreChiffresEntiers() {
    QFETCH(QSize, taille);
    QFETCH(double, min);
    QFETCH(double, max);
    TBarrePression b;
    b.resize(taille);
    b.FixeBornes(min, max);
    // The value is at the minimum, so no fill and only the figures and bar can darken the
    // right-hand column.
    b.FixeValeur(min);
    const QImage image = b.grab().toImage();
    // Every pixel of the last column, from top to bottom, must be light; the failing row is
    // printed.
    for (int y = 0; y < image.height(); ++y)
        QVERIFY2(!Sombre(image.pixelColor(image.width() - 1, y)), qPrintable(QString::number(y)));
}

// ------------------------------------------------------------------ STOP

void TestWidgets::BoutonStopClavier() {
    // Tab brings the focus to STOP, which shows its ring; Space presses it;
    // Enter does not.
    QWidget fenetre;
    auto* l = new QHBoxLayout(&fenetre);
    auto* saisie = new QLineEdit;
    auto* stop = new TBoutonStop;
    l->addWidget(saisie);
    l->addWidget(stop);
    fenetre.show();
    // Keys go to the focused widget of the active window, so the window must be active before any
    // keyClick.
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    saisie->setFocus();
    // A point 2 px inside the top of the largest circle fitting the button, where the focus ring
    // is expected.
    const QPointF anneau(stop->width() / 2.0, stop->height() / 2.0 - (std::min(stop->width(), stop->height()) / 2.0 - 2));
    const QColor surligne = stop->palette().color(QPalette::Highlight);
    // Tolerance 40 because the ring is antialiased; before Tab the point must not match the
    // highlight colour.
    QVERIFY(!Proche(Pixel(stop->grab().toImage(), anneau), surligne, 40));

    QTest::keyClick(saisie, Qt::Key_Tab);
    QVERIFY(stop->hasFocus());
    QVERIFY(Proche(Pixel(stop->grab().toImage(), anneau), surligne, 40));

    QSignalSpy clics(stop, &QAbstractButton::clicked);
    QTest::keyClick(stop, Qt::Key_Return);
    QTest::keyClick(stop, Qt::Key_Enter);
    // Neither Return nor the keypad Enter may trigger STOP.
    QCOMPARE(clics.count(), 0);
    QTest::keyClick(stop, Qt::Key_Space);
    QCOMPARE(clics.count(), 1);
}

void TestWidgets::BoutonStopSouris() {
    TBoutonStop stop;
    stop.resize(100, 100);
    QSignalSpy clics(&stop, &QAbstractButton::clicked);
    // At (3, 3) of 100 x 100 the click is outside the inscribed disc, so it must be ignored.
    QTest::mouseClick(&stop, Qt::LeftButton, {}, QPoint(3, 3));  // a corner, outside the disc
    QCOMPARE(clics.count(), 0);
    QTest::mouseClick(&stop, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(clics.count(), 1);
    const QImage image = stop.grab().toImage();
    // (50, 20) is inside the disc above its centre, and must be strongly red there.
    QVERIFY(image.pixelColor(50, 20).red() > 180 && image.pixelColor(50, 20).green() < 80);
}

// ------------------------------------------------------------------ notice

void TestWidgets::AvisClignote() {
    QWidget fenetre;
    // Parented to a shown window, so hide and show below act on a visible widget.
    auto* avis = new TAvisClignotant(&fenetre);
    avis->setText(QStringLiteral("Démarrage du test à 100.0mB : veuillez dépressuriser lentement"));
    avis->resize(300, 60);
    fenetre.show();
    // Looks for any pixel within 10 of the notice's red anywhere in the widget.
    const auto rouge = [avis] {
        const QImage image = avis->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Proche(image.pixelColor(x, y), TAvisClignotant::kRouge, 10)) return true;
        return false;
    };
    // Shown, the notice starts lit, and one Clignote turns it dark.
    QVERIFY(rouge());
    avis->Clignote();
    QVERIFY(!rouge());
    // Hiding and showing must make it lit again, even though the last blink left it dark.
    avis->hide();
    avis->show();  // shown again: lit
    QVERIFY(rouge());
    // Two blinks bring it back to lit.
    avis->Clignote();
    avis->Clignote();
    QVERIFY(rouge());
}

// Creates the application, runs every private slot and, for each _data slot, every row of its
// table.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
