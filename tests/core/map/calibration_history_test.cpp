// Going back and forth through the steps of a calibration's editing.
#include <gtest/gtest.h>

#include <string>

#include "map/calibration_history.h"

namespace velomar {
namespace {

// Step N: a calibration told apart by its ScaleX; step 0 is only fitted.
TCalibrationStep Step(int n) { return {{8.0, 48.0, 1000.0 + n, 2000.0}, n != 0}; }
int Number(const TCalibrationStep& step) { return static_cast<int>(step.Calibration.ScaleX) - 1000; }

TEST(CalibrationHistory, UndoRedoAndWhatTheFileHolds) {
    TCalibrationHistory history;
    history.Reset(Step(0));
    struct Case {
        char Do;  // p: push Arg, u: undo, r: redo, s: saved, l: reset to step Arg
        int Arg;
        int Current;
        bool CanUndo, CanRedo, Unsaved;
    };
    const Case cases[] = {
        {'p', 1, 1, true, false, true},
        {'p', 2, 2, true, false, true},
        {'u', 0, 1, true, true, true},
        {'u', 0, 0, false, true, false},   // back at the loaded calibration: nothing unsaved
        {'u', 0, 0, false, true, false},   // nothing before it
        {'r', 0, 1, true, true, true},
        {'p', 3, 3, true, false, true},    // a change after an undo: step 2 is gone
        {'r', 0, 3, true, false, true},
        {'p', 3, 3, true, false, true},    // the same again is no step
        {'s', 0, 3, true, false, false},   // saved: the file holds step 3
        {'u', 0, 1, true, true, true},     // ... so the loaded one is no longer what it holds
        {'u', 0, 0, false, true, true},
        {'r', 0, 1, true, true, true},
        {'r', 0, 3, true, false, false},
        {'p', 0, 0, true, false, true},    // the reset is a step of its own
        {'u', 0, 3, true, true, false},
        {'l', 7, 7, false, false, false},  // a new log or picture starts anew
    };
    for (const Case& c : cases) {
        const std::string what = std::string(1, c.Do) + std::to_string(c.Arg);
        switch (c.Do) {
            case 'p': history.Push(Step(c.Arg)); break;
            case 'u': EXPECT_EQ(Number(history.Undo()), c.Current) << what; break;
            case 'r': EXPECT_EQ(Number(history.Redo()), c.Current) << what; break;
            case 's': history.MarkSaved(); break;
            case 'l': history.Reset(Step(c.Arg)); break;
        }
        EXPECT_EQ(Number(history.Current()), c.Current) << what;
        EXPECT_EQ(history.CanUndo(), c.CanUndo) << what;
        EXPECT_EQ(history.CanRedo(), c.CanRedo) << what;
        EXPECT_EQ(history.Unsaved(), c.Unsaved) << what;
    }
    EXPECT_EQ(Number(history.Loaded()), 7);
}

TEST(CalibrationHistory, ASavedStepPlacesThePictureAndTheLoadedOneStaysAsItWas) {
    TCalibrationHistory history;
    history.Reset(Step(0));
    EXPECT_FALSE(history.Current().Placed);
    history.MarkSaved();
    EXPECT_TRUE(history.Current().Placed);
    EXPECT_FALSE(history.Unsaved());
    EXPECT_TRUE(history.AtLoaded());
    EXPECT_FALSE(history.Loaded().Placed);
    history.Push(Step(4));
    EXPECT_FALSE(history.AtLoaded());
    // Only the placement differing is no step.
    TCalibrationStep same = Step(4);
    same.Placed = false;
    history.Push(same);
    EXPECT_TRUE(history.Current().Placed);
    EXPECT_TRUE(history.Undo().Placed);
    EXPECT_FALSE(history.CanUndo());
}

TEST(CalibrationHistory, TheOldestStepsGoTheLoadedOneStays) {
    TCalibrationHistory history;
    history.Reset(Step(0));
    const int pushed = static_cast<int>(TCalibrationHistory::kMostSteps) + 5;
    for (int i = 1; i <= pushed; ++i) history.Push(Step(i));
    int undone = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(TCalibrationHistory::kMostSteps));
    EXPECT_EQ(Number(history.Current()), 5);
    EXPECT_EQ(Number(history.Loaded()), 0);
}

}  // namespace
}  // namespace velomar
