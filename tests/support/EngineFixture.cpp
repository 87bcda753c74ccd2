/*
 * Gives a test a private storage folder and a running engine, and puts the process-wide state back
 * afterwards. Construction sets storage, preferences and services before it makes the engine, so
 * the engine starts on this test's folder and recorders. Teardown drops the engine first, while
 * those are still in place. The pointer methods queue input for the frames a test then runs.
 */
#include "support/EngineFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"

#include <atomic>
#include <unistd.h>

namespace clawline::test {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterised tests have a slash in their names, which would split the folder into nested
    // ones.
    for (char& c : name)
        if (c == '/') c = '_';
    _path = std::filesystem::temp_directory_path() / ("clawline-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so a failed removal ends in ec.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

EngineFixture::EngineFixture() : _folder(std::make_unique<TempFolder>()) {
    Log::Console().Clear();
    Random::SetSeed(1234);
    Storage::SetOverride(_folder->Path());
    Preferences::Reload();
    Services::InstallNullBackEnds();
    _engine = std::make_unique<Engine>();
}

EngineFixture::~EngineFixture() {
    _engine.reset();
    // What this test's components subscribed to or asked for stays with this test.
    Services::InstallNullBackEnds();
    Preferences::Reload();
    Storage::SetOverride({});
}

// The old engine goes first, so that its shutdown cannot touch what the new run loads.
void EngineFixture::RestartEngine() {
    _engine.reset();
    Preferences::Reload();
    Storage::Reset();
    _engine = std::make_unique<Engine>();
}

void EngineFixture::PointerDown(float x, float y) {
    _engine->GetInput().Queue({PointerAction::Down, {x, y}});
}
void EngineFixture::PointerMove(float x, float y) {
    _engine->GetInput().Queue({PointerAction::Move, {x, y}});
}
void EngineFixture::PointerUp(float x, float y) {
    _engine->GetInput().Queue({PointerAction::Up, {x, y}});
}

} // namespace clawline::test
