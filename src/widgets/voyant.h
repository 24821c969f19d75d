#pragma once
// The round light of the connection panel: grey while no console answers,
// green while the link is established, red on a fault.

#include <QColor>
#include <QWidget>

namespace qrv {

class TVoyant : public QWidget {
    Q_OBJECT
public:
    enum class Etat { Eteint, Vert, Rouge };
    explicit TVoyant(QWidget* parent = nullptr);
    void FixeEtat(Etat e);
    Etat EtatCourant() const { return etat_; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Etat etat_ = Etat::Eteint;
};

}  // namespace qrv
