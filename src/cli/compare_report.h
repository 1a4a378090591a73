#pragma once
// velomar-info --compare REFERENCE LOG... and --reference LAT,LON[,HEIGHT] LOG...:
// loads the logs as the viewer does, works out each log's errors against the
// reference and prints the accuracy figures (German text, or JSON), or with
// --errors the error of every position.

#include <ostream>
#include <string>
#include <vector>

namespace velomar {

// Whether Args ask for a comparison (they hold --compare or --reference).
bool AsksForComparison(const std::vector<std::string>& args);

// Runs the comparison with the tool's arguments. Answers the exit status: 0
// compared (notes on what could not be compared included), 1 a log could not
// be loaded, 2 a file could not be read or the arguments are wrong.
int RunComparison(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velomar
