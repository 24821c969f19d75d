#include "previewproform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "echellecourbe.h"
#include "imprimante.h"
#include "pages.h"
#include "rapport.h"
#include "reglages.h"
#include "surfaceqt.h"

namespace qrv {

namespace {

constexpr int kCran = 120;                  // one notch of a mouse wheel, in eighths of a degree
constexpr int kMargeBarreDefilement = 24;   // kept free for the scroll box's bar and borders
constexpr double kRemplissage = 0.95;       // share of the free area the paper fills at 100 %
const QColor kGrisContour(192, 192, 192);

// The paper: white with a black outline.
class TFeuille : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The page image, drawn by the engine into the form's image.
class TImagePage : public QWidget {
public:
    TImagePage(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        if (image_.isNull()) p.fillRect(e->rect(), Qt::white);
        else p.drawImage(QPoint(0, 0), image_);
    }

private:
    const QImage& image_;
};

// The hourglass while a page is drawn, and the image shown again after it,
// also when drawing fails.
class DessinEnCours {
public:
    explicit DessinEnCours(QWidget* image) : image_(image) {
        image_->hide();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~DessinEnCours() {
        image_->show();
        QApplication::restoreOverrideCursor();
    }
    DessinEnCours(const DessinEnCours&) = delete;
    DessinEnCours& operator=(const DessinEnCours&) = delete;

private:
    QWidget* image_;
};

// The tree's repaints held while it is rebuilt, and its selection changes
// ignored, whichever way the rebuild ends.
class Reconstruction {
public:
    Reconstruction(QTreeWidget* arbre, bool& drapeau) : arbre_(arbre), drapeau_(drapeau) {
        drapeau_ = true;
        arbre_->setUpdatesEnabled(false);
    }
    ~Reconstruction() {
        arbre_->setUpdatesEnabled(true);
        drapeau_ = false;
    }
    Reconstruction(const Reconstruction&) = delete;
    Reconstruction& operator=(const Reconstruction&) = delete;

private:
    QTreeWidget* arbre_;
    bool& drapeau_;
};

// The engine lets go of the page's surface however the drawing ends.
struct SurfaceDuDessin {
    TSuperPrint& moteur;
    ~SurfaceDuDessin() { moteur.LacheSurface(); }
};

QToolButton* BoutonRapide(QWidget* parent, const char* nom, const QString& texte, const QString& bulle) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setText(texte);
    b->setToolTip(bulle);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(80, 36);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

MiseEnPageApercu CalculeMiseEnPage(const Metrique& m, int largeurLibre, int hauteurLibre, int pourcentage) {
    MiseEnPageApercu r;
    const long long lp = m.largeurPhysique, hp = m.hauteurPhysique;
    if (largeurLibre <= 0 || hauteurLibre <= 0 || lp <= 0 || hp <= 0) return r;
    // The paper fills 95 % of the free area in the direction where it is
    // the tighter fit.
    r.zoom = lp * hauteurLibre >= largeurLibre * hp ? largeurLibre * kRemplissage / static_cast<double>(lp)
                                                     : hauteurLibre * kRemplissage / static_cast<double>(hp);
    r.zoom = r.zoom * pourcentage / 100.0;
    const int pw = ArrondiPair(static_cast<double>(lp) * r.zoom), ph = ArrondiPair(static_cast<double>(hp) * r.zoom);
    // Centred in the free area, or against its top-left corner when larger.
    int cx = (largeurLibre - kMargeBarreDefilement) / 2, cy = hauteurLibre / 2;
    if (cx < pw / 2) cx = pw / 2 + 1;
    if (cy < ph / 2) cy = ph / 2 + 1;
    r.centre = QPoint(cx, cy);
    r.papier = QRect(cx - pw / 2, cy - ph / 2, pw, ph);
    r.imprimable = QRect(r.papier.left() + ArrondiPair(m.decalageX * r.zoom),
                         r.papier.top() + ArrondiPair(m.decalageY * r.zoom), ArrondiPair(m.largeurImprimable * r.zoom),
                         ArrondiPair(m.hauteurImprimable * r.zoom));
    return r;
}

QRect GeometrieInitiale(const QRect& disponible, const QSize& cadre) {
    const int largeur = std::max(1, std::min(TPreviewProForm::kLargeur, disponible.width() - cadre.width()));
    const int hauteur = std::max(1, std::min(TPreviewProForm::kHauteur, disponible.height() - cadre.height()));
    const int x = disponible.x() + (disponible.width() - largeur - cadre.width()) / 2;
    const int y = disponible.y() + (disponible.height() - hauteur - cadre.height()) / 2;
    return {x, y, largeur, hauteur};
}

TPreviewProForm::TPreviewProForm(TRapport& rapport, const Reglages& reglages, std::string dossierProgramme,
                                 QPrinter& imprimante, QWidget* parent)
    : QDialog(parent),
      rapport_(rapport),
      reglages_(reglages),
      imprimante_(imprimante),
      moteur_(std::move(dossierProgramme)) {
    ConstruitInterface();
}

TPreviewProForm::~TPreviewProForm() = default;

void TPreviewProForm::ConstruitInterface() {
    setObjectName("PreviewProForm");
    setWindowTitle(QStringLiteral("Aperçu avant impression"));
    setSizeGripEnabled(false);
    setMinimumSize(400, 300);
    resize(kLargeur, kHauteur);
    ConstruitOutils();
    ConstruitPage();
    ConstruitArbre();
    ConstruitSeparateur();
    ConstruitBarreEtat();
    Dispose();
    Connecte();
}

// The toolbar: Quitter, Imprimer..., Zoom x2.
void TPreviewProForm::ConstruitOutils() {
    panelOutils_ = new QWidget(this);
    panelOutils_->setObjectName("PanelOutils");
    panelOutils_->setFixedHeight(kHauteurOutils);
    auto* outils = new QHBoxLayout(panelOutils_);
    outils->setContentsMargins(4, 2, 4, 2);
    outils->setSpacing(2);
    btnQuitter_ = BoutonRapide(panelOutils_, "BtnQuitter", QStringLiteral("Quitter"), QStringLiteral("Quitter l'apperçu"));
    btnConfigImpr_ = BoutonRapide(panelOutils_, "BtnConfigImpr", QStringLiteral("Imprimer..."),
                                  QStringLiteral("Choix de l'imprimante"));
    btnZoom_ = BoutonRapide(panelOutils_, "BtnZoom", QStringLiteral("Zoom x2"), QStringLiteral("Zoom x2"));
    btnZoom_->setCheckable(true);
    outils->addWidget(btnQuitter_);
    outils->addWidget(btnConfigImpr_);
    outils->addWidget(btnZoom_);
    outils->addStretch(1);
}

// The scroll box, and in what it scrolls the paper and the page image.
void TPreviewProForm::ConstruitPage() {
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName("ScrollBox");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setBackgroundRole(QPalette::Dark);
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setFocusPolicy(Qt::StrongFocus);  // the arrow keys scroll a zoomed page
    fond_ = new QWidget;
    fond_->setObjectName("FondPage");
    shPage_ = new TFeuille(fond_);
    shPage_->setObjectName("ShPage");
    pbPage_ = new TImagePage(image_, fond_);
    pbPage_->setObjectName("PBPage");
    // The mouse goes through the page to the scroll box, which owns the wheel.
    for (QWidget* w : {fond_, shPage_, pbPage_}) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    scrollBox_->setWidget(fond_);
    // The paper and the image are placed by PaintPage, not by a layout.
    scrollBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The tree of the pages.
void TPreviewProForm::ConstruitArbre() {
    treePage_ = new QTreeWidget(this);
    treePage_->setObjectName("TreePage");
    treePage_->setHeaderHidden(true);
    treePage_->setColumnCount(1);
    treePage_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treePage_->setSelectionMode(QAbstractItemView::SingleSelection);
    treePage_->setRootIsDecorated(false);
    treePage_->setMinimumWidth(120);
    // Long titles scroll sideways rather than being cut.
    treePage_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treePage_->header()->setStretchLastSection(false);
}

// The page on the left, the tree on the right.
void TPreviewProForm::ConstruitSeparateur() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("Splitter");
    splitter_->setChildrenCollapsible(false);
    // The page re-fits once the splitter is let go, not at every pixel.
    splitter_->setOpaqueResize(false);
    splitter_->addWidget(scrollBox_);
    splitter_->addWidget(treePage_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kLargeurDefilement, kLargeur - kLargeurDefilement - splitter_->handleWidth()});
}

void TPreviewProForm::ConstruitBarreEtat() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar");
    statusBar_->setSizeGripEnabled(true);
}

// The toolbar, the splitter and the status bar one above the other, and the
// order of the Tab key.
void TPreviewProForm::Dispose() {
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(panelOutils_);
    disposition->addWidget(splitter_, 1);
    disposition->addWidget(statusBar_);

    setTabOrder(btnQuitter_, btnConfigImpr_);
    setTabOrder(btnConfigImpr_, btnZoom_);
    setTabOrder(btnZoom_, scrollBox_);
    setTabOrder(scrollBox_, treePage_);
}

void TPreviewProForm::Connecte() {
    connect(btnQuitter_, &QToolButton::clicked, this, &QDialog::close);
    connect(btnConfigImpr_, &QToolButton::clicked, this, &TPreviewProForm::BtnConfigImprClick);
    connect(btnZoom_, &QToolButton::clicked, this, &TPreviewProForm::BtnZoomClick);
    connect(treePage_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!reconstruction_) TreePageChange();
    });
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { PaintPage(); });
    // The wheel over the tree and over the scroll box, its bars included.
    for (QObject* o : {static_cast<QObject*>(treePage_->viewport()), static_cast<QObject*>(scrollBox_->viewport()),
                       static_cast<QObject*>(scrollBox_->horizontalScrollBar()),
                       static_cast<QObject*>(scrollBox_->verticalScrollBar())})
        o->installEventFilter(this);
}

// Every showing places the window again: centred on its screen, no larger
// than the screen's free area.
void TPreviewProForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        const QScreen* ecran = parentWidget() ? parentWidget()->screen() : screen();
        if (!ecran) ecran = QGuiApplication::primaryScreen();
        if (ecran) {
            const QRect g = GeometrieInitiale(ecran->availableGeometry(), frameGeometry().size() - size());
            resize(g.size());
            move(g.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void TPreviewProForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TPreviewProForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    FormResize();
}

void TPreviewProForm::FormShow() {
    scrollBox_->horizontalScrollBar()->setValue(0);
    scrollBox_->verticalScrollBar()->setValue(0);
    pageCourante_ = 1;
    btnZoom_->setChecked(false);
    pourcentage_ = 100;
    reliquatMolette_ = 0;
    // The pictures are read again, as the dossier may name others now.
    moteur_.OublieImages();
    pages_ = PlanDesPages(rapport_);
    ReconstruitArbre();
    PaintPage();
}

std::string TPreviewProForm::TitrePage(int n) const { return n >= 1 && n <= NbPages() ? pages_[n - 1].titre : ""; }

void TPreviewProForm::ReconstruitArbre() {
    Reconstruction garde(treePage_, reconstruction_);
    treePage_->clear();
    if (NbPages() == 0) {
        pageCourante_ = 0;
        return;
    }
    QList<QTreeWidgetItem*> noeuds;
    noeuds.reserve(NbPages());
    for (int n = 1; n <= NbPages(); ++n) {
        const QString titre = QString::fromStdString(TitrePage(n));
        noeuds << new QTreeWidgetItem(QStringList(titre));
        noeuds.back()->setToolTip(0, titre);
    }
    treePage_->addTopLevelItems(noeuds);
    treePage_->setCurrentItem(noeuds.front());
    treePage_->collapseAll();
    pageCourante_ = 1;
}

void TPreviewProForm::TreePageChange() {
    QTreeWidgetItem* noeud = treePage_->currentItem();
    if (!noeud) return;
    pageCourante_ = treePage_->indexOfTopLevelItem(noeud) + 1;
    PaintPage();
}

void TPreviewProForm::BtnZoomClick() {
    pourcentage_ = btnZoom_->isChecked() ? 200 : 100;
    scrollBox_->horizontalScrollBar()->setValue(0);
    scrollBox_->verticalScrollBar()->setValue(0);
    PaintPage();
}

void TPreviewProForm::FormResize() { PaintPage(); }

// The print command, on an engine of its own: the preview keeps the page it
// shows.
void TPreviewProForm::BtnConfigImprClick() {
    if (Imprime) Imprime();
}

int TPreviewProForm::LargeurLibre() const { return width() - treePage_->width(); }
int TPreviewProForm::HauteurLibre() const { return height() - panelOutils_->height() - statusBar_->height(); }

void TPreviewProForm::PaintPage() {
    if (!isVisible()) return;
    const Metrique metrique = MetriqueImprimante(imprimante_);
    const MiseEnPageApercu mise = CalculeMiseEnPage(metrique, LargeurLibre(), HauteurLibre(), pourcentage_);
    moteur_.FixeConversions(ConversionsTravail(metrique, rapport_, reglages_, mise.zoom));
    shPage_->setGeometry(mise.papier);
    pbPage_->setGeometry(mise.imprimable);
    // The scroll box scrolls over the paper centred in what it scrolls.
    fond_->resize(std::max({1, 2 * mise.centre.x(), mise.papier.right() + 2}),
                  std::max({1, 2 * mise.centre.y(), mise.papier.bottom() + 2}));

    if (mise.imprimable.width() <= 0 || mise.imprimable.height() <= 0) {
        image_ = QImage();  // no room for a page: nothing to draw
        pbPage_->update();
        return;
    }
    // On a high-density screen the image has as many pixels as the screen
    // shows there; the engine still draws in the window's pixels.
    const qreal densite = devicePixelRatioF();
    const QSize pixels = mise.imprimable.size() * densite;
    if (image_.size() != pixels || image_.devicePixelRatio() != densite) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(densite);
    }
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    SurfaceQt surface(p);
    moteur_.ChoisirSurface(surface, cibleApercu);
    const SurfaceDuDessin garde{moteur_};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect zone(QPoint(0, 0), mise.imprimable.size());
    p.fillRect(zone, Qt::white);
    if (contourImprimable_) {
        p.setPen(kGrisContour);
        p.setBrush(Qt::NoBrush);
        p.drawRect(zone.adjusted(0, 0, -1, -1));
    }
    p.restore();
    if (pageCourante_ != 0) {
        DessinEnCours attente(pbPage_);
        if (pageCourante_ <= NbPages())
            DessinePage(moteur_, rapport_, reglages_, {pages_[pageCourante_ - 1], pageCourante_, NbPages()});
        p.end();
        emit PageDessinee(pageCourante_);
    }
    pbPage_->update();
}

int TPreviewProForm::Crans(QWheelEvent* e) {
    const QPoint angle = e->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0) return 0;
    if ((delta > 0) != (reliquatMolette_ > 0)) reliquatMolette_ = 0;  // the wheel turned back
    reliquatMolette_ += delta;
    const int crans = reliquatMolette_ / kCran;
    reliquatMolette_ -= crans * kCran;
    return crans;
}

bool TPreviewProForm::eventFilter(QObject* objet, QEvent* e) {
    if (e->type() != QEvent::Wheel) return QDialog::eventFilter(objet, e);
    auto* molette = static_cast<QWheelEvent*>(e);
    const int crans = Crans(molette);
    if (objet == treePage_->viewport()) MoletteArbre(crans);
    else MoletteDefilement(crans, molette->modifiers().testFlag(Qt::ShiftModifier));
    molette->accept();
    return true;
}

// Wheel up: the previous page, down: the next, within the tree's ends.
void TPreviewProForm::MoletteArbre(int crans) {
    const int n = treePage_->topLevelItemCount();
    if (n == 0 || crans == 0) return;
    treePage_->setFocus(Qt::MouseFocusReason);
    QTreeWidgetItem* courant = treePage_->currentItem();
    if (!courant) {
        treePage_->setCurrentItem(treePage_->topLevelItem(0));
        return;
    }
    const int i = std::clamp(treePage_->indexOfTopLevelItem(courant) - crans, 0, n - 1);
    if (treePage_->topLevelItem(i) != courant) treePage_->setCurrentItem(treePage_->topLevelItem(i));
}

// Wheel down: the page moves up (or left with Shift), one increment per notch.
void TPreviewProForm::MoletteDefilement(int crans, bool horizontal) {
    QScrollBar* barre = horizontal ? scrollBox_->horizontalScrollBar() : scrollBox_->verticalScrollBar();
    const int position = barre->value() - crans * barre->singleStep();
    barre->setValue(std::clamp(position, 0, barre->maximum()));
}

}  // namespace qrv

#include "moc_previewproform.cpp"
