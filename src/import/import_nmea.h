#pragma once
// NMEA 0183 logs: positions made by GGA sentences, completed by VTG, RMC and
// GSV, with the satellites of GSV groups marked in use by the last GSA.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/importer.h"
#include "import/string_op.h"

namespace velomar {

class TImportNMEA : public TImporter {
public:
    TImportNMEA();
    // Rewrites each visited line of Lines without its checksum.
    bool Import(TLogLines& lines, TGPSPosList& track) override;

    // Sentence handlers, on a line without checksum.
    TGPSPos* ParseGGA(std::string_view line);
    void ParseVTG(TGPSPos* cur, std::string_view line);
    void ParseRMC(TGPSPos* cur, std::string_view line);
    void ParseGSV(TGPSPos* cur, std::string_view line, int index);
    void ParseGSA(std::string_view line);

    // Field conversions. ToFloat reports a bad text and answers 0; ToInt,
    // ToTime and ToDate throw EConvertError.
    static std::string_view StripChecksum(std::string_view line);
    double ToFloat(std::string_view text);
    std::int32_t ToInt(std::string_view text) const;
    double ToTime(std::string_view text) const;
    double ToDate(std::string_view text) const;
    // Whether an RMC with time field RmcTime belongs to the second of Pos.
    bool RmcOfSecond(const TGPSPos& pos, std::string_view rmcTime) const;
    double ToDegrees(std::string_view text);
    void ReportFault(const std::string& message);
    // Reports Message + "(" + Context + ")".
    void ReportFault(std::string_view message, std::string_view context);

    std::vector<std::string> Errors;
    std::int32_t CurSatsInView = 0;
    double CurDate = 0;
    TGPSPosList* Track = nullptr;
    TSatellitList SatCollection;
    std::int32_t LastGsvLine = 0;
    std::array<std::int32_t, 12> ActivePRNs{};

private:
    // Gathers the GSV group whose first message is line Index (split into FirstFields).
    bool CollectGsvGroup(int index, const TFieldList& firstFields);
    std::string_view NextGsvLine();
    void ParseGsvSatellites(const TFieldList& fields);
    // Sets the date of positions 0 .. Count-2 (see ParseRMC).
    void FillEarlierDates(double date);
    void ApplyFilledDates();

    TLogLines* lines_ = nullptr;
    char decimalSeparator_;
    TFieldList fields_;
    TFieldList gsvFields_;
    // The dates that the first RMC of a log gives to all earlier positions are
    // written once at the end: every later fill covers at least the positions of
    // an earlier one, and positions are only changed while they are the newest.
    int fillCount_ = 0;
    double fillDate_ = 0;
};

}  // namespace velomar
