/*
 * Goes back from each position to the raw bytes of the line that made it and reads the decimals of
 * its time field. The result has one entry a position, and an entry stays 0 when any step on the
 * way there fails.
 */
#include "import/second_fractions.h"

#include <algorithm>
#include <string_view>

namespace velomar {
namespace {

// The fraction of the time field of Sentence, 0 without one.
float FractionOf(std::string_view sentence) {
    // "$ttGGA," then "hhmmss" and maybe ".sss".
    if (sentence.size() < 14 || sentence[0] != '$' || sentence[6] != ',') return 0;
    // The two talker bytes before it are not looked at.
    const std::string_view type = sentence.substr(3, 3);
    if (type != "GGA" && type != "RMC" && type != "GNS") return 0;
    // The six digits stand at 7 to 12; the length test above makes these bytes readable.
    std::size_t i = 7;
    for (; i < 13; ++i) {
        if (sentence[i] < '0' || sentence[i] > '9') return 0;
    }
    if (i >= sentence.size() || sentence[i] != '.') return 0;
    double fraction = 0, scale = 0.1;
    for (++i; i < sentence.size() && sentence[i] != ','; ++i) {
        if (sentence[i] < '0' || sentence[i] > '9') return 0;
        // ".25" adds 2 * 0.1 and then 5 * 0.01.
        fraction += (sentence[i] - '0') * scale;
        scale /= 10;
    }
    return fraction < 1 ? static_cast<float>(fraction) : 0;
}

}  // namespace

std::vector<float> SecondFractions(const TLogLines& lines, const std::vector<std::int32_t>& positionLines, int count) {
    std::vector<float> fractions(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0f);
    const std::string_view bytes = lines.RawBytes();
    const std::size_t known = std::min(fractions.size(), positionLines.size());
    for (std::size_t p = 0; p < known; ++p) {
        const std::int32_t line = positionLines[p];
        // A line number out of range skips this position only; the later ones are still read.
        if (line < 0 || line >= lines.Count()) continue;
        // As read, also where an importer shortened the line: its first bytes.
        const std::size_t from = lines.Offset(line);
        if (from >= bytes.size()) continue;
        const std::string_view head = bytes.substr(from, 40);
        fractions[p] = FractionOf(head.substr(0, head.find_first_of("\r\n")));
    }
    return fractions;
}

}  // namespace velomar
