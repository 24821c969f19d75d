/*
 * Parses a text profile line by line into time-ordered points and evaluates it by linear
 * interpolation. Lit rejects the whole input at the first bad line, naming it by its number
 * counted from 1, and refuses an input with no point. Every Profil it returns therefore has at
 * least one point, which A and Fin rely on. LitFichier reports a file it cannot open and otherwise
 * prefixes Lit's message with the path.
 */
#include "profil.h"

#include "texte.h"

#include <fstream>
#include <sstream>

namespace qrv::sim {
namespace {

bool Ignoree(const std::string& ligne) {
    const auto debut = ligne.find_first_not_of(" \t\r");
    return debut == std::string::npos || ligne[debut] == '#';
}

// Two numbers separated by blanks, nothing else.
std::optional<PointProfil> LitPoint(const std::string& ligne) {
    std::istringstream mots(ligne);
    std::string t, p, reste;
    // A line with fewer than two words fails, and so does one with a third word; a comment after
    // the two numbers therefore makes the line an error.
    if (!(mots >> t >> p) || (mots >> reste)) return std::nullopt;
    const auto vt = LitNombre(t), vp = LitNombre(p);
    if (!vt || !vp) return std::nullopt;
    return PointProfil{*vt, *vp};
}

}  // namespace

std::optional<Profil> Profil::Lit(std::istream& entree, std::string& erreur) {
    std::vector<PointProfil> points;
    std::string ligne;
    // numero counts every line read, skipped ones included, so the message names the line as it
    // stands in the file.
    for (int numero = 1; std::getline(entree, ligne); ++numero) {
        if (Ignoree(ligne)) continue;
        const auto point = LitPoint(ligne);
        const std::string ou = "line " + std::to_string(numero) + ": ";
        if (!point) {
            erreur = ou + "expected \"t_seconds pressure_mbar\"";
            return std::nullopt;
        }
        // Equal times are accepted and make a step in the profile.
        if (!points.empty() && point->t < points.back().t) {
            erreur = ou + "time goes backwards";
            return std::nullopt;
        }
        points.push_back(*point);
    }
    if (points.empty()) {
        erreur = "no point in the profile";
        return std::nullopt;
    }
    return Profil(std::move(points));
}

std::optional<Profil> Profil::LitFichier(const std::string& chemin, std::string& erreur) {
    std::ifstream f(chemin);
    if (!f) {
        erreur = "cannot open " + chemin;
        return std::nullopt;
    }
    auto profil = Lit(f, erreur);
    if (!profil) erreur = chemin + ", " + erreur;
    return profil;
}

double Profil::A(double t) const {
    if (t <= points_.front().t) return points_.front().p;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const PointProfil& a = points_[i - 1];
        const PointProfil& b = points_[i];
        if (t > b.t) continue;
        // At two points with the same time the later pressure wins, which gives a jump. With
        // points (0,0) and (10,100), t = 4 skips the first test, reaches i = 1 and returns 0 + 100
        // × 4 / 10 = 40.
        if (b.t == a.t) return b.p;
        return a.p + (b.p - a.p) * (t - a.t) / (b.t - a.t);
    }
    // Reached only when t lies beyond the last point.
    return points_.back().p;
}

}  // namespace qrv::sim
