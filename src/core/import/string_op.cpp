/*
 * Cuts log lines into fields that are views into the line, and builds changed texts in strings the
 * caller keeps. The splitter has a fast way for one-character separators and a plain search for
 * longer ones; the two differ at the end of a text, where only the first adds an empty field after
 * a closing separator. The line must outlive the fields cut from it.
 */
#include "import/string_op.h"

#include "import/byte_scan.h"
#include "platform/errors.h"

namespace velomar {

const TStringOp StringOp;

void TFieldList::ListIndexFailure(int n) {
    throw EVelomarError(FormatMessage(msg::ListIndex, std::to_string(n)));
}

int TStringOp::Split(std::string_view text, std::string_view startMarker, std::string_view separator,
                     TFieldList& list) const {
    if (text.empty()) return 0;
    list.clear();
    std::string_view rest = text;
    if (!startMarker.empty()) {
        std::size_t at = text.find(startMarker);
        // The list is already emptied here, unlike with an empty text.
        if (at == std::string_view::npos) return 0;
        rest = text.substr(at + startMarker.size());
    }
    if (separator.size() == 1) {
        // The common case: one separator character, found sixteen bytes at a
        // time; the fields go straight into room for as many as there can be
        // (one a byte, and the empty one after a separator at the end).
        const char* base = rest.data();
        // No field may be added by push_back while this pointer is in use, as growing the list
        // would move its storage.
        std::string_view* const first = list.Room(rest.size() + 2);
        std::string_view* field = first;
        std::size_t start = 0;
        ForEachByte(base, rest.size(), separator[0], [&](std::size_t at) {
            *field++ = std::string_view(base + start, at - start);
            start = at + 1;
        });
        // "a,b," gives "a" and "b" in the loop, nothing here, and the empty third field from the
        // next line; "a,b" gets its "b" here.
        if (start < rest.size()) *field++ = std::string_view(base + start, rest.size() - start);
        if (text.back() == separator[0]) *field++ = std::string_view();
        list.Resize(static_cast<std::size_t>(field - first));
        return static_cast<int>(list.size());
    } else if (!separator.empty()) {
        std::size_t at;
        while ((at = rest.find(separator)) != std::string_view::npos) {
            list.push_back(rest.substr(0, at));
            rest.remove_prefix(at + separator.size());
        }
    }
    // With an empty separator this is the whole rest as one field.
    if (!rest.empty()) list.push_back(rest);
    if (separator.size() == 1 && text.back() == separator[0]) list.push_back(std::string_view());
    return static_cast<int>(list.size());
}

void TStringOp::ReplaceAll(std::string_view text, std::string_view find, std::string& result,
                           std::string_view replacement) const {
    // Cleared before the text is read, so none of the views passed in may point into the result.
    result.clear();
    if (find.empty()) {
        result.assign(text);
        return;
    }
    std::size_t at;
    while ((at = text.find(find)) != std::string_view::npos) {
        // What was put in is not searched again: "aaa" with "aa" replaced by "a" gives "aa".
        result.append(text.substr(0, at));
        result.append(replacement);
        text.remove_prefix(at + find.size());
    }
    result.append(text);
}

void TStringOp::RightPart(std::string_view text, int count, std::string& result) const {
    if (count <= 0) {
        result.clear();
    } else if (static_cast<std::size_t>(count) >= text.size()) {
        result.assign(text);
    } else {
        result.assign(text.substr(text.size() - static_cast<std::size_t>(count)));
    }
}

}  // namespace velomar
