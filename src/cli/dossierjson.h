#pragma once
// The dossier as a JSON document and back: every field of TRapport,
// TCartouche, TTest and TBranchement under its own name.

#include <stdexcept>

#include "json.h"
#include "rapport.h"

namespace qrv {

// A value of the document that cannot go into the dossier; the message
// starts with the field, as in "Tests[3].Branchements: more than 35 entries".
class ErreurChamp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kNbLignesMax = 32767;  // tests, or lines of a list

// Every key, in the order of the exchange format.
json::Valeur DossierVersJson(const TRapport& rapport);

// Fills a freshly constructed dossier from a document. Keys left out keep
// the values of a new object; unknown keys, wrong types and values that do
// not fit throw ErreurChamp.
void JsonVersDossier(const json::Valeur& document, TRapport& rapport);

}  // namespace qrv
