#pragma once
// Reaching a form's controls by their names and typing into them as the
// operator does, for the tests of the windows.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace qrv {

// The control of that name and type; a missing one stops the test program
// (the test is about a form whose controls it knows).
template <class W>
W* C(QWidget* f, const char* nom) {
    auto* w = f->findChild<W*>(QLatin1String(nom));
    if (!w) qFatal("no control %s", nom);
    return w;
}

// Lets the layouts settle after a change of size or of what is shown: a
// nested layout is laid out on the pass after its child's.
inline void Pose() {
    for (int passe = 0; passe < 3; ++passe) QCoreApplication::processEvents();
}

// Types over the whole field; an empty text deletes what it holds.
inline void Tape(QWidget* f, const char* nom, const QString& texte) {
    auto* e = C<QLineEdit>(f, nom);
    e->selectAll();
    if (texte.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, texte);
}

// Runs `f` once the next modal dialog is up.
inline void Ensuite(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

// Acts in the next modal dialog, of type D, once it is up. A dialog of
// another kind, or a check that fails inside `geste`, closes the dialog: the
// test then fails at once instead of waiting on the dialog until its time-out.
template <class D>
void DansModale(std::function<void(D&)> geste) {
    Ensuite([geste] {
        QWidget* modale = QApplication::activeModalWidget();
        auto* d = qobject_cast<D*>(modale);
        if (!d) {
            QTest::qFail("the dialog expected is not shown", __FILE__, __LINE__);
            if (auto* autre = qobject_cast<QDialog*>(modale)) autre->reject();
            return;
        }
        geste(*d);
        if (QTest::currentTestFailed() && d->isVisible()) d->reject();
    });
}

}  // namespace qrv
