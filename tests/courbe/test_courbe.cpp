// The pressure curve drawn into an image, checked at the pixels that matter:
// colour and end of the curve, the levels, the end marker and the labels.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

#include "courbe.h"
#include "echellecourbe.h"
#include "policecellule.h"
#include "test.h"

using namespace qrv;

namespace {

constexpr int kL = 900, kH = 600;  // 3 device pixels per logical unit
int X(double x) { return ArrondiPair(x * 3); }
int Y(double y) { return ArrondiPair(y * 3); }

// A test of `duree` s planned, `effective` s reached, five samples a second
// falling linearly from the start by `baisse` mB; the rest of the store zeros.
TTest Essai(int depart, const char* chute, int duree, int effective, double baisse) {
    TTest t(Instant{});
    t.PressionDepart = std::to_string(depart);
    t.ChutePression = chute;
    t.DureeTest = std::to_string(duree);
    t.DureeEffective = std::to_string(effective);
    t.NbMesures = effective * 5;
    t.Mesures.assign(duree * 5 + 1, 0.0f);
    for (int i = 0; i <= t.NbMesures; ++i)
        t.Mesures[i] = static_cast<float>(depart - (depart > 0 ? 1 : -1) * baisse * i / std::max(1, t.NbMesures));
    return t;
}

QImage Dessine(const TTest& t) {
    QImage image(kL, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DessineCourbe(p, t, 0, 0, kL, kH);
    return image;
}

bool Proche(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
}
// Whether some pixel of the column x, between rows y1 and y2, has colour c.
bool ColonneA(const QImage& im, int x, int y1, int y2, QColor c) {
    for (int y = std::max(0, y1); y <= std::min(kH - 1, y2); ++y)
        if (Proche(im.pixel(x, y), c)) return true;
    return false;
}
// Left and right ends of the ink (non-white pixels) inside a rectangle.
QPair<int, int> Encre(const QImage& im, QRect r) {
    int g = INT_MAX, d = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(im.pixel(x, y)) < 160) g = std::min(g, x), d = std::max(d, x);
    return {g, d};
}
// The width of a label as the curve writes it at this size.
int LargeurLibelle(const QString& texte) {
    return QFontMetrics(PoliceCellule("Times New Roman", ArrondiPair(13 * 3) - 1)).horizontalAdvance(texte);
}
// Whether the zone of the image holds exactly the label `texte` written with
// its top-left corner at (x, y) in the curve's label font, and nothing else.
bool Libelle(const QImage& im, QRect zone, int x, int y, const QString& texte) {
    QImage ref(kL, kH, QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter p(&ref);
    p.setFont(PoliceCellule("Times New Roman", ArrondiPair(13 * 3) - 1));
    p.drawText(x, y + QFontMetrics(p.font()).ascent(), texte);
    p.end();
    return im.copy(zone) == ref.copy(zone);
}
// The same for a label centred on the device abscissa x.
bool LibelleCentre(const QImage& im, QRect zone, int x, int y, const QString& texte) {
    return Libelle(im, zone, x - LargeurLibelle(texte) / 2, y, texte);
}
int DernierePixelCouleur(const QImage& im, QColor c) {
    int d = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kL; ++x)
            if (Proche(im.pixel(x, y), c)) d = std::max(d, x);
    return d;
}

const QColor kVert(0, 128, 0), kRouge(255, 0, 0);
// Where only labels are drawn: left of the vertical axis, under the time axis.
const QRect kGauche(0, Y(25), X(30) - 2, Y(45) - Y(25));
const QRect kGaucheBas(0, Y(155), X(30) - 2, Y(173) - Y(155));
const QRect kSousAxe(X(45), Y(181), X(288) - X(45), kH - Y(181));

}  // namespace

class TestCourbe : public QObject {
    Q_OBJECT
private slots:
    void reussiEn300s() {
        const QImage im = Dessine(Essai(100, "15", 300, 300, 3));
        // Green from the left axis to abscissa 275, where the end marker stands.
        QVERIFY(ColonneA(im, X(35), Y(25), Y(35), kVert));
        QVERIFY(ColonneA(im, X(274), Y(30), Y(60), kVert));
        QVERIFY(qAbs(DernierePixelCouleur(im, kVert) - X(275)) <= 2);
        QCOMPARE(DernierePixelCouleur(im, kRouge), -1);
        // Dotted levels: 100 mB at the top of the scale (30), 85 mB at 165.
        QVERIFY(ColonneA(im, X(200), Y(30) - 1, Y(30) + 1, Qt::black) || ColonneA(im, X(200) + 1, Y(30) - 1, Y(30) + 1, Qt::black));
        QVERIFY(ColonneA(im, X(200), Y(165) - 1, Y(165) + 1, Qt::black) || ColonneA(im, X(200) + 1, Y(165) - 1, Y(165) + 1, Qt::black));
        // Labels 100 mB and 85 mB at the left, 300s under the marker.
        QVERIFY(Libelle(im, kGauche, X(2), Y(25), "100 mB"));
        QVERIFY(Libelle(im, kGaucheBas, X(2), Y(160), "85 mB"));
        QVERIFY(LibelleCentre(im, kSousAxe, X(275), Y(185), "300s"));
    }

    void echoueA120s() {
        const QImage im = Dessine(Essai(100, "15", 300, 120, 15));
        QCOMPARE(DernierePixelCouleur(im, kVert), -1);
        QVERIFY(qAbs(DernierePixelCouleur(im, kRouge) - X(128)) <= 2);
        // The dotted end marker stands at 128, from the time axis up to 30.
        QVERIFY(ColonneA(im, X(128), Y(100), Y(170), Qt::black));
        QVERIFY(LibelleCentre(im, kSousAxe, X(128), Y(185), "120s"));
    }

    void echoueA2sLibelleACoteDe0s() {
        const QImage im = Dessine(Essai(100, "15", 300, 2, 15));
        const int demiZero = LargeurLibelle("0s") / 2;
        // "0s" centred on the axis, then "2s" starting at 40 + half of "0s".
        const auto tout = Encre(im, QRect(X(20), Y(186), X(80) - X(20), Y(199) - Y(186)));
        QVERIFY(qAbs(tout.first - (X(30) - demiZero)) <= 2);
        QVERIFY(qAbs(tout.second - (X(40) + demiZero + LargeurLibelle("2s"))) <= 3);
        const auto ecart = Encre(im, QRect(X(30) + demiZero + 2, Y(186), X(40) + demiZero - X(30) - demiZero - 3, Y(199) - Y(186)));
        QCOMPARE(ecart.second, -1);  // nothing between the two labels
    }

    // The end's label keeps ten logical units clear of "0s", on the report's
    // curve (3 pixels a unit) and on the live one (4/3), from an end written
    // beside "0s" to one centred on its marker.
    void finDixUnitesAuMoinsApres0s_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("effective");
        for (const int largeur : {400, kL})
            for (const int effective : {2, 12, 14, 15, 16, 18, 20, 25})
                QTest::addRow("%d px, %d s", largeur, effective) << largeur << effective;
    }
    void finDixUnitesAuMoinsApres0s() {
        QFETCH(int, largeur);
        QFETCH(int, effective);
        const int hauteur = largeur * 2 / 3;
        const double s = largeur / 300.0;
        QImage im(largeur, hauteur, QImage::Format_RGB32);
        im.fill(Qt::white);
        QPainter p(&im);
        DessineCourbe(p, Essai(100, "15", 300, effective, 1), 0, 0, largeur, hauteur);
        p.end();
        const int zero = QFontMetrics(PoliceCellule("Times New Roman", ArrondiPair(13 * s) - 1)).horizontalAdvance("0s");
        const int finZero = ArrondiPair(30 * s) - zero / 2 + zero, ecart = ArrondiPair(10 * s) - 1;
        const int haut = ArrondiPair(186 * s);
        const QRect sous(finZero + 1, haut, ecart - 1, hauteur - haut);
        QCOMPARE(Encre(im, sous).second, -1);
        QVERIFY(Encre(im, QRect(finZero + ecart, haut, largeur / 2, hauteur - haut)).second > 0);  // the end's label
    }

    void depressionEnValeurAbsolue() {
        const QImage im = Dessine(Essai(-100, "15", 300, 300, 3));
        // Drawn like a pressure curve: green, starting near the top of the scale.
        QVERIFY(ColonneA(im, X(35), Y(25), Y(35), kVert));
        QVERIFY(qAbs(DernierePixelCouleur(im, kVert) - X(275)) <= 2);
        QVERIFY(Libelle(im, kGauche, X(2), Y(25), "-100 mB"));
        QVERIFY(Libelle(im, kGaucheBas, X(2), Y(160), "-85 mB"));
    }

    void chuteDe2_5ArrondieA3() {
        TTest t = Essai(10, "2.5", 300, 300, 0);
        for (int i = 1; i <= t.NbMesures; ++i) t.Mesures[i] = 8.5f;  // level: 8.5 x -45 + 480
        const QImage im = Dessine(t);
        QVERIFY(ColonneA(im, X(150), Y(97.5) - 2, Y(97.5) + 2, kVert));
        QVERIFY(Libelle(im, kGaucheBas, X(2), Y(160), "7 mB"));
    }

    void rienSansEchelle_data() {
        QTest::addColumn<int>("mesures");
        QTest::addColumn<QString>("duree");
        QTest::addColumn<QString>("chute");
        QTest::newRow("sans mesure") << 0 << "300" << "15";
        QTest::newRow("duree nulle") << 50 << "0" << "15";
        QTest::newRow("sans ecart vertical") << 50 << "300" << "0";
    }
    void rienSansEchelle() {
        QFETCH(int, mesures);
        QFETCH(QString, duree);
        QFETCH(QString, chute);
        TTest t = Essai(100, "15", 300, 10, 0.5);
        t.Mesures.resize(mesures);
        t.DureeTest = duree.toStdString();
        t.ChutePression = chute.toStdString();
        QImage blanc(kL, kH, QImage::Format_RGB32);
        blanc.fill(Qt::white);
        QCOMPARE(Dessine(t), blanc);
    }

    void epaisseurSelonEchelle() {
        // Axes 2 pixels wide when the scale passes 2, 1 pixel below it.
        const QImage grand = Dessine(Essai(100, "15", 300, 300, 3));
        QVERIFY(qGray(grand.pixel(X(30) - 1, Y(100))) < 100 || qGray(grand.pixel(X(30) + 1, Y(100))) < 100);
        QImage petit(300, 200, QImage::Format_RGB32);
        petit.fill(Qt::white);
        QPainter p(&petit);
        DessineCourbe(p, Essai(100, "15", 300, 300, 3), 0, 0, 300, 200);
        p.end();
        QVERIFY(qGray(petit.pixel(30, 100)) < 100);
        QVERIFY(qGray(petit.pixel(29, 100)) > 200 && qGray(petit.pixel(31, 100)) > 200);
    }

    // Whatever the samples hold, even a pressure of 1e30, first or later.
    void resteDansSonRectangle_data() {
        QTest::addColumn<int>("indice");  // of the sample set to 1e30, -1 for none
        QTest::newRow("echec a 120 s") << -1;
        QTest::newRow("mesure de 1e30") << 300;
        QTest::newRow("premiere mesure de 1e30") << 0;
    }
    void resteDansSonRectangle() {
        QFETCH(int, indice);
        TTest t = Essai(100, "15", 300, 120, 15);
        if (indice >= 0) t.Mesures[std::size_t(indice)] = 1e30f;
        QImage im(1200, 900, QImage::Format_RGB32);
        im.fill(Qt::white);
        QPainter p(&im);
        DessineCourbe(p, t, 150, 100, 1050, 700);
        p.end();
        const auto dehors = Encre(im, QRect(0, 0, 149, 900));
        QCOMPARE(dehors.second, -1);
        QCOMPARE(Encre(im, QRect(0, 0, 1200, 99)).second, -1);
        QCOMPARE(Encre(im, QRect(1051, 0, 149, 900)).second, -1);
        QCOMPARE(Encre(im, QRect(0, 701, 1200, 199)).second, -1);
        QVERIFY(Encre(im, QRect(150, 100, 900, 600)).second > 0);
    }
};

QTEST_MAIN(TestCourbe)
#include "test_courbe.moc"
