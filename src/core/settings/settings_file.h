#pragma once
// "Velomar.ini" as several copies of the program running at once share it:
// each reads it at its start and, at its end, reads it again and writes back
// only what it changed itself, so that none loses what another one wrote.

#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "settings/options.h"

namespace velomar {

class TSettingsFile {
public:
    explicit TSettingsFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // Reads the file into Options (TVelomarOptions::LoadFromFile) and notes
    // what the file held and what Options became of it.
    TSettingsReport Load(TVelomarOptions& options);

    // Writes Options into the file as it is now, under a lock (the file
    // "NAME.lock" beside the file a link leads to). A key gets the value of
    // Options when this program changed it since Load (or the last Save), when
    // the file no longer holds it, or when its text there is one this program
    // reads otherwise than it writes it (a bad colour, "0x10") and no other
    // program wrote it meanwhile; every other key keeps what the file has.
    // The recent logs are merged (MergeRecentLogs). Nothing is written when
    // that changes nothing, nor when Load's report said to keep the file.
    // Throws EInOutError "nach %s kann nicht geschrieben werden" (%s the full
    // name, Code the errno).
    void Save(const TVelomarOptions& options);

    // What the user reads after Save failed with Err (Windows-1252, lines
    // separated by CR): the file, why, and that the settings are lost.
    std::string SaveFailureMessage(int err) const;

private:
    std::string fileName_;
    bool keep_ = false;
    // The file as Load found it or Save left it, what its keys meant to this
    // program then, and the keys of the options at that moment, with their
    // recent logs.
    TIniFile found_;
    TIniFile meant_;
    TIniFile written_;
    std::vector<std::string> recent_;
};

// The recent logs, newest first, of a program that read Base at its start,
// now has Mine, and finds Theirs in the file (another program's since). The
// logs this program opened meanwhile come first, then Theirs without the logs
// this program dropped from its list; at most kMaxRecentLogs, each once.
// Theirs alone when this program's list is still Base.
std::vector<std::string> MergeRecentLogs(const std::vector<std::string>& base, const std::vector<std::string>& mine,
                                         const std::vector<std::string>& theirs);

}  // namespace velomar
