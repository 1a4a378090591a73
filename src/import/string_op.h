#pragma once
// Cutting log lines into fields and preparing number texts.

#include <string>
#include <string_view>
#include <vector>

namespace velomar {

using TFieldList = std::vector<std::string_view>;

class TStringOp {
public:
    // Empties List and appends the fields of Text (after StartMarker, when one is
    // given) cut at every Separator; empty fields are kept, and a Text that ends
    // in a one-character Separator gets an empty last field. An empty Text
    // answers 0 and leaves List as it was. The fields point into Text.
    int Split(std::string_view text, std::string_view startMarker, std::string_view separator, TFieldList& list) const;
    // Result receives Text with every Find replaced by Replacement; an empty Find changes nothing.
    void ReplaceAll(std::string_view text, std::string_view find, std::string& result,
                    std::string_view replacement) const;
    // Result receives the last Count characters of Text.
    void RightPart(std::string_view text, int count, std::string& result) const;
};

// The program's one field splitter.
extern const TStringOp StringOp;

inline bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Characters Start to Start + Count - 1 of Text, counted from 1; the part that
// lies beyond the end of Text is left out.
inline std::string_view Copy(std::string_view text, std::size_t start, std::size_t count) {
    if (start < 1 || start > text.size()) return {};
    return text.substr(start - 1, count);
}

}  // namespace velomar
