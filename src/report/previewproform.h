#pragma once
// "Aperçu avant impression": the report of the open dossier page by page,
// laid out with the printer's resolution and offsets and scaled to the
// window, with the tree of its pages beside it. Only the page shown is
// drawn, once each time it is shown, resized or zoomed.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "planpages.h"
#include "superprint.h"

class QPrinter;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QWheelEvent;
class QWidget;

namespace qrv {

class TRapport;
struct Reglages;

// Where the paper and its printable area go in the free area of the window
// (W x H pixels beside the tree, below the toolbar), at a zoom percentage.
struct MiseEnPageApercu {
    double zoom = 0.0;  // device units to screen pixels
    QPoint centre;      // of the paper
    QRect papier;       // the paper outline
    QRect imprimable;   // the page image
};
MiseEnPageApercu CalculeMiseEnPage(const Metrique& m, int largeurLibre, int hauteurLibre, int pourcentage);

// The window's size and place: 1036 x 780 centred on the screen's free
// area, smaller where that area is smaller. `cadre` is what the window
// frame adds to the client size.
QRect GeometrieInitiale(const QRect& disponible, const QSize& cadre);

class TPreviewProForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLargeur = 1036, kHauteur = 780;
    static constexpr int kHauteurOutils = 48, kLargeurDefilement = 777;

    TPreviewProForm(TRapport& rapport, const Reglages& reglages, std::string dossierProgramme, QPrinter& imprimante,
                    QWidget* parent = nullptr);
    ~TPreviewProForm() override;

    // The print command, given by the main window: the print dialog, then
    // the job on the printer.
    std::function<void()> Imprime;

    void FormShow();
    void TreePageChange();
    void BtnZoomClick();
    void FormResize();
    void PaintPage();
    void BtnConfigImprClick();

    int PageCourante() const { return pageCourante_; }
    int PourcentageZoom() const { return pourcentage_; }
    // The engine drawing the page shown, as last laid out.
    const TSuperPrint& Moteur() const { return moteur_; }
    // The plan of the report as last shown: page n's title, the page count.
    std::string TitrePage(int n) const;
    int NbPages() const { return static_cast<int>(pages_.size()); }
    // The printable area of the page shown, as last drawn.
    const QImage& ImagePage() const { return image_; }

    void setVisible(bool visible) override;

signals:
    // A page of the report has just been drawn into the page image.
    void PageDessinee(int n);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // The window, built one group of controls at a time.
    void ConstruitInterface();
    void ConstruitOutils();
    void ConstruitPage();
    void ConstruitArbre();
    void ConstruitSeparateur();
    void ConstruitBarreEtat();
    void Dispose();
    void Connecte();

    void ReconstruitArbre();
    int LargeurLibre() const;
    int HauteurLibre() const;
    // One step per wheel notch; a touchpad's small steps add up to notches.
    int Crans(QWheelEvent* e);
    void MoletteArbre(int crans);
    void MoletteDefilement(int crans, bool horizontal);

    TRapport& rapport_;
    const Reglages& reglages_;
    QPrinter& imprimante_;
    TSuperPrint moteur_;
    std::vector<EntreePage> pages_;
    int pageCourante_ = 0;
    bool reconstruction_ = false;
    int pourcentage_ = 200;
    bool contourImprimable_ = true;
    int reliquatMolette_ = 0;
    QImage image_;

    QWidget* panelOutils_ = nullptr;
    QToolButton* btnQuitter_ = nullptr;
    QToolButton* btnConfigImpr_ = nullptr;
    QToolButton* btnZoom_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* fond_ = nullptr;  // what the scroll box scrolls
    QWidget* shPage_ = nullptr;
    QWidget* pbPage_ = nullptr;
    QTreeWidget* treePage_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
};

}  // namespace qrv
