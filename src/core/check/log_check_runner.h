#pragma once
// The end of a log check on a thread of its own: the viewer hands over the
// check of a load and draws its views while the check reads the lines and
// positions; the report is taken when the check is done.

#include <functional>
#include <memory>
#include <thread>

#include "check/log_check.h"

namespace velomar {

class TLogCheckRunner {
public:
    TLogCheckRunner() = default;
    ~TLogCheckRunner() { Drop(); }
    TLogCheckRunner(const TLogCheckRunner&) = delete;
    TLogCheckRunner& operator=(const TLogCheckRunner&) = delete;

    // Runs Check's Finish with Lines, Track and Result on a thread (here when
    // none can be had); Done is called there with the run's generation once
    // the report is complete. Lines and Track must stay as they are until the
    // run is taken or dropped. A run still going is dropped first.
    void Start(std::unique_ptr<TLogCheck> check, const TLogLines& lines, const TGPSPosList* track,
               const TLoadResult& result, std::function<void(unsigned generation)> done);
    // Waits for the run and hands its check over; null when there is none or
    // it was taken already.
    std::unique_ptr<TLogCheck> Take();
    // Waits for the run and forgets it.
    void Drop();
    // Counts the runs started; Done names the run it reports.
    unsigned Generation() const { return generation_; }

private:
    void Join();

    std::unique_ptr<TLogCheck> check_;
    std::thread worker_;
    unsigned generation_ = 0;
};

}  // namespace velomar
