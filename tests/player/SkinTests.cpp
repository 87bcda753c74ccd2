/*
 * Dresses a claw through ClawSkins and checks what changed: the model shown, the tints, the chain
 * line, the animator and the save. SkinTest builds the models under a bare parent and holds the
 * references a controller would, so its tests run without a level. WornSkinTest and the fixtures
 * derived from it save a skin first, then load the game scene and read the result from the
 * controller, some after playing a throw. The last fixture lays out a contact sheet at several
 * window sizes. Skins are looked up by child index, which relies on the models standing in enum
 * order.
 */
#include "ClawFixture.h"
#include "game/save/PersistentData.h"
#include "platform/core/Mathf.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/SpriteLibrary.h"
#include "player/ClawAnimator.h"
#include "player/ClawSkin.h"
#include "player/ClawSkins.h"
#include "player/skins/SkinContactSheet.h"
#include "player/skins/SkinModels.h"
#include "support/EngineFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so colours that went through float
// arithmetic still match. The checks go on after a mismatch, so a failure shows which channels
// differ.
void ExpectColor(ColorRGBA actual, ColorRGBA expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

/// The claw's skin parent with all fourteen models, a chain line, and the references the
/// player controller would hold.
class SkinTest : public EngineFixture {
protected:
    SkinTest() {
        PersistentData::ResetForTesting();
        PersistentData::Load();
        Scene& scene = GetScene();
        SceneNode& parent = scene.CreateNode("SkinParent");
        SkinModels::BuildAllSkins(scene, parent);
        _skinParent = &parent;
        _chainLine = &scene.CreateNode("Chain").AddComponent<LineRenderer>();
        _chainMaterialBefore = Material::Create(ColorRGBA::Gray(), "ChainBefore");
        // The line starts with a material that belongs to no skin, so finding a skin's
        // ChainMaterial on it later proves that ClawSkins put it there.
        _chainLine->SetSharedMaterial(_chainMaterialBefore);
        // A copy of the colour table, so that a test can overwrite an entry, as ChainColorTest
        // does with entry 0, and leave ClawSkins::COLORS as it is.
        Colors.assign(ClawSkins::COLORS.begin(), ClawSkins::COLORS.end());
    }

    PlayerData& Record() { return PersistentData::PlayerData(); }
    // Bundles the fixture's members anew for each call. Skin and Animator are outputs as well as
    // inputs: tests read them back after SetSkin to see which model and animator the claw ended up
    // with.
    ClawSkins::Wearer Wearer() {
        return {_skinParent, _chainLine, Colors, Skin, Animator, Record()};
    }
    // The enum value serves as the child index. That holds as long as BuildAllSkins adds the
    // models in enum order, which the first test checks by name.
    SceneNode& Child(SkinType type) { return _skinParent->Child(static_cast<std::size_t>(type)); }
    ClawSkin& SkinOf(SkinType type) { return *Child(type).GetComponent<ClawSkin>(); }
    ColorRGBA ClawColor(SkinType type) { return SkinOf(type).Renderer->GetMaterial().Color(); }
    Material& ChainOf(SkinType type) { return *SkinOf(type).ChainMaterial; }
    LineRenderer& Line() { return *_chainLine; }

    // SetSkin is given no type or colour: it takes both from the record, so the record has to be
    // filled in first. SwapSkin differs in that it is handed the new type.
    void Wear(SkinType type, int color) {
        Record().CurrentSkin = type;
        Record().CurrentColor = color;
        ClawSkins::SetSkin(Wearer());
    }

    std::vector<ColorRGBA> Colors;
    Ref<ClawSkin> Skin;
    Ref<ClawAnimator> Animator;
    std::shared_ptr<Material> _chainMaterialBefore;

private:
    Ref<SceneNode> _skinParent;
    Ref<LineRenderer> _chainLine;
};

TEST_F(SkinTest, FourteenModelsInEnumOrderEachWithItsOwnSettings) {
    // _skinParent is private to the fixture, so the parent is reached from one of its children.
    SceneNode& parent = *Child(SkinType::Default).Parent();
    // Fatal on a mismatch, because the loop below indexes children up to SKIN_TYPE_COUNT.
    ASSERT_EQ(parent.ChildCount(), static_cast<std::size_t>(SKIN_TYPE_COUNT));
    std::set<Rarity> rarities;
    std::set<const Material*> chains;
    for (int i = 0; i < SKIN_TYPE_COUNT; ++i) {
        auto type = static_cast<SkinType>(i);
        SceneNode& node = parent.Child(static_cast<std::size_t>(i));
        SCOPED_TRACE(SkinModels::Name(type));
        EXPECT_EQ(node.Name(), SkinModels::Name(type));
        EXPECT_EQ(node.ActiveSelf(), type == SkinType::Default) << "only the default claw shows";
        ClawSkin* skin = node.GetComponent<ClawSkin>();
        ASSERT_NE(skin, nullptr);
        ASSERT_TRUE(skin->Renderer);
        // Climbing from the tinted renderer must lead back to this same skin. A renderer reference
        // copied from another model would find that model's ClawSkin instead.
        EXPECT_EQ(skin->Renderer->Node().GetComponentInParent<ClawSkin>(), skin)
            << "the tinted renderer belongs to the skin's own model";
        ASSERT_NE(skin->ChainMaterial, nullptr);
        // Sets of pointers and rarities drop duplicates, so their sizes after the loop count
        // distinct values: two skins sharing a chain material would leave the set one short.
        chains.insert(skin->ChainMaterial.get());
        EXPECT_GT(skin->ChainSize, 0.0f);
        EXPECT_FALSE(skin->Sprite.IsEmpty());
        EXPECT_TRUE(SpriteLibrary::Has(skin->Sprite.Name));
        rarities.insert(skin->Rarity);
    }
    EXPECT_EQ(rarities.size(), 3u) << "the shop has three groups to fill";
    EXPECT_EQ(chains.size(), static_cast<std::size_t>(SKIN_TYPE_COUNT))
        << "tinting one skin's chain must leave the others' alone";
}

TEST_F(SkinTest, SkinsWithMovingPartsOpenAndClose) {
    for (SkinType type : {SkinType::Default, SkinType::Hand, SkinType::BearTrap, SkinType::Teeth}) {
        SCOPED_TRACE(SkinModels::Name(type));
        ClawAnimator* animator = SkinOf(type).Animator.Get();
        ASSERT_NE(animator, nullptr);
        // ClosingRuleTest later reads these two state names from the playing animator.
        EXPECT_TRUE(animator->HasState("Open"));
        EXPECT_TRUE(animator->HasState("Close"));
        EXPECT_FALSE(animator->Prongs.empty());
    }
    EXPECT_TRUE(SkinOf(SkinType::Default).Animator->HasState("JiggleLarge"));
    EXPECT_TRUE(SkinOf(SkinType::Default).Animator->HasState("JiggleSmall"));
}

TEST_F(SkinTest, TheSavedSkinShowsInPlaceOfTheDefaultClaw) {
    // Starting from the default claw's animator makes the later comparison prove a replacement,
    // not just an assignment to an empty reference.
    Animator = SkinOf(SkinType::Default).Animator.Get();
    Wear(SkinType::Teeth, 0);
    EXPECT_TRUE(Child(SkinType::Teeth).ActiveSelf());
    EXPECT_FALSE(Child(SkinType::Default).ActiveSelf());
    EXPECT_EQ(Skin.Get(), &SkinOf(SkinType::Teeth));
    EXPECT_EQ(Animator.Get(), SkinOf(SkinType::Teeth).Animator.Get());
    // Compares the material object, not its colour: the line has to share the skin's own material
    // for a tint on ChainMaterial to show on the chain.
    EXPECT_EQ(Line().SharedMaterial(), SkinOf(SkinType::Teeth).ChainMaterial);
    // One ChainSize feeds both ends, so the chain keeps the same width along its length.
    EXPECT_FLOAT_EQ(Line().StartWidth, SkinOf(SkinType::Teeth).ChainSize);
    EXPECT_FLOAT_EQ(Line().EndWidth, SkinOf(SkinType::Teeth).ChainSize);
}

TEST_F(SkinTest, ASkinWithoutItsOwnAnimatorKeepsTheClawsAnimator) {
    ClawAnimator* claws = SkinOf(SkinType::Default).Animator.Get();
    Animator = claws;
    // The premise of the test: if the plunger got an animator of its own, the check below would no
    // longer say anything about keeping the old one.
    ASSERT_FALSE(SkinOf(SkinType::Plunger).Animator);
    Wear(SkinType::Plunger, 0);
    EXPECT_EQ(Animator.Get(), claws);
}

TEST_F(SkinTest, SwappingFromMagnetToHandHidesTheMagnetSavesAndMakesTheChainGlow) {
    Wear(SkinType::Magnet, 3);
    // SwapSkin hides the model worn until now, shows the new one and stores the choice in the
    // record. The colour stays at 3 from the Wear call, which is why the chain is compared with
    // Colors[3].
    ClawSkins::SwapSkin(Wearer(), SkinType::Hand);
    EXPECT_FALSE(Child(SkinType::Magnet).ActiveSelf());
    EXPECT_TRUE(Child(SkinType::Hand).ActiveSelf());
    EXPECT_EQ(Record().CurrentSkin, SkinType::Hand);
    // Dropping the record and loading it again makes the next check read the saved choice. Without
    // this it would see the value SwapSkin left in memory.
    PersistentData::ResetForTesting();
    PersistentData::Load();
    EXPECT_EQ(Record().CurrentSkin, SkinType::Hand) << "the choice is in the save file";
    Material& chain = ChainOf(SkinType::Hand);
    // On a glowing chain the emission and the base colour both take the tint, so both are checked.
    ExpectColor(chain.GetColor("_EmissionColor"), Colors[3]);
    ExpectColor(chain.Color(), Colors[3]);
    EXPECT_EQ(Line().SharedMaterial(), SkinOf(SkinType::Hand).ChainMaterial);
}

TEST_F(SkinTest, AClawOnlySkinLeavesTheChainAlone) {
    ASSERT_EQ(SkinOf(SkinType::Drill).ColorType, ColorType::ClawOnly);
    Material& chain = ChainOf(SkinType::Drill);
    // Taken by value before the skin is worn. The reference chain would show a later tint and make
    // the comparison pass against itself.
    ColorRGBA chainBefore = chain.Color();
    ColorRGBA emissionBefore = chain.GetColor("_EmissionColor");
    Wear(SkinType::Drill, 6);
    ExpectColor(ClawColor(SkinType::Drill), Colors[6]);
    ExpectColor(chain.Color(), chainBefore);
    ExpectColor(chain.GetColor("_EmissionColor"), emissionBefore);
}

TEST_F(SkinTest, AChainOnlyOrUntintedSkinKeepsItsClawColours) {
    for (SkinType type : {SkinType::Cactus, SkinType::Plunger}) {
        SCOPED_TRACE(SkinModels::Name(type));
        // Both colours are noted before Wear, since afterwards a wrongly applied tint could not be
        // told from the model's own colour.
        ColorRGBA before = SkinOf(type).Renderer->SharedMaterial()->Color();
        ColorRGBA chainBefore = ChainOf(type).Color();
        Wear(type, 5);
        ExpectColor(ClawColor(type), before);
        // The two skins differ here: an untinted one must leave its chain as built, while the
        // other must pass the table entry on to the chain though its claw stays as it was.
        if (SkinOf(type).ColorType == ColorType::None)
            ExpectColor(ChainOf(type).Color(), chainBefore);
        else
            ExpectColor(ChainOf(type).Color(), Colors[5]);
    }
}

TEST_F(SkinTest, TintingOneSkinLeavesAnotherThatSharesNothingUntouched) {
    // The magnet is not worn in this test, so its shared material can change only if tinting the
    // spike ball reaches a material they have in common.
    ColorRGBA magnetBefore = SkinOf(SkinType::Magnet).Renderer->SharedMaterial()->Color();
    Wear(SkinType::SpikeBall, 1);
    ExpectColor(SkinOf(SkinType::Magnet).Renderer->SharedMaterial()->Color(), magnetBefore);
}

// One skin and colour index with the chain colour they should give. ExpectedNatural picks the
// expectation: 1 is the magnet's own colour, 0 is white, -1 is the table. Hand with Color 0 and -1
// thus expects Colors[0], while Teeth with Color 0 and 0 expects white.
struct ChainColorCase {
    const char* Name;
    SkinType Skin;
    int Color;
    /// -1: the table entry at Color.
    int ExpectedNatural;
};

// SkinTest is an ordinary fixture, so the parameter interface is mixed in beside it and TEST_P can
// be used without a second setup.
class ChainColorTest : public SkinTest, public ::testing::WithParamInterface<ChainColorCase> {};

TEST_P(ChainColorTest, ColourZeroIsTheTableOrTheSkinsNaturalChain) {
    const ChainColorCase& c = GetParam();
    // An odd first entry, so a natural colour cannot match it by accident.
    Colors[0] = {0.1f, 0.2f, 0.3f, 1.0f};
    Wear(c.Skin, c.Color);
    // Worked through for the magnet: row {0, 1} expects MAGNET_CHAIN, and row {2, -1} expects
    // Colors[2], so its natural colour gives way as soon as another colour is picked.
    ColorRGBA expected = c.ExpectedNatural == 1   ? ClawSkins::MAGNET_CHAIN
                         : c.ExpectedNatural == 0 ? ColorRGBA::White()
                                                  : Colors[static_cast<std::size_t>(c.Color)];
    ExpectColor(ChainOf(c.Skin).Color(), expected);
    // The emission is compared just for skins that report a glowing chain; for the others this
    // test says nothing about it.
    if (ClawSkins::HasGlowingChain(c.Skin))
        ExpectColor(ChainOf(c.Skin).GetColor("_EmissionColor"), expected);
}

// The last argument turns a row into its test name. GoogleTest accepts letters, digits and
// underscores there and needs the names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Skins, ChainColorTest,
    ::testing::Values(ChainColorCase{"MagnetNatural", SkinType::Magnet, 0, 1},
                      ChainColorCase{"MagnetTinted", SkinType::Magnet, 2, -1},
                      ChainColorCase{"TeethNaturalWhite", SkinType::Teeth, 0, 0},
                      ChainColorCase{"HandTakesTheTable", SkinType::Hand, 0, -1},
                      ChainColorCase{"SpikeBallNaturalWhite", SkinType::SpikeBall, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SkinTest, TheMagnetsNaturalChainIsItsOwnCyan) {
    // FromBytes divides by 255, giving about 0.3922, 0.8 and 0.8784. The tolerance of 1e-6 leaves
    // room for a constant written as rounded decimals; alpha is not compared.
    ColorRGBA expected = ColorRGBA::FromBytes(100, 204, 224, 255);
    EXPECT_NEAR(ClawSkins::MAGNET_CHAIN.r, expected.r, 1e-6f);
    EXPECT_NEAR(ClawSkins::MAGNET_CHAIN.g, expected.g, 1e-6f);
    EXPECT_NEAR(ClawSkins::MAGNET_CHAIN.b, expected.b, 1e-6f);
}

TEST_F(SkinTest, TheDefaultClawIsTintedAtNinetyPercentOpacity) {
    Wear(SkinType::Default, 5);
    // WithAlpha replaces the table entry's alpha with 0.9 and keeps its red, green and blue. Claw,
    // chain and glow must agree on it.
    ColorRGBA expected = Colors[5].WithAlpha(0.9f);
    ExpectColor(ClawColor(SkinType::Default), expected);
    ExpectColor(ChainOf(SkinType::Default).Color(), expected);
    ExpectColor(ChainOf(SkinType::Default).GetColor("_EmissionColor"), expected);

    // SwapColor reads the new index from the record, so the record changes before the call. No
    // skin is passed in: the one worn is tinted again.
    Record().CurrentColor = 7;
    ClawSkins::SwapColor(Wearer());
    ExpectColor(ClawColor(SkinType::Default), Colors[7].WithAlpha(0.9f));

    // The reduced opacity must not carry over to the next skin, although the colour index is still
    // 7.
    ClawSkins::SwapSkin(Wearer(), SkinType::SpikeBall);
    EXPECT_FLOAT_EQ(ClawColor(SkinType::SpikeBall).a, 1.0f) << "only the default claw";
}

TEST_F(SkinTest, ASavedSkinThatIsNotThereFallsBackToTheDefaultClaw) {
    Scene& scene = GetScene();
    // A parent with a single model, so the index of the saved plunger points past its children.
    SceneNode& lonely = scene.CreateNode("OnlyDefault");
    SkinModels::BuildSkinModel(scene, &lonely, SkinType::Default);
    Ref<SceneNode> parent(&lonely);
    Record().CurrentSkin = SkinType::Plunger;
    Record().CurrentColor = 2;
    // Left empty on purpose: SetSkin has to dress the claw even when there is no chain line to
    // update.
    Ref<LineRenderer> line;
    ClawSkins::SetSkin({parent, line, Colors, Skin, Animator, Record()});
    ASSERT_TRUE(Skin);
    EXPECT_EQ(&Skin->Node(), &lonely.Child(0));
    EXPECT_TRUE(lonely.Child(0).ActiveSelf());
    // The 0.9 alpha belongs to the default claw's tint, so it shows that the tint followed the
    // skin really worn and not the plunger named in the record.
    EXPECT_FLOAT_EQ(Skin->Renderer->GetMaterial().Color().a, 0.9f) << "tinted as the default";
    // The fallback is SetSkin's doing. GetSkin itself answers null for a skin that is not there.
    EXPECT_EQ(ClawSkins::GetSkin(lonely, SkinType::Teeth), nullptr);
}

/// The claw as the game scene builds it, wearing a saved skin from its first frame.
class WornSkinTest : public ClawFixture {
protected:
    // The order matters: the record must be loaded before it is edited, and saved before the scene
    // is built, because the claw dresses itself while the scene loads. The two Load calls are
    // different ones, the first for the save and the last for the levels.
    void LoadWearing(SkinType skin, int color) {
        PersistentData::Load();
        PersistentData::PlayerData().CurrentSkin = skin;
        PersistentData::PlayerData().CurrentColor = color;
        PersistentData::Save();
        Load({PlainLevel(), PlainLevel()});
    }
    SceneNode& SkinNode(SkinType type) {
        return Claw().SkinParent->Child(static_cast<std::size_t>(type));
    }
};

TEST_F(WornSkinTest, TheSavedTeethShowOnTheClawsFirstFrameInPlaceOfTheDefault) {
    LoadWearing(SkinType::Teeth, 2);
    // Checked straight after loading, with no step in between. ActiveInHierarchy also needs the
    // ancestors to be active, so it proves that the teeth can be seen; for the hidden default its
    // own flag is enough.
    EXPECT_TRUE(SkinNode(SkinType::Teeth).ActiveInHierarchy());
    EXPECT_FALSE(SkinNode(SkinType::Default).ActiveSelf());
    ASSERT_TRUE(Claw().Skin);
    EXPECT_EQ(&Claw().Skin->Node(), &SkinNode(SkinType::Teeth));
    EXPECT_EQ(Claw().Animator.Get(), Claw().Skin->Animator.Get());
    EXPECT_EQ(Claw().ChainRenderer->SharedMaterial(), Claw().Skin->ChainMaterial);
    ExpectColor(Claw().Skin->ChainMaterial->Color(), ClawSkins::COLORS[2]);
}

TEST_F(WornSkinTest, TheShopsSwapGoesThroughTheClaw) {
    LoadWearing(SkinType::Magnet, 0);
    Claw().SwapSkin(SkinType::Hand);
    EXPECT_FALSE(SkinNode(SkinType::Magnet).ActiveSelf());
    EXPECT_TRUE(SkinNode(SkinType::Hand).ActiveSelf());
    EXPECT_EQ(Saved().CurrentSkin, SkinType::Hand);
    EXPECT_EQ(Claw().GetSkin(SkinType::Hand), Claw().Skin.Get());
}

/// The claw head's tilt about x, in degrees, -180..180.
float Tilt(PlayerController& claw) {
    // DeltaAngle folds the angle into the signed range, so a head reported at 300 degrees comes
    // out as -60, the value the load test expects.
    return Mathf::DeltaAngle(0, claw.SkinParent->LocalEulerAngles().x);
}

struct LoadCase {
    SkinType Skin;
    bool StaysLevel;
};

class SkinUnderLoadTest : public WornSkinTest, public ::testing::WithParamInterface<LoadCase> {};

// Skins that spear, stick to or grip what they take hold it straight out; the others tip back.
TEST_P(SkinUnderLoadTest, TipsBackWithALoadUnlessItHoldsItLevel) {
    LoadWearing(GetParam().Skin, 0);
    StartPlay();
    // Measured before the throw, so a skin that stays level is compared with its own resting tilt
    // and not with an assumed zero.
    float rest = Tilt(Claw());
    Crate(Ahead(5), &LevelNode(0));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    // Without a load the head would have no reason to tip, and the rows that stay level would pass
    // for nothing.
    ASSERT_TRUE(Claw().HasObject);
    // The tilt is read after ten steps to give it time to arrive; the half degree of tolerance
    // then accepts -60.5 to -59.5.
    Step(10);
    EXPECT_NEAR(Tilt(Claw()), GetParam().StaysLevel ? rest : -60.0f, 0.5f);
}

// The rows are written out by hand, so a new skin type needs a row of its own. Five stay level:
// magnet, meat hook, drill, blade and plunger. Test names come from SkinModels::Name.
INSTANTIATE_TEST_SUITE_P(
    Skins, SkinUnderLoadTest,
    ::testing::Values(LoadCase{SkinType::Default, false}, LoadCase{SkinType::SpikeBall, false},
                      LoadCase{SkinType::Magnet, true}, LoadCase{SkinType::MeatHook, true},
                      LoadCase{SkinType::Hand, false}, LoadCase{SkinType::BearTrap, false},
                      LoadCase{SkinType::Drill, true}, LoadCase{SkinType::Blade, true},
                      LoadCase{SkinType::Teeth, false}, LoadCase{SkinType::Unicorn, false},
                      LoadCase{SkinType::Chainsaw, false}, LoadCase{SkinType::Cactus, false},
                      LoadCase{SkinType::Swordfish, false}, LoadCase{SkinType::Plunger, true}),
    [](const auto& info) { return std::string(SkinModels::Name(info.param.Skin)); });

// One throw, with or without a crate in its path. The flag and the animation state are expected
// separately, because they can differ: HandHolding ends with the flag off at home while its state
// is still "Close".
struct ClosingCase {
    const char* Name;
    SkinType Skin;
    bool Holding;
    /// The "IsClosing" bool while the claw comes back.
    bool Closing;
    /// The animation state once home and aiming, and after throwing what it holds; null: not
    /// checked.
    const char* AtHome;
    const char* AfterThrow;
};

class ClosingRuleTest : public WornSkinTest, public ::testing::WithParamInterface<ClosingCase> {};

// The hand closes only on something to hold, and stays open whenever it holds nothing; other
// skins with moving parts shut on the way back whatever they carry.
TEST_P(ClosingRuleTest, OnTheWayBackAtHomeAndAfterTheThrow) {
    const ClosingCase& c = GetParam();
    LoadWearing(c.Skin, 0);
    StartPlay();
    if (c.Holding) Crate(Ahead(5), &LevelNode(0));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    // Confirms that the throw went as the row says, in both directions: an empty throw must not
    // have caught something either.
    ASSERT_EQ(Claw().HasObject, c.Holding);
    Step(2);
    // Taken after loading, because dressing the claw decides which animator Claw().Animator refers
    // to.
    ClawAnimator& animator = *Claw().Animator;
    EXPECT_EQ(animator.GetBool(PlayerController::IsClosing), c.Closing);
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    Step(2);
    EXPECT_FALSE(animator.GetBool(PlayerController::IsClosing)) << "aiming opens the way again";
    if (c.AtHome) {
        EXPECT_EQ(animator.CurrentState(), c.AtHome);
    }
    // Rows without an expected state after the throw end here, so the second tap happens just for
    // claws that hold something.
    if (!c.AfterThrow) return;
    // While aiming with an object in hand, a tap lets go of the object. HasObject is already false
    // before the next step.
    Tap();
    ASSERT_FALSE(Claw().HasObject);
    Step(2);
    EXPECT_EQ(animator.CurrentState(), c.AfterThrow);
}

// Among the holding rows, the hand goes from "Close" to "Open" once it has thrown, while the teeth
// stay at "Close". The default claw keeps IsClosing off even with a crate, and its states are not
// compared.
INSTANTIATE_TEST_SUITE_P(
    Skins, ClosingRuleTest,
    ::testing::Values(
        ClosingCase{"HandEmpty", SkinType::Hand, false, false, "Open", nullptr},
        ClosingCase{"HandHolding", SkinType::Hand, true, true, "Close", "Open"},
        ClosingCase{"BearTrapEmpty", SkinType::BearTrap, false, true, "Close", nullptr},
        ClosingCase{"TeethHolding", SkinType::Teeth, true, true, "Close", "Close"},
        ClosingCase{"DefaultHolding", SkinType::Default, true, false, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

struct SheetCase {
    const char* Name;
    int Width;
    int Height;
};

class SkinSheetTest : public EngineFixture, public ::testing::WithParamInterface<SheetCase> {
protected:
    // The default screen size is static, so it is noted before being changed and put back by the
    // destructor; otherwise later tests would run in this row's window. It has to be set before
    // the test body builds the sheet and its camera.
    SkinSheetTest() : _before(Camera::DefaultScreenSize()) {
        Camera::SetDefaultScreenSize(GetParam().Width, GetParam().Height);
    }
    ~SkinSheetTest() override {
        Camera::SetDefaultScreenSize(static_cast<int>(_before.x), static_cast<int>(_before.y));
    }

private:
    Vec2 _before;
};

// Every corner of every model's mesh lands inside the window, in both views of the sheet.
TEST_P(SkinSheetTest, EverySkinFitsTheWindow) {
    SkinContactSheet::Build(GetScene());
    Camera* camera = GetScene().FindComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    int slots = 0;
    for (const char* view : {"Side", "Game"}) {
        SceneNode* holder = GetScene().FindByName(view);
        ASSERT_NE(holder, nullptr) << view;
        // slots keeps counting across both views, while i starts again for each.
        for (std::size_t i = 0; i < holder->ChildCount(); ++i, ++slots) {
            SceneNode& slot = holder->Child(i);
            std::vector<MeshRenderer*> meshes = slot.GetComponentsInChildren<MeshRenderer>();
            ASSERT_FALSE(meshes.empty()) << view << " " << slot.Name();
            for (MeshRenderer* renderer : meshes) {
                const Mesh& mesh = *renderer->GetMesh();
                Vec3 lo = mesh.BoundsMin();
                Vec3 hi = mesh.BoundsMax();
                // The three bits of corner choose low or high for x, y and z. Corner 5 is binary
                // 101, so it takes hi.x, lo.y and hi.z; counting 0 to 7 visits the eight corners
                // of the box.
                for (int corner = 0; corner < 8; ++corner) {
                    Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                               corner & 4 ? hi.z : lo.z};
                    // Mesh bounds are local to the node, so the corner goes to world space first
                    // and then to the viewport, where the window spans 0 to 1 on both axes.
                    Vec3 at = camera->WorldToViewportPoint(renderer->Node().TransformPoint(local));
                    // The depth test is needed as well, since a point behind the camera can still
                    // project to coordinates between 0 and 1.
                    ASSERT_TRUE(at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1 && at.z > 0)
                        << view << " " << slot.Name() << " (" << renderer->Node().Name()
                        << ") reaches viewport " << at.x << ", " << at.y;
                }
            }
        }
    }
    // Guards against passing on empty holders: with fourteen skins, two views must give 28 slots.
    EXPECT_EQ(slots, 2 * SKIN_TYPE_COUNT);
}

// Width to height runs from 0.45 for the tall phone through 0.5625 and 1 up to about 1.78 for
// landscape, so both narrow and wide framing are covered.
INSTANTIATE_TEST_SUITE_P(Windows, SkinSheetTest,
                         ::testing::Values(SheetCase{"DefaultPortrait", 540, 960},
                                           SheetCase{"Landscape", 1280, 720},
                                           SheetCase{"Square", 800, 800},
                                           SheetCase{"TallPhone", 720, 1600}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
