#pragma once

namespace clawline {

class SceneNode;
class UIViewEnd;
class UIViewRetry;
class UIViewSuperRv;
class UIViewTop;
class UIViewUnlock;

/// The views that end a stage or offer a reward, as a scene editor would lay them out: the
/// end-of-level view, the retry offer, the super-launch offer and the skin-unlock offer. Each
/// dims the play field behind it and keeps its content in its portrait safe area; confetti and
/// flying coins go on the view itself, over everything.
class EndViewsBuilder final {
public:
    EndViewsBuilder() = delete;

    /// Coin pictures the end view can have in the air at once.
    static constexpr int FLYING_COINS = 12;
    static constexpr int CONFETTI_PIECES = 70;

    /// The top bar is built already: the end view's coin counter takes its place, and the coins
    /// fly to its coin icon.
    static void BuildEndView(UIViewEnd& view, SceneNode& safeArea, const UIViewTop& top);
    static void BuildRetryView(UIViewRetry& view, SceneNode& safeArea);
    static void BuildSuperRvView(UIViewSuperRv& view, SceneNode& safeArea);
    static void BuildUnlockView(UIViewUnlock& view, SceneNode& safeArea);
};

} // namespace clawline
