#include "copiesecours.h"

#include <unistd.h>

#include <algorithm>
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

// "secours-1234.txt" gives 1234; 0 for any other name.
long ProprietaireDe(const std::string& nom) {
    if (nom.rfind(kPrefixe, 0) != 0 || nom.size() <= kPrefixe.size() + kExtensionDescription.size() ||
        nom.compare(nom.size() - kExtensionDescription.size(), kExtensionDescription.size(), kExtensionDescription) != 0)
        return 0;
    const std::string chiffres =
        nom.substr(kPrefixe.size(), nom.size() - kPrefixe.size() - kExtensionDescription.size());
    if (chiffres.empty() || !std::all_of(chiffres.begin(), chiffres.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const auto pid = LitEntier(chiffres);
    return pid && *pid > 0 && *pid < 1'000'000'000 ? static_cast<long>(*pid) : 0;
}

std::string Chemin(const std::string& dossier, long pid, std::string_view extension) {
    return dossier + std::string(kPrefixe) + std::to_string(pid) + std::string(extension);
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
    for (fs::directory_iterator it(dossier_, ec), fin; !ec && it != fin; it.increment(ec)) {
        const long pid = ProprietaireDe(it->path().filename().string());
        if (pid == 0 || pid == processus_ || enVie(pid)) continue;
        CopieSecours c;
        c.proprietaire = pid;
        c.fichier = Chemin(dossier_, pid, kExtensionCopie);
        std::string texte, erreur;
        std::error_code ec2;
        if (!fs::is_regular_file(c.fichier, ec2) || !LitFichier(it->path().string(), texte, erreur)) continue;
        const std::vector<std::string_view> lignes = DecoupeLignes(texte);
        if (lignes.size() < 3 || lignes[0].empty()) continue;
        c.dossier = lignes[0];
        c.date = lignes[1];
        c.heure = lignes[2];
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

bool CopiesSecours::MetDeCote(const CopieSecours& copie, const Instant& quand) const {
    const std::string date = FormatDate(quand), heure = FormatHeure(quand);
    const std::string base = dossier_ + "ecartee-" + std::to_string(copie.proprietaire) + "-" + date.substr(6, 4) +
                             date.substr(3, 2) + date.substr(0, 2) + "-" + heure.substr(0, 2) + heure.substr(3, 2) +
                             heure.substr(6, 2);
    std::error_code ec;
    fs::rename(copie.fichier, base + std::string(kExtensionCopie), ec);
    if (ec) return false;
    fs::rename(Chemin(dossier_, copie.proprietaire, kExtensionDescription), base + std::string(kExtensionDescription),
               ec);
    return !ec;
}

void CopiesSecours::Retire(const CopieSecours& copie) {
    std::error_code ec;
    const fs::path description = fs::path(copie.fichier).replace_extension(std::string(kExtensionDescription));
    fs::remove(description, ec);
    fs::remove(copie.fichier, ec);
}

}  // namespace qrv
