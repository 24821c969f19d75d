#include "copiesecours.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "fichierqrv.h"
#include "fichiersur.h"
#include "rapport.h"

namespace fs = std::filesystem;

namespace qrv {
namespace {

constexpr std::string_view kPrefixe = "secours-";
constexpr std::string_view kExtensionCopie = ".QRV";
constexpr std::string_view kExtensionDescription = ".txt";

// "secours-1234.QRV" gives 1234; 0 for any other name.
long ProprietaireDe(const std::string& nom) {
    if (nom.rfind(kPrefixe, 0) != 0 || nom.size() <= kPrefixe.size() + kExtensionCopie.size() ||
        nom.compare(nom.size() - kExtensionCopie.size(), kExtensionCopie.size(), kExtensionCopie) != 0)
        return 0;
    const std::string chiffres = nom.substr(kPrefixe.size(), nom.size() - kPrefixe.size() - kExtensionCopie.size());
    if (chiffres.empty() || !std::all_of(chiffres.begin(), chiffres.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const auto pid = LitEntier(chiffres);
    return pid && *pid > 0 && *pid < 1'000'000'000 ? static_cast<long>(*pid) : 0;
}

std::string Chemin(const std::string& dossier, long pid, std::string_view extension) {
    return dossier + std::string(kPrefixe) + std::to_string(pid) + std::string(extension);
}

// Three numbers "a/b/c" or "a:b:c" of 2, 2 and `dernier` digits.
std::optional<std::array<int, 3>> Trois(std::string_view texte, char separateur, std::size_t dernier) {
    if (texte.size() != 6 + dernier || texte[2] != separateur || texte[5] != separateur) return std::nullopt;
    std::array<int, 3> n{};
    const std::array<std::string_view, 3> parts{texte.substr(0, 2), texte.substr(3, 2), texte.substr(6)};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto v = LitEntier(parts[i]);
        if (!v || parts[i].find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        n[i] = static_cast<int>(*v);
    }
    return n;
}

// The date and time of a description, when they read as a real instant.
bool InstantLisible(std::string_view date, std::string_view heure) {
    const auto d = Trois(date, '/', 4), h = Trois(heure, ':', 2);
    return d && h && DateValide((*d)[2], (*d)[1], (*d)[0]) && (*h)[0] < 24 && (*h)[1] < 60 && (*h)[2] < 60;
}

// When the file was last written, as the local clock read then.
std::optional<Instant> DateDuFichier(const std::string& chemin) {
    struct stat etat {};
    struct tm t {};
    if (::stat(chemin.c_str(), &etat) != 0 || !::localtime_r(&etat.st_mtime, &t)) return std::nullopt;
    return Instant{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

bool ProcessusEnVie(long pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // A running process: ours only when it runs the same executable.
    std::error_code ec1, ec2;
    const fs::path sien = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec1);
    const fs::path notre = fs::read_symlink("/proc/self/exe", ec2);
    if (ec2) return true;  // no /proc: the process number is all there is
    return !ec1 && sien == notre;
}

CopiesSecours::CopiesSecours(std::string dossier, long processus)
    : dossier_(std::move(dossier)), processus_(processus) {}

std::string CopiesSecours::Fichier() const { return Chemin(dossier_, processus_, kExtensionCopie); }
std::string CopiesSecours::Description() const { return Chemin(dossier_, processus_, kExtensionDescription); }

bool CopiesSecours::Ecrit(TRapport& rapport, const Instant& quand, std::string& erreur) {
    std::error_code ec;
    fs::create_directories(dossier_, ec);
    std::string octets;
    if (const ResultatFichier r = EncodeDossier(rapport, octets); !r) {
        erreur = r.message;
        return false;
    }
    // The dossier file holds no name of its own: the description keeps it.
    return EcritFichierSur(Fichier(), octets, erreur) &&
           EcritFichierSur(Description(),
                           rapport.NomFichier + "\n" + FormatDate(quand) + "\n" + FormatHeure(quand) + "\n", erreur);
}

void CopiesSecours::Supprime() {
    std::error_code ec;
    // The description first: a copy without one is never offered.
    fs::remove(Description(), ec);
    fs::remove(Fichier(), ec);
}

bool CopiesSecours::Existe() const {
    std::error_code ec;
    return fs::exists(Fichier(), ec) && fs::exists(Description(), ec);
}

std::vector<CopieSecours> CopiesSecours::Abandonnees(const std::function<bool(long)>& enVie) const {
    std::vector<CopieSecours> copies;
    std::error_code ec;
    // Each copy is a dossier file; its description, when it can be read,
    // says whose dossier it is and when it was written. A description
    // without its copy has nothing to give back.
    for (fs::directory_iterator it(dossier_, ec), fin; !ec && it != fin; it.increment(ec)) {
        const long pid = ProprietaireDe(it->path().filename().string());
        std::error_code ec2;
        if (pid == 0 || pid == processus_ || !fs::is_regular_file(it->path(), ec2) || enVie(pid)) continue;
        CopieSecours c;
        c.proprietaire = pid;
        c.fichier = it->path().string();
        std::string texte, erreur;
        if (LitFichier(Chemin(dossier_, pid, kExtensionDescription), texte, erreur, 64 * 1024)) {
            const std::vector<std::string_view> lignes = DecoupeLignes(texte);
            if (!lignes.empty()) c.dossier = lignes[0];
            if (lignes.size() >= 3 && InstantLisible(lignes[1], lignes[2])) {
                c.date = lignes[1];
                c.heure = lignes[2];
            }
        }
        if (c.date.empty()) {
            const Instant quand = DateDuFichier(c.fichier).value_or(Instant{2000, 1, 1});
            c.date = FormatDate(quand);
            c.heure = FormatHeure(quand);
        }
        copies.push_back(std::move(c));
    }
    // Newest first: "dd/mm/yyyy hh:nn:ss" compared as yyyymmdd hh:nn:ss.
    const auto cle = [](const CopieSecours& c) {
        return c.date.size() == 10 ? c.date.substr(6, 4) + c.date.substr(3, 2) + c.date.substr(0, 2) + c.heure
                                   : c.heure;
    };
    std::sort(copies.begin(), copies.end(), [&](const auto& a, const auto& b) { return cle(a) > cle(b); });
    return copies;
}

std::optional<std::string> CopiesSecours::MetDeCote(const CopieSecours& copie, const Instant& quand) const {
    const std::string date = FormatDate(quand), heure = FormatHeure(quand);
    const std::string base = dossier_ + "ecartee-" + std::to_string(copie.proprietaire) + "-" + date.substr(6, 4) +
                             date.substr(3, 2) + date.substr(0, 2) + "-" + heure.substr(0, 2) + heure.substr(3, 2) +
                             heure.substr(6, 2);
    std::error_code ec;
    fs::rename(copie.fichier, base + std::string(kExtensionCopie), ec);
    if (ec) return std::nullopt;
    // The description follows when there is one.
    fs::rename(Chemin(dossier_, copie.proprietaire, kExtensionDescription), base + std::string(kExtensionDescription),
               ec);
    return base + std::string(kExtensionCopie);
}

void CopiesSecours::Retire(const CopieSecours& copie) {
    std::error_code ec;
    const fs::path description = fs::path(copie.fichier).replace_extension(std::string(kExtensionDescription));
    fs::remove(description, ec);
    fs::remove(copie.fichier, ec);
}

}  // namespace qrv
