#include "import/plain_fields.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velomar {
namespace {

// One bit for each byte of the sentence (at most 128 of them).
struct TByteMask {
    std::uint64_t Low = 0;
    std::uint64_t High = 0;

    // Bits for the bytes from At on; At is a multiple of 16 or Bits one bit.
    void Set(std::size_t at, std::uint64_t bits) {
        if (at < 64) {
            Low |= bits << at;
        } else {
            High |= bits << (at - 64);
        }
    }
    bool Any() const { return (Low | High) != 0; }
    // The first set bit; only when Any.
    std::size_t First() const {
        return Low != 0 ? static_cast<std::size_t>(__builtin_ctzll(Low))
                        : 64 + static_cast<std::size_t>(__builtin_ctzll(High));
    }
    void DropFirst() {
        if (Low != 0) {
            Low &= Low - 1;
        } else {
            High &= High - 1;
        }
    }
    // Clears the bits of bytes 0 to At.
    void DropUpTo(std::size_t at) {
        if (at < 63) {
            Low &= ~((std::uint64_t{2} << at) - 1);
        } else {
            Low = 0;
            if (at >= 64) High &= at < 127 ? ~((std::uint64_t{2} << (at - 64)) - 1) : 0;
        }
    }
};

// The fields (bit N for field N < 32) with one of Others among their bytes:
// a byte's field is the number of Commas before it.
std::uint32_t MixedFields(TByteMask commas, TByteMask others) {
    std::uint32_t mixed = 0;
    int field = 0;
    while (others.Any()) {
        const std::size_t at = others.First();
        others.DropFirst();
        while (commas.Any() && commas.First() < at) {
            commas.DropFirst();
            ++field;
        }
        if (field < 32) mixed |= std::uint32_t{1} << field;
    }
    return mixed;
}

// Marks the commas of the Size bytes at Text, and every byte that is neither
// a comma nor a digit. Never reads outside the Size bytes.
void MarkBytes(const char* text, std::size_t size, TByteMask& commas, TByteMask& others) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i belowZero = _mm_set1_epi8('0' - 1);
    const __m128i aboveNine = _mm_set1_epi8('9' + 1);
    auto mark = [&](const char* block16, std::size_t into, unsigned drop) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block16));
        const __m128i isComma = _mm_cmpeq_epi8(block, comma);
        const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(block, belowZero), _mm_cmplt_epi8(block, aboveNine));
        const auto commaBits = static_cast<unsigned>(_mm_movemask_epi8(isComma));
        const auto plainBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isComma, isDigit)));
        commas.Set(into, commaBits >> drop);
        others.Set(into, (~plainBits & 0xFFFFu) >> drop);
    };
    for (; at + 16 <= size; at += 16) mark(text + at, at, 0);
    // The last bytes: the sixteen that end the text, less those marked already.
    if (at < size && size >= 16) {
        mark(text + size - 16, at, static_cast<unsigned>(16 - (size - at)));
        at = size;
    }
#endif
    for (; at < size; ++at) {
        const char c = text[at];
        if (c == ',') {
            commas.Set(at, 1);
        } else if (c < '0' || c > '9') {
            others.Set(at, 1);
        }
    }
}

// The value of the Length (0 to 4) digits that end just before End; the four
// bytes before End belong to the text. Other bytes give a value of no use.
std::int32_t ShortDigits(const char* end, std::size_t length) {
    std::uint32_t word = 0;
    std::memcpy(&word, end - 4, 4);
    // The field's digits are the last Length bytes (the highest, read in this
    // order); the bytes before them are cleared.
    static constexpr std::uint32_t kLastBytes[5] = {0, 0xFF000000u, 0xFFFF0000u, 0xFFFFFF00u, 0xFFFFFFFFu};
    const std::uint32_t keep = kLastBytes[length];
    word &= keep;
    word -= 0x30303030u & keep;
    // Four digits d0 d1 d2 d3 (d0 in the lowest byte) to d0*1000 + d1*100 + d2*10 + d3.
    word = ((word * 10) + (word >> 8)) & 0x00FF00FFu;
    word = ((word * 100) + (word >> 16)) & 0x0000FFFFu;
    return static_cast<std::int32_t>(word);
}

}  // namespace

bool ReadPlainFields(std::string_view sentence, std::uint32_t plain, TPlainFields& out) {
    const std::size_t size = sentence.size();
    if (size > TPlainFields::kMostBytes) return false;
    const char* const text = sentence.data();
    TByteMask commas, others;
    MarkBytes(text, size, commas, others);
    out.Empty = 0;
    if (!commas.Any()) {
        out.Count = 1;
        return true;
    }
    // The name ends at the first comma; a field's last four bytes lie in the text from the fourth byte on.
    const std::size_t name = commas.First();
    if (name < 3) return false;
    others.DropUpTo(name);
    if (others.Any() && (MixedFields(commas, others) & plain) != 0) return false;

    std::size_t start = name + 1;
    std::uint32_t empty = 0;
    std::uint32_t tooLong = 0;
    int field = 1;
    // The field from Start up to End.
    auto take = [&](std::size_t end) {
        const std::size_t length = end - start;
        empty |= static_cast<std::uint32_t>(length == 0) << field;
        std::int32_t value = 0;
        if (length <= 4) {
            value = ShortDigits(text + end, length);
        } else {
            tooLong |= static_cast<std::uint32_t>(length > 9) << field;
            std::uint32_t digits = 0;
            for (std::size_t k = start; k < end; ++k) digits = digits * 10 + static_cast<std::uint32_t>(text[k] - '0');
            value = static_cast<std::int32_t>(digits);
        }
        out.Value[static_cast<std::size_t>(field)] = value;
        ++field;
        start = end + 1;
    };
    commas.DropFirst();
    std::uint64_t low = commas.Low;
    std::uint64_t high = commas.High;
    constexpr int kKept = TPlainFields::kKeptFields;
    for (; low != 0 && field < kKept; low &= low - 1) take(static_cast<std::size_t>(__builtin_ctzll(low)));
    for (; high != 0 && field < kKept; high &= high - 1) take(64 + static_cast<std::size_t>(__builtin_ctzll(high)));
    if (field < kKept) {
        take(size);
        out.Count = field;
    } else {
        // Past the kept fields only the count is read: one more for each comma left.
        int more = 1;
        for (; low != 0; low &= low - 1) ++more;
        for (; high != 0; high &= high - 1) ++more;
        out.Count = field + more;
    }
    out.Empty = empty;
    return (tooLong & plain) == 0;
}

}  // namespace velomar
