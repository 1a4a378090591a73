#pragma once
// Cutting log lines into fields and preparing number texts.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velomar {

// The fields of a line, pointing into it. Its room grows as lines need it and
// stays from line to line; the splitter writes the fields straight into it.
class TFieldList {
public:
    TFieldList() = default;
    TFieldList(std::initializer_list<std::string_view> fields) : items_(fields), size_(fields.size()) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view operator[](std::size_t index) const { return items_[index]; }
    // Field N; throws EVelomarError "Der Index der Liste überschreitet das
    // Maximum (N)" when the list is shorter.
    std::string_view At(int n) const {
        if (n >= static_cast<int>(size_)) ListIndexFailure(n);
        return items_[static_cast<std::size_t>(n)];
    }
    const std::string_view* begin() const { return items_.data(); }
    const std::string_view* end() const { return items_.data() + size_; }
    void clear() { size_ = 0; }
    void push_back(std::string_view field) {
        if (size_ == items_.size()) items_.resize(std::max<std::size_t>(16, 2 * size_));
        items_[size_++] = field;
    }
    // Room for Count fields from the first on, for fields written straight
    // into it; then Resize says how many there are.
    std::string_view* Room(std::size_t count) {
        if (items_.size() < count) items_.resize(std::max(count, 2 * items_.size()));
        return items_.data();
    }
    void Resize(std::size_t count) { size_ = count; }

private:
    [[noreturn]] static void ListIndexFailure(int n);

    std::vector<std::string_view> items_;
    std::size_t size_ = 0;
};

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
