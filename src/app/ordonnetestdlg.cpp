/*
 * Dialog that reorders the dossier's tests, always moving them as one block of adjacent lines. The
 * list has one line per test of the report. The arrow buttons swap the block with the line above
 * or below it, changing the report and the list line in step. A drop passes the target row to
 * DeposeBloc, which moves the tests in the report and then rebuilds the list. Bloc reads the
 * selection as a first row and a count, so every move depends on CompleteBloc and SelectionneBloc
 * keeping that selection contiguous; the constructor leaves the list empty until Remplit fills it
 * from the report.
 */
#include "ordonnetestdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "libelles.h"
#include "qtexte.h"
#include "rapport.h"

namespace qrv {
namespace {

// A list whose internal drop moves the dialog's block instead of items.
class ListeDeplacable : public QListWidget {
public:
    ListeDeplacable(QWidget* parent, std::function<void(int)> depose)
        : QListWidget(parent), depose_(std::move(depose)) {
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    // Only lines of this list are dropped here; the drop moves the block
    // selected, whatever the data says.
    void dragEnterEvent(QDragEnterEvent* e) override {
        // The model's first MIME type is the list's own item format, so drags from elsewhere, and
        // drags that cannot move, are refused.
        if (e->mimeData()->hasFormat(model()->mimeTypes().value(0)) && (e->possibleActions() & Qt::MoveAction))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        const QModelIndex cible = indexAt(e->position().toPoint());
        if (cible.isValid()) {
            // The line under the pointer gets the focus frame only: the
            // dragged block stays selected until the drop.
            selectionModel()->setCurrentIndex(cible, QItemSelectionModel::NoUpdate);
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }
    void dropEvent(QDropEvent* e) override {
        const QModelIndex cible = indexAt(e->position().toPoint());
        // The drop is reported as ignored so that the view does not remove the dragged rows itself
        // when the drag ends; the reordering happens only through depose_.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        if (cible.isValid()) depose_(cible.row());
    }

private:
    std::function<void(int)> depose_;
};

}  // namespace

TOrdonneTestDlg::TOrdonneTestDlg(TRapport& rapport, QWidget* parent) : QDialog(parent), rapport_(rapport) {
    setWindowTitle(QStringLiteral("Ordonner les essais d'étanchéité"));
    resize(560, 420);
    auto* grille = new QGridLayout(this);
    grille->addWidget(new QLabel(QStringLiteral("Liste des tests :"), this), 0, 0);
    liste_ = new ListeDeplacable(this, [this](int cible) { DeposeBloc(cible); });
    liste_->setObjectName(QStringLiteral("ListeTests"));
    liste_->setToolTip(QStringLiteral("Liste des tests"));
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grille->addWidget(liste_, 1, 0, 3, 1);
    const auto fleche = [this](QStyle::StandardPixmap icone, const char* nom, const QString& aide) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nom));
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(aide);
        b->setAutoRepeat(true);  // moves again while held
        return b;
    };
    auto* monte = fleche(QStyle::SP_ArrowUp, "BtnMonte", QStringLiteral("Monter"));
    auto* descend = fleche(QStyle::SP_ArrowDown, "BtnDescend", QStringLiteral("Descendre"));
    grille->addWidget(monte, 1, 1);
    grille->addWidget(descend, 2, 1);
    grille->setRowStretch(3, 1);
    grille->addWidget(new QLabel(QStringLiteral("Appuyez sur CTRL ou SHIFT pour sélectionner plusieurs tests "), this), 4, 0, 1, 2);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    grille->addWidget(boutons, 5, 0, 1, 2);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(monte, &QToolButton::clicked, this, &TOrdonneTestDlg::MonteBloc);
    connect(descend, &QToolButton::clicked, this, &TOrdonneTestDlg::DescendBloc);
    // Every selection change goes to CompleteBloc, which fills the gaps that Ctrl-clicks leave.
    connect(liste_, &QListWidget::itemSelectionChanged, this, &TOrdonneTestDlg::CompleteBloc);
}

void TOrdonneTestDlg::Remplit() {
    // Clearing the list resets the scroll bar, so its value is read first and put back afterwards;
    // otherwise the view would jump after a drop.
    const int haut = liste_->verticalScrollBar()->value();
    liste_->clear();
    // Tests are numbered from 1 in the report and rows from 0 in the list, so test i becomes row
    // i-1.
    for (int i = 1; i <= rapport_.NbTests(); ++i) liste_->addItem(Q(LigneListe(rapport_.Test(i))));
    liste_->verticalScrollBar()->setValue(haut);
}

std::pair<int, int> TOrdonneTestDlg::Bloc() const {
    int premier = -1, nombre = 0;
    for (int i = 0; i < liste_->count(); ++i) {
        if (!liste_->item(i)->isSelected()) continue;
        if (premier < 0) premier = i;
        ++nombre;
    }
    // With nothing selected, the first row comes back as 0 and the count as 0; every caller checks
    // the count before moving anything.
    return {std::max(premier, 0), nombre};
}

// A click with Ctrl held selects every line between the first and the last
// selected one: the selection is always one block.
void TOrdonneTestDlg::CompleteBloc() {
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) return;
    int premier = -1, dernier = -1;
    for (int i = 0; i < liste_->count(); ++i) {
        if (!liste_->item(i)->isSelected()) continue;
        if (premier < 0) premier = i;
        dernier = i;
    }
    if (premier >= 0) SelectionneBloc(premier, dernier - premier + 1);
}

void TOrdonneTestDlg::SelectionneBloc(int premier, int nombre) {
    // The blocker stops setSelected from emitting itemSelectionChanged, which would call
    // CompleteBloc again while the selection is being set.
    const QSignalBlocker bloque(liste_);
    for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setSelected(i >= premier && i < premier + nombre);
}

void TOrdonneTestDlg::MonteBloc() {
    const auto [f, n] = Bloc();
    // Example: with the block at rows 2 to 4 (f=2, n=3), row 1 is taken out and put back at row 4,
    // below the block, which then sits at rows 1 to 3 and is selected there.
    if (n == 0 || f == 0) return;
    rapport_.DeplaceTest(f - 1, f + n - 1);
    liste_->insertItem(f + n - 1, liste_->takeItem(f - 1));
    SelectionneBloc(f - 1, n);
}

void TOrdonneTestDlg::DescendBloc() {
    const auto [f, n] = Bloc();
    // Example: with 5 rows and the block at rows 1 to 2, row 3 moves to row 1 and the block, now
    // at rows 2 to 3, stays selected. Nothing moves when the block already ends at the last row.
    if (n == 0 || f + n >= liste_->count()) return;
    rapport_.DeplaceTest(f + n, f);
    liste_->insertItem(f, liste_->takeItem(f + n));
    SelectionneBloc(f + 1, n);
}

void TOrdonneTestDlg::DeposeBloc(int cible) {
    const auto [o, n] = Bloc();
    if (n == 0 || cible == o) return;
    // The block keeps its inner order: moving down its last line lands on the
    // target, moving up its first line does.
    for (int k = 0; k < n; ++k) {
        if (o < cible) rapport_.DeplaceTest(o, cible);
        else rapport_.DeplaceTest(o + n - 1, cible);
    }
    // The list is rebuilt from the report, which clears the selection; Remplit keeps the scroll
    // position.
    Remplit();
}

}  // namespace qrv

#include "moc_ordonnetestdlg.cpp"
