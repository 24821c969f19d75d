#pragma once
// The pressure dial of the air test run: a 270° arc scale from a minimum at
// the lower left to a maximum at the lower right (clockwise), coloured zones
// along it, graduations, numbered labels and a needle.
//
// The dial only draws what it is given: the scale of a test (bounds, counts,
// zones) is worked out by the air test's rules and handed over as plain
// values.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace qrv {

class TCadranPression : public QWidget {
    Q_OBJECT
public:
    // A coloured stretch of the scale, as a width in percent of the scale.
    struct Zone {
        QColor couleur;
        double pourcent = 0;
    };
    // Where the needle rests when a scale is set: the low end for a pressure
    // test, the high end for a vacuum test.
    enum class Repos { Bas, Haut };

    // Angles of the arc, in degrees counter-clockwise from 3 o'clock.
    static constexpr double kAngleMinimum = 225;
    static constexpr double kBalayage = 270;

    explicit TCadranPression(QWidget* parent = nullptr);

    // A new scale. `graduations` and `libelles` count the intervals between
    // ticks and between numbered labels (10 labels over 35..55 number 35, 37,
    // ..., 55). The zones are laid one after the other from the low end; a
    // negative width counts as 0, what passes the high end is cut off and
    // what no zone covers stays uncoloured. The needle goes to its rest.
    void FixeEchelle(double min, double max, int graduations, int libelles, QList<Zone> zones,
                     Repos repos = Repos::Bas);
    // Moves the needle; a value outside the scale stops it at the nearer end.
    void FixeValeur(double valeur);

    double Minimum() const { return min_; }
    double Maximum() const { return max_; }
    double Valeur() const { return valeur_; }  // clamped to the scale

    // Angle of a value on the arc (clamped to the scale).
    double Angle(double valeur) const;
    // The point at `angle` degrees, `rayon` times the dial's radius from its
    // centre, in widget coordinates.
    QPointF Point(double angle, double rayon) const;

    QSize sizeHint() const override { return {260, 260}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double Rayon() const;
    double Fraction(double valeur) const;
    void DessineZones(QPainter& p) const;
    void DessineGraduations(QPainter& p) const;
    void DessineLibelles(QPainter& p) const;
    void DessineAiguille(QPainter& p) const;

    double min_ = 0, max_ = 100;
    int graduations_ = 100, libelles_ = 10;
    QList<Zone> zones_;
    double valeur_ = 0;
};

}  // namespace qrv
