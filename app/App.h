#pragma once

#include "AppOptions.h"

#include <memory>

namespace clawline {

class Engine;

/// The program: sets up storage, the seed and the engine, chooses the desktop window or the
/// headless loop, loads the first scene and runs frames until told to stop. This is the one
/// place that decides which back ends (window and renderer now; the outside services later)
/// the run gets.
class App final {
public:
    explicit App(AppOptions options);
    ~App();

    /// The process exit code.
    int Run();

private:
    void LoadFirstScene(Engine& engine);
    int RunHeadless(Engine& engine);
    int RunWindowed(Engine& engine);

    AppOptions _options;
};

} // namespace clawline
