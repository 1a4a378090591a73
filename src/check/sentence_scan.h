#pragma once
// Passes over the bytes of a sentence, sixteen at a time where the processor
// allows it: the XOR of the bytes (the NMEA checksum), the commas and where
// they stand, and the bytes no sentence may hold.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velomar {

inline bool IsBadSentenceByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u >= 0x7F;
}

// Set bits of a 16-bit mask (without the processor's popcount instruction,
// which the build does not assume).
inline int BitCount16(unsigned mask) {
    mask = mask - ((mask >> 1) & 0x5555u);
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0F0Fu;
    return static_cast<int>((mask + (mask >> 8)) & 0x1Fu);
}

struct TBodyScan {
    std::uint8_t Xor = 0;
    std::int32_t Commas = 0;
    // Bytes below 32 (NUL and the other control bytes), DEL and bytes above 127.
    std::int32_t BadCount = 0;
    const char* FirstBad = nullptr;
};

// Scans [P, End).
inline TBodyScan ScanBody(const char* p, const char* end) {
    TBodyScan scan;
#if defined(__SSE2__)
    if (end - p >= 16) {
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i space = _mm_set1_epi8(0x20);
        const __m128i del = _mm_set1_epi8(0x7F);
        __m128i x = _mm_setzero_si128();
        for (; end - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            x = _mm_xor_si128(x, block);
            scan.Commas += BitCount16(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))));
            // Signed bytes: below 0x20 takes in the bytes above 127 too.
            const auto bad = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del))));
            if (bad != 0) {
                if (scan.FirstBad == nullptr) scan.FirstBad = p + __builtin_ctz(bad);
                scan.BadCount += BitCount16(bad);
            }
        }
        x = _mm_xor_si128(x, _mm_srli_si128(x, 8));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 4));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 2));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 1));
        scan.Xor = static_cast<std::uint8_t>(_mm_cvtsi128_si32(x) & 0xFF);
    }
#endif
    for (; p < end; ++p) {
        scan.Xor = static_cast<std::uint8_t>(scan.Xor ^ static_cast<std::uint8_t>(*p));
        if (*p == ',') ++scan.Commas;
        if (IsBadSentenceByte(*p)) {
            if (scan.FirstBad == nullptr) scan.FirstBad = p;
            ++scan.BadCount;
        }
    }
    return scan;
}

// The commas of a sentence: where each stands, counted from the sentence's "$".
struct TCommas {
    static constexpr int kMost = 48;  // more than any sentence of a known layout has
    std::int32_t Count = 0;
    std::uint16_t At[kMost];
};

// The common sentence in one pass: the body [P, End) (from after the "$" to
// before the "*") holds no "$", "*" or bad byte and at most TCommas::kMost
// commas. Answers false when it does not (the caller then looks closer);
// otherwise its XOR and its commas, counted from Start.
inline bool ScanPlainBody(const char* start, const char* p, const char* end, std::uint8_t& xorValue,
                          TCommas& commas) {
    commas.Count = 0;
    std::uint8_t x8 = 0;
    const auto addCommas = [&](unsigned mask, const char* base) {
        while (mask != 0) {
            if (commas.Count == TCommas::kMost) return false;
            commas.At[commas.Count++] = static_cast<std::uint16_t>(base - start + __builtin_ctz(mask));
            mask &= mask - 1;
        }
        return true;
    };
#if defined(__SSE2__)
    if (end - p >= 16) {
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i dollar = _mm_set1_epi8('$');
        const __m128i star = _mm_set1_epi8('*');
        const __m128i space = _mm_set1_epi8(0x20);
        const __m128i del = _mm_set1_epi8(0x7F);
        __m128i x = _mm_setzero_si128();
        const auto special = [&](__m128i block) {
            return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, dollar), _mm_cmpeq_epi8(block, star)),
                                _mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del)));
        };
        for (; end - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(special(block)) != 0) return false;
            x = _mm_xor_si128(x, block);
            if (!addCommas(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))), p)) return false;
        }
        if (p < end) {
            // The rest in one block that ends at End; the bytes before P were counted already.
            static constexpr std::uint8_t kLanes[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                        0,    0,    0,    0,    0,    0,    0,    0,
                                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            const auto rest = static_cast<int>(end - p);
            const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes + rest));
            const __m128i block = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)), keep);
            const unsigned lanes = 0xFFFFu << (16 - rest) & 0xFFFFu;
            if ((static_cast<unsigned>(_mm_movemask_epi8(special(block))) & lanes) != 0) {
                // Zeroed lanes read as control bytes: only the kept lanes count.
                return false;
            }
            x = _mm_xor_si128(x, block);
            if (!addCommas(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))) & lanes, end - 16)) {
                return false;
            }
            p = end;
        }
        x = _mm_xor_si128(x, _mm_srli_si128(x, 8));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 4));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 2));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 1));
        x8 = static_cast<std::uint8_t>(_mm_cvtsi128_si32(x) & 0xFF);
    }
#endif
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '$' || c == '*' || IsBadSentenceByte(c)) return false;
        x8 = static_cast<std::uint8_t>(x8 ^ static_cast<std::uint8_t>(c));
        if (c == ',') {
            if (commas.Count == TCommas::kMost) return false;
            commas.At[commas.Count++] = static_cast<std::uint16_t>(p - start);
        }
    }
    xorValue = x8;
    return true;
}

}  // namespace velomar
