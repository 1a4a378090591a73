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

// The common sentence in one pass, from P (just after its "$") on: up to the
// first "*", "$" or byte no sentence may hold (the line's end among them), at
// most to End, the XOR of the bytes and where the commas stand, counted from
// Start. Answers where it stopped; null when there were more than
// TCommas::kMost commas (the caller then looks closer).
inline const char* ScanToSpecial(const char* start, const char* p, const char* end, std::uint8_t& xorValue,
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
        // Lanes below N of a block: 16 bytes from kLow + 16 - N.
        static constexpr std::uint8_t kLow[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0,    0,    0,    0,    0,    0,    0,    0,
                                                  0,    0,    0,    0,    0,    0,    0,    0};
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i dollar = _mm_set1_epi8('$');
        const __m128i star = _mm_set1_epi8('*');
        const __m128i space = _mm_set1_epi8(0x20);
        const __m128i del = _mm_set1_epi8(0x7F);
        __m128i x = _mm_setzero_si128();
        const char* stop = nullptr;
        for (; end - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Signed bytes: below 0x20 takes in the bytes above 127 too.
            const auto special = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, dollar), _mm_cmpeq_epi8(block, star)),
                             _mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del)))));
            auto commaMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
            if (special == 0) {
                x = _mm_xor_si128(x, block);
                if (!addCommas(commaMask, p)) return nullptr;
                continue;
            }
            const int n = __builtin_ctz(special);
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLow + 16 - n));
            x = _mm_xor_si128(x, _mm_and_si128(block, low));
            if (!addCommas(commaMask & ((1u << n) - 1), p)) return nullptr;
            stop = p + n;
            break;
        }
        x = _mm_xor_si128(x, _mm_srli_si128(x, 8));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 4));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 2));
        x = _mm_xor_si128(x, _mm_srli_si128(x, 1));
        x8 = static_cast<std::uint8_t>(_mm_cvtsi128_si32(x) & 0xFF);
        if (stop != nullptr) {
            xorValue = x8;
            return stop;
        }
    }
#endif
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '$' || c == '*' || IsBadSentenceByte(c)) break;
        x8 = static_cast<std::uint8_t>(x8 ^ static_cast<std::uint8_t>(c));
        if (c == ',') {
            if (commas.Count == TCommas::kMost) return nullptr;
            commas.At[commas.Count++] = static_cast<std::uint16_t>(p - start);
        }
    }
    xorValue = x8;
    return p;
}

}  // namespace velomar
