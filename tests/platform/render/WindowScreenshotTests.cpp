#include "platform/graphics/PngFile.h"
#include "scenes/TestScene.h"
#include "support/EngineFixture.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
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

/// One run of the real program in a real (virtual) window, shared by the checks below: the
/// picture of its 30th frame, or why there is none.
class WindowScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
            _skip = "xvfb-run is not installed, so there is no display for a window";
            return;
        }
        _folder = std::make_unique<test::TempFolder>();
        auto shot = _folder->Path() / "shot.png";
        auto log = _folder->Path() / "run.log";
        // Mesa and SDL keep a few allocations until exit that LeakSanitizer would report.
        std::string command =
            "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
            std::string(CLAWLINE_APP_PATH) + "' --screenshot '" + shot.string() +
            "' --test-scene --at-frame 30 --frames 31 --fixed-delta 0.0166667 --data-dir '" +
            (_folder->Path() / "data").string() + "' > '" + log.string() + "' 2>&1";
        int rc = std::system(command.c_str());
        _output = ReadText(log);
        if (rc != 0 && (_output.find("cannot open the window") != std::string::npos ||
                        _output.find("Xvfb failed") != std::string::npos)) {
            _skip = "no display could be had:\n" + _output;
            return;
        }
        if (rc != 0) {
            _failure = "the program failed (" + std::to_string(rc) + "):\n" + _output;
            return;
        }
        std::string error;
        _image = PngFile::Read(shot, &error);
        if (!_image) _failure = error + "\n" + _output;
    }

    static void TearDownTestSuite() {
        _image.reset();
        _folder.reset();
    }

    void SetUp() override {
        if (!_skip.empty()) GTEST_SKIP() << _skip;
        ASSERT_TRUE(_failure.empty()) << _failure;
        ASSERT_NE(_image, nullptr);
    }

    const Texture& Image() const { return *_image; }

    /// Pixels of a screen rectangle (origin bottom-left, ends excluded) that pass a test.
    template <typename Pred> int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(Bytes(x, y))) ++n;
        return n;
    }

    std::array<int, 3> Bytes(int x, int y) const {
        const auto& px = _image->Pixels();
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_image->Width()) +
                         static_cast<std::size_t>(x)) *
                        4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    static inline std::unique_ptr<test::TempFolder> _folder;
    static inline std::shared_ptr<Texture> _image;
    static inline std::string _output;
    static inline std::string _skip;
    static inline std::string _failure;
};

bool Near(const std::array<int, 3>& c, std::array<int, 3> target, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(c[i] - target[i]) > tolerance) return false;
    return true;
}

// The test scene must come out drawn, the right size, with sky at the top, something other
// than sky in the middle and the glowing chain.
TEST_F(WindowScreenshot, TestSceneIsDrawnUnderAVirtualDisplay) {
    const Texture& image = Image();
    ASSERT_EQ(image.Width(), 540);
    ASSERT_EQ(image.Height(), 960);

    std::set<std::uint32_t> colours;
    int glowing = 0;
    const auto& px = image.Pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(px[i]) << 16 | px[i + 1] << 8 | px[i + 2]);
        if (px[i] < 115 && px[i + 1] > 140 && px[i + 2] > 190) ++glowing;
    }
    EXPECT_GT(colours.size(), 500u) << "a blank or flat picture";

    ColorRGBA top = image.GetPixel(270, 955);
    ColorRGBA centre = image.GetPixel(270, 480);
    ColorRGBA bottom = image.GetPixel(270, 5);
    EXPECT_LT(DistanceFromSky(top), 0.06f) << "the top of the picture is sky";
    EXPECT_GT(DistanceFromSky(centre), 0.1f) << "the centre shows the scene, not sky";
    EXPECT_GT(DistanceFromSky(bottom), 0.1f) << "the bottom shows the ground";
    EXPECT_GT(glowing, 50) << "the glowing cyan chain is missing";
}

// The sample interface over the scene. Its canvas matches the 1080-unit reference width, so on
// this 540-pixel window one unit is half a pixel and the places below are the sample screen's
// layout halved: the panel spans x 40..500, y 150..810.
TEST_F(WindowScreenshot, SampleInterfaceIsDrawnOverTheScene) {
    // A strip of the panel's left margin, where no widget lies: the dark panel, 88% opaque,
    // whatever sky or sand is behind it (each channel between 0.88 of the panel's colour and
    // that plus 12% of white).
    const int strip = 38 * 350;
    int panel = Count(46, 300, 84, 650, [](const std::array<int, 3>& c) {
        return c[0] >= 25 && c[0] <= 61 && c[1] >= 32 && c[1] <= 67 && c[2] >= 56 && c[2] <= 92;
    });
    EXPECT_GT(panel, strip * 95 / 100) << "the rounded panel does not cover the scene";

    // The title: big white letters with a dark outline.
    int white = Count(60, 725, 480, 786, [](const std::array<int, 3>& c) {
        return c[0] >= 235 && c[1] >= 235 && c[2] >= 235;
    });
    int outline = Count(60, 725, 480, 786, [](const std::array<int, 3>& c) {
        return Near(c, {13, 13, 26}, 20);
    });
    EXPECT_GT(white, 1500) << "the title's letters are missing";
    EXPECT_GT(outline, 500) << "the title has no dark outline";

    // The coin count: gold digits on the left of the centre, the inline coin on the right.
    auto gold = [](const std::array<int, 3>& c) {
        return c[0] > 200 && c[1] > 140 && c[1] < 220 && c[2] < 100;
    };
    EXPECT_GT(Count(60, 665, 290, 716, gold), 200) << "the gold coin count is missing";
    EXPECT_GT(Count(300, 665, 480, 716, gold), 200) << "the inline coin is missing";

    // The play button, green, with its darker edge right under the face.
    const std::array<int, 3> face{69, 204, 82};
    const std::array<int, 3> edge{31, 122, 43};
    int lowestFace = -1;
    for (int y = 280; y < 420 && lowestFace < 0; ++y)
        if (Near(Bytes(270, y), face, 12)) lowestFace = y;
    ASSERT_GE(lowestFace, 0) << "no green button face in the middle of the panel";
    int edgeBelow = Count(200, lowestFace - 12, 340, lowestFace,
                          [&](const std::array<int, 3>& c) { return Near(c, edge, 12); });
    EXPECT_GT(edgeBelow, 140 * 4) << "the button's darker bottom edge is missing";
    EXPECT_GT(Count(200, lowestFace, 340, lowestFace + 60,
                    [](const std::array<int, 3>& c) { return c[0] >= 235 && c[2] >= 235; }),
              200)
        << "the button's caption is missing";
}

// The test scene repeats a handful of meshes in many places (shapes, chain links, debris) under
// an interface of panels and labels. Drawn one call per piece it took 167 calls; instanced, and
// with what stands still merged, it must stay a few dozen.
TEST_F(WindowScreenshot, RepeatedMeshesAreDrawnInAFewCalls) {
    const std::string marker = "last frame: ";
    const std::size_t at = _output.rfind(marker);
    ASSERT_NE(at, std::string::npos) << "the program did not say its draw calls:\n" << _output;
    const int calls = std::atoi(_output.c_str() + at + marker.size());
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 40);
}

} // namespace
} // namespace clawline
