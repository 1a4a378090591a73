#pragma once
// One pass over the bytes of a sentence, sixteen at a time where the processor
// allows it: the XOR of the bytes (the NMEA checksum), the commas, and the
// bytes no sentence may hold.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velomar {

struct TBodyScan {
    std::uint8_t Xor = 0;
    std::int32_t Commas = 0;
    // Bytes below 32 (NUL and the other control bytes), DEL and bytes above 127.
    std::int32_t BadCount = 0;
    const char* FirstBad = nullptr;
};

inline bool IsBadSentenceByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u >= 0x7F;
}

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
            scan.Commas += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))));
            // Signed bytes: below 0x20 takes in the bytes above 127 too.
            const auto bad = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del))));
            if (bad != 0) {
                if (scan.FirstBad == nullptr) scan.FirstBad = p + __builtin_ctz(bad);
                scan.BadCount += __builtin_popcount(bad);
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

}  // namespace velomar
