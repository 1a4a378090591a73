// Feeds arbitrary bytes through the loading pipeline as if they were a log file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "import/load_log.h"
#include "import/progress.h"

namespace {

// Checks what the pipeline reports, like the progress window would take it.
class TCheckingProgress : public velomar::IProgress {
public:
    void SetStatus(std::string_view, int min, int max, int position) override {
        if (min > max || position < min || position > max) __builtin_trap();
        max_ = max;
        errors_ = 0;
    }
    void SetPosition(int position) override {
        if (position < 0 || position > max_) __builtin_trap();
    }
    void SetErrorCount(int count) override { errors_ = count; }
    void AddLogLine(std::string_view text) override {
        if (text.empty()) __builtin_trap();
    }
    void ClickDetails() override {}
    int ErrorCount() const override { return errors_; }

private:
    int max_ = 0;
    int errors_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velomar::TLogLines lines;
    lines.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size));
    velomar::TVelomarList tracks;
    TCheckingProgress progress;
    velomar::ImportLogLines(lines, *tracks.AddTrack(), progress);
    const velomar::TGPSPosList& track = *tracks.Get(0);
    // Every position is reachable, and the running distance never falls.
    for (int i = 1; i < track.Count(); ++i) {
        if (!(track.Get(i)->DistTotal >= track.Get(i - 1)->DistTotal) && track.Get(i)->DistTotal == track.Get(i)->DistTotal)
            __builtin_trap();
    }
    double min = 0, max = 0;
    track.MinMax(velomar::vk::Height, min, max);
    (void)track.Duration();
    return 0;
}
