#pragma once
// "Suppression multiple": the operator selects several tests and deletes
// them at once.

#include <QDialog>

class QListWidget;

namespace qrv {

class Dialogues;
class TRapport;

class TSuppTestForm : public QDialog {
    Q_OBJECT
public:
    TSuppTestForm(TRapport& rapport, Dialogues& dialogues, QWidget* parent = nullptr);

    void Remplit();
    QListWidget* Liste() const { return liste_; }
    void SupprimerClick();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TRapport& rapport_;
    Dialogues& dialogues_;
    QListWidget* liste_;
};

}  // namespace qrv
