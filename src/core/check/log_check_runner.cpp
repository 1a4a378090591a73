/*
 * Runs the last stage of a log check on a worker thread and holds the check until its owner
 * collects or discards it. Start clears an earlier run, numbers the new one and launches it. Take
 * and Drop both join first, so the check changes hands after the worker has finished with it.
 */
#include "check/log_check_runner.h"

#include <exception>
#include <new>
#include <string>
#include <system_error>

#include "platform/errors.h"

namespace velomar {

void TLogCheckRunner::Start(std::unique_ptr<TLogCheck> check, const TLogLines& lines, const TGPSPosList* track,
                            const TLoadResult& result, std::function<void(unsigned)> done) {
    Drop();
    ++generation_;
    check_ = std::move(check);
    TLogCheck* const running = check_.get();
    const unsigned generation = generation_;
    // The run owns copies of result and done, but holds lines by reference and track as a bare
    // pointer. Done must not call Take or Drop from the worker, since a thread cannot join itself.
    const auto work = [running, &lines, track, result, done, generation] {
        // A check that fails keeps what it found and says why it stopped.
        try {
            running->Finish(lines, track, result);
        } catch (const std::bad_alloc&) {
            running->Report().Incomplete = "Pr\xFC" "fung abgebrochen: Zu wenig Arbeitsspeicher";
        } catch (const std::exception& e) {
            running->Report().Incomplete = std::string("Pr\xFC" "fung abgebrochen: ") + ExceptionText(e);
        }
        // The file cut short under the check: it read zeros in place of its bytes.
        if (lines.LostBytes()) {
            running->Report().Incomplete = "Pr\xFC" "fung abgebrochen: Die Datei wurde w\xE4hrend des Lesens gek\xFCrzt "
                                           "oder ist nicht mehr lesbar";
        }
        if (done) done(generation);
    };
    try {
        worker_ = std::thread(work);
    } catch (const std::system_error&) {
        work();
    }
}

std::unique_ptr<TLogCheck> TLogCheckRunner::Take() {
    Join();
    return std::move(check_);
}

void TLogCheckRunner::Drop() {
    Join();
    check_.reset();
}

void TLogCheckRunner::Join() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace velomar
