#include "platform/core/Log.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the in-memory console; echoing every line to stderr only buries failures.
    if (!std::getenv("CLAWLINE_TEST_LOG")) clawline::Log::SetEchoToStderr(false);
    // Suites without an engine fixture get recorders too, never a missing service.
    clawline::Services::InstallNullBackEnds();
    return RUN_ALL_TESTS();
}
