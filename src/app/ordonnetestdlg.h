#pragma once
// "Ordonner les essais d'étanchéité": the operator moves a block of tests up,
// down, or drags it to another place; every move is applied to the dossier
// at once.

#include <QDialog>

class QListWidget;
class QToolButton;

namespace qrv {

class TRapport;

class TOrdonneTestDlg : public QDialog {
    Q_OBJECT
public:
    TOrdonneTestDlg(TRapport& rapport, QWidget* parent = nullptr);

    void Remplit();  // one line per test, in dossier order
    QListWidget* Liste() const { return liste_; }

    // The block of selected lines (first, count); count 0 when none.
    std::pair<int, int> Bloc() const;
    void MonteBloc();
    void DescendBloc();
    void DeposeBloc(int cible);  // drag and drop of the block onto line `cible`

private:
    void SelectionneBloc(int premier, int nombre);
    void CompleteBloc();

    TRapport& rapport_;
    QListWidget* liste_;
};

}  // namespace qrv
