#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "support/EngineFixture.h"

#include <string>

namespace clawline::test {

/// An engine with the reference screen and helpers that build interface nodes the way a
/// scene builder does.
class UIFixture : public EngineFixture {
protected:
    UIFixture() { UIScreen::Reset(); }
    ~UIFixture() override { UIScreen::Reset(); }

    Canvas& MakeCanvas(const std::string& name, int sortOrder = 0, SceneNode* parent = nullptr) {
        SceneNode& node = GetScene().CreateNode(name, parent);
        Canvas& canvas = node.AddComponent<Canvas>();
        canvas.SortOrder = sortOrder;
        return canvas;
    }

    /// A centre-anchored image; position is the pivot's offset from the parent's centre.
    Image& MakeImage(SceneNode& parent, const std::string& name, Vec2 position, Vec2 size) {
        RectTransform& rect = RectTransform::Create(parent, name);
        rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rect.Node().AddComponent<Image>();
    }

    Button& MakeButton(SceneNode& parent, const std::string& name, Vec2 position, Vec2 size) {
        Image& image = MakeImage(parent, name, position, size);
        return image.Node().AddComponent<Button>();
    }

    EventSystem& MakeEventSystem() {
        return GetScene().CreateNode("EventSystem").AddComponent<EventSystem>();
    }

    void Press(Vec2 p) {
        PointerDown(p.x, p.y);
        Step();
    }
    void Release(Vec2 p) {
        PointerUp(p.x, p.y);
        Step();
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

} // namespace clawline::test
