#pragma once
// The one wiring between the console link and a live air test run, used by
// the run window of the program, by `qrv essai-air` and by the tests: the
// run hears every reading with the link's own text, a lost link at once, and
// each reconnection (after which the console, identified again and so told
// to stop, must be given the order of the current phase again).

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "etalon.h"

namespace qrv {

class TLiaisonConsole;

// What a run needs of the console link.
struct LiaisonRun {
    std::function<bool()> connecte = [] { return false; };
    // The identity of the console, nullopt while the link is down.
    std::function<std::optional<ValeursConsole>()> console = [] { return std::nullopt; };
    std::function<void(std::string_view)> envoie = [](std::string_view) {};
};

// A live run, as the link sees it.
class RecepteurRun {
public:
    virtual ~RecepteurRun() = default;
    virtual void FixeLiaison(LiaisonRun liaison) = 0;
    // A reading: the pressure and its text as the link shows it ("95.43 mB").
    virtual void NouvelleMesure(double pression, const QString& texte) = 0;
    // The link was lost (false) or is established again (true).
    virtual void ConnexionChange(bool connecte) = 0;
};

// Wires `run` to `liaison` for as long as `contexte` lives: gives the run its
// view of the link and passes on readings and changes of the link's state.
void BrancheRun(TLiaisonConsole& liaison, RecepteurRun& run, QObject* contexte);

}  // namespace qrv
