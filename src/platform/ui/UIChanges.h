#pragma once

#include <cstdint>
#include <vector>

namespace clawline {

class Component;

/// Says when the interface last changed in a way its layout or its draw order depend on, so
/// that both are worked out again only then instead of every frame.
///
/// Three things move the version: a change to the hierarchy of a node with a rectangle (it is
/// observed, see SceneNode::Observe: activity, parent, children, components added, enabled or
/// destroyed), a rectangle setter that changes a value, and the screen size. The last two
/// change where things are, not what is drawn in which order, so the draw list has a version
/// of its own that they move only while some mask clips to a rectangle. The settings
/// components (canvas, canvas group, grid, mask) keep their values in plain fields, so
/// CheckSettings compares those with what they were at the last look; the frame-level entry
/// points (Canvas::ForceUpdateCanvases, UIDrawList) call it. What only moves a node (its
/// position, rotation or scale) or changes what a graphic looks like (colour, sprite, text)
/// leaves the version alone: those are read fresh wherever they are used.
class UIChanges final {
public:
    UIChanges() = delete;

    /// Moves with every change layout depends on.
    static std::uint64_t Version();
    /// Moves with every change the draw order depends on: the hierarchy and the settings, and
    /// sizes and places only while a mask clips to them.
    static std::uint64_t DrawListVersion();
    /// Something the hierarchy cannot see changed that both depend on (a settings field).
    static void Mark();
    /// A size or place changed (a rectangle's values, the screen size): layout only.
    static void MarkLayout();
    /// Marks a change when a settings component's fields differ from the last look.
    static void CheckSettings();

    /// Settings components put themselves on the list CheckSettings looks at.
    static void Track(const Component& settings);
    static void Untrack(const Component& settings);
    /// Masks add one when made and take it back when they go.
    static void CountMask(int delta);

private:
    static void Signature(std::vector<float>& out);
};

} // namespace clawline
