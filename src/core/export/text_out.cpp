/*
 * Gathers text in a buffer and passes it to the sink once a block is full. The number, table and
 * XML writers all go through Put, so they share the buffer and the failure flag. The flag stays
 * set after the first failed write. Whoever uses the object must call Flush at the end: nothing
 * else sends the last partial block, and its result also tells of a block that failed earlier.
 */
#include "export/text_out.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace velomar {

// Put tests the size only after appending, so the buffer can pass the block size; the extra 4096
// bytes take a usual overrun without a new allocation.
TTextOut::TTextOut(TSink sink) : sink_(std::move(sink)) { buffer_.reserve(kBlock + 4096); }

void TTextOut::PutDecimal(double value) {
    // The longest fixed form of a double has about 330 digits (1e308, 4.9e-324).
    char digits[400];
    // NaN and the infinities have no decimal form and would come out as "nan" or "inf"; they are
    // written as 0.
    if (!std::isfinite(value)) value = 0;
    if (value == 0) value = 0;  // -0 becomes 0
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    Put(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

void TTextOut::PutInt(long long value) {
    // The longest value, -9223372036854775808, has 20 characters.
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    Put(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

void TTextOut::PutLine(std::span<const std::string_view> fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) Put(separator);
        Put(fields[i]);
    }
    Put('\n');
}

namespace {

// Length of the UTF-8 sequence starting at Text[I], or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // The lead byte gives the length and the first bits, and each following byte adds six: C3 BC
    // gives 3 * 64 + 60 = 0xFC. The smallest code that needs the length is kept in min, which
    // rejects overlong forms such as C0 80, whose code 0 is below 0x80.
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) {
        length = 2;
        code = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        code = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        code = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // Characters XML 1.0 does not allow.
    if (code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

}  // namespace

void TTextOut::PutXmlText(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        switch (c) {
            case '&': Put("&amp;"); ++i; continue;
            case '<': Put("&lt;"); ++i; continue;
            case '>': Put("&gt;"); ++i; continue;
            case '"': Put("&quot;"); ++i; continue;
            case '\'': Put("&apos;"); ++i; continue;
            default: break;
        }
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            // Control characters have no place in XML 1.0 at all.
            Put("\xEF\xBF\xBD");
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(utf8, i);
        if (length == 0) {
            Put("\xEF\xBF\xBD");
            // Only one byte is skipped, so reading resumes at the next valid character; a
            // three-byte sequence cut after two bytes gives two replacement characters.
            ++i;
            continue;
        }
        Put(utf8.substr(i, length));
        i += length;
    }
}

bool TTextOut::Flush() {
    if (failed_) return false;
    if (!buffer_.empty()) {
        if (!sink_(buffer_.data(), buffer_.size())) failed_ = true;
        // The block is dropped even when the sink failed, so it is not offered a second time.
        buffer_.clear();
    }
    return !failed_;
}

std::string DecimalText(double value) {
    std::string text;
    TTextOut out([&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    out.PutDecimal(value);
    // The digits are far less than a block and sit in the buffer until this call; without it the
    // result would be empty.
    out.Flush();
    return text;
}

}  // namespace velomar
