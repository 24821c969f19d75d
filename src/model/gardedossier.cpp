/*
 * Keeps a guard file beside an open dossier so that other programs can see who holds it. The guard
 * is one text line of comma-separated fields: user, machine, time opened and process id. Pose
 * first releases this program's previous guard, then refuses when DetenuAilleurs finds a live
 * holder, and otherwise replaces the file with one naming this process. Whether a process on this
 * machine still runs is left to the enVie_ callback given at construction. Libere deletes the file
 * only while it still names this machine and process.
 */
#include "gardedossier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fichiersur.h"

namespace fs = std::filesystem;

namespace qrv {
namespace {

// The buffer is zeroed and one byte short is passed, so the name stays terminated even when it is
// cut off.
std::string Machine() {
    char nom[256] = {};
    if (::gethostname(nom, sizeof nom - 1) != 0) return "?";
    return nom;
}

// "Quorvel 2,user,host,dd/mm/yyyy hh:nn,pid;": the fields of the office
// suites' guard, the process where they keep their profile.
std::string Texte(const Detenteur& d) {
    return "Quorvel 2," + d.utilisateur + "," + d.machine + "," + d.depuis + "," + std::to_string(d.processus) + ";";
}

// Parses the guard text; "X,u,m,T,4321;" gives the fields X, u, m, T and 4321. The first field is
// not checked. A missing or out-of-range process id leaves processus at 0, which Vivant treats as
// not running on this machine.
std::optional<Detenteur> Lit(const std::string& texte) {
    std::string t = texte;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ';')) t.pop_back();
    std::vector<std::string> champs;
    std::size_t debut = 0;
    // Running up to i == size emits the last field, so an empty text still gives one field and is
    // rejected as too short.
    for (std::size_t i = 0; i <= t.size(); ++i)
        if (i == t.size() || t[i] == ',') {
            champs.push_back(t.substr(debut, i - debut));
            debut = i + 1;
        }
    if (champs.size() < 4 || champs[1].empty()) return std::nullopt;
    Detenteur d{champs[1], champs[2], 0, champs[3]};
    if (champs.size() >= 5)
        if (const auto pid = LitEntier(champs[4]); pid && *pid > 0 && *pid < 1'000'000'000) d.processus = static_cast<long>(*pid);
    return d;
}

}  // namespace

// Only the first five characters of the time are kept, which matches the "hh:nn" of the guard
// text.
Detenteur CeProgramme(const Instant& quand) {
    return {NomUtilisateur(), Machine(), static_cast<long>(::getpid()),
            FormatDate(quand) + " " + FormatHeure(quand).substr(0, 5)};
}

std::string FichierGarde(const std::string& dossier) {
    const fs::path p(dossier);
    return (p.parent_path() / (".~lock." + p.filename().string() + "#")).string();
}

std::optional<Detenteur> LitGarde(const std::string& dossier) {
    std::string texte, erreur;
    // A guard that cannot be read is treated the same as no guard at all.
    if (!LitFichier(FichierGarde(dossier), texte, erreur, 4096)) return std::nullopt;
    return Lit(texte);
}

GardeDossier::GardeDossier(std::function<bool(long)> enVie) : enVie_(std::move(enVie)) {}

GardeDossier::~GardeDossier() { Libere(); }

// A guard of another machine cannot be checked: it holds. One of this
// machine holds while its process runs.
bool GardeDossier::Vivant(const Detenteur& d) const {
    // The guard of this very process does not count as alive, so Pose takes it over rather than
    // reporting it as held elsewhere.
    if (d.machine != Machine()) return true;
    return d.processus > 0 && d.processus != ::getpid() && enVie_(d.processus);
}

std::optional<Detenteur> GardeDossier::DetenuAilleurs(const std::string& dossier) const {
    const auto d = LitGarde(dossier);
    if (!d || !Vivant(*d)) return std::nullopt;
    if (d->machine == Machine() && d->processus == ::getpid()) return std::nullopt;
    return d;
}

GardeDossier::Resultat GardeDossier::Pose(const std::string& dossier, const Instant& quand) {
    // Releasing first means that guarding the same dossier again removes this program's own file
    // before the check.
    Libere();
    Resultat r;
    if (const auto d = DetenuAilleurs(dossier)) {
        r.etat = Etat::DetenueAilleurs;
        r.detenteur = *d;
        return r;
    }
    const std::string chemin = FichierGarde(dossier);
    // A guard left by a program that is gone is taken over.
    ::unlink(chemin.c_str());
    // O_EXCL makes a file created by someone else between the unlink and this open fail with
    // EEXIST, so it is reported and not overwritten.
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        r.etat = Etat::Impossible;
        r.raison = errno == EACCES || errno == EPERM || errno == EROFS ? "le dossier ne permet pas d'y écrire"
                                                                       : std::strerror(errno);
        return r;
    }
    const std::string texte = Texte(CeProgramme(quand));
    // A short write counts as a failure, and the partial file is removed so that no unreadable
    // guard is left behind.
    const bool ecrit = ::write(fd, texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
    ::close(fd);
    if (!ecrit) {
        ::unlink(chemin.c_str());
        r.etat = Etat::Impossible;
        r.raison = "écriture impossible";
        return r;
    }
    // The dossier is recorded only on success, so a failed Pose leaves nothing for Libere or the
    // destructor to remove.
    dossier_ = dossier;
    return r;
}

void GardeDossier::Libere() {
    if (dossier_.empty()) return;
    // Only this program's own: another may have taken a guard it found dead.
    if (const auto d = LitGarde(dossier_); d && d->machine == Machine() && d->processus == ::getpid())
        ::unlink(FichierGarde(dossier_).c_str());
    dossier_.clear();
}

}  // namespace qrv
