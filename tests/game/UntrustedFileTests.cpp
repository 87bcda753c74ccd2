/*
 * Feeds the level loader and the localization initializer files that are not regular, are too long
 * or hold a number no double can take, and checks that each gives one clear problem without
 * blocking. Each case carries a function that makes the bad file at a given path, along with the
 * message expected for it. The level tests put a good world beside the bad file to see that it
 * still loads. The strings tests point the assets folder at a temporary one and expect texts to
 * fall back to their keys.
 */
#include "game/Assets.h"
#include "game/LocalizationInitializer.h"
#include "game/levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/services/Strings.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

using MakeFile = std::function<void(const std::filesystem::path&)>;

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes the bytes as given, with no line ending changed.
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file as bytes; a file that does not open gives an empty string.
std::string ShippedFile(const std::string& relative) {
    std::ifstream in(Assets::Folder() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LevelFileCase {
    const char* Name;
    /// "catalogue.json", or the world file "bad.json" the catalogue names after a good one.
    const char* File;
    // Creates the bad file at the path passed in, where the test has made sure nothing stands.
    MakeFile Make;
    const char* Problem;
};

class UntrustedLevelFileTest : public ::testing::TestWithParam<LevelFileCase> {};

TEST_P(UntrustedLevelFileTest, IsOneProblemAndTheOtherWorldsLoad) {
    const LevelFileCase& c = GetParam();
    TempFolder folder;
    WriteText(folder.Path() / "catalogue.json", R"({"Worlds": ["yard.json", "bad.json"]})");
    WriteText(folder.Path() / "yard.json", ShippedFile("levels/yard.json"));
    std::filesystem::path bad = folder.Path() / c.File;
    // When the case is about the catalogue, the good one written above has to go first, since a
    // FIFO cannot be made at a path in use. For bad.json there is nothing to remove, which is no
    // error.
    std::filesystem::remove(bad);
    c.Make(bad);

    std::vector<DataError> problems;
    CatalogueDef catalogue;
    // Opening a FIFO that has no writer blocks, and an endless device never reaches its end, so
    // the load runs inside a helper that reports whether it got through.
    EXPECT_TRUE(HostileFile::RunsUnblocked(bad, [&] {
        Result<CatalogueDef> read = LevelLoader::LoadCatalogue(folder.Path());
        problems = read.Errors();
        // A catalogue that cannot be read becomes an empty one, so the world count below is 0.
        catalogue = read.ValueOr({});
    })) << "reading the levels blocked";
    bool badWorld = std::string(c.File) == "bad.json";
    // A bad world costs only itself and yard.json still counts, giving 1. A bad catalogue leaves
    // no world names to follow, giving 0.
    EXPECT_EQ(catalogue.Worlds.size(), badWorld ? 1u : 0u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].File, bad.string());
    EXPECT_EQ(problems[0].Path, "");
    EXPECT_EQ(problems[0].Message, c.Problem);
}

// One byte over the cap is the smallest file refused for its size: 4194304 + 1 is the 4194305 of
// the message. 1e309 is well-formed JSON, but the largest double is about 1.8e308, so it fails as
// a number and not as syntax.
INSTANTIATE_TEST_SUITE_P(
    Files, UntrustedLevelFileTest,
    ::testing::Values(
        LevelFileCase{"WorldIsAFifo", "bad.json", HostileFile::Fifo,
                      "the file is not a regular file"},
        LevelFileCase{"WorldLinksToAnEndlessDevice", "bad.json", HostileFile::EndlessDevice,
                      "the file is not a regular file"},
        LevelFileCase{"WorldOverTheCap", "bad.json",
                      [](const auto& p) { HostileFile::Sized(p, LevelLoader::MAX_FILE_BYTES + 1); },
                      "the file is 4194305 bytes long, more than 4194304"},
        LevelFileCase{"WorldWithANumberPastADouble", "bad.json",
                      [](const auto& p) { WriteText(p, R"({"Name": "W", "Fog": 1e309})"); },
                      "[json.exception.out_of_range.406] number overflow parsing '1e309'"},
        LevelFileCase{"CatalogueIsAFifo", "catalogue.json", HostileFile::Fifo,
                      "the file is not a regular file"},
        LevelFileCase{"CatalogueLinksToAnEndlessDevice", "catalogue.json",
                      HostileFile::EndlessDevice, "the file is not a regular file"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct StringsFileCase {
    const char* Name;
    MakeFile Make;
    const char* Reason;
};

// EngineFixture is a gtest fixture already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UntrustedStringsFileTest : public EngineFixture,
                                 public ::testing::WithParamInterface<StringsFileCase> {
protected:
    ~UntrustedStringsFileTest() override {
        // The override and the loaded strings are global. The temporary folder was removed when
        // the test body ended, so a later test must not be left pointing at it.
        Assets::SetOverride({});
        TavrinLocalization::Strings::Clear();
    }
};

TEST_P(UntrustedStringsFileTest, IsLoggedAndTextsShowTheirKeys) {
    TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "strings");
    std::filesystem::path file = assets.Path() / "strings" / "strings.tsv";
    GetParam().Make(file);
    // Set once the bad file is in place and before Init, which reads the strings from the assets
    // folder.
    Assets::SetOverride(assets.Path());

    LocalizationInitializer initializer;
    EXPECT_TRUE(HostileFile::RunsUnblocked(file, [&] { initializer.Init(); }))
        << "reading the strings blocked";
    EXPECT_EQ(Log::Console().CountStartingWith(
                  LogType::Error, "Strings file " + file.string() + " cannot be used (" +
                                      GetParam().Reason + "); texts show their keys"),
              1);
    // A key with no text loaded comes back as itself, so the game has something to show.
    EXPECT_EQ(TavrinLocalization::Strings::Get("LEVEL"), "LEVEL");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UntrustedStringsFileTest,
    ::testing::Values(StringsFileCase{"Fifo", HostileFile::Fifo, "the file is not a regular file"},
                      StringsFileCase{"LinkToAnEndlessDevice", HostileFile::EndlessDevice,
                                      "the file is not a regular file"},
                      StringsFileCase{"OverTheCap",
                                      [](const auto& p) {
                                          // The cap plus one byte: 1048576 + 1 gives the 1048577
                                          // in the expected reason.
                                          HostileFile::Sized(
                                              p, TavrinLocalization::Strings::MAX_FILE_BYTES + 1);
                                      },
                                      "the file is 1048577 bytes long, more than 1048576"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
