// Renders the gauges in a few states into PNG files, to look at them:
//   apercu_widgets <folder>
// Not a test: nothing is checked here.

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "afficheurled.h"
#include "avisclignotant.h"
#include "barrepression.h"
#include "boutonstop.h"
#include "cadranpression.h"
#include "fleche.h"

using namespace qrv;

namespace {

// Colour values shared by the dial zones and the bar; the test file repeats the first three so
// both paint the same colours.
const QColor kRouge(255, 0, 0), kVert(0, 242, 0), kOrange(255, 164, 72), kAmbre(255, 191, 0);

// One dial to render: its scale bounds, its graduation and label counts, the widths of its first
// two colour zones in percent of the scale, and the value the needle is then set to.
struct Cadran {
    const char* nom;
    double min, max;
    int graduations, libelles;
    // The third zone always takes what is left, 100 - z1 - z2; for "cadran_nonstandard" that is
    // 100 - 56 - 27 = 17.
    double z1, z2;
    bool vide;  // vacuum test: orange, green, red and the needle at the top
    double valeur;
};

// The scales of the four methods, a "Non Standard" one (p0 25, drop 5) and a
// vacuum one (p0 -100, rise 15).
const Cadran kCadrans[] = {
    {"cadran_10", 5.5, 12, 130, 13, 31, 39, false, 10.2},
    {"cadran_50", 35, 55, 100, 10, 25, 50, false, 46},
    {"cadran_100", 80, 110, 120, 12, 17, 50, false, 95},
    {"cadran_200", 175, 220, 90, 9, 22, 34, false, 218},
    {"cadran_nonstandard", 10, 28, 100, 10, 56, 27, false, 25},
    {"cadran_vide", -110, -75, 100, 10, 29, 43, true, -100},
};

// Paints the widget offscreen with grab() and writes it as <nom>.png inside the folder.
void Enregistre(QWidget& w, const QString& dossier, const QString& nom) {
    w.grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

// Each dial gives three pictures: at rest before any value is set, with its value at 260 px, and
// the same value at half size to see how labels and graduations shrink.
void Cadrans(const QString& dossier) {
    for (const Cadran& c : kCadrans) {
        TCadranPression d;
        // The vacuum scale reverses the colour order (orange first, red last), while the pressure
        // scales start with red.
        const QList<TCadranPression::Zone> zones =
            c.vide ? QList<TCadranPression::Zone>{{kOrange, c.z1}, {kVert, c.z2}, {kRouge, 100 - c.z1 - c.z2}}
                   : QList<TCadranPression::Zone>{{kRouge, c.z1}, {kVert, c.z2}, {kOrange, 100 - c.z1 - c.z2}};
        // The rest position is chosen here: the vacuum dial rests at the top, the others at the
        // bottom.
        d.FixeEchelle(c.min, c.max, c.graduations, c.libelles, zones,
                      c.vide ? TCadranPression::Repos::Haut : TCadranPression::Repos::Bas);
        d.resize(260, 260);
        Enregistre(d, dossier, QString::fromLatin1(c.nom) + QStringLiteral("_repos"));
        d.FixeValeur(c.valeur);
        Enregistre(d, dossier, QString::fromLatin1(c.nom));
        // Only the size changes, so the small picture keeps the value set just above.
        d.resize(130, 130);
        Enregistre(d, dossier, QString::fromLatin1(c.nom) + QStringLiteral("_petit"));
    }
}

// Page 1 and page 2 of the run as the run window might lay them out.
void Pages(const QString& dossier) {
    // The layouts own every widget created below, so page1 going out of scope deletes them all.
    QWidget page1;
    auto* h = new QHBoxLayout(&page1);
    auto* cadran = new TCadranPression;
    // Same scale as "cadran_100": zones 17 + 50 + 33 = 100 %.
    cadran->FixeEchelle(80, 110, 120, 12, {{kRouge, 17}, {kVert, 50}, {kOrange, 33}});
    cadran->FixeValeur(103.4);
    auto* fleches = new QVBoxLayout;
    auto* monte = new TFleche(TFleche::Sens::Monte);
    auto* descend = new TFleche(TFleche::Sens::Descend);
    // Only the up arrow is lit, so both arrow states show in one picture.
    monte->FixeActive(true);
    fleches->addWidget(monte);
    fleches->addStretch();
    fleches->addWidget(descend);
    auto* droite = new QVBoxLayout;
    auto* temps = new TAfficheurLED(5);
    temps->FixeTexte(QStringLiteral("04:37"));
    auto* pression = new TAfficheurLED(7);
    // Leading blanks right-align the figure in the 7 cells.
    pression->FixeTexte(QStringLiteral("  103.4"));
    droite->addWidget(new QLabel(QStringLiteral("Temps restant")));
    droite->addWidget(temps);
    droite->addWidget(new QLabel(QStringLiteral("Pression (mB)")));
    droite->addWidget(pression);
    droite->addStretch();
    auto* stop = new TBoutonStop;
    droite->addWidget(stop, 0, Qt::AlignHCenter);
    h->addWidget(cadran, 1);
    h->addLayout(fleches);
    h->addLayout(droite);
    page1.resize(560, 320);
    // The page is shown, activated and its events processed before focusing STOP, so the button
    // can draw its focus ring in the grab.
    page1.show();
    page1.activateWindow();
    QApplication::processEvents();
    stop->setFocus();
    Enregistre(page1, dossier, QStringLiteral("page1"));
    // setDown only draws the pressed look; it emits no click.
    stop->setDown(true);
    Enregistre(*stop, dossier, QStringLiteral("stop_enfonce"));

    QWidget page2;
    auto* h2 = new QHBoxLayout(&page2);
    auto* barre = new TBarrePression;
    barre->FixeBornes(0, 110);
    barre->FixeValeur(97.3);
    barre->FixeCouleur(kVert);
    auto* col = new QVBoxLayout;
    auto* avis = new TAvisClignotant;
    avis->setText(QStringLiteral("Démarrage du test à 100.0mB : veuillez dépressuriser lentement"));
    auto* temps2 = new TAfficheurLED(5);
    // A negative time and an 8-character pressure in 7 cells show how the displays handle text
    // that does not fit.
    temps2->FixeTexte(QStringLiteral("-0:05"));
    auto* pression2 = new TAfficheurLED(7);
    pression2->FixeTexte(QStringLiteral("-12345.6"));
    col->addWidget(avis);
    col->addWidget(temps2);
    col->addWidget(pression2);
    col->addStretch();
    h2->addWidget(barre);
    h2->addLayout(col, 1);
    page2.resize(480, 320);
    page2.show();
    Enregistre(page2, dossier, QStringLiteral("page2"));
    // The same bar is regrabbed alone after each change: red below the green reading, then a
    // vacuum range with an amber fill.
    barre->FixeValeur(84.9);
    barre->FixeCouleur(kRouge);
    Enregistre(*barre, dossier, QStringLiteral("barre_rouge"));
    barre->FixeBornes(-110, -80);
    barre->FixeValeur(-100);
    barre->FixeCouleur(kAmbre);
    Enregistre(*barre, dossier, QStringLiteral("barre_vide"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With no argument the pictures go to the current directory.
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // mkpath creates the folder and any missing parents, and does nothing if it already exists.
    QDir().mkpath(dossier);
    Cadrans(dossier);
    Pages(dossier);
    return 0;
}
