/*
 * Puts three debug actions on the panel and carries them out. OnStartup has to run first, since it
 * creates the object that the panel's callbacks use. Two actions just open a service's own screen;
 * SaveLogs writes the console to a file, reads it back and puts the text on the clipboard.
 */
#include "services/DebugOptions.h"

#include "economy/CurrencyManager.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DebugPanel.h"
#include "platform/services/Services.h"
#include "platform/services/SystemShell.h"
#include "platform/services/TavrinGDPR.h"
#include "platform/storage/Storage.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace clawline {

namespace {

DataError FileError(const std::filesystem::path& file, std::string message) {
    return DataError(file.string(), "", std::move(message));
}

// Joining with the path operator would discard the storage folder, because a name with a leading
// separator counts as rooted.
std::filesystem::path UnderStorage(std::string_view relative) {
    // The names start with a separator, as the log folder's do; appended as text, not joined.
    return std::filesystem::path(Storage::PersistentDataPath().string() + std::string(relative));
}

} // namespace

void DebugOptions::OnStartup() {
    _current = std::make_unique<DebugOptions>();
    // The callbacks hold this plain pointer, so _current must keep the object alive for as long as
    // the panel can call them.
    DebugOptions* options = _current.get();
    const std::string category(CATEGORY);
    Services::Get<DebugPanel>().AddOptions(
        "DebugOptions", {{category, "ShowMaxDebugger", [options] { options->ShowMaxDebugger(); }},
                         {category, "ShowGDPR", [options] { options->ShowGDPR(); }},
                         {category, "SaveLogs", [options] { options->SaveLogs(); }}});
}

void DebugOptions::ShowMaxDebugger() {
    Services::Get<AdNetwork>().ShowMediationDebugger();
}

void DebugOptions::ShowGDPR() {
    Services::Get<TavrinGDPR>().Show();
}

Status DebugOptions::SaveLogs() {
    // The file holds the console as it stood when the player asked, not the lines saving adds.
    const std::vector<LogEntry> console(Log::Console().Entries().begin(),
                                        Log::Console().Entries().end());
    Log::Info("PlayerData: " + PersistentData::ToJsonText(PersistentData::PlayerData()));

    const std::filesystem::path folder = UnderStorage(LOG_FOLDER);
    const std::filesystem::path file = UnderStorage(LOG_FILE);
    // Logs the error and hands it back, so each failing step can leave with a single return.
    auto fail = [](DataError error) -> Status {
        Log::Error("[Debug] The logs cannot be saved: " + error.ToString());
        return error;
    };
    std::error_code code;
    // A folder that already exists is not an error, nor is a missing old file in the remove below;
    // with the error code, failures come back as values instead of exceptions.
    std::filesystem::create_directories(folder, code);
    if (code) return fail(FileError(folder, "cannot create the folder: " + code.message()));
    std::filesystem::remove(file, code);
    if (code) return fail(FileError(file, "cannot delete the old file: " + code.message()));
    {
        // The stream lives in its own block so that it is closed, and its buffer flushed, before
        // the file is opened for reading.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out) return fail(FileError(file, "cannot be written"));
        for (const LogEntry& entry : console) {
            out << fmt::format("{0} : {1} : count: {2}\n", LogTypeName(entry.Type), entry.Message,
                               entry.RepeatCount)
                << entry.StackTrace << "\n\n";
            if (!out) return fail(FileError(file, "cannot be written to the end"));
        }
    }
    std::ifstream in(file, std::ios::binary);
    // The file is already written at this point; only the clipboard copy is given up.
    if (!in) return fail(FileError(file, "cannot be read back"));
    std::ostringstream text;
    text << in.rdbuf();
    Services::Get<SystemShell>().SetClipboardText(text.str());
    return Success{};
}

// Raises both events for one change; the second wraps the name in an arguments object, built only
// if someone listens.
void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    if (PropertyChanged.HasSubscribers()) PropertyChanged.Invoke(*this, propertyName);
    if (StandardPropertyChanged.HasSubscribers())
        StandardPropertyChanged.Invoke(*this, PropertyChangedEventArgs{propertyName});
}

void DebugOptions::Add1000Currency() {
    CurrencyManager::Transaction(BankTransaction::Give, 1000);
}

} // namespace clawline
