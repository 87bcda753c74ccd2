#include "platform/ui/UIChanges.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cstring>

namespace clawline {

namespace {

std::vector<const Component*>& Tracked() {
    static std::vector<const Component*> tracked;
    return tracked;
}

// Kept between looks so a steady interface compares without allocating.
std::vector<float>& Last() {
    static std::vector<float> last;
    return last;
}

std::vector<float>& Scratch() {
    static std::vector<float> scratch;
    return scratch;
}

std::uint64_t g_layoutMarks = 0;
int g_masks = 0;

float Flag(bool b) {
    return b ? 1.0f : 0.0f;
}

} // namespace

// Both counters only grow, so their sum moves whenever either does.
std::uint64_t UIChanges::Version() {
    return SceneNode::ObservedVersion() + g_layoutMarks;
}

std::uint64_t UIChanges::DrawListVersion() {
    return SceneNode::ObservedVersion() + (g_masks > 0 ? g_layoutMarks : 0);
}

void UIChanges::Mark() {
    SceneNode::NoteObservedChange();
}

void UIChanges::MarkLayout() {
    ++g_layoutMarks;
}

// A mask is made before it is on a node, so it says it is one itself (RectMask's constructor).
void UIChanges::Track(const Component& settings) {
    Tracked().push_back(&settings);
    Mark();
}

void UIChanges::Untrack(const Component& settings) {
    std::erase(Tracked(), &settings);
    Mark();
}

void UIChanges::CountMask(int delta) {
    g_masks += delta;
    Mark();
}

void UIChanges::Signature(std::vector<float>& out) {
    out.clear();
    for (const Component* c : Tracked()) {
        auto* component = const_cast<Component*>(c);
        if (const auto* canvas = ComponentAs<Canvas>(component)) {
            out.insert(out.end(),
                       {static_cast<float>(canvas->SortOrder), Flag(canvas->OverrideSorting),
                        static_cast<float>(canvas->ScaleMode),
                        static_cast<float>(canvas->MatchMode), canvas->ReferenceResolution.x,
                        canvas->ReferenceResolution.y, canvas->MatchWidthOrHeight,
                        canvas->ConstantScaleFactor});
        } else if (const auto* group = ComponentAs<CanvasGroup>(component)) {
            out.insert(out.end(), {group->Alpha, Flag(group->Interactable),
                                   Flag(group->BlocksRaycasts), Flag(group->IgnoreParentGroups)});
        } else if (const auto* grid = ComponentAs<GridLayout>(component)) {
            out.insert(out.end(),
                       {grid->CellSize.x, grid->CellSize.y, grid->Spacing.x, grid->Spacing.y,
                        grid->Padding.Left, grid->Padding.Right, grid->Padding.Top,
                        grid->Padding.Bottom, static_cast<float>(grid->Columns),
                        Flag(grid->CenterHorizontally)});
        } else if (ComponentAs<RectMask>(component)) {
            // A mask clips to where its rectangle is on the screen, so its node's moves count.
            auto version = static_cast<std::uint32_t>(c->Node().TransformVersion());
            float bits = 0;
            std::memcpy(&bits, &version, sizeof bits);
            out.push_back(bits);
        }
    }
}

void UIChanges::CheckSettings() {
    std::vector<float>& now = Scratch();
    Signature(now);
    std::vector<float>& last = Last();
    // Compared bit for bit: a NaN written twice is no change, and -0 against 0 is one.
    if (now.size() == last.size() &&
        std::equal(now.begin(), now.end(), last.begin(),
                   [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }))
        return;
    now.swap(last);
    Mark();
}

} // namespace clawline
