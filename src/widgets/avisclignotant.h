#pragma once
// A notice in bold red that blinks: its text shows and hides at each
// Clignote(), called by the owner's indicator tick (no timer of its own). It
// keeps its place in the layout while dark, and shows lit whenever it is
// shown again.

#include <QLabel>

namespace qrv {

class TAvisClignotant : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kRouge{255, 0, 0};

    explicit TAvisClignotant(QWidget* parent = nullptr);

    void Clignote();
    bool Allume() const { return allume_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool allume_ = true;
};

}  // namespace qrv
