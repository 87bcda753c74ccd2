/*
 * Runs the app unless command-line parsing already gives an exit code.
 */
#include "App.h"

int main(int argc, char** argv) {
    clawline::AppOptions options;
    if (auto exitCode = clawline::AppOptions::Parse(argc, argv, options)) return *exitCode;
    return clawline::App(std::move(options)).Run();
}
