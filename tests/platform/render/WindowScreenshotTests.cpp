#include "platform/graphics/PngFile.h"
#include "platform/graphics/TestScene.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

#ifndef CLAWLINE_APP_PATH
#error "CLAWLINE_APP_PATH names the program under test"
#endif

namespace clawline {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// How far a colour is from the sky's gradient (the segment from its bottom to its top colour).
float DistanceFromSky(ColorRGBA c) {
    ColorRGBA a = TestScene::SKY_BOTTOM;
    ColorRGBA b = TestScene::SKY_TOP;
    float abx = b.r - a.r, aby = b.g - a.g, abz = b.b - a.b;
    float t = ((c.r - a.r) * abx + (c.g - a.g) * aby + (c.b - a.b) * abz) /
              (abx * abx + aby * aby + abz * abz);
    t = Mathf::Clamp01(t);
    float dx = c.r - (a.r + abx * t), dy = c.g - (a.g + aby * t), dz = c.b - (a.b + abz * t);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The real program in a real (virtual) window: the test scene must come out drawn, the right
// size, with sky at the top, something other than sky in the middle and the glowing chain.
TEST(WindowScreenshot, TestSceneIsDrawnUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed, so there is no display for a window";
    test::TempFolder folder;
    auto shot = folder.Path() / "shot.png";
    auto log = folder.Path() / "run.log";
    // Mesa and SDL keep a few allocations until exit that LeakSanitizer would report.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                          std::string(CLAWLINE_APP_PATH) + "' --screenshot '" + shot.string() +
                          "' --at-frame 30 --frames 31 --fixed-delta 0.0166667 --data-dir '" +
                          (folder.Path() / "data").string() + "' > '" + log.string() + "' 2>&1";
    int rc = std::system(command.c_str());
    std::string output = ReadText(log);
    if (rc != 0 && (output.find("cannot open the window") != std::string::npos ||
                    output.find("Xvfb failed") != std::string::npos))
        GTEST_SKIP() << "no display could be had:\n" << output;
    ASSERT_EQ(rc, 0) << output;

    std::string error;
    auto image = PngFile::Read(shot, &error);
    ASSERT_NE(image, nullptr) << error << "\n" << output;
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);

    std::set<std::uint32_t> colours;
    int glowing = 0;
    const auto& px = image->Pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(px[i]) << 16 | px[i + 1] << 8 | px[i + 2]);
        if (px[i] < 115 && px[i + 1] > 140 && px[i + 2] > 190) ++glowing;
    }
    EXPECT_GT(colours.size(), 500u) << "a blank or flat picture";

    ColorRGBA top = image->GetPixel(270, 955);
    ColorRGBA centre = image->GetPixel(270, 480);
    ColorRGBA bottom = image->GetPixel(270, 5);
    EXPECT_LT(DistanceFromSky(top), 0.06f) << "the top of the picture is sky";
    EXPECT_GT(DistanceFromSky(centre), 0.1f) << "the centre shows the scene, not sky";
    EXPECT_GT(DistanceFromSky(bottom), 0.1f) << "the bottom shows the ground";
    EXPECT_GT(glowing, 50) << "the glowing cyan chain is missing";
}

} // namespace
} // namespace clawline
