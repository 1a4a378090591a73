#pragma once
// The importer of u-blox UBX logs: one position per navigation epoch, its
// satellites and the receiver's own state. NMEA sentences and RTCM 3 frames
// between the frames are passed over; a stream that holds no UBX epoch with a
// position is read as the NMEA log it then is.

#include "import/importer.h"
#include "import/ubx_stream.h"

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

private:
    TStreamCounts counts_;
    int shortFrames_ = 0;
    int unknownFrames_ = 0;
};

}  // namespace velomar
