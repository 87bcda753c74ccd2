/*
 * Starts the game once for each language row and checks the captions that reach the screen. The
 * fixture sets the asked language before scene 0 loads; the test then runs the engine until the
 * game scene rests in its menu state and reads text nodes by path. The override, the string
 * language and the services are static state, so the destructor puts them back for the next test.
 */
#include "game/GameFixture.h"
#include "game/LocalizationInitializer.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "platform/services/Strings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"

#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

using TavrinLocalization::Strings;

struct LanguageCase {
    const char* Name;
    const char* Asked; ///< what `--lang` was given
    const char* StartText;
    const char* ShopCaption;
    const char* TopCaption;
    // True when the asked language is not offered: English is shown and exactly one warning is
    // expected. Otherwise none may appear.
    bool Warned;
};

/// The program's start-up with a language asked for on the command line: the loading scene
/// reads the strings, then the game scene builds its views.
class LanguageTest : public test::GameFixture, public ::testing::WithParamInterface<LanguageCase> {
protected:
    LanguageTest() : _physics(GetEngine()) {
        Services::Reset();
        LocalizationInitializer::LanguageOverride = GetParam().Asked;
        UIScreen::SetSize(1080, 1920);
        SceneManager& scenes = GetEngine().Scenes();
        scenes.Register(LoadingSceneBuilder::SCENE_NAME, LoadingSceneBuilder::Build);
        scenes.Register(GameSceneBuilder::SCENE_NAME,
                        [](Scene& scene) { GameSceneBuilder::Build(scene); });
        scenes.LoadScene(0);
    }
    ~LanguageTest() override {
        LocalizationInitializer::LanguageOverride.clear();
        // Without this a French case would leave its language to whichever test runs next in the
        // process.
        Strings::SetLanguage(Strings::FALLBACK_LANGUAGE);
        Services::Reset();
    }
    std::string TextAt(const char* path) {
        SceneNode* node = GetScene().FindNode(path);
        Text* text = node ? node->GetComponent<Text>() : nullptr;
        // A missing node or text gives a message with the path, so the comparison fails readably
        // instead of dereferencing null.
        return text ? text->GetText() : std::string("(no text at ") + path + ")";
    }

private:
    PhysicsWorld _physics;
};

TEST_P(LanguageTest, TheViewsSpeakTheAskedLanguageOrEnglishWithAWarning) {
    const LanguageCase& c = GetParam();
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] {
            // Looked up again on each poll, because the manager is absent until the game scene has
            // been built.
            GameStateMgr* states = GetScene().FindComponent<GameStateMgr>();
            return states && states->CurrentState == &GameStateMgr::MenuState;
        },
        1200));
    EXPECT_EQ(TextAt("UI/UIViewMenu/SafeArea/StartText"), c.StartText);
    EXPECT_EQ(TextAt("UI/UIViewMenu/SafeArea/MenuButtons/ShopButton/Face/Caption"), c.ShopCaption);
    EXPECT_EQ(TextAt("UI/UIViewTop/SafeArea/Level/Text"), c.TopCaption);
    EXPECT_EQ(
        Log::Console().CountStartingWith(LogType::Warning, std::string("[Localization] Language ") +
                                                               c.Asked + " is not in "),
        c.Warned ? 1 : 0);
}

// "pt_BR" must find the Portuguese strings without a warning, while "xx" must fall back to English
// with one.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTest,
    ::testing::Values(
        LanguageCase{"French", "fr", "TOUCHE POUR JOUER", "BOUTIQUE", "NIVEAU 1", false},
        LanguageCase{"LocaleForm", "pt_BR", "TOQUE PARA JOGAR", "LOJA", "NÍVEL 1", false},
        LanguageCase{"English", "en", "TAP TO PLAY", "SHOP", "LEVEL 1", false},
        LanguageCase{"NotOffered", "xx", "TAP TO PLAY", "SHOP", "LEVEL 1", true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline
