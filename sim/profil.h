#pragma once
// A scripted pressure profile: points "t_seconds pressure_mbar", one a line,
// times increasing; the pressure runs linearly between them. Blank lines and
// lines starting with "#" are skipped.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace qrv::sim {

struct PointProfil {
    double t = 0.0;
    double p = 0.0;
};

class Profil {
public:
    // Nullopt with `erreur` set ("line 3: ...") when a line is not two
    // numbers, when times go backwards, or when there is no point at all.
    static std::optional<Profil> Lit(std::istream& entree, std::string& erreur);
    static std::optional<Profil> LitFichier(const std::string& chemin, std::string& erreur);

    explicit Profil(std::vector<PointProfil> points) : points_(std::move(points)) {}

    // The pressure at time t: the first point's before it, the last one's after it.
    double A(double t) const;
    double Fin() const { return points_.back().t; }

private:
    std::vector<PointProfil> points_;
};

}  // namespace qrv::sim
