/*
 * Keeps the editing steps in one list with an index at the present one: Undo and Redo move the
 * index, while Push cuts off whatever lies after it.
 */
#include "map/calibration_history.h"

namespace velomar {

void TCalibrationHistory::Reset(const TCalibrationStep& loaded) {
    steps_.assign(1, loaded);
    index_ = 0;
    loaded_ = loaded;
    saved_ = loaded.Calibration;
}

void TCalibrationHistory::MarkSaved() {
    steps_[index_].Placed = true;
    saved_ = steps_[index_].Calibration;
}

void TCalibrationHistory::Push(const TCalibrationStep& step) {
    if (step.Calibration == Current().Calibration) return;
    steps_.resize(index_ + 1);
    steps_.push_back(step);
    // Leaves the present step and kMostSteps before it; loaded_ is a separate copy and outlives
    // this.
    if (steps_.size() > kMostSteps + 1) steps_.erase(steps_.begin());
    index_ = steps_.size() - 1;
}

const TCalibrationStep& TCalibrationHistory::Undo() {
    if (CanUndo()) --index_;
    return Current();
}

const TCalibrationStep& TCalibrationHistory::Redo() {
    if (CanRedo()) ++index_;
    return Current();
}

}  // namespace velomar
