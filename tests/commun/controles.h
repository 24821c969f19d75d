#pragma once
// Reaching a form's controls by their names and typing into them as the
// operator does, for the tests of the windows.

#include <QApplication>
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

// Types over the whole field; an empty text deletes what it holds.
inline void Tape(QWidget* f, const char* nom, const QString& texte) {
    auto* e = C<QLineEdit>(f, nom);
    e->selectAll();
    if (texte.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, texte);
}

// Runs `f` once the next modal dialog is up.
inline void Ensuite(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

}  // namespace qrv
