#pragma once
// Line numbers as a text editor shows them. Reading a log drops empty lines
// and also ends a line at ESC (and, for today's receivers, at Ctrl-Z); an
// editor counts every line, blank ones included, and ends a line only at LF,
// CR LF or a lone CR. The check names lines by the editor's numbers.

#include <cstdint>
#include <string_view>
#include <vector>


namespace velomar {

class TEditorLines {
public:
    // Forgets every line taken.
    void Clear();
    // Takes line Index, Length bytes from Start in Bytes (the bytes as read);
    // the lines must be taken in order, 0 first. Answers its editor number.
    std::int32_t Take(std::string_view bytes, std::size_t start, std::size_t length, int index) {
        const std::int32_t number = Begin(bytes, start, index);
        End(start + length);
        return number;
    }
    // The same in two steps, for a reader that learns where a line ends only
    // after it was read: the line beginning at Start, then where it ended.
    std::int32_t Begin(std::string_view bytes, std::size_t start, int index);
    void End(std::size_t end) { end_ = end; }
    // The editor number of a line taken before (any order); 0 for an index
    // below 0.
    std::int32_t Of(int index) const;
    // How many lines were taken: Of knows the lines below.
    int Taken() const { return next_; }
    // The editor's line count of the bytes read, once every line was taken:
    // every line end, and a last line without one.
    std::int32_t Count(std::string_view bytes) const;

private:
    // From line Index on, the editor number is Index + 1 + Delta, up to the
    // next step. Only blank lines and lines split in reading make a step.
    struct TStep {
        std::int32_t Index;
        std::int32_t Delta;
    };
    std::vector<TStep> steps_;
    std::int32_t delta_ = 0;
    std::int32_t breaks_ = 0;    // line ends before the line taken last
    std::size_t end_ = 0;        // where the line taken last ended in the bytes
    int next_ = 0;               // the index to be taken next
};

// How many editor lines end in Gap, the bytes between two lines as read:
// every LF, and every CR not followed by an LF. Bytes that end a line only in
// reading (ESC, Ctrl-Z) end no editor line.
std::int32_t LineBreaksIn(std::string_view gap);

}  // namespace velomar
