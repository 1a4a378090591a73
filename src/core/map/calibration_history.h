#pragma once
// The steps of a calibration's editing, to go back and forth through them: the
// calibration a picture was loaded with, every change since (a drag, reference
// points taken over, a reset), and which of them the calibration file holds.
// No Qt here.

#include <cstddef>
#include <vector>

#include "map/map_calibration.h"

namespace velomar {

// A calibration and whether it places the picture (read, set by hand or
// saved) or was only fitted to the track. Steps are told apart by their
// calibration; the placement goes along with it.
struct TCalibrationStep {
    TMapCalibration Calibration;
    bool Placed = false;
};

class TCalibrationHistory {
public:
    // The most steps kept behind the present one; older ones are forgotten,
    // the loaded calibration is not.
    static constexpr std::size_t kMostSteps = 1000;

    // Starts anew at the calibration just loaded, which the file holds.
    void Reset(const TCalibrationStep& loaded);
    // A change: becomes the present step, and what was undone is gone. A
    // step with the present calibration is no change and is not recorded.
    void Push(const TCalibrationStep& step);

    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ + 1 < steps_.size(); }
    // The step before or after the present one, which becomes the present one;
    // the present one when there is none.
    const TCalibrationStep& Undo();
    const TCalibrationStep& Redo();

    const TCalibrationStep& Current() const { return steps_[index_]; }
    const TCalibrationStep& Loaded() const { return loaded_; }
    bool AtLoaded() const { return Current().Calibration == loaded_.Calibration; }
    // The present step was written to the calibration file: it places the picture.
    void MarkSaved();
    // The present calibration differs from what the file holds (the loaded
    // calibration, or the one saved last).
    bool Unsaved() const { return !(Current().Calibration == saved_); }

private:
    std::vector<TCalibrationStep> steps_{TCalibrationStep{}};
    std::size_t index_ = 0;
    TCalibrationStep loaded_;
    TMapCalibration saved_;
};

}  // namespace velomar
