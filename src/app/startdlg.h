#pragma once
// The splash window shown while the program starts.

#include <QWidget>

namespace qrv {

class TStartDlg : public QWidget {
    Q_OBJECT
public:
    explicit TStartDlg(QWidget* parent = nullptr);
    bool Clique() const { return clique_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override { clique_ = true; }

private:
    bool clique_ = false;
};

}  // namespace qrv
