#pragma once
// The commands of qrv, apart from the process: arguments in, texts out,
// exit status returned.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

inline constexpr int kSucces = 0;
inline constexpr int kEchec = 1;   // the file or the document could not be used
inline constexpr int kUsage = 2;   // the command line is wrong

std::string Usage();

// An argument that names an option ("-o", "--type"): a dash and more.
inline bool EstOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

// args without the program name. Writes the dump or the usage on `sortie`,
// messages on `erreurs`. Nothing reaches `sortie` when the command fails.
int Execute(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
