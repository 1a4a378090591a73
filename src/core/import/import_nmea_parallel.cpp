// Reading a large NMEA log on several threads. The log is read in parts, one
// after the other: the first part from the top by this importer as always,
// every later one by an importer of its own into a track of its own, which
// notes its state at some of its first positions. What a line does depends
// only on that state and the line, so once the part before arrives at one of
// those positions in the very same state, everything the later part read from
// there on is what the part before would read: its positions, satellites and
// faulty lines are taken over, and the part before is done. Where no state
// matches (a log that never settles), the part before simply reads on into
// the later part's lines; the result is the same either way.
//
// At first the log is cut in as many parts as there are threads, each read
// on a thread of its own. A thread done with its part takes over the second
// half of the largest part still being read, so every thread stays busy up to
// the end even when some of them run slower (processors shared with other
// work, or two threads of one core). The thread of the first part reports
// the lines read by all of them to the import's progress.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <latch>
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
// A part with more faulty lines than this is left to the part before it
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

}  // namespace

// Whether two noted sentences of seconds without GGA would make the same
// (a sentence noted is all of its state).
bool TImportNMEA::SamePending(const TPendingFix& a, const TPendingFix& b) {
    if (a.Sentence != b.Sentence) return false;
    if (a.Sentence == TFixSentence::None) return true;
    return a.Milliseconds == b.Milliseconds && a.Line == b.Line && a.Text == b.Text && a.HasSpeed == b.HasSpeed &&
           SameBits(a.Speed, b.Speed);
}

namespace {

// A faulty line of a later part: the line (from 1) whose reading reported it,
// the entry, and its place (the position in the part's own track).
struct TRecordedFault {
    int ReadLine = 0;
    std::string Entry;
    TFaultPlace Place;
};

// Takes the faulty lines of a later part's importer with the line that reported them.
class TFaultRecorder : public IProgress {
public:
    explicit TFaultRecorder(const TImporter& importer) : importer_(importer) {}
    void SetStatus(std::string_view, int, int, int) override {}
    void SetPosition(int) override {}
    void SetErrorCount(int) override {}
    void AddLogLine(std::string_view text, TFaultPlace place) override {
        if (faults_.size() >= kMostFaults) {
            TooMany = true;
            return;
        }
        faults_.push_back({importer_.LineNumber(), std::string(text), place});
    }
    void ClickDetails() override {}
    int ErrorCount() const override { return static_cast<int>(faults_.size()); }
    const std::vector<TRecordedFault>& Faults() const { return faults_; }
    bool TooMany = false;

private:
    const TImporter& importer_;
    std::vector<TRecordedFault> faults_;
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
    std::array<std::int32_t, nmea::TGsa::Satellites.Count> ActivePRNs{};
    TSatellitList SatCollection;
    TSecondSatellites::TState Second;
    TUsedSatellites::TState Used;
    TGsvGroups GsvGroups;
    bool TooManyReported = false;
    std::string CurTalker;
    std::string CurTime;
    TFixSentence CurMadeBy = TFixSentence::None;
    std::int64_t CurMilliseconds = -1;
    TPendingFix Pending;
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
    s.Second = second_.State();
    s.Used = used_.State();
    s.GsvGroups = gsvGroups_;
    s.TooManyReported = tooManyReported_;
    s.CurTalker.assign(curTalker_);
    s.CurTime = curTime_;
    s.CurMadeBy = curMadeBy_;
    s.CurMilliseconds = curMilliseconds_;
    s.Pending = pending_;
    return s;
}

bool TImportNMEA::SameState(const TReadState& s, const TGPSPos& position) const {
    return CurSatsInView == s.CurSatsInView && SameBits(CurDate, s.CurDate) && LastGsvLine == s.LastGsvLine &&
           ActivePRNs == s.ActivePRNs && tooManyReported_ == s.TooManyReported && curTalker_ == s.CurTalker &&
           curTime_ == s.CurTime && curMadeBy_ == s.CurMadeBy && curMilliseconds_ == s.CurMilliseconds &&
           SamePending(pending_, s.Pending) && SameSatellites(SatCollection, s.SatCollection) && second_.SameState(s.Second) &&
           used_.SameState(s.Used) && gsvGroups_.SameState(s.GsvGroups) && SamePosition(position, s.Made);
}

// One part of the log and its reading.
struct TImportNMEA::TPart {
    TImportNMEA* In = nullptr;  // the first part's is the importer itself
    std::unique_ptr<TImportNMEA> Own;
    std::unique_ptr<TFaultRecorder> Recorder;
    TGPSPosList Track;
    std::vector<std::int32_t> PositionLines;
    TGPSPos* Cur = nullptr;
    int From = 0;
    std::atomic<int> At{0};     // the next line to read
    std::atomic<int> Limit{0};  // from here on the states of Next are compared
    std::atomic<bool> Stop{false};
    // A part read at first: the lengths of its lines before anyone shortened them.
    TLineSpans::TLengths Lengths;
    // The rest is kept under the parts' mutex.
    TPart* Next = nullptr;
    std::array<std::unique_ptr<TReadState>, kStates> States;
    int Published = 0;
    bool Ended = false;
    bool Failed = false;          // ended without a reading to take over
    TPart* MatchedWith = nullptr; // Next, when a state of it matched
    int EndLine = -1;             // the line of that state
    int Keep = 0;                 // the position that line made, in the part's track
    int NextFirst = 0;            // the same position in MatchedWith's track
};

// The parts of one import and the threads that read them.
class TImportNMEA::TParts {
public:
    TParts(TImportNMEA& first, int parts)
        : first_(first), count_(first.lines_->Count()), partsAtFirst_(parts),
          copyFrom_(count_ / parts / 2), smallest_(std::max(first.SmallestPartLines, 1)),
          progress_(*first.progress_) {}
    TParts(const TParts&) = delete;
    TParts& operator=(const TParts&) = delete;
    ~TParts() {
        StopAll();
        JoinAll();
        first_.progress_ = &progress_;
    }

    // As ReadOnThreads.
    bool Read(TGPSPos*& cur, int& index) {
        try {
            head_ = &parts_.emplace_back();
            head_->In = &first_;
            head_->Cur = cur;
            head_->Limit = PartFrom(1);
            TPart* before = head_;
            for (int k = 1; k < partsAtFirst_; ++k) {
                TPart& part = MakePart(PartFrom(k), PartFrom(k + 1), nullptr);
                before->Next = &part;
                before = &part;
            }
            // The lengths of the first part's lines a later part may shorten (it
            // may take some over), before it does; each thread copies its own part's.
            head_->Lengths = first_.lines_->CopyLengths(copyFrom_, head_->Limit);
        } catch (...) {
            return false;  // no room to be had: one thread reads it all
        }
        // The positions the parts have come to are reported from here, for all of them.
        first_.progress_ = &quiet_;
        for (std::size_t k = 1; k < parts_.size(); ++k) {
            TPart* part = &parts_[k];
            try {
                std::lock_guard lock(mutex_);
                threads_.emplace_back([this, part] {
                    KeepLengths(*part);
                    if (AllLengthsKept(*part)) ReadPart(*part);
                    Work(false);
                });
                ++working_;
            } catch (...) {
                // No more threads to be had: the parts without one are read by the parts before them.
                {
                    std::lock_guard lock(mutex_);
                    noMoreParts_ = true;
                    for (std::size_t j = k; j < parts_.size(); ++j) {
                        parts_[j].Stop = true;
                        parts_[j].Ended = true;
                        parts_[j].Failed = true;
                    }
                    changed_.notify_all();
                }
                for (std::size_t j = k; j < parts_.size(); ++j) {
                    KeepLengths(parts_[j]);
                    copied_.count_down();
                }
                break;
            }
        }
        AllLengthsKept(*head_);
        TPart& head = *head_;
        try {
            ReadLines(head, true);
        } catch (...) {
            // A failure ends the reading at this line: the lines after it stay as they were.
            StopAll();
            JoinAll();
            RestoreLengths(head.At + 1);
            first_.progress_ = &progress_;
            progress_.SetPosition(head.At + 1);
            throw;
        }
        Work(true);
        WaitForAll();
        JoinAll();
        first_.progress_ = &progress_;
        const bool whole = Assemble(cur, index);
        // The first part reads on from Index itself, reporting each line.
        if (!whole) progress_.SetPosition(index);
        return whole;
    }

private:
    // The first line of part K of those the lines are cut in at first.
    int PartFrom(int k) const {
        return static_cast<int>(static_cast<std::int64_t>(count_) * k / partsAtFirst_);
    }

    TPart& MakePart(int from, int limit, TPart* next) {
        TPart& part = parts_.emplace_back();
        part.Own = std::make_unique<TImportNMEA>(first_.importOptions_);
        TImportNMEA& in = *part.Own;
        part.In = &in;
        part.Recorder = std::make_unique<TFaultRecorder>(in);
        in.lines_ = first_.lines_;
        in.reader_ = TLineReader(first_.GiveBackStep);
        in.reader_.Start(*first_.lines_);
        in.Track = &part.Track;
        in.Progress = part.Recorder.get();
        in.progress_ = part.Recorder.get();
        if (first_.PositionLines != nullptr) in.PositionLines = &part.PositionLines;
        part.From = from;
        part.At = from;
        part.Limit = limit;
        part.Next = next;
        return part;
    }

    // Keeps the lengths of the lines of Part (a part read at first) before any of them is read.
    void KeepLengths(TPart& part) {
        try {
            part.Lengths = first_.lines_->CopyLengths(part.From, part.Limit);
        } catch (...) {
            lengthsKept_ = false;
        }
    }

    // No part reads a line before the lengths of every part are kept: waits
    // for the others. Should there have been no room for some, Part (not the
    // first) is left to the part before it, and no part is taken over: the
    // first part reads all. Answers whether Part is to be read.
    bool AllLengthsKept(TPart& part) {
        copied_.arrive_and_wait();
        if (lengthsKept_) return true;
        std::lock_guard lock(mutex_);
        noMoreParts_ = true;
        if (&part != head_) {
            part.Stop = true;
            part.Ended = true;
            part.Failed = true;
            changed_.notify_all();
        }
        return false;
    }

    // Gives the lines from Index on the lengths they had before any part read them.
    void RestoreLengths(int index) {
        for (const TPart& part : parts_) first_.lines_->RestoreLengths(part.Lengths, index);
    }

    void StopAll() {
        std::lock_guard lock(mutex_);
        noMoreParts_ = true;
        for (TPart& part : parts_) part.Stop = true;
        changed_.notify_all();
    }

    void JoinAll() {
        for (std::thread& t : threads_) {
            if (t.joinable()) t.join();
        }
        threads_.clear();
    }

    // The lines read by all parts together, for the progress: a thread adds
    // its part's every ReportLines lines. The thread that reports it does so
    // after each line it reads (as one thread reading all would), and while it
    // waits for the others about every millisecond.
    static constexpr int kReportLines = 4096;
    void ReportPosition(int unreported = 0) {
        progress_.SetPosition(std::min(count_, linesRead_.load(std::memory_order_relaxed) + unreported));
    }

    // Waits for the other threads to end their work, reporting the position meanwhile.
    void WaitForAll() {
        std::unique_lock lock(mutex_);
        while (working_ > 0) {
            changed_.wait_for(lock, std::chrono::milliseconds(1));
            lock.unlock();
            ReportPosition();
            lock.lock();
        }
    }

    // Takes the second half of the largest part still being read, if it is large enough.
    TPart* Steal() {
        std::lock_guard lock(mutex_);
        if (noMoreParts_) return nullptr;
        TPart* victim = nullptr;
        int from = 0;
        int most = 0;
        for (TPart& part : parts_) {
            if (part.Ended || part.Stop.load(std::memory_order_relaxed)) continue;
            // The lines before CopyFrom stay with the first part: their lengths are not kept.
            const int at = std::max(part.At.load(std::memory_order_relaxed), copyFrom_);
            const int rest = part.Limit.load(std::memory_order_relaxed) - at;
            if (rest > most) {
                most = rest;
                victim = &part;
                from = at;
            }
        }
        if (victim == nullptr || most < 2 * smallest_) return nullptr;
        const std::size_t made = parts_.size();
        try {
            TPart& part = MakePart(from + most / 2, victim->Limit, victim->Next);
            victim->Next = &part;
            victim->Limit = part.From;
            return &part;
        } catch (...) {
            // No room for another importer: the parts there are read to their end.
            noMoreParts_ = true;
            if (parts_.size() > made) {
                parts_.back().Ended = true;
                parts_.back().Failed = true;
            }
            return nullptr;
        }
    }

    // Reads parts taken over as long as there are some; Reporting on the
    // thread that reports the position.
    void Work(bool reporting) {
        while (TPart* part = Steal()) ReadPart(*part, reporting);
        if (reporting) return;
        std::lock_guard lock(mutex_);
        --working_;
        changed_.notify_all();
    }

    // Reads a later part; whatever stops it, the part before reads its lines.
    void ReadPart(TPart& part, bool reporting = false) {
        bool ok = false;
        bool failed = false;
        try {
            ReadLines(part, reporting);
            ok = !part.Recorder->TooMany;
            failed = !ok;
        } catch (const TStopped&) {
            failed = part.Recorder->TooMany;
        } catch (...) {
            failed = true;
        }
        std::lock_guard lock(mutex_);
        part.Ended = true;
        part.Failed = !ok;
        // A part failing is likely to fail again: the rest is read as it is.
        if (failed) noMoreParts_ = true;
        changed_.notify_all();
    }

    struct TStopped {};

    void ReadLines(TPart& part, bool reporting) {
        TImportNMEA& in = *part.In;
        TGPSPosList& track = *in.Track;
        const bool first = &part == head_;
        int made = 0;  // positions made
        int seen = 0;  // states of Next already compared
        const TPart* seenOf = nullptr;
        int unreported = 0;  // lines read since the count of all was last added to
        // However the part ends, its lines count.
        struct TCount {
            std::atomic<int>& All;
            int& Unreported;
            ~TCount() { All.fetch_add(Unreported, std::memory_order_relaxed); }
        } count{linesRead_, unreported};
        for (int i = part.From; i < count_; ++i) {
            if (!first && (part.Stop.load(std::memory_order_relaxed) || part.Recorder->TooMany)) throw TStopped();
            const int before = track.Count();
            in.ReadLine(i, part.Cur);
            part.At.store(i + 1, std::memory_order_relaxed);
            if (++unreported == kReportLines) {
                linesRead_.fetch_add(unreported, std::memory_order_relaxed);
                unreported = 0;
            }
            if (reporting) ReportPosition(unreported);
            if (track.Count() != before + 1 || part.Cur != track.Get(before)) continue;
            ++made;
            // Noted where the part before may compare: at a position made by
            // this line — the first eight, then the 16th, 32nd, 64th ... (a log
            // may take a while to settle, say after a gap in its satellites).
            if (!first && part.Published < kStates && (made <= 8 || (made & (made - 1)) == 0)) {
                auto state = std::make_unique<TReadState>(in.TakeState(i, before));
                std::lock_guard lock(mutex_);
                part.States[static_cast<std::size_t>(part.Published)] = std::move(state);
                ++part.Published;
                changed_.notify_all();
            }
            if (i < part.Limit.load(std::memory_order_relaxed)) continue;
            const TReadState* state = StateFrom(part, i, seen, seenOf);
            if (state == nullptr || state->Line != i || !in.SameState(*state, *part.Cur)) continue;
            // The same state: the reading of Next from here on is this reading.
            std::lock_guard lock(mutex_);
            part.MatchedWith = part.Next;
            part.EndLine = i;
            part.Keep = before;
            part.NextFirst = state->Position;
            part.Ended = true;
            changed_.notify_all();
            return;
        }
        // The log's last second: a group that the end of the log cut short is no fault.
        if (!first && in.importOptions_.ModernLogs) {
            in.SettlePending(part.Cur);
            in.EndSecond(part.Cur);
        }
        std::lock_guard lock(mutex_);
        part.EndLine = count_;
        part.Ended = true;
        changed_.notify_all();
    }

    // The state of Part's Next noted at the first position made at Line or
    // after it. When Next will note none, Part reads Next's lines itself and
    // compares with the part after it: null while Line is short of that part.
    const TReadState* StateFrom(TPart& part, int line, int& seen, const TPart*& seenOf) {
        std::unique_lock lock(mutex_);
        for (;;) {
            TPart* next = part.Next;
            if (next == nullptr) return nullptr;
            if (next != seenOf) {
                seenOf = next;
                seen = 0;
            }
            if (!next->Failed) {
                while (seen < next->Published && next->States[static_cast<std::size_t>(seen)]->Line < line) ++seen;
                if (seen < next->Published) return next->States[static_cast<std::size_t>(seen)].get();
                if (!next->Ended && next->Published < kStates) {
                    if (part.In != &first_ && part.Stop) throw TStopped();
                    changed_.wait(lock);
                    continue;
                }
            }
            next->Stop = true;
            part.Next = next->Next;
            part.Limit = next->Next != nullptr ? next->Next->From : count_;
            if (line < part.Limit) return nullptr;
        }
    }

    // Puts the parts' readings together into the first importer's track.
    bool Assemble(TGPSPos*& cur, int& index) {
        TPart& head = *head_;
        cur = head.Cur;
        if (head.MatchedWith == nullptr) {
            index = count_;  // the first part read every line
            return false;
        }
        bool whole = true;
        for (TPart* part = head.MatchedWith; part != nullptr; part = part->MatchedWith) {
            if (part->Failed || (part->MatchedWith == nullptr && part->EndLine != count_)) whole = false;
        }
        if (!whole) {
            // A part after the first failed: the first part reads on from
            // its end. A line a later part shortened is shortened again when
            // it is read, and one after a failure stays as it was.
            index = head.EndLine + 1;
            RestoreLengths(index);
            return false;
        }
        TImportNMEA& out = first_;
        int keep = head.Keep;
        const TPart* before = &head;
        const TImportNMEA* last = &out;
        for (TPart* part = head.MatchedWith; part != nullptr; before = part, part = part->MatchedWith) {
            const TImportNMEA& in = *part->In;
            const int tail = before->NextFirst;
            out.Track->Splice(keep, part->Track, tail);
            // A later part's satellite groups stopped at the start of its
            // track; read on one thread, the first group to reach this position
            // would have gone on to the positions before it that have none.
            out.Track->ShareSatellitesBack(keep);
            if (out.PositionLines != nullptr) {
                out.PositionLines->resize(static_cast<std::size_t>(keep));
                out.PositionLines->insert(out.PositionLines->end(), part->PositionLines.begin() + tail,
                                          part->PositionLines.end());
            }
            if (in.fillLine_ > before->EndLine + 1) {
                // The part's last fill dated positions from before its noted
                // state on: here they are counted from this track's start.
                out.fillCount_ = in.fillCount_ - tail + keep;
                out.fillDate_ = in.fillDate_;
                out.fillLine_ = in.fillLine_;
            }
            for (const TRecordedFault& fault : part->Recorder->Faults()) {
                if (fault.ReadLine <= before->EndLine + 1) continue;
                out.lineNumber_ = fault.ReadLine;
                // The part's positions from Tail on follow this track's first Keep.
                TFaultPlace place = fault.Place;
                place.Position = place.Position >= tail ? keep + (place.Position - tail) : -1;
                out.ReportPlacedFault(fault.Entry, place);
            }
            keep += part->Keep - tail;
            last = &in;
        }
        out.CurSatsInView = last->CurSatsInView;
        out.CurDate = last->CurDate;
        out.takenOver_ = head.EndLine + 2;
        out.lineNumber_ = count_;
        out.progress_->SetPosition(count_);
        index = count_;
        cur = out.Track->Count() > 0 ? out.Track->Get(out.Track->Count() - 1) : nullptr;
        return true;
    }

    TImportNMEA& first_;
    const int count_;
    const int partsAtFirst_;  // the parts the lines are cut in at first, one a thread
    const int copyFrom_;  // later parts start at this line or after it
    const int smallest_;
    std::deque<TPart> parts_;  // in the order made, under the mutex once the thread runs
    TPart* head_ = nullptr;    // the first part: the first importer's
    std::latch copied_{partsAtFirst_};  // the parts read at first whose lengths are kept
    std::atomic<bool> lengthsKept_{true};  // false: a part's lengths could not be kept
    std::mutex mutex_;
    std::condition_variable changed_;
    bool noMoreParts_ = false;
    IProgress& progress_;  // the import's own
    TSilentProgress quiet_;  // the first importer's while the parts report the position
    std::atomic<int> linesRead_{0};
    int working_ = 0;  // threads besides the first still at work, under the mutex
    std::vector<std::thread> threads_;
};

int TImportNMEA::ReadingParts(int lines) const {
    const int perPart = std::max(ThreadLines, 1);
    return std::clamp(lines / perPart, 1, std::max(Threads, 1));
}

bool TImportNMEA::ReadOnThreads(TGPSPos*& cur, int& index) {
    TParts parts(*this, ReadingParts(lines_->Count()));
    return parts.Read(cur, index);
}

}  // namespace velomar
