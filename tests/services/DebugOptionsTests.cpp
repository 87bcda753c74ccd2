/*
 * Presses the debug panel's entries, saves the console to a file and the clipboard, and raises
 * property changes, all against recording null services. The fixture starts the options, loads the
 * player data and then empties the console, so a test sees just what it logs itself. Saved text is
 * read back from disk and held against the clipboard, since one save fills both.
 */
#include "game/GameFixture.h"
#include "platform/core/Log.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullDebugPanel.h"
#include "platform/services/NullSystemShell.h"
#include "platform/services/NullTavrinGDPR.h"
#include "platform/services/Services.h"
#include "platform/storage/Storage.h"
#include "services/DebugOptions.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace clawline::test {
namespace {

class DebugOptionsTest : public GameFixture {
protected:
    // Clearing comes last: whatever startup and loading log would otherwise turn up in the saved
    // text, which the tests compare exactly.
    DebugOptionsTest() {
        DebugOptions::OnStartup();
        PersistentData::Load();
        Log::Console().Clear();
    }
    ~DebugOptionsTest() override { DebugOptions::ResetForTesting(); }

    DebugOptions& Options() { return *DebugOptions::Current(); }
    std::filesystem::path LogFile() const { return DataFolder() / "Logs" / "debug.txt"; }
    // Binary mode keeps line ends as they were written. A missing file also reads as empty text,
    // so a test that expects nothing in it checks separately that it exists.
    std::string FileText() const {
        std::ifstream in(LogFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Clipboard() { return Services::Recorder<NullSystemShell>().ClipboardText(); }
};

TEST_F(DebugOptionsTest, ThePanelOffersThePublicOptionsUnderDebug) {
    auto& panel = Services::Recorder<NullDebugPanel>();
    EXPECT_EQ(panel.OptionNames(), (std::vector<std::string>{"Debug/ShowMaxDebugger",
                                                             "Debug/ShowGDPR", "Debug/SaveLogs"}));
    EXPECT_TRUE(panel.Press("ShowMaxDebugger"));
    EXPECT_EQ(Services::Recorder<NullAdNetwork>().Calls.Count("ShowMediationDebugger"), 1);
    EXPECT_TRUE(panel.Press("ShowGDPR"));
    EXPECT_EQ(Services::Recorder<NullTavrinGDPR>().Calls.Count("Show"), 1);
    EXPECT_FALSE(panel.Press("Add1000Currency")) << "not offered";
}

TEST_F(DebugOptionsTest, AnEmptyConsoleSavesAnEmptyFileAndStillLogsThePlayerRecord) {
    ASSERT_TRUE(Options().SaveLogs());
    EXPECT_TRUE(std::filesystem::is_regular_file(LogFile()));
    EXPECT_EQ(FileText(), "");
    // An empty clipboard looks like one never set, so the count is what proves the copy.
    EXPECT_EQ(Services::Recorder<NullSystemShell>().Calls.Count("SetClipboardText"), 1);
    EXPECT_EQ(Clipboard(), "");
    EXPECT_TRUE(Log::Console().Contains(LogType::Log,
                                        "PlayerData: " + PersistentData::ToJsonText(Record())));
}

TEST_F(DebugOptionsTest, EachEntryIsWrittenOnceWithItsTypeRepeatCountAndStackTrace) {
    for (int i = 0; i < 3; ++i)
        Log::Warning("the sky is falling");
    Log::Write(LogType::Exception, "boom", "at Claw.Fire()\nat Frame()");
    // An entry is type, message and count, a line end, the stack trace and two more line ends.
    // Without a trace the three line ends meet, as after the three warnings folded into one.
    const std::string expected = "Warning : the sky is falling : count: 3\n\n\n"
                                 "Exception : boom : count: 1\nat Claw.Fire()\nat Frame()\n\n";
    ASSERT_TRUE(Options().SaveLogs());
    EXPECT_EQ(FileText(), expected);
    EXPECT_EQ(Clipboard(), expected);

    // The first save also logged the player record, so the console is emptied again to leave just
    // the new entry.
    Log::Console().Clear();
    Log::Info("after");
    ASSERT_TRUE(Options().SaveLogs());
    EXPECT_EQ(FileText(), "Log : after : count: 1\n\n\n") << "the file starts over";
}

TEST_F(DebugOptionsTest, AFileErrorEndsSavingWithItAndCopiesNothing) {
    // A folder where the file should go cannot be deleted as a file nor written.
    std::filesystem::create_directories(LogFile() / "in the way");
    Log::Info("kept");
    const Status saved = Options().SaveLogs();
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.ErrorText().find("debug.txt"), std::string::npos) << saved.ErrorText();
    // The file comes first and its failure ends the save, so the clipboard is not touched.
    EXPECT_EQ(Services::Recorder<NullSystemShell>().Calls.Count("SetClipboardText"), 0);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[Debug] The logs cannot be saved"),
              1);
}

TEST_F(DebugOptionsTest, PropertyChangesReachBothEventsAndHandlersComeAndGoFromAnyThread) {
    std::vector<std::string> seen;
    EventHandlerId own =
        Options().PropertyChanged.Add([&](DebugOptions& sender, const std::string& name) {
            EXPECT_EQ(&sender, &Options());
            seen.push_back("own " + name);
        });
    Options().StandardPropertyChanged.Add([&](DebugOptions&, const PropertyChangedEventArgs& e) {
        seen.push_back("standard " + e.PropertyName);
    });
    Options().OnPropertyChanged("Volume");
    EXPECT_EQ(seen, (std::vector<std::string>{"own Volume", "standard Volume"}));

    // Four threads add and remove 200 handlers each on the same event. They are joined first, so
    // the change below is raised with nobody altering the list.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 200; ++i)
                Options().PropertyChanged.Remove(
                    Options().PropertyChanged.Add([](auto&, auto&) {}));
        });
    for (std::thread& thread : threads)
        thread.join();
    Options().PropertyChanged.Remove(own);
    seen.clear();
    // The standard handler stays registered and refers to a local of this test, so nothing may
    // raise a change between the end of the test and the fixture's reset.
    Options().OnPropertyChanged("Speed");
    EXPECT_EQ(seen, (std::vector<std::string>{"standard Speed"})) << "no handler lost or left";
}

} // namespace
} // namespace clawline::test
