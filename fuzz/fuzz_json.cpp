// Any bytes given to `qrv build` as its JSON document, through the same two
// steps: json::Analyse, then JsonVersDossier into a new dossier.
// - The reader refuses with a syntax error or gives a value that writes and
//   reads back to the very same text.
// - The conversion refuses with the field at fault, or gives a dossier that
//   either saves or is refused with a message. A saved dossier opens again,
//   and the document `qrv dump` gives of it builds the same file.
#include <cstdint>
#include <string>
#include <string_view>

#include "dossierjson.h"
#include "fichierqrv.h"
#include "json.h"
#include "rapport.h"

namespace {

qrv::Instant Fixe() { return {2026, 12, 11, 14, 20, 0}; }

void Verifie(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv;
    const std::string_view texte(reinterpret_cast<const char*>(data), size);

    json::Valeur document;
    try {
        document = json::Analyse(texte);
    } catch (const json::ErreurSyntaxe& e) {
        Verifie(e.ligne >= 1 && e.colonne >= 1);
        return 0;
    }
    const std::string ecrit = json::Ecrit(document);
    try {
        Verifie(json::Ecrit(json::Analyse(ecrit)) == ecrit);
    } catch (const json::ErreurSyntaxe&) {
        __builtin_trap();  // the writer's own text must read
    }

    TRapport rapport(Fixe);
    try {
        JsonVersDossier(document, rapport);
    } catch (const ErreurChamp& e) {
        Verifie(*e.what() != '\0');
        return 0;
    }
    // What `qrv build` then writes (in memory here).
    std::string octets;
    if (const ResultatFichier r = EncodeDossier(rapport, octets); !r) {
        Verifie(!r.message.empty());
        return 0;
    }
    TRapport relu(Fixe);
    Verifie(static_cast<bool>(DecodeDossier(relu, octets, "fuzz.QRV")));

    // The file as `qrv dump` gives it (the reader's bounds applied, such as
    // an empty effective duration read as "0") builds the file again.
    const std::string dump = json::Ecrit(DossierVersJson(relu));
    TRapport rebati(Fixe);
    try {
        JsonVersDossier(json::Analyse(dump), rebati);
    } catch (const json::ErreurSyntaxe&) {
        __builtin_trap();
    } catch (const ErreurChamp&) {
        __builtin_trap();
    }
    std::string une, deux;
    Verifie(EncodeDossier(relu, une) && EncodeDossier(rebati, deux) && une == deux);
    return 0;
}
