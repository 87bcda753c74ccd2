#pragma once

namespace clawline {

class SceneNode;
class UIViewSettings;

/// The settings view as a scene editor would lay it out: a panel over the dimmed play field
/// with the sound and vibration switches, the privacy button, a row of the publisher's pages,
/// a resume button and a close cross. The title is the hidden tap target of the debug panel.
class SettingsViewBuilder final {
public:
    SettingsViewBuilder() = delete;

    /// The switches are drawn at this scale of their own units: the knob's travel (OnX) is a
    /// switch's own measure, and the panel wants them larger.
    static constexpr float SWITCH_SCALE = 2.6f;

    static void BuildSettingsView(UIViewSettings& view, SceneNode& safeArea);
};

} // namespace clawline
