#include "settings/settings_file.h"

#include <algorithm>
#include <filesystem>

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/replace_file.h"

namespace velomar {

namespace {

constexpr const char* RecentSection = "RecentLogs";

constexpr std::string_view CannotSave = "Die Einstellungsdatei %s kann nicht geschrieben werden.";
constexpr std::string_view SettingsLost = "Die Einstellungen dieser Sitzung werden nicht gespeichert.";

std::string FullFileName(const std::string& fileName) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : full.string();
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// How many logs at the head of Mine this program opened since Base: Mine
// without them is what is left of Base, in Base's order.
std::size_t OpenedSince(const std::vector<std::string>& base, const std::vector<std::string>& mine) {
    std::size_t i = mine.size();
    std::size_t j = base.size();
    while (i > 0) {
        std::size_t k = j;
        while (k > 0 && base[k - 1] != mine[i - 1]) --k;
        if (k == 0) break;
        j = k - 1;
        --i;
    }
    return i;
}

// The options' keys as Save writes them.
TIniFile KeysOf(const TVelomarOptions& options) {
    TIniFile keys;
    options.SaveToIni(keys);
    return keys;
}

}  // namespace

std::vector<std::string> MergeRecentLogs(const std::vector<std::string>& base, const std::vector<std::string>& mine,
                                         const std::vector<std::string>& theirs) {
    std::vector<std::string> merged;
    const auto add = [&merged](const std::string& name) {
        if (merged.size() < TVelomarOptions::kMaxRecentLogs && !name.empty() && !Contains(merged, name))
            merged.push_back(name);
    };
    if (mine == base) {
        for (const std::string& name : theirs) add(name);
        return merged;
    }
    const std::size_t opened = OpenedSince(base, mine);
    for (std::size_t i = 0; i < opened; ++i) add(mine[i]);
    for (const std::string& name : theirs) {
        // A log this program took off its list stays off.
        if (!Contains(base, name) || Contains(mine, name)) add(name);
    }
    return merged;
}

TSettingsFile::TSettingsFile(std::string fileName) : fileName_(std::move(fileName)) {}

TSettingsReport TSettingsFile::Load(TVelomarOptions& options) {
    found_ = TIniFile(fileName_);
    const TSettingsReport report = options.LoadFromFile(found_);
    keep_ = report.KeepFile;
    written_ = KeysOf(options);
    meant_ = written_;
    recent_ = options.RecentLogs;
    return report;
}

void TSettingsFile::Save(const TVelomarOptions& options) {
    if (keep_) return;
    const std::string fullName = Utf8ToCp1252(FullFileName(fileName_));
    // Whoever holds the lock reads and writes the file as a whole.
    const TFileLock lock(FollowLinks(fileName_) + ".lock");
    TIniFile now(fileName_);
    // Unreadable now: writing over it would lose what it holds.
    if (now.State() == TIniFileState::Unreadable)
        throw EInOutError(FormatMessage(msg::CannotWrite, fullName), now.ReadError());
    const std::string before = now.Text();

    TVelomarOptions merged = options;
    if (now.SectionExists(RecentSection)) {
        TVelomarOptions theirs;
        theirs.LoadDesktopFromIni(now);
        merged.RecentLogs = MergeRecentLogs(recent_, options.RecentLogs, theirs.RecentLogs);
    }
    const TIniFile values = KeysOf(merged);
    for (const TIniEntry& key : values.Entries()) {
        const auto value = [&key](const TIniFile& ini) { return ini.ReadString(key.Section, key.Key, ""); };
        const bool changedHere = value(written_) != value(values);
        const bool missing = !now.ValueExists(key.Section, key.Key);
        const bool changedThere = !found_.ValueExists(key.Section, key.Key) || value(found_) != value(now);
        // A text this program read otherwise than it writes it ("Rosa" taken
        // as the default, "0x10" as 16): written anew, unless another program
        // has written it since.
        const bool rewritten = value(found_) != value(meant_);
        // The merged list holds what the file has: written whole.
        const bool recent = key.Section == RecentSection;
        if (recent || changedHere || missing || (!changedThere && rewritten))
            now.WriteString(key.Section, key.Key, key.Value);
    }
    if (!now.Exists() || now.State() != TIniFileState::Read || now.Text() != before) now.UpdateFile();
    written_ = KeysOf(options);
    // What the file says now, as this program reads it.
    TVelomarOptions read = options;
    read.LoadFromIni(now);
    meant_ = KeysOf(read);
    found_ = std::move(now);
    recent_ = options.RecentLogs;
}

std::string TSettingsFile::SaveFailureMessage(int err) const {
    std::string message = FormatMessage(CannotSave, Utf8ToCp1252(FullFileName(fileName_)));
    message += '\r';
    message += WriteFailureReason(err, fileName_);
    message += '\r';
    message += SettingsLost;
    return message;
}

}  // namespace velomar
