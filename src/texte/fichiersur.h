#pragma once
// Whole-file reads, bounded and never blocking, and crash-safe whole-file
// writes. Every message is French and ready for the operator.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qrv {

// The largest files read whole: a dossier (or any other document), a picture.
// No real one comes near; the limits stop a wrong file from taking the memory.
inline constexpr std::uint64_t kTailleMaxDossier = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kTailleMaxFichierImage = std::uint64_t{64} << 20;

// The French words for a system error number (errno): "disque plein",
// "accès refusé", ... Never English, whatever the number.
std::string RaisonSysteme(int err);

// Reason given for an existing name that is not a regular file.
inline constexpr const char* kRaisonPasFichier = "ce n'est pas un fichier ordinaire";

// A file opened for reading, read piece by piece, so that its first bytes can
// be checked before the rest is read. Refuses, without blocking, what is not a
// regular file (folder, FIFO, device, socket). Closes itself.
class FichierLu {
public:
    FichierLu() = default;
    ~FichierLu();
    FichierLu(const FichierLu&) = delete;
    FichierLu& operator=(const FichierLu&) = delete;

    // False with a French reason in `erreur`.
    bool Ouvre(const std::string& chemin, std::string& erreur);
    // The size of the file when it was opened.
    std::uint64_t Taille() const { return taille_; }
    // Appends up to `n` bytes to `octets` (fewer at the end of the file).
    bool Lit(std::uint64_t n, std::string& octets, std::string& erreur);

private:
    int fd_ = -1;
    std::uint64_t taille_ = 0;
    std::uint64_t lu_ = 0;  // bytes read since the open
};

// "fichier trop volumineux (plus de 256 Mo)".
std::string RaisonTropGrand(std::uint64_t tailleMax);

// Reads the whole file into `octets`; on failure returns false and a French
// reason ("fichier ou dossier introuvable", ...) in `erreur`. Refuses what is
// not a regular file and a file larger than `tailleMax`.
bool LitFichier(const std::string& chemin, std::string& octets, std::string& erreur,
                std::uint64_t tailleMax = kTailleMaxDossier);

// Writes what a save produces into the open temporary file; returns 0, or
// the system's error number of the failure.
using EcritureFichier = std::function<int(int fd)>;

// Replaces the file `chemin` safely: a temporary file of the target's folder
// (".name.XXXXXX") is written, flushed to the disk, then renamed over it.
// - A symbolic link is followed: the file it points to is replaced, the link
//   stays. A file with several hard links is replaced under this name only
//   (the other names keep the previous content).
// - A name that exists and is not a regular file (folder, device, FIFO), a
//   file its owner made read-only and a folder that denies writing are
//   refused, for every user including the administrator; nothing changes.
// - The mode and, when possible, the owner of the previous file are kept.
// - On any failure the previous file is untouched, the temporary file is
//   removed, and a French reason is returned in `erreur`.
// - After a successful save, hidden temporary files of the same target left
//   by a save that was killed half-way are removed.
bool EcritFichierSur(const std::string& chemin, std::string_view octets, std::string& erreur);
bool EcritFichierSur(const std::string& chemin, const EcritureFichier& ecrit, std::string& erreur);

// Checks, before a long piece of work, that EcritFichierSur could replace
// `chemin` (same rules); false with the French reason.
bool CibleInscriptible(const std::string& chemin, std::string& erreur);

// True when both names stand for the same existing file: links followed,
// and two hard links of one file are the same file.
bool MemeFichier(const std::string& a, const std::string& b);

// Writes every byte, resuming after interruptions; false with errno set.
bool EcritTout(int fd, std::string_view octets);

// A file-size limit (ulimit -f) then makes a write fail with EFBIG, reported
// as "fichier trop grand", instead of ending the process with SIGXFSZ.
// Called at the start of the programs; EcritFichierSur calls it too.
void IgnoreSignalTailleFichier();

// The user name of this process (its effective user), or its number when the
// system has no name for it.
std::string NomUtilisateur();

}  // namespace qrv
