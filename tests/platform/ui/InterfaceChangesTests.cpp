#include "platform/alloc/AllocCounter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FixedAdvanceFontMetrics.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIChanges.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace clawline {
namespace {

constexpr Vec2 CENTRE{540, 960};
using Names = std::vector<std::string>;

/// Two canvases, the lower one with a group holding two images: enough to see every kind of
/// change the kept layout and draw list must hear of.
struct Parts {
    Canvas* Low;
    Canvas* High;
    SceneNode* Group;
    CanvasGroup* Settings;
    Image* A;
    Image* B;
    Image* Top;
};

class InterfaceChangesTest : public test::UIFixture {
protected:
    Parts Build() {
        Parts p{};
        p.Low = &MakeCanvas("Low", 0);
        p.High = &MakeCanvas("High", 5);
        p.Group = &RectTransform::Create(p.Low->Node(), "Group").Node();
        p.Settings = &p.Group->AddComponent<CanvasGroup>();
        p.A = &MakeImage(*p.Group, "A", {}, {400, 400});
        p.B = &MakeImage(*p.Group, "B", {0, 600}, {200, 200});
        p.Top = &MakeImage(p.High->Node(), "Top", {0, -600}, {200, 200});
        return p;
    }

    /// The drawn graphics' names, back to front.
    Names Drawn() {
        Names names;
        for (const UIDrawItem& item : UIDrawList::Current(GetScene()))
            if (const Graphic* g = item.Target.Get()) names.push_back(g->Node().Name());
        return names;
    }
    const UIDrawItem* ItemOf(const Graphic& graphic) {
        for (const UIDrawItem& item : UIDrawList::Current(GetScene()))
            if (item.Target.Get() == &graphic) return &item;
        return nullptr;
    }
};

// A kept list that missed a change would draw (and hit) what is no longer there. Each case
// changes one thing after the list was kept and must see it in the next list.
TEST_F(InterfaceChangesTest, EveryKindOfChangeReachesTheKeptDrawList) {
    struct Case {
        const char* Name;
        std::function<void(Parts&)> Change;
        Names Expected;
    };
    const std::vector<Case> cases{
        {"node hidden", [](Parts& p) { p.A->Node().SetActive(false); }, {"B", "Top"}},
        {"graphic disabled", [](Parts& p) { p.B->SetEnabled(false); }, {"A", "Top"}},
        {"canvas disabled", [](Parts& p) { p.High->SetEnabled(false); }, {"A", "B"}},
        {"sort order field", [](Parts& p) { p.Low->SortOrder = 9; }, {"Top", "A", "B"}},
        {"destroyed", [this](Parts& p) { GetScene().Destroy(p.A->Node()); }, {"B", "Top"}},
        {"moved under a hidden branch",
         [](Parts& p) {
             SceneNode& hidden = RectTransform::Create(p.High->Node(), "Hidden").Node();
             hidden.SetActive(false);
             p.B->Node().SetParent(&hidden);
         },
         {"A", "Top"}},
        {"re-parented to the end", [](Parts& p) { p.A->Node().SetParent(nullptr); }, {"B", "Top"}},
        {"added",
         [this](Parts& p) {
             MakeImage(p.High->Node(), "New", {}, {10, 10});
         },
         {"A", "B", "Top", "New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Parts p = Build();
        ASSERT_EQ(Drawn(), (Names{"A", "B", "Top"}));
        c.Change(p);
        EXPECT_EQ(Drawn(), c.Expected);
        GetScene().Destroy(p.Low->Node());
        GetScene().Destroy(p.High->Node());
        GetScene().FlushDestroyed();
        ASSERT_TRUE(Drawn().empty());
    }
}

// Groups keep their values in plain fields; the kept list compares them.
TEST_F(InterfaceChangesTest, GroupFieldsWrittenDirectlyReachTheListAndThePointer) {
    Parts p = Build();
    ASSERT_TRUE(EventSystem::IsOverUI(CENTRE));
    p.Settings->BlocksRaycasts = false;
    EXPECT_FALSE(EventSystem::IsOverUI(CENTRE)) << "the pointer passes through the group";
    p.Settings->BlocksRaycasts = true;
    p.Settings->Alpha = 0.25f;
    ASSERT_NE(ItemOf(*p.B), nullptr);
    EXPECT_FLOAT_EQ(ItemOf(*p.B)->Alpha, 0.25f);
    EXPECT_TRUE(EventSystem::IsOverUI(CENTRE));
}

// What only moves or recolours a graphic, and setters given the values already there, must
// not count as changes: the interface would be laid out and listed again every frame.
TEST_F(InterfaceChangesTest, MovesRecoloursAndSameValuesLeaveTheInterfaceAsItWas) {
    Parts p = Build();
    RectTransform& rect = p.B->Rect();
    Button& button = p.Top->Node().AddComponent<Button>();
    (void)button;
    Text& label = RectTransform::Create(p.High->Node(), "Label").Node().AddComponent<Text>();
    label.SetText("Hello");
    Step(3);
    (void)Drawn();
    const std::uint64_t layout = UIChanges::Version();
    const std::uint64_t list = UIChanges::DrawListVersion();

    rect.SetAnchoredPosition(rect.AnchoredPosition());
    rect.SetSizeDelta(rect.SizeDelta());
    rect.Set(rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.AnchoredPosition(),
             rect.SizeDelta());
    rect.SetOffsets(rect.OffsetMin(), rect.OffsetMax());
    p.A->Node().SetLocalScale({1.5f, 1.5f, 1});
    p.A->Color = ColorRGBA{1, 0, 0, 1};
    label.SetText("Hello");
    Step(3); // buttons set their tint and canvases check their settings every late frame
    (void)Drawn();
    EXPECT_EQ(UIChanges::Version(), layout);
    EXPECT_EQ(UIChanges::DrawListVersion(), list);

    rect.SetSizeDelta({300, 300}); // a real size change lays out, but orders nothing again
    EXPECT_NE(UIChanges::Version(), layout);
    EXPECT_EQ(UIChanges::DrawListVersion(), list);
}

// The pointer test reads the kept rectangles against the nodes' current places.
TEST_F(InterfaceChangesTest, ThePointerFindsAGraphicWhereItWasMoved) {
    Parts p = Build();
    p.Top->Node().SetActive(false);
    p.B->Node().SetActive(false);
    ASSERT_TRUE(EventSystem::IsOverUI(CENTRE));
    const std::uint64_t list = UIChanges::DrawListVersion();
    p.A->Node().SetPosition({100, 100, 0});
    EXPECT_FALSE(EventSystem::IsOverUI(CENTRE));
    EXPECT_TRUE(EventSystem::IsOverUI({100, 100}));
    p.A->Rect().SetAnchoredPosition({0, 0});
    EXPECT_TRUE(EventSystem::IsOverUI(CENTRE));
    EXPECT_EQ(UIChanges::DrawListVersion(), list);
}

// A grid's fields are plain too: the next frame's layout must see them.
TEST_F(InterfaceChangesTest, AGridFieldWrittenDirectlyIsLaidOutTheNextFrame) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& area = RectTransform::Create(canvas.Node(), "Grid");
    area.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    GridLayout& grid = area.Node().AddComponent<GridLayout>();
    grid.CellSize = {100, 100};
    RectTransform& cell = RectTransform::Create(area.Node(), "Cell");
    Step();
    EXPECT_NEAR(cell.Size().x, 100, 1e-3f);
    grid.CellSize = {150, 120};
    Step();
    EXPECT_NEAR(cell.Size().x, 150, 1e-3f);
    EXPECT_NEAR(cell.Node().Position().y, 960 + 200 - 60, 1e-3f) << "top row, placed again";
}

// A label is laid out again only when something its layout depends on changes.
TEST_F(InterfaceChangesTest, ALabelIsLaidOutAgainOnlyWhenItChanges) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = RectTransform::Create(canvas.Node(), "Label");
    rect.SetSizeDelta({600, 200});
    Text& label = rect.Node().AddComponent<Text>();
    label.SetText("Level 1");
    std::vector<TextDrawRun> runs;
    auto draw = [&] {
        runs.clear();
        label.BuildDrawRuns(runs);
        return label.LayoutsBuilt();
    };
    struct Case {
        const char* Name;
        std::function<void()> Change;
        int NewLayouts;
    };
    const std::vector<Case> cases{
        {"nothing", [] {}, 0},
        {"the same text", [&] { label.SetText("Level 1"); }, 0},
        {"a move",
         [&] {
             rect.Node().SetLocalScale({2, 2, 1});
         },
         0},
        {"a colour",
         [&] {
             label.Color = ColorRGBA{1, 0, 0, 1};
         },
         0},
        {"new text", [&] { label.SetText("Level 2"); }, 1},
        {"font size", [&] { label.FontSize = 60; }, 1},
        {"rectangle size",
         [&] {
             rect.SetSizeDelta({500, 200});
         },
         1},
        {"metrics", [] { FontMetrics::Install(std::make_shared<FixedAdvanceFontMetrics>()); }, 1},
    };
    draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = draw();
        c.Change();
        EXPECT_EQ(draw() - before, c.NewLayouts);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().Text, label.GetText());
    }
    FontMetrics::Install(nullptr);
}

// The interface's own work on a frame where nothing changed: listing, laying out, hit
// testing and building what is drawn allocate nothing.
TEST_F(InterfaceChangesTest, ASteadyInterfaceAllocatesNothingToListHitOrDraw) {
    if (!AllocCounter::Available()) GTEST_SKIP() << "allocations are not counted here";
    Parts p = Build();
    p.A->Type = ImageType::Filled;
    p.A->FillMethod = ImageFillMethod::Radial360;
    p.A->SetFillAmount(0.6f);
    Text& label = RectTransform::Create(p.High->Node(), "Label").Node().AddComponent<Text>();
    label.SetText("A label long enough not to fit in a short string");
    MakeEventSystem();
    UIMesh mesh;
    std::vector<TextDrawRun> runs;
    auto frame = [&] {
        Canvas::ForceUpdateCanvases();
        (void)EventSystem::IsOverUI(CENTRE);
        (void)EventSystem::IsOverUI({5, 5});
        for (const UIDrawItem& item : UIDrawList::Current(GetScene())) {
            mesh.Clear();
            runs.clear();
            if (Graphic* g = item.Target.Get()) {
                g->BuildMesh(mesh);
                if (g->Kind() == GraphicKind::Text) static_cast<Text*>(g)->BuildDrawRuns(runs);
            }
        }
    };
    Step(2);
    frame();
    AllocSpan span;
    for (int i = 0; i < 10; ++i) {
        p.A->Node().SetLocalScale({1.0f + 0.01f * static_cast<float>(i), 1, 1});
        frame();
    }
    EXPECT_EQ(span.Elapsed(), 0u);
}

// GetComponent of a base or an interface is answered from the type a component was made as.
TEST_F(InterfaceChangesTest, BasesAndInterfacesAreFoundByTheTypeAComponentWasMadeAs) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton(canvas.Node(), "Button", {}, {100, 100});
    Text& text = RectTransform::Create(canvas.Node(), "Text").Node().AddComponent<Text>();
    for (int round = 0; round < 2; ++round) { // the second round answers from what it learned
        SCOPED_TRACE(round);
        SceneNode& node = button.Node();
        EXPECT_EQ(node.GetComponent<Graphic>(), node.GetComponent<Image>());
        EXPECT_EQ(node.GetComponent<IPointerClickHandler>(),
                  static_cast<IPointerClickHandler*>(&button))
            << "the pointer to the interface part";
        EXPECT_EQ(node.GetComponent<IPointerDownHandler>(),
                  static_cast<IPointerDownHandler*>(&button));
        EXPECT_EQ(text.Node().GetComponent<Graphic>(), &text);
        EXPECT_EQ(text.Node().GetComponent<IPointerClickHandler>(), nullptr);
        EXPECT_EQ(canvas.Node().GetComponent<Graphic>(), nullptr);
    }
}

} // namespace
} // namespace clawline
