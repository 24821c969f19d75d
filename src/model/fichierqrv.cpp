// The dossier file: version, header, cover data, tests. One description of
// the layout serves both the reader and the writer, so the two cannot drift.

#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <limits>
#include <type_traits>

#include "fichiersur.h"
#include "fichierqrv.h"
#include "texte.h"

namespace qrv {
namespace {

// Strings are scrambled byte by byte: byte p (from 1) + K[p mod 256].
constexpr std::array<std::uint8_t, 256> kCle = {
    0xF7, 0x4B, 0x35, 0x94, 0x95, 0xCD, 0xD2, 0x40, 0x6C, 0xDC, 0x69, 0xF7, 0x6E, 0xAC, 0x48, 0xFD,
    0xB6, 0x49, 0x26, 0x9B, 0x87, 0xB5, 0x95, 0x18, 0xB2, 0x85, 0x95, 0x59, 0x48, 0x69, 0x52, 0x96,
    0xF9, 0xF3, 0xBB, 0xDF, 0xC3, 0xF5, 0x6B, 0xCE, 0xAA, 0x27, 0x99, 0xF6, 0x79, 0x7A, 0xF6, 0xAB,
    0x8A, 0x2F, 0x90, 0xB5, 0x68, 0x04, 0x70, 0xEC, 0x9D, 0xCA, 0xAD, 0xD1, 0x60, 0xE7, 0x4E, 0xD9,
    0x27, 0x54, 0x2D, 0x8F, 0x98, 0x8F, 0xEE, 0x75, 0x81, 0x7C, 0x1E, 0x0F, 0x74, 0xD1, 0xCB, 0x64,
    0x6F, 0xA6, 0x02, 0x73, 0x88, 0x71, 0x20, 0xB9, 0xE0, 0x81, 0xB6, 0xD0, 0xB7, 0x9B, 0x90, 0x29,
    0x11, 0xCC, 0x9F, 0xCB, 0x27, 0x45, 0xCA, 0xBE, 0xF9, 0x35, 0x6D, 0x70, 0x17, 0x63, 0x39, 0x1D,
    0x06, 0xA7, 0x87, 0x0A, 0x1A, 0x5D, 0x7E, 0xF6, 0xED, 0x7A, 0x7D, 0x05, 0xB4, 0x45, 0xAA, 0x34,
    0x44, 0xDF, 0xFF, 0x90, 0x02, 0x0D, 0x70, 0x90, 0xFC, 0x79, 0x80, 0xB6, 0x55, 0x93, 0x4C, 0x4C,
    0xD3, 0xFA, 0xF0, 0x34, 0xA6, 0x44, 0x47, 0x31, 0x9E, 0x24, 0x49, 0x1D, 0xEE, 0xC1, 0xC4, 0x7C,
    0xA7, 0x95, 0x6A, 0x28, 0x7A, 0xF6, 0xBF, 0x29, 0x8E, 0xB2, 0xC0, 0x16, 0x0C, 0x4F, 0x61, 0xBA,
    0x8E, 0xAC, 0x2A, 0x01, 0x05, 0x55, 0xF6, 0x4F, 0xAC, 0x20, 0x3F, 0x44, 0xCB, 0x1F, 0xEB, 0x80,
    0xCF, 0x05, 0xE3, 0x7F, 0x35, 0x44, 0xDA, 0x54, 0xAD, 0x30, 0x4B, 0x72, 0x67, 0x94, 0x42, 0xB9,
    0xFB, 0x36, 0xEF, 0xD8, 0x98, 0x73, 0xA6, 0xE9, 0x95, 0x7A, 0x68, 0x96, 0x3E, 0x77, 0x56, 0x83,
    0xEC, 0x10, 0x55, 0x0D, 0x21, 0x51, 0x13, 0xB3, 0xCE, 0xDA, 0x88, 0xBA, 0x81, 0x5D, 0xC3, 0x82,
    0x90, 0xDE, 0x32, 0x6A, 0x40, 0x5A, 0xF6, 0x0F, 0x18, 0x65, 0x25, 0x04, 0xAE, 0xC6, 0x55, 0xE9,
};

// File versions at which a field or group was added. It is read and written only when the file's
// version is at least the constant; an older file skips it, and a default or the current value
// fills it.
constexpr std::int32_t kVersionMeteo = 53250;
constexpr std::int32_t kVersionTypeReseau = 53251;
constexpr std::int32_t kVersionHeure = 53252;
constexpr std::int32_t kVersionLongueurTotale = 53253;
constexpr std::int32_t kVersionCofrac = 53254;
constexpr std::int32_t kVersionSignatures = 53255;
// The limit of every count stored on 16 bits: tests of a dossier and lines of a list, that is
// 32767.
constexpr int kMaxElements = std::numeric_limits<std::int16_t>::max();

// "\n\r" separates the message's two lines, as in every message of this file.
const char* const kMsgNonReconnu = "Fichier non reconnu ou réalisé avec\n\rune version plus récente du logiciel...";
const char* const kMsgFusionNonReconnu = "Fichier non reconnu !";

// The message of any failure while decoding: the reader names no field to the operator, only the
// file.
std::string MsgCorrompu(const std::string& nom) {
    return "Impossible de lire le fichier " + nom + "\n\r" +
           "Les données sont corrompues et doivent être récupérées d'une précédente sauvegarde";
}

// Thrown by the reader at the first impossible item, by the writer at the
// first field the format cannot hold.
struct ErreurFormat {
    // The reader's end-of-data errors leave champ empty; only the writer's errors name a field,
    // through Position::Nom.
    std::string champ, raison;
};

// Where the layout walk stands, to name a field in an error.
struct Position {
    // Updated by the layout walk as it goes, so that an error thrown deep in a field names where
    // it happened.
    int test = -1;     // 0-based, -1 outside the tests
    int branche = -1;  // 0-based, -1 outside the branch entries
    const char* bloc = "";  // "Cartouche." or ""

    // Example: test 2, branch entry 0 and field "Diametre" give
    // "Tests[2].Branchements[0].Diametre"; in the cover, bloc yields "Cartouche.Logo".
    std::string Nom(const char* champ) const {
        std::string n = bloc;
        if (test >= 0) n += "Tests[" + std::to_string(test) + "].";
        if (branche >= 0) n += "Branchements[" + std::to_string(branche) + "].";
        return n + champ;
    }
};

// Reads little-endian values from a view it does not own, so the bytes must outlive it. kLecture
// lets the shared walk run fixups that apply only while reading.
class Lecteur {
public:
    static constexpr bool kLecture = true;
    Position pos;

    explicit Lecteur(std::string_view d) : d_(d) {}

    // The width read comes from the field's own type: an std::uint8_t field takes one byte, an
    // std::int32_t field four.
    template <class T>
        requires std::is_integral_v<T>
    void Champ(T& v, const char*) { v = Entier<T>(); }
    // A float is its 32-bit pattern, and a double its 64-bit one, read as an integer and
    // reinterpreted.
    void Champ(float& v, const char*) { v = std::bit_cast<float>(Entier<std::uint32_t>()); }
    void Champ(double& v, const char*) { v = std::bit_cast<double>(Entier<std::uint64_t>()); }
    // Stored text is scrambled and in CP-1252; it becomes UTF-8 in memory.
    void Champ(std::string& v, const char*) { v = Cp1252VersUtf8(Octets(true)); }
    // Raw bytes with neither scrambling nor conversion.
    void Brut(std::string& v, const char*) { v = Octets(false); }

    // A 16-bit count, then that many strings; a count of zero or less gives an empty list.
    void Champ(TMaStringList& v, const char* nom) {
        const int n = Entier<std::int16_t>();
        v.clear();
        if (n <= 0) return;
        // Every string takes at least its four length bytes.
        if (static_cast<size_t>(n) * 4 > Reste()) throw ErreurFormat{pos.Nom(nom), "liste tronquée"};
        v.resize(static_cast<size_t>(n));
        for (auto& ligne : v) Champ(ligne, nom);
    }

    // A 32-bit count, then the raw 32-bit floats. The size is checked against the bytes left
    // before the vector grows.
    void Mesures(std::vector<float>& v) {
        const std::int32_t n = Entier<std::int32_t>();
        v.clear();
        if (n <= 0) return;
        const size_t octets = static_cast<size_t>(n) * sizeof(float);
        if (octets > Reste()) throw ErreurFormat{pos.Nom("Mesures"), "mesures tronquées"};
        v.resize(static_cast<size_t>(n));
        // On a little-endian host the file's layout is the memory layout, so the floats are copied
        // in one block; otherwise each one is assembled byte by byte.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(v.data(), d_.data() + pos_, octets);
            pos_ += octets;
        } else {
            for (auto& m : v) Champ(m, "Mesures");
        }
    }

    // Assembles the value low byte first. Types narrower than four bytes accumulate in
    // std::uint32_t, so that the shifts are done on an unsigned type.
    template <class T>
    T Entier() {
        if (Reste() < sizeof(T)) throw ErreurFormat{"", "fin de fichier"};
        using U = std::make_unsigned_t<T>;
        std::conditional_t<sizeof(U) < 4, std::uint32_t, U> u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<decltype(u)>(static_cast<std::uint8_t>(d_[pos_ + i])) << (8 * i);
        pos_ += sizeof(T);
        // Going back through the unsigned type wraps large values to negatives. Example: bytes FF
        // FF for std::int16_t give 65535, then -1.
        return static_cast<T>(static_cast<U>(u));
    }

private:
    // Never underflows: each advance of pos_ is checked against it first.
    size_t Reste() const { return d_.size() - pos_; }

    // A 32-bit length, then the bytes. Scrambled bytes are restored by subtracting kCle[p % 256],
    // with p counted from 1, so the 256th byte uses index 0.
    std::string Octets(bool brouille) {
        const std::int32_t n = Entier<std::int32_t>();
        if (n <= 0) return {};  // an empty or negative length consumes nothing
        // The length is checked before the copy, so a damaged length throws instead of reading
        // past the end.
        if (static_cast<size_t>(n) > Reste()) throw ErreurFormat{"", "texte tronqué"};
        std::string s(d_.substr(pos_, static_cast<size_t>(n)));
        pos_ += static_cast<size_t>(n);
        if (brouille)
            for (size_t p = 1; p <= s.size(); ++p)
                s[p - 1] = static_cast<char>(static_cast<std::uint8_t>(s[p - 1]) - kCle[p % 256]);
        return s;
    }

    // d_ is only a view: Lecteur never copies the whole buffer.
    std::string_view d_;
    size_t pos_ = 0;
};

// Lays the fields out as the file holds them. Ecrivain<true> produces the
// bytes; Ecrivain<false> only counts them, so that the size of a dossier is
// known, and checked, before any byte of it is produced.
template <bool kEcrit>
class Ecrivain {
public:
    // Mirrors Lecteur member for member, so the shared Echange* functions compile against either.
    static constexpr bool kLecture = false;
    Position pos;
    // Stays empty in the counting writer.
    std::string sortie;        // the bytes (Ecrivain<true> only)
    // Grows in both writers by exactly the bytes appended, which makes the count of
    // Ecrivain<false> equal to the output of Ecrivain<true>.
    std::uint64_t taille = 0;  // their number

    template <class T>
        requires std::is_integral_v<T>
    void Champ(const T& v, const char*) { Entier(v); }
    void Champ(const float& v, const char*) { Entier(std::bit_cast<std::uint32_t>(v)); }
    void Champ(const double& v, const char*) { Entier(std::bit_cast<std::uint64_t>(v)); }

    // A character with no CP-1252 form stops the whole encoding with the field's name, before
    // anything is written to disk.
    void Champ(const std::string& v, const char* nom) {
        const auto octets = Utf8VersCp1252(v);
        if (!octets) throw ErreurFormat{pos.Nom(nom), "un caractère ne peut pas être enregistré dans le fichier"};
        Octets(*octets, true, nom);
    }
    // Raw bytes, stored as given, with the same 32-bit length.
    void Brut(const std::string& v, const char* nom) { Octets(v, false, nom); }

    // More lines than a 16-bit count can hold stop the encoding instead of being cut.
    void Champ(const TMaStringList& v, const char* nom) {
        if (v.size() > kMaxElements) throw ErreurFormat{pos.Nom(nom), "plus de 32767 lignes"};
        Entier(static_cast<std::int16_t>(v.size()));
        for (const auto& ligne : v) Champ(ligne, nom);
    }

    // The 32-bit count, then the floats. A big-endian writer writes each float low byte first;
    // every other case appends the host's bytes, or only counts them.
    void Mesures(const std::vector<float>& v) {
        if (v.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()))
            throw ErreurFormat{pos.Nom("Mesures"), "trop de mesures"};
        Entier(static_cast<std::int32_t>(v.size()));
        if constexpr (kEcrit && std::endian::native != std::endian::little) {
            for (float m : v) Champ(m, "Mesures");
        } else {
            taille += std::uint64_t{v.size()} * sizeof(float);
            if constexpr (kEcrit) sortie.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
        }
    }

    // Cast to unsigned so that shifting a negative value is defined; then written low byte first.
    // Example: int16 -1 gives FF FF.
    template <class T>
    void Entier(T v) {
        taille += sizeof(T);
        if constexpr (kEcrit) {
            using U = std::make_unsigned_t<T>;
            const auto u = static_cast<U>(v);
            for (size_t i = 0; i < sizeof(T); ++i) sortie += static_cast<char>((u >> (8 * i)) & 0xFF);
        }
    }

private:
    // The 32-bit length, then the bytes. Scrambling adds kCle[p % 256], with p counted from 1,
    // which is the reader's subtraction undone modulo 256.
    void Octets(const std::string& s, bool brouille, const char* nom) {
        if (s.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()))
            throw ErreurFormat{pos.Nom(nom), "texte trop long"};
        Entier(static_cast<std::int32_t>(s.size()));
        taille += s.size();
        if constexpr (kEcrit) {
            const size_t debut = sortie.size();
            sortie += s;
            if (brouille)
                for (size_t p = 1; p <= s.size(); ++p)
                    sortie[debut + p - 1] = static_cast<char>(static_cast<std::uint8_t>(s[p - 1]) + kCle[p % 256]);
        }
    }
};

// One field sequence for both directions: A is Lecteur or an Ecrivain, and R is the dossier, const
// when writing. The fields of later versions come last.
template <class A, class R>
void EchangeEntete(A& a, R& r, std::int32_t version) {
    a.Champ(r.MargeHaute, "MargeHaute");
    a.Champ(r.MargeGauche, "MargeGauche");
    a.Champ(r.PremierePage, "PremierePage");
    a.Champ(r.Entete1, "Entete1");
    a.Champ(r.Entete2, "Entete2");
    a.Champ(r.Entete3, "Entete3");
    a.Champ(r.BasDePage1, "BasDePage1");
    a.Champ(r.BasDePage2, "BasDePage2");
    a.Champ(r.OptionsValides, "OptionsValides");
    a.Champ(r.AvecPageGarde, "AvecPageGarde");
    a.Champ(r.AvecSynthese, "AvecSynthese");
    a.Champ(r.AvecResultats, "AvecResultats");
    // When an older file is read, AvecHeure and NbSignatures keep what the dossier had, since the
    // target was copied from it before the read.
    if (version >= kVersionHeure) a.Champ(r.AvecHeure, "AvecHeure");
    if (version >= kVersionSignatures) a.Champ(r.NbSignatures, "NbSignatures");
}

template <class A, class C>
void EchangeCartouche(A& a, C& c, std::int32_t version) {
    // Prefixes the names of errors in the cover; it is reset at the end so that the tests' names
    // do not carry it.
    a.pos.bloc = "Cartouche.";
    a.Champ(c.Logo, "Logo");
    a.Champ(c.Logo2, "Logo2");
    a.Champ(c.NumDossier, "NumDossier");
    a.Champ(c.NumSuivi, "NumSuivi");
    a.Champ(c.Reserve1, "Reserve1");
    a.Champ(c.Reserve2, "Reserve2");
    a.Champ(c.Commune, "Commune");
    a.Champ(c.Reserve3, "Reserve3");
    a.Champ(c.Adresse, "Adresse");
    a.Champ(c.DateDebut, "DateDebut");
    a.Champ(c.Client, "Client");
    a.Champ(c.Objectif, "Objectif");
    a.Champ(c.TypeReseau, "TypeReseau");
    a.Champ(c.Reserve4, "Reserve4");
    a.Champ(c.Reserve5, "Reserve5");
    a.Champ(c.Reserve6, "Reserve6");
    a.Champ(c.Reserve7, "Reserve7");
    a.Champ(c.Reserve8, "Reserve8");
    a.Champ(c.Reserve9, "Reserve9");
    a.Champ(c.Reserve10, "Reserve10");
    a.Champ(c.Reserve11, "Reserve11");
    a.Champ(c.Reserve12, "Reserve12");
    a.Champ(c.Reserve13, "Reserve13");
    a.Champ(c.MaitreOuvrage, "MaitreOuvrage");
    a.Champ(c.MaitreOeuvre, "MaitreOeuvre");
    a.Champ(c.Entreprise, "Entreprise");
    a.Champ(c.Reserve14, "Reserve14");
    a.Champ(c.Reserve15, "Reserve15");
    a.Champ(c.Reserve16, "Reserve16");
    a.Champ(c.Reserve17, "Reserve17");
    a.Champ(c.Reserve18, "Reserve18");
    a.Champ(c.Remarques, "Remarques");
    // The accreditation group exists from version 53254; its extra logo is raw bytes.
    if (version >= kVersionCofrac) {
        a.Champ(c.Cofrac, "Cofrac");
        a.Champ(c.NumAccreditation, "NumAccreditation");
        a.Champ(c.MentionsCofrac, "MentionsCofrac");
        a.Brut(c.LogoSuppl, "LogoSuppl");
    }
    a.pos.bloc = "";
}

// Files of the first versions spelt the methods differently.
void RenommeMethode(std::string& m) {
    if (m == "EN1610  50- 40mB") m = "50mB-40mB";
    else if (m == "EN1610 100- 85mB") m = "100mB-85mB";
    else if (m == "EN1610 200-185mB") m = "200mB-185mB";
}

// An effective duration is never empty nor longer than the planned one.
void BorneDureeEffective(TTest& t) {
    if (t.DureeEffective.empty()) t.DureeEffective = "0";
    const auto effective = LitNombre(t.DureeEffective);
    const auto prevue = LitNombre(t.DureeTest);
    if (effective && prevue && *effective > *prevue) t.DureeEffective = t.DureeTest;
}

// The field order of one test. typeReseauCartouche matters only when reading a file older than
// 53251; the writer passes 0.
template <class A, class T>
void EchangeTest(A& a, T& t, std::int32_t version, std::uint8_t typeReseauCartouche) {
    a.Champ(t.DateTest, "DateTest");
    a.Champ(t.HeureTest, "HeureTest");
    a.Champ(t.TypeTest, "TypeTest");
    a.Champ(t.Methode, "Methode");
    if constexpr (A::kLecture) RenommeMethode(t.Methode);
    a.Champ(t.Commune, "Commune");
    a.Champ(t.Adresse, "Adresse");
    a.Champ(t.Reserve1, "Reserve1");
    a.Champ(t.Operateur, "Operateur");
    a.Champ(t.Reserve2, "Reserve2");
    a.Champ(t.RefBranchement, "RefBranchement");
    a.Champ(t.Regard1, "Regard1");
    a.Champ(t.Regard2, "Regard2");
    a.Champ(t.VolumeAnnulaire, "VolumeAnnulaire");
    a.Champ(t.LongueurAmenee, "LongueurAmenee");
    a.Champ(t.DiametreAmenee, "DiametreAmenee");
    a.Champ(t.LongueurTestee, "LongueurTestee");
    // Before 53253 only the tested length existed, so the total length is taken to be the same.
    if (version >= kVersionLongueurTotale) a.Champ(t.LongueurTotale, "LongueurTotale");
    else if constexpr (A::kLecture) t.LongueurTotale = t.LongueurTestee;
    a.Champ(t.Diametre, "Diametre");
    a.Champ(t.CoteA, "CoteA");
    a.Champ(t.CoteB, "CoteB");
    a.Champ(t.VolumeAdditionnel, "VolumeAdditionnel");
    a.Champ(t.Materiau, "Materiau");
    a.Champ(t.Impregnation, "Impregnation");
    a.Champ(t.Emplacement, "Emplacement");
    a.Champ(t.ProfNappe, "ProfNappe");
    a.Champ(t.Resultat, "Resultat");
    // The entries exchanged are those of Branchements as the test holds it, whatever count
    // NbBranchements stores.
    a.Champ(t.NbBranchements, "NbBranchements");
    // Numbers branch entries in error names; set back to -1 afterwards, so that later fields are
    // named directly under the test.
    a.pos.branche = 0;
    for (auto& b : t.Branchements) {
        a.Champ(b.Nom, "Nom");
        a.Champ(b.Longueur, "Longueur");
        a.Champ(b.Diametre, "Diametre");
        a.Champ(b.Materiau, "Materiau");
        a.Champ(b.Distance, "Distance");
        a.Champ(b.Position, "Position");
        ++a.pos.branche;
    }
    a.pos.branche = -1;
    a.Champ(t.DureeEffective, "DureeEffective");
    a.Champ(t.PressionFinale, "PressionFinale");
    a.Champ(t.AppointEffectif, "AppointEffectif");
    a.Champ(t.DureeTest, "DureeTest");
    a.Champ(t.PressionDepart, "PressionDepart");
    a.Champ(t.ChutePression, "ChutePression");
    a.Champ(t.AppointTolere, "AppointTolere");
    a.Champ(t.Reserve3, "Reserve3");
    a.Champ(t.Reserve4, "Reserve4");
    a.Champ(t.Stabilisation, "Stabilisation");
    // Runs after both durations are read (DureeEffective, then DureeTest).
    if constexpr (A::kLecture) BorneDureeEffective(t);
    a.Champ(t.Observations, "Observations");
    a.Champ(t.NumCapteur, "NumCapteur");
    a.Champ(t.Reserve5, "Reserve5");
    a.Champ(t.DateEtalonnage, "DateEtalonnage");
    a.Champ(t.NumConsole, "NumConsole");
    // The weather and site group exists from version 53250; an older file leaves these fields as a
    // new test has them.
    if (version >= kVersionMeteo) {
        a.Champ(t.Meteo, "Meteo");
        a.Champ(t.TempInfZero, "TempInfZero");
        a.Champ(t.SousNappe, "SousNappe");
        a.Champ(t.Voirie, "Voirie");
        a.Champ(t.Remblai, "Remblai");
    }
    if (version >= kVersionTypeReseau) a.Champ(t.TypeReseau, "TypeReseau");
    else if constexpr (A::kLecture) t.TypeReseau = typeReseauCartouche;
    // Before 53253 every test is taken as gravity flow.
    if (version >= kVersionLongueurTotale) a.Champ(t.Ecoulement, "Ecoulement");
    else if constexpr (A::kLecture) t.Ecoulement = "gravitaire";
    // NbMesures is a field of its own; Mesures then carries its own 32-bit count.
    a.Champ(t.NbMesures, "NbMesures");
    a.Mesures(t.Mesures);
}

// Reads the tests that follow the cover, appending each complete one to
// `tests`; a test cut short by the end of the file is not kept.
void LitTests(Lecteur& l, std::int32_t version, std::uint8_t typeReseau, TListTests& tests,
              const TRapport::Horloge& horloge) {
    // A negative count reads no test.
    const int n = l.Entier<std::int16_t>();
    for (int i = 0; i < n; ++i) {
        // Each test is built with the dossier's clock, and is handed over only after its last
        // field is read; a test cut short is freed with its unique_ptr.
        auto t = std::make_unique<TTest>(horloge());
        l.pos.test = i;
        EchangeTest(l, *t, version, typeReseau);
        tests.AjouteExistant(std::move(t));
    }
    l.pos.test = -1;
}

// Only the file name is looked at, so a dot in a folder name does not count. Example: "a.qrv" is
// accepted, "a.qrvx" is not, and neither is a name without a dot.
bool ExtensionQrv(const std::string& nom) {
    const std::string fichier = NomDeFichier(nom);
    const auto p = fichier.rfind('.');
    if (p == std::string::npos || fichier.size() - p != 4) return false;
    std::string ext = fichier.substr(p);
    for (auto& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".QRV";
}

ResultatFichier Echec(ResultatFichier::Etat etat, std::string message) { return {etat, std::move(message)}; }

// The whole dossier through the writer `e`; throws ErreurFormat.
template <bool kEcrit>
void EcritDossier(Ecrivain<kEcrit>& e, const TRapport& r, std::int32_t version) {
    // Checked before any byte, since the count is written on 16 bits.
    if (r.Tests.Count() > kMaxElements) throw ErreurFormat{"Tests", "plus de 32767 tests"};
    e.Entier(version);
    EchangeEntete(e, r, version);
    EchangeCartouche(e, r.Cartouche, version);
    e.Entier(static_cast<std::int16_t>(r.Tests.Count()));
    // Tests are numbered from 1 in the list, and from 0 in error names.
    for (int i = 1; i <= r.Tests.Count(); ++i) {
        e.pos.test = i - 1;
        EchangeTest(e, r.Tests.Element(i), version, 0);
    }
}

// The only message that names a field, for a dossier that cannot be written as it stands.
ResultatFichier EchecChamp(const TRapport& r, const ErreurFormat& err) {
    return Echec(ResultatFichier::Etat::NonEnregistrable,
                 "Impossible d'enregistrer le fichier " + r.NomFichier + "\n\rLe champ " + err.champ +
                     " ne peut pas être enregistré : " + err.raison + ".");
}

}  // namespace

// A dry run through the same walk: it finds any field the format cannot hold, and the exact size,
// without producing bytes.
ResultatFichier TailleEncodee(const TRapport& r, std::uint64_t& taille, std::int32_t version) {
    Ecrivain<false> e;
    try {
        EcritDossier(e, r, version);
    } catch (const ErreurFormat& err) {
        return EchecChamp(r, err);
    }
    // taille is set only when every field fits.
    taille = e.taille;
    // The reader's own limit: no file is written that it would refuse.
    if (taille > kTailleMaxDossier)
        return Echec(ResultatFichier::Etat::NonEnregistrable,
                     "Impossible d'enregistrer le fichier " + r.NomFichier + " : " +
                         RaisonTropGrand(kTailleMaxDossier) + ".");
    return {};
}

ResultatFichier EncodeDossier(TRapport& r, std::string& octets, std::int32_t version) {
    // Counted first: a dossier the reader would refuse is never produced, and
    // the bytes of an accepted one are laid out in a single allocation.
    std::uint64_t taille = 0;
    if (auto res = TailleEncodee(r, taille, version); !res) return res;
    Ecrivain<true> e;
    // The counted size is exact, so the output never reallocates.
    e.sortie.reserve(static_cast<size_t>(taille));
    try {
        EcritDossier(e, r, version);
    } catch (const ErreurFormat& err) {
        return EchecChamp(r, err);
    }
    // On any failure octets is left untouched.
    octets = std::move(e.sortie);
    return {};
}

// The logos are reduced to their file names before encoding, so the file holds names rather than
// paths.
ResultatFichier TRapport::Enregistre() {
    Cartouche.Logo = NomDeFichier(Cartouche.Logo);
    Cartouche.Logo2 = NomDeFichier(Cartouche.Logo2);
    std::string octets, raison;
    if (auto r = EncodeDossier(*this, octets); !r) return r;
    // On a failed write, Modifie and VersionFichier stay as they were, and the dossier still
    // counts as unsaved.
    if (!EcritFichierSur(NomFichier, octets, raison))
        return Echec(ResultatFichier::Etat::ErreurSysteme,
                     "Impossible d'enregistrer le fichier " + NomFichier + " : " + raison + ".");
    VersionFichier = kVersionCourante;
    Modifie = false;
    return {};
}

namespace {

ResultatFichier EchecOuverture(const std::string& nom, const std::string& raison) {
    return Echec(ResultatFichier::Etat::ErreurSysteme, "Impossible d'ouvrir le fichier " + nom + " : " + raison + ".");
}

// Reads a dossier file whole, but looks at its version first: a file that is
// no dossier is refused after four bytes, whatever its size. `nonReconnu` is
// the message of a wrong version; a file shorter than a version is left to
// the decoder, which calls it corrupt.
ResultatFichier LitDossier(const std::string& nom, std::string& octets, const char* nonReconnu) {
    // The version is checked first and the size only after, so a foreign file is refused on its
    // first four bytes.
    FichierLu f;
    std::string raison;
    if (!f.Ouvre(nom, raison)) return EchecOuverture(nom, raison);
    if (!f.Lit(4, octets, raison)) return EchecOuverture(nom, raison);
    // A file shorter than four bytes skips this check and reaches the decoder, which then reports
    // it as corrupt.
    if (octets.size() == 4) {
        Lecteur l(octets);
        const auto version = l.Entier<std::int32_t>();
        if (version < kVersionMin || version > kVersionCourante)
            return Echec(ResultatFichier::Etat::NonReconnu, nonReconnu);
    }
    if (f.Taille() > kTailleMaxDossier) return EchecOuverture(nom, RaisonTropGrand(kTailleMaxDossier));
    // Asks for one byte more than the limit, so a file that grew after Taille() was read is
    // caught. Example: with 4 bytes already read, it asks for limit + 1 - 4.
    if (!f.Lit(kTailleMaxDossier + 1 - octets.size(), octets, raison)) return EchecOuverture(nom, raison);
    if (octets.size() > kTailleMaxDossier) return EchecOuverture(nom, RaisonTropGrand(kTailleMaxDossier));
    return {};
}

}  // namespace

// Reads the whole file, then decodes it; the dossier changes only if both succeed.
ResultatFichier TRapport::Ouvre(const std::string& nom) {
    std::string octets;
    if (auto r = LitDossier(nom, octets, kMsgNonReconnu); !r) return r;
    return DecodeDossier(*this, octets, nom);
}

ResultatFichier DecodeDossier(TRapport& r, std::string_view octets, const std::string& nom) {
    Lecteur l(octets);
    // Everything is read aside first: a damaged file leaves the dossier as it was.
    TRapport lu(r.HorlogeDossier());
    std::int32_t version = 0;
    try {
        version = l.Entier<std::int32_t>();
        if (version < kVersionMin || version > kVersionCourante)
            return Echec(ResultatFichier::Etat::NonReconnu, kMsgNonReconnu);
        // Copies the current header into the copy being read, so that fields missing from an older
        // version keep their present values.
        static_cast<TEntete&>(lu) = r;
        EchangeEntete(l, lu, version);
        EchangeCartouche(l, lu.Cartouche, version);
        LitTests(l, version, lu.Cartouche.TypeReseau, lu.Tests, r.HorlogeDossier());
    } catch (const ErreurFormat&) {
        // Any failure returns here before r is touched: the dossier stays as it was.
        return Echec(ResultatFichier::Etat::Corrompu, MsgCorrompu(nom));
    }
    lu.Cartouche.Logo = NomDeFichier(lu.Cartouche.Logo);
    lu.Cartouche.Logo2 = NomDeFichier(lu.Cartouche.Logo2);
    // From here on nothing can fail: header, cover and tests are moved into the dossier together.
    static_cast<TEntete&>(r) = lu;
    r.Cartouche = std::move(lu.Cartouche);
    r.Tests = std::move(lu.Tests);
    r.NomFichier = nom;
    r.VersionFichier = version;
    // Selects the first test, or 0 when the file holds none, and marks the dossier unmodified.
    r.SelectionneTest(r.Tests.Count() > 0 ? 1 : 0);
    r.Modifie = false;
    return {};
}

// Appends another file's tests to this dossier, and takes its page settings while keeping our
// cover. It changes the dossier in stages, so a failure partway keeps what came before.
ResultatFichier TRapport::Fusionne(const std::string& nom) {
    if (!ExtensionQrv(nom)) return Echec(ResultatFichier::Etat::NonReconnu, kMsgFusionNonReconnu);
    std::string octets;
    if (auto r = LitDossier(nom, octets, kMsgFusionNonReconnu); !r) return r;
    Lecteur l(octets);
    std::int32_t version = 0;
    try {
        // A file shorter than four bytes is reported as not recognised here, where Ouvre reports
        // it as corrupt.
        version = l.Entier<std::int32_t>();
    } catch (const ErreurFormat&) {
        return Echec(ResultatFichier::Etat::NonReconnu, kMsgFusionNonReconnu);
    }
    if (!ExtensionQrv(nom) || version < kVersionMin || version > kVersionCourante)
        return Echec(ResultatFichier::Etat::NonReconnu, kMsgFusionNonReconnu);
    // Reads into a copy first, so that a damaged header or cover leaves the dossier untouched.
    TRapport lu(horloge_);
    static_cast<TEntete&>(lu) = *this;
    try {
        EchangeEntete(l, lu, version);
        EchangeCartouche(l, lu.Cartouche, version);  // read past, then dropped
    } catch (const ErreurFormat&) {
        return Echec(ResultatFichier::Etat::Corrompu, MsgCorrompu(nom));
    }
    // The merged file's page settings replace ours; its tests follow ours.
    static_cast<TEntete&>(*this) = lu;
    // Set before the tests are read, since from here on the dossier has changed whether or not the
    // tests are read in full.
    Modifie = true;
    try {
        // A test of a file older than 53251 takes the network type of the
        // cover the dossier holds, which a merge keeps: its own.
        LitTests(l, version, Cartouche.TypeReseau, Tests, horloge_);
    } catch (const ErreurFormat&) {
        // The tests read whole before the damage stay in the dossier.
        return Echec(ResultatFichier::Etat::Corrompu, MsgCorrompu(nom));
    }
    // The selection goes back to the first test, even when the merged tests were appended after
    // others.
    SelectionneTest(Tests.Count() > 0 ? 1 : 0);
    return {};
}

}  // namespace qrv
