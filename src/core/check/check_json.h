#pragma once
// The log check's report as JSON (UTF-8, English keys; the texts of the
// findings stay German). README.md shows a worked example.

#include <string>

#include "check/check_report.h"
#include "export/text_out.h"

namespace velomar {

// FileName in UTF-8, as given on the command line.
void WriteCheckJson(const TCheckReport& report, const std::string& fileName, TTextOut& out);

// Text as the inside of a JSON string: Windows-1252 decoded to UTF-8, with
// quotes, backslashes and control characters escaped.
void PutJsonString(TTextOut& out, std::string_view cp1252);
// The same for text that is UTF-8 already (bytes that are no UTF-8 become U+FFFD).
void PutJsonUtf8(TTextOut& out, std::string_view utf8);

}  // namespace velomar
