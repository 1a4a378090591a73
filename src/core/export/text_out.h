#pragma once
// A growing text that goes out in blocks of about a megabyte, and the number
// forms of exported files: C locale, no exponent, exact to the last digit.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace velomar {

class TTextOut {
public:
    // Sink receives every block; it answers false when the block could not be
    // written (errno set), after which nothing more is handed to it.
    using TSink = std::function<bool(const char* data, std::size_t size)>;
    explicit TTextOut(TSink sink);
    TTextOut(const TTextOut&) = delete;
    TTextOut& operator=(const TTextOut&) = delete;

    void Put(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kBlock) Flush();
    }
    void Put(char c) {
        buffer_.push_back(c);
        if (buffer_.size() >= kBlock) Flush();
    }
    // The shortest decimal that reads back to the same double, never in
    // exponent form: 48.11729999999999, 0.5, 545.4, -12.
    void PutDecimal(double value);
    // Plain integer.
    void PutInt(long long value);
    // Fields separated by Separator, then a line break: the header line of a table.
    void PutLine(std::span<const std::string_view> fields, char separator);
    // Text as XML character data or attribute value: & < > " ' escaped, and
    // bytes that are no valid UTF-8 replaced by U+FFFD.
    void PutXmlText(std::string_view utf8);

    // Hands what is buffered to the sink; false once a write has failed.
    bool Flush();
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    TSink sink_;
    std::string buffer_;
    bool failed_ = false;
};

// The shortest round-trip decimal of Value in fixed notation (C locale).
std::string DecimalText(double value);

}  // namespace velomar
