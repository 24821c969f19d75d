#pragma once
// "Arrêt d'urgence": the red window shown, without blocking, while the run
// depressurises the section. It refuses to close until the run allows it.
// When no reading has arrived for a while it offers the operator a way to
// end the wait, after a confirmation.

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

namespace qrv {

class TArretUrgenceForm : public QDialog {
    Q_OBJECT
public:
    explicit TArretUrgenceForm(QWidget* parent = nullptr);

    void Montre();        // centred horizontally, 5 pixels from the top
    void Ferme();         // the run allows the close
    void FixePression(const QString& texte);  // "95.0 mB"
    // The wait may be stuck (no reading for a while, or a pressure that no
    // longer falls): the way out appears under `raison`, and TermineAttente
    // runs when it is pressed. An empty reason hides it.
    void ProposeFin(const QString& raison);
    std::function<void()> TermineAttente;

    QLabel* Texte() const { return texte_; }
    QPushButton* BoutonFin() const { return fin_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}  // Escape closes nothing

private:
    QLabel* texte_;
    QLabel* pression_;
    QLabel* sansLecture_;
    QPushButton* fin_;
    QTimer clignote_;
    bool fermetureAutorisee_ = false;
};

}  // namespace qrv
