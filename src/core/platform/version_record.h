#pragma once
// The version record of the running program.

#include <string>

namespace velomar {

// The file version string of the running executable, for instance "0.6.9.4";
// empty when the build recorded none.
std::string FileVersionString();

}  // namespace velomar
