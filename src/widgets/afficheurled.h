#pragma once
// A seven-segment display, drawn: lit segments on a dark face, the unlit
// ones faintly visible as on a real display. It shows digits, "-", ":", "."
// and blanks; any other character shows as a blank. ":" and "." take a
// narrow cell.
//
// The display has a fixed number of character cells and its text is aligned
// to the right. A longer text is shown whole, in smaller cells, rather than
// cut: a cut number would read as another number.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace qrv {

class TAfficheurLED : public QWidget {
    Q_OBJECT
public:
    // Segment bits: a top, b top right, c bottom right, d bottom,
    // e bottom left, f top left, g middle.
    enum Segment : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

    static inline const QColor kFond{12, 12, 12};
    static inline const QColor kAllume{60, 255, 60};
    static inline const QColor kEteint{28, 58, 28};

    explicit TAfficheurLED(int cellules, QWidget* parent = nullptr);

    void FixeTexte(const QString& texte);
    const QString& Texte() const { return texte_; }
    int Cellules() const { return cellules_; }

    // The lit segments of a character (0 for a blank or an unknown one).
    static unsigned Segments(QChar c);
    // Where character `index` of the text is drawn (empty when out of range).
    QRectF RectCaractere(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double HauteurCellule() const;
    void DessineChiffre(QPainter& p, const QRectF& r, unsigned allumes) const;
    void DessinePoints(QPainter& p, const QRectF& r, QChar c) const;

    int cellules_;
    QString texte_;
};

}  // namespace qrv
