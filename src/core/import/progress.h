#pragma once
// What importers and the loading pipeline report while a log loads. The
// progress window implements it; the command-line tool and tests have their own.

#include <string_view>

#include "import/fault_place.h"

namespace velomar {

class IProgress {
public:
    virtual ~IProgress() = default;
    // Shows Text, sets the bar's range and position, closes the details and sets the error count to 0.
    virtual void SetStatus(std::string_view text, int min, int max, int position) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetErrorCount(int count) = 0;
    // Appends one faulty-line entry (Windows-1252 text) to the log, with where
    // in the log it stands.
    virtual void AddLogLine(std::string_view text, TFaultPlace place) = 0;
    // Opens or closes the details with the faulty-line log.
    virtual void ClickDetails() = 0;
    // The count last passed to SetErrorCount; 0 after SetStatus.
    virtual int ErrorCount() const = 0;
};

// Keeps the error count and nothing else.
class TSilentProgress : public IProgress {
public:
    void SetStatus(std::string_view, int, int, int) override { errorCount_ = 0; }
    void SetPosition(int) override {}
    void SetErrorCount(int count) override { errorCount_ = count; }
    void AddLogLine(std::string_view, TFaultPlace) override {}
    void ClickDetails() override {}
    int ErrorCount() const override { return errorCount_; }

private:
    int errorCount_ = 0;
};

}  // namespace velomar
