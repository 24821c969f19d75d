#pragma once
// A folder of its own for a target whose reader takes a file by its name:
// made once per process, removed when the process ends normally. It goes to
// $TMPDIR when set, otherwise to /dev/shm when there is one (the program's
// safe writes flush every file to the disk, which a memory file system
// makes free), otherwise to /tmp.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qrv::fuzz {

inline std::string DossierTemporaire(const std::string& nom) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
    else if (fs::is_directory("/dev/shm", ec)) base = "/dev/shm";
    std::string modele = (base / ("qrv-fuzz-" + nom + "-XXXXXX")).string();
    if (!::mkdtemp(modele.data())) {
        std::perror(modele.c_str());
        std::abort();
    }
    static std::string aEffacer;
    aEffacer = modele;
    std::atexit([] {
        std::error_code e;
        fs::remove_all(aEffacer, e);
    });
    return modele + "/";
}

}  // namespace qrv::fuzz
