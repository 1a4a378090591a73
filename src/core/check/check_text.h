#pragma once
// The log check's report as German text (Windows-1252): the summary, the
// counts of each kind of finding and the findings kept, one per line.

#include <string>
#include <vector>

#include "check/check_report.h"
#include "export/text_out.h"

namespace velomar {

// The summary, a line each: lines, positions, time, means, fix, sentences,
// checksums, satellite systems, findings by severity. With Satellites also
// every satellite: in how many seconds listed and used.
std::vector<std::string> CheckSummaryLines(const TCheckReport& report, bool satellites);

// "Zeile 23, Position 5, Prüfsumme falsch: gelesen 7D, berechnet 5A (GPGGA)"
std::string FindingLine(const TCheckFinding& finding);

// The whole report: "Logprüfung: " and the file name, the summary with every
// satellite, the counts of each kind, every finding kept, and how many were
// only counted.
void WriteCheckText(const TCheckReport& report, const std::string& fileName, TTextOut& out);

}  // namespace velomar
