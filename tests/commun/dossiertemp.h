/*
 * Gives each gtest case its own empty folder under the system temp directory. SetUp creates it,
 * named from the process id and the test's name, and TearDown deletes it. Tests build paths in it
 * with Chemin and read or write whole files in binary with Lit and Ecrit. NomsDans lists a
 * folder's entries sorted, so a test can compare exactly what a save left behind.
 */
#pragma once
// A scratch folder for the files of one test, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qrv::test {

// The names a folder holds, sorted: what a save leaves beside its target.
inline std::vector<std::string> NomsDans(const std::filesystem::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

class DossierTemporaire : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The pid keeps two runs of the same binary apart. A '/' from a parameterised test name
        // would otherwise make a subfolder, so it is replaced.
        std::string nom = std::string("qrv_") + std::to_string(::getpid()) + "_" + info->name();
        for (char& c : nom)
            if (c == '/') c = '_';
        dossier_ = std::filesystem::temp_directory_path() / nom;
        // Removes whatever an earlier run with the same name left, so each test starts with an
        // empty folder.
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::string Chemin(const std::string& nom) const { return (dossier_ / nom).string(); }

    static std::string Lit(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static void Ecrit(const std::string& chemin, const std::string& contenu) {
        std::ofstream(chemin, std::ios::binary) << contenu;
    }

private:
    std::filesystem::path dossier_;
};

}  // namespace qrv::test
