#pragma once
// The bytes a console sends for one reply: a frame "*" + content + carriage
// return, dressed with the faults that are switched on. A program reading
// the console keeps at most the last 30 characters of a frame and ignores
// "?" frames; these faults check that it does.

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace qrv::sim {

struct Defauts {
    bool garbage = false;        // random bytes before each frame
    bool tramesLongues = false;  // frames of 45 characters whose last 30 are the reply
    bool interrogation = false;  // a "?" frame before each reply
    int perte = 0;               // every k-th reply is dropped (0: none)
    double perteAleatoire = 0.0; // each reply is dropped with this probability (0 to 1)
    std::optional<double> muetApres;  // silent from this many seconds after start
    bool muet = false;           // silent now
};

enum class Nature { Enregistrement, Mesure, Version };

inline constexpr std::size_t kContenuMax = 30;   // what a reader keeps of a frame
inline constexpr std::size_t kContenuLong = 45;  // length of an over-long frame

// The reply widened to 30 characters in a form that still reads the same: a
// number padded with zeros after its sign, a record lengthened with filler
// digits before a recomputed checksum (a wrong checksum stays wrong). A
// version, or a reply already 30 long or more, is returned as it is.
std::string Elargit(std::string_view contenu, Nature nature);

// Everything sent for the reply `contenu`.
std::string Trame(std::string_view contenu, Nature nature, const Defauts& defauts, std::mt19937& alea);

}  // namespace qrv::sim
