/*
 * Checks which hooks a component receives, in what order, and what state the node tree is left in.
 * Recorder components write their hooks into one log owned by the fixture; a test acts on nodes,
 * then Take returns and empties that log, so an expectation covers what happened since the last
 * Take. Frame hooks need a Step, while adding, enabling or activating outside a build runs its
 * hooks within the call itself. The later tests leave the log aside and look at teardown, poses
 * and lookups directly.
 */
#include "platform/scene/Ref.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline {
namespace {

/// Appends "<name>.<hook>" for every hook it receives.
class Recorder : public Component {
public:
    // Holds a reference to the log, not a copy: the recorders of a test write one sequence, so the
    // order between components can be checked too.
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    std::function<void()> OnFrameAction;

protected:
    void OnCreate() override { Add("Create"); }
    void OnEnable() override { Add("Enable"); }
    void OnDisable() override { Add("Disable"); }
    void OnFirstFrame() override { Add("FirstFrame"); }
    void OnFrame() override {
        // Logged before the action, so hooks the action sets off appear after "<name>.Frame".
        Add("Frame");
        if (OnFrameAction) OnFrameAction();
    }
    void OnLateFrame() override { Add("LateFrame"); }
    void OnDestroy() override { Add("Destroy"); }

private:
    void Add(const char* hook) { _log.push_back(_name + "." + hook); }
    std::vector<std::string>& _log;
    std::string _name;
};

// The log outlives the engine (bases are destroyed last-first), so teardown hooks can write.
struct HookLog {
    std::vector<std::string> log;
};

class LifecycleTest : public HookLog, public test::EngineFixture {
protected:
    // Empties the same vector object instead of replacing it, which keeps the reference inside
    // each Recorder valid.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Hooks = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInFrameOrderAndFirstFrameOnce) {
    SceneNode& node = GetScene().CreateNode("A");
    node.AddComponent<Recorder>(log, "a");
    EXPECT_EQ(Take(), (Hooks{"a.Create", "a.Enable"})); // at once on a live node
    Step();
    EXPECT_EQ(Take(), (Hooks{"a.FirstFrame", "a.Frame", "a.LateFrame"}));
    Step();
    EXPECT_EQ(Take(), (Hooks{"a.Frame", "a.LateFrame"}));
}

TEST_F(LifecycleTest, BuilderCreatesAllInHierarchyOrderBeforeAnyEnable) {
    Scene& scene = GetScene();
    // From here to EndBuild hooks are held back. EndBuild then makes two passes, Create for the
    // active nodes from parent to child, then Enable in the same order.
    scene.BeginBuild();
    SceneNode& root = scene.CreateNode("Root");
    SceneNode& child = scene.CreateNode("Child", &root);
    child.AddComponent<Recorder>(log, "child"); // added first, but deeper in the hierarchy
    root.AddComponent<Recorder>(log, "root");
    SceneNode& hidden = scene.CreateNode("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(log, "hidden");
    EXPECT_TRUE(Take().empty()) << "nothing runs while the builder sets fields";
    scene.EndBuild();
    EXPECT_EQ(Take(), (Hooks{"root.Create", "child.Create", "root.Enable", "child.Enable"}));
    hidden.SetActive(true);
    EXPECT_EQ(Take(), (Hooks{"hidden.Create", "hidden.Enable"}))
        << "inactive: created when activated";
}

TEST_F(LifecycleTest, ActivationCascadesAndRespectsOwnFlags) {
    Scene& scene = GetScene();
    SceneNode& parent = scene.CreateNode("P");
    SceneNode& child = scene.CreateNode("C", &parent);
    SceneNode& offChild = scene.CreateNode("Off", &parent);
    offChild.SetActive(false);
    child.AddComponent<Recorder>(log, "c");
    auto& disabled = child.AddComponent<Recorder>(log, "d");
    disabled.SetEnabled(false);
    offChild.AddComponent<Recorder>(log, "off");
    // Drops what the setup logged, including the Disable that switching "d" off on a live node
    // causes.
    Take();

    parent.SetActive(false);
    // Just "c" was running: "d" is switched off itself and "off" sits on a node that is inactive
    // in its own right.
    EXPECT_EQ(Take(), (Hooks{"c.Disable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    Step();
    EXPECT_TRUE(Take().empty()) << "inactive nodes get no frames";

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Hooks{"c.Enable"})) << "disabled component and inactive child stay quiet";
    disabled.SetEnabled(true);
    EXPECT_EQ(Take(), (Hooks{"d.Enable"})) << "created when added, whatever its enabled flag";
    Step();
    // Both still have their FirstFrame ahead, since the one Step so far ran while the parent was
    // inactive. Each phase goes through both components before the next phase starts.
    EXPECT_EQ(Take(), (Hooks{"c.FirstFrame", "d.FirstFrame", "c.Frame", "d.Frame", "c.LateFrame",
                             "d.LateFrame"}));
}

TEST_F(LifecycleTest, DestroyInsideCallbackIsDeferredAndWalkStaysValid) {
    Scene& scene = GetScene();
    SceneNode& a = scene.CreateNode("A");
    SceneNode& b = scene.CreateNode("B");
    auto& ra = a.AddComponent<Recorder>(log, "a");
    b.AddComponent<Recorder>(log, "b");
    // A plain reference would dangle once b is freed; the Ref turns false instead and can still be
    // asked.
    Ref<SceneNode> refB(b);
    // Uses up FirstFrame for a and b, so the log below starts with a plain Frame.
    Step();
    Take();
    // a destroys b, adds a component to itself and destroys itself, all mid-walk.
    ra.OnFrameAction = [&] {
        scene.Destroy(b);
        a.AddComponent<Recorder>(log, "late");
        scene.Destroy(a);
    };
    Step();
    // "late" gets Create and Enable inside the call but no frame hooks in this step. At the end of
    // the frame nodes go in the order Destroy was called, b before a, and within a node each
    // component is disabled before the first one is destroyed.
    EXPECT_EQ(Take(), (Hooks{"a.Frame", "late.Create", "late.Enable", "b.Frame", "a.LateFrame",
                             "b.LateFrame", "b.Disable", "b.Destroy", "a.Disable", "late.Disable",
                             "a.Destroy", "late.Destroy"}))
        << "b still runs this frame; everything is freed at the end of it";
    EXPECT_FALSE(refB);
    EXPECT_EQ(scene.NodeCount(), 0u);
    // One more step shows that no freed component is still on a frame list.
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, TeardownHooksStillReachTheSceneThroughTheEngine) {
    // A service that hides its overlay as the run ends makes that overlay on first use, in
    // whatever scene the engine holds.
    class MakesOnDisable final : public Component {
    protected:
        // Runs while the old engine is being torn down, so Engine::Current() and its scene must
        // still work then and accept a new node.
        void OnDisable() override { Engine::Current().GetScene().CreateNode("Overlay"); }
    };
    GetScene().CreateNode("Promo").AddComponent<MakesOnDisable>();
    // Surviving a scene load must not mean surviving a restart: this node has to go as well.
    GetScene().CreateNode("Kept").MarkSurviveLoad();
    Step();
    RestartEngine();
    EXPECT_EQ(GetScene().NodeCount(), 0u) << "the new run starts empty";
}

TEST_F(LifecycleTest, DisablingSelfInOnEnableLeavesItDisabled) {
    class Shy final : public Component {
    protected:
        // Re-enters the enabling code from its own hook; that code must not mark the component as
        // running again once the hook returns.
        void OnEnable() override { SetEnabled(false); }
    };
    SceneNode& node = GetScene().CreateNode("N");
    auto& shy = node.AddComponent<Shy>();
    EXPECT_FALSE(shy.IsActiveAndEnabled());
    EXPECT_FALSE(shy.Enabled());
}

TEST_F(LifecycleTest, ReparentKeepsOrDropsWorldPose) {
    Scene& scene = GetScene();
    SceneNode& parent = scene.CreateNode("P");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    SceneNode& node = scene.CreateNode("N");
    node.SetPosition({10, 0, 2});

    // Keeping the world pose means working out a new local one: the offset (0,0,2) turned back by
    // 90 degrees is (-2,0,0), and dividing by the scale of 2 gives (-1,0,0).
    node.SetParent(&parent, true);
    EXPECT_NEAR(node.Position().x, 10, 1e-5);
    EXPECT_NEAR(node.Position().z, 2, 1e-5);
    EXPECT_NEAR(node.LocalPosition().x, -1, 1e-5) << "(0,0,2) world is 1 unit along parent -x";

    node.SetParent(nullptr, false);
    EXPECT_NEAR(node.Position().x, -1, 1e-5) << "local pose kept, so the world pose changes";
    EXPECT_EQ(node.Parent(), nullptr);
    EXPECT_EQ(scene.FindNode("N"), &node);
}

TEST_F(LifecycleTest, FindsComponentsAndNodes) {
    Scene& scene = GetScene();
    SceneNode& root = scene.CreateNode("Level");
    SceneNode& exit = scene.CreateNode("Exit", &root);
    SceneNode& door = scene.CreateNode("Door", &exit);
    door.SetTag("Pull");
    auto& rec = door.AddComponent<Recorder>(log, "door");
    // Door stays active itself but is now inactive in the hierarchy. Component and tag searches
    // skip it unless their extra argument is true, while the path lookup finds it regardless.
    exit.SetActive(false);

    EXPECT_EQ(scene.FindNode("Level/Exit/Door"), &door);
    // A path must name every level; Exit may not be skipped.
    EXPECT_EQ(scene.FindNode("Level/Door"), nullptr);
    EXPECT_EQ(door.Path(), "Level/Exit/Door");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &rec);
    EXPECT_TRUE(scene.FindWithTag("Pull").empty());
    EXPECT_EQ(scene.FindWithTag("Pull", true).size(), 1u);
    EXPECT_EQ(rec.TypeName(), "Recorder");
}

} // namespace
} // namespace clawline
