#pragma once
// The importer of u-blox UBX logs: one position per navigation epoch, its
// satellites and the receiver's own state. NMEA sentences and RTCM 3 frames
// between the frames are passed over; a stream that holds no UBX epoch with a
// position is read as the NMEA log it then is.

#include "import/importer.h"
#include "import/ubx_stream.h"
#include "platform/processors.h"

#include <cstdint>
#include <vector>

namespace velomar {

class TImportUBX : public TImporter {
public:
    explicit TImportUBX(const TImportOptions& options = {}) : TImporter(options) {}
    bool Import(TLogLines& lines, TGPSPosList& track) override;

    // What the stream held, after Import.
    const TStreamCounts& Counts() const { return counts_; }
    // Frames of known messages too short for their layout; unknown messages.
    int ShortFrames() const { return shortFrames_; }
    int UnknownFrames() const { return unknownFrames_; }

    // A log is read in parts of at least PartBytes on as many threads, at
    // most Threads (import_ubx_parallel.cpp); the positions are those of one pass.
    int Threads = WorkThreads();
    std::size_t PartBytes = std::size_t{4} << 20;
    // In how many parts the last Import read the log (1: in one pass).
    int PartsRead() const { return partsRead_; }

private:
    // Reads the log in parts and joins them into Track; false (Track left to
    // be cleared) when the log is read in one pass instead.
    bool ReadOnThreads(const TLogLines& lines, TGPSPosList& track, std::vector<std::int32_t>& positionLines,
                       struct TUbxPart& whole);

    TStreamCounts counts_;
    int shortFrames_ = 0;
    int unknownFrames_ = 0;
    int partsRead_ = 1;
};

}  // namespace velomar
