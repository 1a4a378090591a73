// Reading a large UBX log in parts on several threads. Each part after the
// first begins at an epoch's first NAV frame and is read with the receiver's
// state unknown; the parts are then joined in order: the monitor values of the
// positions a part made before its first monitor message come from the part
// before, a part whose times needed the week or leap seconds of before is read
// again with them, and satellites are shared back over the joins as one pass
// shares them. Where the parts' frames do not meet exactly (a part began on a
// false frame inside a payload), the log is read in one pass.
#include <algorithm>
#include <exception>
#include <thread>

#include "import/import_ubx.h"
#include "import/ubx_part.h"

namespace velomar {
namespace {

// The receiver's state after a part, read from an unknown start, that
// followed the state Before.
TUbxReceiver Compose(const TUbxReceiver& before, const TUbxReceiver& part) {
    TUbxReceiver r = before;
    if (part.WeekRead) r.Week = part.Week;
    if (part.LeapKnown) {
        r.LeapSeconds = part.LeapSeconds;
        r.LeapKnown = true;
    } else if (!before.LeapKnown && part.LeapRead) {
        r.LeapSeconds = part.LeapSeconds;
    }
    if (part.MonitorRead) r.Monitor = part.Monitor;
    r.WeekRead = before.WeekRead || part.WeekRead;
    r.LeapRead = before.LeapRead || part.LeapRead;
    r.MonitorRead = before.MonitorRead || part.MonitorRead;
    return r;
}

void AddCounts(TUbxPart& sum, const TUbxPart& part) {
    for (std::size_t i = 0; i < sum.Counts.Pieces.size(); ++i) sum.Counts.Pieces[i] += part.Counts.Pieces[i];
    sum.Counts.StrayBytes += part.Counts.StrayBytes;
    sum.NmeaLines += part.NmeaLines;
    sum.GgaLines += part.GgaLines;
    sum.ShortFrames += part.ShortFrames;
    sum.UnknownFrames += part.UnknownFrames;
}

// Runs Work(0) to Work(Count - 1), each on a thread of its own where one can
// be had; false when one of them failed.
template <typename F>
bool RunAll(int count, F&& work) {
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(count));
    std::vector<std::thread> threads;
    auto guarded = [&](int k) {
        try {
            work(k);
        } catch (...) {
            failures[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    for (int k = 1; k < count; ++k) {
        try {
            threads.emplace_back(guarded, k);
        } catch (const std::system_error&) {
            guarded(k);
        }
    }
    guarded(0);
    for (std::thread& t : threads) t.join();
    return std::none_of(failures.begin(), failures.end(), [](const std::exception_ptr& p) { return p != nullptr; });
}

}  // namespace

bool TImportUBX::ReadOnThreads(const TLogLines& lines, TGPSPosList& track, std::vector<std::int32_t>& positionLines,
                               TUbxPart& whole) {
    const std::string_view bytes = lines.RawBytes();
    const std::size_t size = bytes.size();
    const int most = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(Threads, 1)),
                                                            size / std::max<std::size_t>(PartBytes, 1)));
    if (most < 2) return false;
    // Where each part begins.
    std::vector<std::size_t> found(static_cast<std::size_t>(most), 0);
    if (!RunAll(most, [&](int k) {
            if (k == 0) return;
            const std::size_t cut = size / static_cast<std::size_t>(most) * static_cast<std::size_t>(k);
            const std::size_t next = k + 1 < most ? size / static_cast<std::size_t>(most) * static_cast<std::size_t>(k + 1) : size;
            found[static_cast<std::size_t>(k)] = UbxEpochStartAfter(bytes, cut, next);
        })) {
        return false;
    }
    std::vector<std::size_t> begins{0};
    for (int k = 1; k < most; ++k) {
        const std::size_t b = found[static_cast<std::size_t>(k)];
        if (b != std::string_view::npos && b > begins.back()) begins.push_back(b);
    }
    const int parts = static_cast<int>(begins.size());
    if (parts < 2) return false;
    auto stopOf = [&](int k) { return k + 1 < parts ? begins[static_cast<std::size_t>(k + 1)] : std::string_view::npos; };
    std::vector<TUbxPart> read(static_cast<std::size_t>(parts));
    const bool giveBack = lines.GivesPagesBack();
    if (!RunAll(parts, [&](int k) {
            ReadUbxPart(lines, begins[static_cast<std::size_t>(k)], stopOf(k), TUbxReceiver{},
                        read[static_cast<std::size_t>(k)], nullptr, giveBack);
        })) {
        return false;
    }
    for (const TUbxPart& part : read) {
        if (!part.StoppedExactly) return false;
    }
    // The joins, in order.
    std::vector<int> joins;
    TUbxReceiver state;
    for (int k = 0; k < parts; ++k) {
        TUbxPart& part = read[static_cast<std::size_t>(k)];
        if (k == 0) {
            state = part.End;
        } else if (part.TimeUsedStart) {
            TUbxPart again;
            ReadUbxPart(lines, begins[static_cast<std::size_t>(k)], stopOf(k), state, again, nullptr, false);
            if (!again.StoppedExactly) return false;
            part = std::move(again);
            state = part.End;
        } else {
            for (int i : part.PendingMonitor) {
                TReceiverState s = *part.Track->ReceiverState(i);
                s.JammingIndicator = state.Monitor.JammingIndicator;
                s.Agc = state.Monitor.Agc;
                s.Noise = state.Monitor.Noise;
                s.Antenna = state.Monitor.Antenna;
                part.Track->SetReceiverState(i, s);
            }
            state = Compose(state, part.End);
        }
        joins.push_back(track.Count());
        track.Splice(track.Count(), *part.Track, 0);
        positionLines.insert(positionLines.end(), part.Lines.begin(), part.Lines.end());
        AddCounts(whole, part);
    }
    // One pass gives a list of satellites also to the positions before it
    // that have none, across the joins too: from the last join back.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) {
        const int b = *it;
        if (b > 0 && b < track.Count() && track.Get(b)->Satellites.Count() > 0 &&
            track.Get(b - 1)->Satellites.Count() == 0) {
            track.ShareSatellitesBack(b);
        }
    }
    partsRead_ = parts;
    return true;
}

}  // namespace velomar
