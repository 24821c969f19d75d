#pragma once
// A blinking arrow that tells the operator to raise (up) or lower (down) the
// pressure. It has no timer: the owner's indicator tick calls Clignote()
// every 250 ms, so all indicators of a window blink in step and a test can
// step them without waiting.
//
// An arrow that is off is drawn in light grey: the operator still sees where
// it is, and never mistakes it for a lit one.

#include <QColor>
#include <QWidget>

namespace qrv {

class TFleche : public QWidget {
    Q_OBJECT
public:
    enum class Sens { Monte, Descend };

    static inline const QColor kAllumee{0, 90, 230};
    static inline const QColor kEteinte{215, 215, 215};

    explicit TFleche(Sens sens, QWidget* parent = nullptr);

    // Switching on lights the arrow at once; switching off darkens it.
    void FixeActive(bool active);
    bool Active() const { return active_; }
    // One blink step: an active arrow changes between lit and dark, an
    // inactive one stays dark.
    void Clignote();
    bool Allumee() const { return allumee_; }

    Sens SensFleche() const { return sens_; }
    QSize sizeHint() const override { return {48, 48}; }
    QSize minimumSizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void FixeAllumee(bool allumee);

    Sens sens_;
    bool active_ = false;
    bool allumee_ = false;
};

}  // namespace qrv
