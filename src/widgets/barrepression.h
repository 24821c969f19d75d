#pragma once
// The vertical pressure bar of the test phase: a bar from a minimum (bottom)
// to a maximum (top) filled up to the current value in a colour the owner
// chooses (green inside the tolerated band, amber above the start pressure,
// red once the test has failed), the value written above it as "95.0 mB",
// the bounds beside it.

#include <QColor>
#include <QRectF>
#include <QWidget>

namespace qrv {

class TBarrePression : public QWidget {
    Q_OBJECT
public:
    // Until the owner chooses one: neither good nor bad.
    static inline const QColor kNeutre{70, 130, 180};
    static inline const QColor kFond{235, 235, 235};

    explicit TBarrePression(QWidget* parent = nullptr);

    void FixeBornes(double min, double max);
    // The fill stops at the bounds; the text shows the value as it is.
    void FixeValeur(double valeur);
    // No value is known (the console does not answer): an empty bar and
    // "--- mB", until the next FixeValeur.
    void EffaceValeur();
    bool ValeurConnue() const { return connue_; }
    void FixeCouleur(const QColor& couleur);

    double Valeur() const { return valeur_; }
    QColor Couleur() const { return couleur_; }
    // The value as written above the bar: "%s mB" of the value with one decimal.
    QString Texte() const;
    // The bar itself, inside its frame, in widget coordinates.
    QRectF RectBarre() const;

    QSize sizeHint() const override { return {110, 300}; }
    QSize minimumSizeHint() const override { return {70, 120}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double min_ = 0, max_ = 100;
    double valeur_ = 0;
    bool connue_ = true;
    QColor couleur_ = kNeutre;
};

}  // namespace qrv
