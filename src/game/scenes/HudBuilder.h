#pragma once

namespace clawline {

class SceneNode;
class UIViewGame;
class UIViewTop;

/// The interface that frames play, as a scene editor would lay it out: the top bar and the
/// in-game view. Each view's content goes in its portrait safe area; what covers the whole
/// screen (the hit flash, the crosshair, the kill coins) goes on the view itself.
class HudBuilder final {
public:
    HudBuilder() = delete;

    /// How many coin labels a burst of kills can show at once.
    static constexpr int KILL_COIN_LABELS = 6;

    static void BuildTopBar(UIViewTop& view, SceneNode& safeArea);
    static void BuildGameView(UIViewGame& view, SceneNode& safeArea);
};

} // namespace clawline
