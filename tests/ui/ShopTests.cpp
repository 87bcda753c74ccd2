/*
 * Checks the skin shop from the menu: its tabs, the three ways to get a skin, the colour switch,
 * and what it hides and gives back around itself. A test prepares the player record, runs to the
 * menu and opens the shop by its button; clicks then change the live record, the stored copy, the
 * worn skin and the buttons, and the tests compare these with each other. Rarity doubles as the
 * index of a tab, and SkinType as the index of a skin under the player's skin parent. Ads, haptics
 * and analytics are recorders, so a video pays only when a test calls PayReward.
 */
#include "economy/BombButton.h"
#include "economy/UpgradeButton.h"
#include "game/GameManager.h"
#include "game/states/GameStateMgr.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraController.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "player/Rarity.h"
#include "ui/SkinSwapButton.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewShop.h"
#include "ui/UIViewTop.h"
#include "ui/UIWorldTracker.h"
#include "ui/ViewsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

/// The skins of one rarity, in enum order.
std::vector<SkinType> SkinsOf(Rarity rarity) {
    // The position of a child under SkinParent is taken as its SkinType, so the children must
    // stand in enum order and each must carry a ClawSkin. Needs a loaded scene, because the parent
    // is reached through the manager's player.
    std::vector<SkinType> out;
    SceneNode* parent = GameManager::Instance().Player->SkinParent.Get();
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Children()[i]->GetComponent<ClawSkin>()->Rarity == rarity)
            out.push_back(static_cast<SkinType>(i));
    return out;
}

/// The shop in the menu of a player past the first stage.
class ShopTest : public ViewsFixture {
protected:
    // The common values are set first and the test's own changes after them, so a test can
    // override any of them. The callback runs inside Load, before the scene is built, which is why
    // capturing by reference is enough.
    void LoadWith(const std::function<void(PlayerData&)>& more = {}) {
        Load({{3}}, [&more](PlayerData& d) {
            d.TotalLevel = 5;
            d.TotalStage = 2;
            d.CurrentLevel = 1;
            if (more) more(d);
        });
        RunToMenu();
    }
    void OpenShop() {
        Menu().ShopButton->Click();
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(UIViewShop::IsOpen());
    }
    SkinSwapButton& ButtonOf(SkinType skin) {
        // Searches all tabs, including those not shown, so a button is found without selecting its
        // tab first.
        for (const SkinGroup& group : Shop().SkinGroup)
            for (SceneNode* child : group.Content->Node().Children())
                if (auto* button = child->GetComponent<SkinSwapButton>();
                    button && button->Id == static_cast<int>(skin))
                    return *button;
        ADD_FAILURE() << "no button for skin " << static_cast<int>(skin);
        // A reference has to be returned, so after recording the failure the current button stands
        // in and the test can run to its end.
        return *Shop().CurrentButton;
    }
    void SelectTab(Rarity rarity) {
        Shop().SkinGroup[static_cast<std::size_t>(rarity)].Button->Button->Click();
    }
    // Asks for the whole chain of parents, so a button that is on under a hidden parent does not
    // count as shown.
    bool Shows(const Ref<Button>& button) { return button->Node().ActiveInHierarchy(); }
    std::vector<std::string> Haptics() {
        return Services::Recorder<NullHaptics>().Calls.Of("Play");
    }
};

TEST_F(ShopTest, TheFirstOpeningMakesAButtonPerSkinInItsRaritysTab) {
    LoadWith([](PlayerData& d) { d.CurrentSkin = SkinType::Magnet; });
    OpenShop();
    UIViewShop& shop = Shop();
    int buttons = 0;
    for (std::size_t g = 0; g < shop.SkinGroup.size(); ++g) {
        // The expected list is read from the skins in the scene, so moving a skin to another
        // rarity needs no change here.
        const std::vector<SkinType> expected = SkinsOf(static_cast<Rarity>(g));
        EXPECT_EQ(shop.SkinGroup[g].Content->AllSkins, expected) << "tab " << g;
        std::vector<int> ids;
        for (SceneNode* child : shop.SkinGroup[g].Content->Node().Children())
            ids.push_back(child->GetComponent<SkinSwapButton>()->Id);
        EXPECT_EQ(ids.size(), expected.size());
        buttons += static_cast<int>(ids.size());
    }
    // Together with the sizes checked per tab, this means that no skin is left without a tab.
    EXPECT_EQ(buttons, SKIN_TYPE_COUNT);
    EXPECT_EQ(shop.CurrentButton->Id, static_cast<int>(SkinType::Magnet));
    EXPECT_TRUE(shop.CurrentButton->Outline->Enabled());
    EXPECT_EQ(shop.SkinCostText->GetText(), "<sprite=0> 200");
    EXPECT_EQ(shop.CurrentGroup, std::optional<std::size_t>(0));
    EXPECT_TRUE(shop.SkinGroup[0].Content->Node().ActiveSelf());
    EXPECT_FALSE(shop.SkinGroup[1].Content->Node().ActiveSelf());
    EXPECT_TRUE(Shows(shop.CoinUnlockRandom));
    EXPECT_TRUE(Shows(shop.RvUnlockButton));
    EXPECT_EQ(Services::Recorder<NullTavrinAnalytics>().Calls.Of("ShopEntered"),
              (std::vector<std::string>{R"(ShopEntered(shopName="shop"))"}));

    UIViewShop::Close();
    OpenShop();
    // The count from the first opening is held against the buttons present after the second;
    // making them again would give a larger sum.
    EXPECT_EQ(buttons, static_cast<int>(shop.SkinGroup[0].Content->Node().ChildCount() +
                                        shop.SkinGroup[1].Content->Node().ChildCount() +
                                        shop.SkinGroup[2].Content->Node().ChildCount()))
        << "made once";
}

TEST_F(ShopTest, OpenShowsTheClawUpCloseOverSeeThroughViewsAndCloseGivesAllBack) {
    LoadWith();
    UIViewTop& top = *UIViewTop::Instance();
    // Shown before the shop opens, so that its return on closing proves the earlier state was kept
    // and not just a default.
    top.ShowReset();
    SceneNode& camera = CameraController::Instance().Camera->Node();
    const Vec3 position = camera.LocalPosition();
    const Quat rotation = camera.LocalRotation();
    OpenShop();
    // No step has run, so the camera must be placed at once and not eased into position.
    EXPECT_EQ(camera.LocalPosition(), Shop().CamPos->LocalPosition());
    EXPECT_EQ(camera.LocalRotation(), Shop().CamPos->LocalRotation());
    EXPECT_EQ(Menu().GetComponent<CanvasGroup>()->Alpha, 0.0f);
    EXPECT_EQ(UIViewGame::Instance()->GetComponent<CanvasGroup>()->Alpha, 0.0f);
    EXPECT_FALSE(top.SettingsButton->Node().ActiveSelf());
    EXPECT_FALSE(top.CurrentLevelText->Node().ActiveSelf());
    EXPECT_FALSE(top.ResetButton->Node().ActiveSelf());
    EXPECT_TRUE(top.CurrencyAmountText->Node().ActiveInHierarchy()) << "the balance stays";

    Shop().CloseButton->Click();
    EXPECT_FALSE(UIViewShop::IsOpen());
    EXPECT_EQ(camera.LocalPosition(), position);
    EXPECT_EQ(camera.LocalRotation(), rotation);
    EXPECT_EQ(Menu().GetComponent<CanvasGroup>()->Alpha, 1.0f);
    EXPECT_TRUE(top.SettingsButton->Node().ActiveSelf());
    EXPECT_TRUE(top.ResetButton->Node().ActiveSelf()) << "as it was";
}

TEST_F(ShopTest, APressBesideThePanelDoesNotStartTheLevelBehindIt) {
    LoadWith();
    OpenShop();
    // Over the claw, where the play field would take it.
    PointerDown(540, 1500);
    // The press is held for three steps and followed by ten more, so a level start it had set off
    // would have time to show in the state.
    Step(3);
    PointerUp(540, 1500);
    Step(10);
    EXPECT_EQ(GameStateMgr::Instance().CurrentState, &GameStateMgr::MenuState);
}

TEST_F(ShopTest, ALockedSkinCannotBeWornAnOwnedOneIsWornAndSaved) {
    LoadWith([](PlayerData& d) { d.UnlockedSkins = {SkinType::Default, SkinType::MeatHook}; });
    OpenShop();
    SkinSwapButton& locked = ButtonOf(SkinType::SpikeBall);
    EXPECT_FALSE(locked.Button->IsInteractable());
    EXPECT_TRUE(locked.LockedIcon->ActiveSelf());
    EXPECT_FALSE(locked.Icon->Node().ActiveSelf());
    // Clicked in code on a button that is not interactable: the click itself has to be ignored,
    // not only the look of the button changed.
    locked.Button->Click();
    EXPECT_EQ(Record().CurrentSkin, SkinType::Default);

    SkinSwapButton& hook = ButtonOf(SkinType::MeatHook);
    // Taken before the click, since CurrentButton moves on to the new choice and the old button's
    // outline still has to be checked.
    SkinSwapButton& first = *Shop().CurrentButton;
    // Drops what opening the shop recorded, so the list at the end holds the choice alone.
    Services::Recorder<NullHaptics>().Calls.Clear();
    hook.Button->Click();
    // Read from the stored copy while the shop is still open, so wearing a skin must save at once.
    EXPECT_EQ(Saved().CurrentSkin, SkinType::MeatHook);
    EXPECT_EQ(Manager().Player->Skin.Get(), Manager().Player->GetSkin(SkinType::MeatHook));
    EXPECT_TRUE(hook.Outline->Enabled());
    EXPECT_FALSE(first.Outline->Enabled());
    EXPECT_EQ(Shop().CurrentButton.Get(), &hook);
    EXPECT_EQ(Haptics(), (std::vector<std::string>{"Play(Selection)"}));
}

/// The unlock controls a tab shows while it still has a skin to give.
struct TabCase {
    const char* Name;
    Rarity Tab;
    bool Coins;
    bool Video;
    bool Note;
};

// Found by GoogleTest through argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const TabCase& c, std::ostream* os) {
    *os << c.Name;
}

class ShopTabTest : public ShopTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ShopTabTest, ShowsTheUnlockControlsOfItsWay) {
    const TabCase& c = GetParam();
    LoadWith();
    OpenShop();
    // The shop opens on Common, and selecting the selected tab does nothing. Rare is therefore
    // reached by way of Epic, and Epic by way of Rare, so the switch under test also has to clear
    // a tab other than the first. Common is checked just as the shop opens.
    if (c.Tab != Rarity::Common) SelectTab(Rarity::Rare == c.Tab ? Rarity::Epic : Rarity::Rare);
    SelectTab(c.Tab);
    UIViewShop& shop = Shop();
    EXPECT_EQ(Shows(shop.CoinUnlockRandom), c.Coins);
    EXPECT_EQ(Shows(shop.RvUnlockButton), c.Video);
    EXPECT_EQ(shop.KeepPlayingText->ActiveInHierarchy(), c.Note);
    for (std::size_t g = 0; g < shop.SkinGroup.size(); ++g) {
        const bool selected = g == static_cast<std::size_t>(c.Tab);
        EXPECT_EQ(shop.SkinGroup[g].Content->Node().ActiveSelf(), selected);
        EXPECT_EQ(shop.SkinGroup[g].Button->Outline->Enabled(), selected);
        EXPECT_EQ(shop.SkinGroup[g].Button->Image->Color,
                  selected ? shop.ActiveColor : shop.NotActiveColor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, ShopTabTest,
    ::testing::Values(TabCase{"CommonForCoinsOrAVideo", Rarity::Common, true, true, false},
                      TabCase{"RareForAVideo", Rarity::Rare, false, true, false},
                      TabCase{"EpicByPlaying", Rarity::Epic, false, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShopTest, TheSelectedTabAgainDoesNothing) {
    LoadWith();
    OpenShop();
    Services::Recorder<NullHaptics>().Calls.Clear();
    // Common is the tab the shop opened on, so this click must not even buzz.
    SelectTab(Rarity::Common);
    EXPECT_TRUE(Haptics().empty());
    SelectTab(Rarity::Epic);
    EXPECT_EQ(Haptics(), (std::vector<std::string>{"Play(Selection)"}));
}

TEST_F(ShopTest, WithoutTheCoinsTheMessageFloatsUpAndATapWhileItFadesLeavesIt) {
    // 150 is below the price of 200, so the purchase is refused and leaves both coins and skins as
    // they were.
    LoadWith([](PlayerData& d) { d.Currency = 150; });
    OpenShop();
    UIViewShop& shop = Shop();
    SceneNode& message = *shop.CantAffordText;
    Text& label = *message.GetComponent<Text>();
    EXPECT_FALSE(message.ActiveSelf());
    shop.CoinUnlockRandom->Click();
    EXPECT_TRUE(message.ActiveSelf());
    EXPECT_EQ(Record().Currency, 150);
    EXPECT_EQ(Record().UnlockedSkins.size(), 1u);
    StepSeconds(0.3f);
    // The message starts at 15 and ends at 35. This height, already above 15 after 0.3 s, is what
    // the second tap is measured against.
    const float risen = message.LocalPosition().y;
    EXPECT_GT(risen, 15.0f);
    StepSeconds(0.3f);
    ASSERT_TRUE(shop.CantAffordTween.IsActive()) << "fading";
    shop.CoinUnlockRandom->Click();
    // A restart would put the message back at 15, below the height noted at 0.3 s.
    EXPECT_GT(message.LocalPosition().y, risen) << "not started again";
    // Brings the total to 0.8 s, by which time the message must stand at its end height, fully
    // transparent, although it was tapped at 0.6 s.
    StepSeconds(0.2f);
    EXPECT_NEAR(message.LocalPosition().y, 35.0f, 0.01f);
    EXPECT_EQ(label.Color.a, 0.0f);

    shop.CoinUnlockRandom->Click();
    EXPECT_EQ(label.Color.a, 1.0f) << "once it is over, a tap starts it again";
    EXPECT_NEAR(message.LocalPosition().y, 15.0f, 0.01f);
}

TEST_F(ShopTest, BuyingTheLastLockedSkinOfATabWearsItAndHidesBothUnlockButtons) {
    LoadWith();
    std::vector<SkinType> common = SkinsOf(Rarity::Common);
    const SkinType last = common.back();
    // With all but one Common skin owned, the random draw has a single candidate, so the result
    // can be named.
    common.pop_back();
    Record().UnlockedSkins = common;
    // The skin costs 200, leaving 20. That takes the balance from above the launch upgrade's 50 to
    // below it, which is what the video icons on the menu are checked for.
    Record().Currency = 220;
    // The record was changed after the menu had come up, so its buttons have to be told before
    // their state is read.
    Menu().RefreshButtons();
    OpenShop();
    ASSERT_TRUE(Shows(Shop().CoinUnlockRandom));
    UpgradeButton& launch = *Menu().LaunchPowerButton;
    EXPECT_FALSE(launch.RVImage->ActiveSelf()) << "50 coins are there";

    Shop().CoinUnlockRandom->Click();
    const PlayerData saved = Saved();
    EXPECT_EQ(saved.CurrentSkin, last);
    EXPECT_EQ(saved.UnlockedSkins.back(), last);
    EXPECT_EQ(saved.Currency, 20);
    EXPECT_EQ(Shop().CurrentButton->Id, static_cast<int>(last));
    EXPECT_FALSE(Shows(Shop().CoinUnlockRandom));
    EXPECT_FALSE(Shows(Shop().RvUnlockButton));
    EXPECT_FALSE(ButtonOf(last).LockedIcon->ActiveSelf());
    EXPECT_TRUE(launch.RVImage->ActiveSelf()) << "the menu's buttons follow the new balance";
    EXPECT_TRUE(Menu().BuyBombButton->RVImage->ActiveSelf());
}

TEST_F(ShopTest, TheVideoUnlockDrawsOnlyTheSelectedTabsUnownedSkins) {
    LoadWith();
    OpenShop();
    SelectTab(Rarity::Rare);
    const std::vector<SkinType> rare = SkinsOf(Rarity::Rare);
    // One round for each skin of the tab. If each draw is new and from this tab, the last round
    // empties it and the button must go.
    for (std::size_t n = 0; n < rare.size(); ++n) {
        Shop().RvUnlockButton->Click();
        EXPECT_EQ(Shown().back(), "Show(Rewarded, , shop_random_skin)");
        // Counted after the click and before the reward, so the new skin has to come from the
        // reward.
        const std::size_t before = Record().UnlockedSkins.size();
        PayReward();
        ASSERT_EQ(Record().UnlockedSkins.size(), before + 1);
        const SkinType got = Record().UnlockedSkins.back();
        EXPECT_NE(std::find(rare.begin(), rare.end(), got), rare.end());
        // Exactly one entry: a skin already owned must not be drawn again.
        EXPECT_EQ(std::count(Record().UnlockedSkins.begin(), Record().UnlockedSkins.end(), got), 1);
        EXPECT_EQ(Saved().CurrentSkin, got);
    }
    EXPECT_FALSE(Shows(Shop().RvUnlockButton)) << "the tab has nothing left";
}

TEST_F(ShopTest, APlayTabWithEverySkinOwnedShowsNoUnlockAndNoNote) {
    LoadWith([](PlayerData& d) {
        // Cleared first, so the loop leaves each skin in the list once.
        d.UnlockedSkins.clear();
        for (int s = 0; s < SKIN_TYPE_COUNT; ++s)
            d.UnlockedSkins.push_back(static_cast<SkinType>(s));
    });
    OpenShop();
    SelectTab(Rarity::Epic);
    EXPECT_FALSE(Shows(Shop().CoinUnlockRandom));
    EXPECT_FALSE(Shows(Shop().RvUnlockButton));
    // The note promises a skin for playing on, so it must go too when the tab has none left.
    EXPECT_FALSE(Shop().KeepPlayingText->ActiveSelf());
}

TEST_F(ShopTest, ASkinThatTakesNoColourHidesTheColourButton) {
    LoadWith([](PlayerData& d) { d.UnlockedSkins = {SkinType::Default, SkinType::Plunger}; });
    OpenShop();
    // The test rests on this property of the skin; if it changes, the test stops here instead of
    // failing further down for no clear reason.
    ASSERT_EQ(Manager().Player->GetSkin(SkinType::Plunger)->ColorType, ColorType::None);
    EXPECT_TRUE(Shows(Shop().ColorSwapButton));
    ButtonOf(SkinType::Plunger).Button->Click();
    EXPECT_FALSE(Shows(Shop().ColorSwapButton));
    ButtonOf(SkinType::Default).Button->Click();
    EXPECT_TRUE(Shows(Shop().ColorSwapButton));
}

TEST_F(ShopTest, TwoColourSwitchesAreFreeTheThirdTakesAVideoThatGivesTheNextFree) {
    LoadWith([](PlayerData& d) { d.CurrentColor = 8; });
    OpenShop();
    UIViewShop& shop = Shop();
    const int colors = static_cast<int>(Manager().Player->Colors.size());
    // The numbers below hold for ten colours, indices 0 to 9: starting from 8, two switches go to
    // 9 and then round to 0.
    ASSERT_EQ(colors, 10);
    EXPECT_FALSE(shop.ColorSwapAdIcon->ActiveSelf());
    shop.ColorSwapButton->Click();
    shop.ColorSwapButton->Click();
    EXPECT_EQ(Saved().CurrentColor, 0) << "9, then round to the first";
    // Two is the number of free switches, so from here the ad icon shows and the next switch needs
    // a video.
    EXPECT_EQ(Record().ColorsSwitched, 2);
    EXPECT_TRUE(shop.ColorSwapAdIcon->ActiveSelf());
    const ColorRGBA tinted = Manager().Player->Skin->Renderer->GetMaterial().Color();

    shop.ColorSwapButton->Click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Show(Rewarded, , color_switch)"}));
    EXPECT_EQ(Record().CurrentColor, 0) << "nothing before the video is watched";
    PayReward();
    EXPECT_EQ(Saved().CurrentColor, 1);
    // The count does not go on to 3: it starts again with the switch the video paid for counted as
    // 1, which leaves one free before the icon is due again.
    EXPECT_EQ(Saved().ColorsSwitched, 1);
    EXPECT_FALSE(shop.ColorSwapAdIcon->ActiveSelf());
    EXPECT_NE(Manager().Player->Skin->Renderer->GetMaterial().Color(), tinted);
    shop.ColorSwapButton->Click();
    EXPECT_EQ(Record().CurrentColor, 2) << "free again";
    // Still the one video from before, so the last switch asked for none.
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(ShopTest, ClosingInTheMenuReopensTheMenuWithItsTrackerAndPrompt) {
    LoadWith();
    // The menu as the shop could find it, closed behind it.
    UIViewMenu::Close();
    // The click goes straight to the button component, so it opens the shop even though the menu's
    // view is closed.
    OpenShop();
    UIViewShop::Close();
    EXPECT_TRUE(UIViewMenu::IsOpen());
    EXPECT_TRUE(Menu().StartText->ActiveSelf());
    EXPECT_TRUE(Menu().WorldTracker->Node().ActiveSelf());
    EXPECT_FALSE(UIViewGame::IsOpen());
}

TEST_F(ShopTest, ClosingBetweenLevelsReopensTheInGameView) {
    LoadWith();
    Manager().ActivateEnemies();
    GameStateMgr::Instance().SetState(GameStateMgr::GameState);
    Step(20);
    Manager().EndLevel();
    StepSeconds(1.0f);
    ASSERT_TRUE(UIViewMenu::IsOpen()) << "the buttons are back between levels";
    Menu().ShopButton->Click();
    // Closed behind the open shop, so that the view being open afterwards can only come from
    // closing the shop.
    UIViewGame::Close();
    UIViewShop::Close();
    EXPECT_TRUE(UIViewGame::IsOpen());
    // Between levels the menu's prompt and tracker stay away, unlike after closing the shop in the
    // menu state.
    EXPECT_FALSE(Menu().StartText->ActiveSelf());
    EXPECT_FALSE(Menu().WorldTracker->Node().ActiveSelf());
}

} // namespace
} // namespace clawline::test
