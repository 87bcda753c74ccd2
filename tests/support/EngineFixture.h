#pragma once

#include "platform/engine/Engine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace clawline::test {

/// A fresh storage folder, removed again at the end of the test.
class TempFolder final {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Every test gets its own engine, an empty console, a fixed seed, a fresh storage folder and
/// fresh recording null back ends for the outside services.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    Engine& GetEngine() { return *_engine; }
    Scene& GetScene() { return _engine->GetScene(); }
    /// Frames at 60 fps unless a delta is given.
    void Step(int frames = 1, float delta = 1.0f / 60.0f) { _engine->RunFrames(frames, delta); }
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    const std::filesystem::path& DataFolder() const { return _folder->Path(); }
    /// Restart as a new process would: a new engine over the same storage folder. The service
    /// recorders stay, so a test can read what both runs asked.
    void RestartEngine();

private:
    std::unique_ptr<TempFolder> _folder;
    std::unique_ptr<Engine> _engine;
};

} // namespace clawline::test
