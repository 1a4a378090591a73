// Reading a large NMEA log on two threads. The first thread reads from the
// top as always; a second importer reads from the middle of the log on, into
// a track of its own, noting its state at some of its first positions.
// What a line does depends only on that state and the line, so once the first
// thread arrives at one of those positions in the very same state, everything
// the second importer read from there on is what the first would read: its
// positions, satellites and faulty lines are taken over, and the first thread
// is done. Where no state matches (a log that never settles), the first
// thread simply reads on; the result is the same either way.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "import/import_nmea.h"

namespace velomar {
namespace {

// Positions of the second importer at which the states are compared (they
// reach 2,048 positions into its part); real logs agree after a second or two.
constexpr int kStates = 16;
// A second half with more faulty lines than this is left to the first thread
// (their report would otherwise be kept twice).
constexpr std::size_t kMostFaults = 4096;

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameSatellites(const TSatellitList& a, const TSatellitList& b) {
    if (a.Count() != b.Count()) return false;
    auto other = b.begin();
    for (const TSatellit sat : a) {
        if (!SameSatellite(sat, *other)) return false;
        ++other;
    }
    return true;
}

// Everything of a position but its distances (they follow from the track).
bool SamePosition(const TGPSPos& a, const TGPSPos& b) {
    return SameBits(a.Height, b.Height) && SameBits(a.GeoidSep, b.GeoidSep) && SameBits(a.RawLat, b.RawLat) &&
           SameBits(a.RawLon, b.RawLon) && SameBits(a.Lat, b.Lat) && SameBits(a.Lon, b.Lon) &&
           SameBits(a.Time, b.Time) && SameBits(a.Date, b.Date) && SameBits(a.Quality, b.Quality) &&
           a.SatsInUse == b.SatsInUse && a.SatsInView == b.SatsInView && SameBits(a.HDOP, b.HDOP) &&
           SameBits(a.Speed, b.Speed) && SameSatellites(a.Satellites, b.Satellites);
}

// Takes the faulty lines of the second importer with the line that reported them.
class TFaultRecorder : public IProgress {
public:
    explicit TFaultRecorder(const TImporter& importer) : importer_(importer) {}
    void SetStatus(std::string_view, int, int, int) override {}
    void SetPosition(int) override {}
    void SetErrorCount(int) override {}
    void AddLogLine(std::string_view text) override {
        if (faults_.size() >= kMostFaults) {
            TooMany = true;
            return;
        }
        faults_.emplace_back(importer_.LineNumber(), std::string(text));
    }
    void ClickDetails() override {}
    int ErrorCount() const override { return static_cast<int>(faults_.size()); }
    const std::vector<std::pair<int, std::string>>& Faults() const { return faults_; }
    bool TooMany = false;

private:
    const TImporter& importer_;
    std::vector<std::pair<int, std::string>> faults_;
};

}  // namespace

// What decides how the lines after a position are read, and the position.
struct TImportNMEA::TReadState {
    int Line = 0;      // index of the line that made the position
    int Position = 0;  // its index in the track
    TGPSPos Made;
    std::int32_t CurSatsInView = 0;
    double CurDate = 0;
    std::int32_t LastGsvLine = 0;
    std::array<std::int32_t, 12> ActivePRNs{};
    TSatellitList SatCollection;
    TSecondSatellites Second;
    TUsedSatellites Used;
    TGsvGroups GsvGroups;
    bool TooManyReported = false;
    std::string CurTalker;
    std::string CurTime;
};

TImportNMEA::TReadState TImportNMEA::TakeState(int line, int position) const {
    TReadState s;
    s.Line = line;
    s.Position = position;
    s.Made = *Track->Get(position);
    s.CurSatsInView = CurSatsInView;
    s.CurDate = CurDate;
    s.LastGsvLine = LastGsvLine;
    s.ActivePRNs = ActivePRNs;
    s.SatCollection = SatCollection;
    s.Second = second_;
    s.Used = used_;
    s.GsvGroups = gsvGroups_;
    s.TooManyReported = tooManyReported_;
    s.CurTalker.assign(curTalker_);
    s.CurTime = curTime_;
    return s;
}

bool TImportNMEA::SameState(const TReadState& s, const TGPSPos& position) const {
    return CurSatsInView == s.CurSatsInView && SameBits(CurDate, s.CurDate) && LastGsvLine == s.LastGsvLine &&
           ActivePRNs == s.ActivePRNs && tooManyReported_ == s.TooManyReported && curTalker_ == s.CurTalker &&
           curTime_ == s.CurTime && SameSatellites(SatCollection, s.SatCollection) && second_.SameState(s.Second) &&
           used_.SameState(s.Used) && gsvGroups_.SameState(s.GsvGroups) && SamePosition(position, s.Made);
}

// The second importer and its thread.
class TImportNMEA::TSecondReader {
public:
    TSecondReader(const TImportNMEA& first, int from)
        : importer_(first.importOptions_), recorder_(importer_), from_(from), lengths_(first.lines_->CopyLengths(from)) {
        importer_.lines_ = first.lines_;
        importer_.window_ = TLineWindow(first.LineWindowBytes);
        importer_.window_.Start(*first.lines_);
        importer_.Track = &track_;
        importer_.Progress = &recorder_;
        importer_.progress_ = &recorder_;
        if (first.PositionLines != nullptr) importer_.PositionLines = &positionLines_;
        thread_ = std::thread([this] { Run(); });
    }
    ~TSecondReader() { Stop(); }
    TSecondReader(const TSecondReader&) = delete;
    TSecondReader& operator=(const TSecondReader&) = delete;

    // Stops the reading (if it still runs) and waits for its end.
    void Stop() {
        stop_.store(true, std::memory_order_relaxed);
        Join();
    }
    // Waits for the end of the reading; false when it failed or was stopped.
    bool Join() {
        if (thread_.joinable()) thread_.join();
        return ok_;
    }
    // The state noted at the first position made at Line or after it; null
    // when there is none (the reading ended, or all states are taken).
    const TReadState* StateFrom(int line, int& next) {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (next < published_ && states_[static_cast<std::size_t>(next)]->Line < line) ++next;
            if (next < published_) return states_[static_cast<std::size_t>(next)].get();
            if (ended_ || published_ == kStates) return nullptr;
            changed_.wait(lock);
        }
    }

    // The lines from line From on get back the lengths they had before this
    // reading shortened them (the first thread reads them itself).
    void RestoreLines(int from) {
        Stop();
        importer_.lines_->RestoreLengths(lengths_, from);
    }

    int From() const { return from_; }
    TImportNMEA& Importer() { return importer_; }
    TGPSPosList& Track() { return track_; }
    std::vector<std::int32_t>& PositionLines() { return positionLines_; }
    const std::vector<std::pair<int, std::string>>& Faults() const { return recorder_.Faults(); }

private:
    void Run() {
        bool ok = false;
        try {
            TImportNMEA& in = importer_;
            TGPSPos* cur = nullptr;
            const int count = in.lines_->Count();
            int noted = 0;
            int made = 0;  // positions made
            for (int i = from_; i < count; ++i) {
                if (stop_.load(std::memory_order_relaxed) || recorder_.TooMany) throw std::bad_alloc();
                const int before = track_.Count();
                in.ReadLine(i, cur);
                // Noted where the first thread may compare: at a position made by
                // this line — the first eight, then the 16th, 32nd, 64th ... (a log
                // may take a while to settle, say after a gap in its satellites).
                if (track_.Count() != before + 1 || cur != track_.Get(before)) continue;
                ++made;
                if (noted < kStates && (made <= 8 || (made & (made - 1)) == 0)) {
                    auto state = std::make_unique<TReadState>(in.TakeState(i, before));
                    std::lock_guard lock(mutex_);
                    states_[static_cast<std::size_t>(noted++)] = std::move(state);
                    published_ = noted;
                    changed_.notify_all();
                }
            }
            if (in.importOptions_.ModernLogs) in.EndSecond(cur);
            ok = !recorder_.TooMany;
        } catch (...) {
            // Whatever stopped the second reading, the first thread reads on.
        }
        std::lock_guard lock(mutex_);
        ok_ = ok;
        ended_ = true;
        changed_.notify_all();
    }

    TImportNMEA importer_;
    TFaultRecorder recorder_;
    TGPSPosList track_;
    std::vector<std::int32_t> positionLines_;
    const int from_;
    const TLineSpans::TLengths lengths_;  // of the lines from from_ on, before this reading
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::unique_ptr<TReadState>, kStates> states_;
    int published_ = 0;
    bool ended_ = false;
    bool ok_ = false;
    std::thread thread_;
};

bool TImportNMEA::ReadOnTwoThreads(TGPSPos*& cur, int& index) {
    std::unique_ptr<TSecondReader> second;
    try {
        second = std::make_unique<TSecondReader>(*this, lines_->Count() / 2);
    } catch (...) {
        return false;  // no thread to be had: one thread reads it all
    }
    try {
        if (ReadBeside(*second, cur, index)) return true;
        // This thread reads on from Index: a line the second thread shortened
        // is shortened again when it is read, and one after a failure (running
        // out of memory, say) stays as it was.
        second->RestoreLines(index);
        return false;
    } catch (...) {
        // A failure ends the reading at this line: the lines after it stay as they were.
        second->RestoreLines(index + 1);
        throw;
    }
}

bool TImportNMEA::ReadBeside(TSecondReader& second, TGPSPos*& cur, int& index) {
    const int count = lines_->Count();
    const int from = second.From();
    for (index = 0; index < from; ++index) ReadLine(index, cur);
    int next = 0;
    for (; index < count; ++index) {
        const int before = Track->Count();
        ReadLine(index, cur);
        if (Track->Count() != before + 1 || cur != Track->Get(before)) continue;
        const TReadState* state = second.StateFrom(index, next);
        if (state == nullptr) break;
        if (state->Line != index || !SameState(*state, *cur)) continue;
        // The same state: the second reading from here on is this reading.
        if (!second.Join()) break;
        Track->Splice(before, second.Track(), state->Position);
        // The second reading's satellite groups stopped at the start of its
        // track; read on one thread, the first group to reach this position
        // would have gone on to the positions before it that have none.
        Track->ShareSatellitesBack(before);
        const int tail = state->Position;
        if (PositionLines != nullptr) {
            const std::vector<std::int32_t>& more = second.PositionLines();
            PositionLines->resize(static_cast<std::size_t>(before));
            PositionLines->insert(PositionLines->end(), more.begin() + tail, more.end());
        }
        const TImportNMEA& in = second.Importer();
        if (in.fillLine_ > index + 1) {
            // The second reading's last fill dated positions from before its
            // noted state on: here they are counted from this track's start.
            fillCount_ = in.fillCount_ - tail + before;
            fillDate_ = in.fillDate_;
            fillLine_ = in.fillLine_;
        }
        for (const auto& [line, fault] : second.Faults()) {
            if (line <= index + 1) continue;
            lineNumber_ = line;
            ReportFault(fault);
        }
        CurSatsInView = in.CurSatsInView;
        CurDate = in.CurDate;
        takenOver_ = index + 2;
        lineNumber_ = count;
        progress_->SetPosition(count);
        index = count;
        cur = Track->Count() > 0 ? Track->Get(Track->Count() - 1) : nullptr;
        return true;
    }
    // No state matched: this thread reads the rest.
    second.Stop();
    if (index < count) ++index;
    return false;
}

}  // namespace velomar
