#pragma once
// The round red STOP button of the air test run. It takes the keyboard focus
// (Tab) and is pressed with Space; a ring around it shows the focus.
//
// A plain button rather than a push button on purpose: in a dialog a push
// button may become the default one, and Enter typed anywhere in the window
// must not stop a test.

#include <QAbstractButton>

namespace qrv {

class TBoutonStop : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor kRouge{220, 0, 0};

    explicit TBoutonStop(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {96, 96}; }
    QSize minimumSizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent*) override;
    // Only the disc answers the mouse, not the corners.
    bool hitButton(const QPoint& pos) const override;

private:
    double Rayon() const;
};

}  // namespace qrv
