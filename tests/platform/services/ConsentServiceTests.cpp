/*
 * Checks when the consent dialog opens, how it closes, what is stored and what the ad network is
 * told. Initialize takes the player's status, combines it with any answer kept in Preferences,
 * passes the result to the ad network and opens the dialog if an answer is still needed. The
 * fixture presses real buttons through the pointer input, and a recording ad network keeps the
 * calls it receives. Replacing the service over the same preferences stands for a new run of the
 * app.
 */
#include "platform/services/DesktopConsentDialog.h"
#include "platform/services/DesktopTavrinGDPR.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/Services.h"
#include "platform/services/Strings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace clawline {
namespace {

using TavrinLocalization::Strings;

class ConsentServiceTest : public test::EngineFixture {
protected:
    ConsentServiceTest() {
        // Press relies on this to turn pointer input into a click on a button.
        GetScene().CreateNode("EventSystem").AddComponent<EventSystem>();
        _consent = std::make_unique<DesktopTavrinGDPR>();
        // These handlers belong to this one service object. After NextRun the counters no longer
        // move, because the new service has no handlers.
        _consent->OnOpen.Add([this] { ++_opened; });
        _consent->OnClosed.Add([this] { ++_closed; });
    }
    // The string table is static, so texts loaded by one test would otherwise show up in the next.
    ~ConsentServiceTest() override { Strings::Clear(); }

    DesktopTavrinGDPR& Consent() { return *_consent; }
    /// What the ad network was told about personalised ads, in order.
    std::vector<std::string> Told() {
        return Services::Recorder<NullAdNetwork>().Calls.Of("SetHasUserConsent");
    }
    /// Presses a button of the dialog as a player would.
    void Press(const char* button) {
        // A failed ASSERT in here returns from Press alone; the calling test goes on.
        SceneNode* node = Consent().Dialog()->Dialog()->Find(std::string("Panel/") + button);
        ASSERT_NE(node, nullptr) << button;
        // Brings the layout up to date first, since the click point is read from the button's
        // bounds and the dialog may have just opened.
        Canvas::ForceUpdateCanvases();
        Vec2 at = RectTransform::Of(*node).ScreenBounds().Center();
        PointerDown(at.x, at.y);
        // The press and the release get a frame each, so that they are seen as two separate
        // events.
        Step();
        PointerUp(at.x, at.y);
        Step();
    }
    /// A new run of the app over the same preferences.
    void NextRun() {
        // The new object shares no members with the old one, so an answer it knows about must have
        // come from Preferences.
        _consent = std::make_unique<DesktopTavrinGDPR>();
        Preferences::Reload();
    }

    std::unique_ptr<DesktopTavrinGDPR> _consent;
    int _opened = 0;
    int _closed = 0;
};

TEST_F(ConsentServiceTest, WhereTheRulesApplyTheDialogAsksOnceAndTheAnswerIsKept) {
    Consent().Initialize(UserStatus::Applies);
    ASSERT_TRUE(Consent().IsDialogOpen());
    EXPECT_EQ(_opened, 1);
    SceneNode& instance = Consent().Dialog()->Node();
    EXPECT_EQ(instance.Name(), "TavrinGDPR");
    EXPECT_TRUE(instance.Children().front()->ActiveInHierarchy()) << "its first child: the dialog";
    EXPECT_EQ(Told(), (std::vector<std::string>{"SetHasUserConsent(false)"}))
        << "not personalised until the player agrees";
    Consent().Show();
    EXPECT_EQ(_opened, 1) << "a second Show while open changes nothing";

    // Ten seconds at 60 frames a second, with no timed close.
    Step(600);
    EXPECT_TRUE(Consent().IsDialogOpen()) << "in the window it waits for the player";
    Press("AcceptButton");
    EXPECT_FALSE(Consent().IsDialogOpen());
    EXPECT_FALSE(instance.Children().front()->ActiveInHierarchy());
    EXPECT_EQ(_closed, 1);
    // Consent is an optional: an unanswered one equals neither true nor false, so this also proves
    // that an answer exists.
    EXPECT_EQ(Consent().Consent(), true);
    EXPECT_EQ(Told().back(), "SetHasUserConsent(true)");

    NextRun();
    EXPECT_EQ(Consent().Status(), UserStatus::Applies);
    EXPECT_TRUE(Consent().CanShowGdpr()) << "the settings may offer it again";
    Consent().Initialize(UserStatus::Applies);
    EXPECT_FALSE(Consent().IsDialogOpen()) << "answered already";
    EXPECT_EQ(Told().back(), "SetHasUserConsent(true)");
}

struct SituationCase {
    const char* Name;
    UserStatus Status;
    // Empty means the player was never asked, which is not the same as having declined.
    std::optional<bool> Answer;
    bool Asks;
    bool Personalised;
};

class ConsentSituationTest : public ConsentServiceTest,
                             public ::testing::WithParamInterface<SituationCase> {};

TEST_P(ConsentSituationTest, DecidesWhetherToAskAndWhetherAdsMayBePersonalised) {
    const SituationCase& c = GetParam();
    // Without an answer the key is left out altogether, since a stored 0 would count as a refusal.
    if (c.Answer) Preferences::SetInt(DesktopTavrinGDPR::CONSENT_KEY, *c.Answer ? 1 : 0);
    Consent().Initialize(c.Status);
    EXPECT_EQ(Consent().IsDialogOpen(), c.Asks);
    EXPECT_EQ(Consent().Personalised(), c.Personalised);
    // Looks at the last call, the one that holds for the ads that follow.
    EXPECT_EQ(Told().back(),
              c.Personalised ? "SetHasUserConsent(true)" : "SetHasUserConsent(false)");
}

// The dialog opens in one case: the rules apply and no answer is stored. An unknown status neither
// asks nor personalises, while a player the rules don't cover gets personalised ads without being
// asked.
INSTANTIATE_TEST_SUITE_P(
    Situations, ConsentSituationTest,
    ::testing::Values(
        SituationCase{"AppliesNotAsked", UserStatus::Applies, std::nullopt, true, false},
        SituationCase{"AppliesDeclined", UserStatus::Applies, false, false, false},
        SituationCase{"AppliesAccepted", UserStatus::Applies, true, false, true},
        SituationCase{"DoesNotApply", UserStatus::DoesNotApply, std::nullopt, false, true},
        SituationCase{"UnknownIsNotPersonalised", UserStatus::Unknown, std::nullopt, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConsentServiceTest, DecliningKeepsAdsUnpersonalisedAndIsRemembered) {
    Consent().Initialize(UserStatus::Applies);
    Press("DeclineButton");
    EXPECT_EQ(_closed, 1);
    EXPECT_EQ(Consent().Consent(), false);
    EXPECT_FALSE(Consent().Personalised());
    NextRun();
    // Must be false and not empty, or the next Initialize would ask again.
    EXPECT_EQ(Consent().Consent(), false);
}

TEST_F(ConsentServiceTest, HeadlessTheDialogClosesByItselfWithoutAnAnswer) {
    Consent().ClosesByItself = true;
    Consent().DialogSeconds = 1;
    Consent().Initialize(UserStatus::Applies);
    // One second is 60 frames, so 59 falls just short of the limit and the two steps below pass
    // it.
    Step(59);
    EXPECT_TRUE(Consent().IsDialogOpen());
    Step(2);
    EXPECT_FALSE(Consent().IsDialogOpen());
    EXPECT_EQ(_closed, 1);
    EXPECT_EQ(Consent().Consent(), std::nullopt) << "nobody answered";
    EXPECT_FALSE(Preferences::HasKey(DesktopTavrinGDPR::CONSENT_KEY));

    // A timed close meant for that opening leaves a later one alone.
    Consent().Show();
    Step(30);
    Press("AcceptButton");
    Consent().Show();
    // The first timer is due at frame 60. Waiting 30 frames and pressing for 2 reopens the dialog
    // at 32, so 40 more lead to 72: past the old timer, but still 20 short of the new one.
    Step(40);
    EXPECT_TRUE(Consent().IsDialogOpen());
}

TEST_F(ConsentServiceTest, StoredValuesSomebodyEditedCountAsNeverSet) {
    // A number that is no known status, and below it text where a number belongs; both must read
    // as unset instead of being converted.
    Preferences::SetInt(DesktopTavrinGDPR::STATUS_KEY, 99);
    Preferences::SetString(DesktopTavrinGDPR::CONSENT_KEY, "yes");
    EXPECT_EQ(Consent().Status(), UserStatus::NotSet);
    EXPECT_EQ(Consent().Consent(), std::nullopt);
    EXPECT_FALSE(Consent().Personalised());
}

TEST_F(ConsentServiceTest, TheDialogSpeaksEveryLanguageOfTheStringsFile) {
    const char* assets = std::getenv("CLAWLINE_ASSETS");
    ASSERT_NE(assets, nullptr) << "ctest sets CLAWLINE_ASSETS";
    std::ifstream in(std::string(assets) + "/strings/strings.tsv");
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable file leaves the text empty and the count at 0, which stops the test before it
    // compares anything.
    ASSERT_GT(Strings::ParseStringsFile(text.str(), "strings.tsv"), 0);
    const char* keys[] = {DesktopConsentDialog::TITLE_KEY, DesktopConsentDialog::TEXT_KEY,
                          DesktopConsentDialog::ACCEPT_KEY, DesktopConsentDialog::DECLINE_KEY};
    std::vector<std::string> english;
    Strings::SetLanguage("en");
    for (const char* key : keys)
        english.push_back(Strings::Get(key));
    for (const std::string& language : Strings::Languages()) {
        Strings::SetLanguage(language);
        // Opened after the language is set, so the title is expected in that language.
        Consent().Show();
        SceneNode& dialog = *Consent().Dialog()->Dialog();
        const Text* title = dialog.Find("Panel/Title")->GetComponent<Text>();
        EXPECT_EQ(title->GetText(), Strings::Get(keys[0])) << language;
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            // A lookup that gives back its own key means the language has no text for it.
            EXPECT_NE(Strings::Get(keys[i]), keys[i]) << keys[i] << " in " << language;
            if (language != "en") {
                EXPECT_NE(Strings::Get(keys[i]), english[i])
                    << keys[i] << " is not translated into " << language;
            }
        }
        // Closes the dialog, because a Show while it is open changes nothing and the next language
        // would find the old one.
        Consent().Answer(false);
    }
}

} // namespace
} // namespace clawline
