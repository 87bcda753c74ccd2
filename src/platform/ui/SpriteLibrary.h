#pragma once

#include "platform/ui/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// The pictures of the interface by name: the ones painted in code are made on first use and
/// kept for the run; others (skin icons rendered by the game) can be added.
class SpriteLibrary final {
public:
    static constexpr std::string_view WHITE = "White";
    static constexpr std::string_view CIRCLE = "Circle";
    static constexpr std::string_view ROUNDED_PANEL = "RoundedPanel";
    static constexpr std::string_view COIN = "Coin";
    static constexpr std::string_view CROSSHAIR_RING = "CrosshairRing";
    static constexpr std::string_view GLOW = "Glow";
    static constexpr std::string_view PLAY = "Play";
    static constexpr std::string_view VIDEO = "Video";
    static constexpr std::string_view LOCK = "Lock";
    static constexpr std::string_view ARROW = "Arrow";
    static constexpr std::string_view TICK = "Tick";
    static constexpr std::string_view CHECK = "Check";
    static constexpr std::string_view CROSS = "Cross";
    static constexpr std::string_view PAUSE = "Pause";
    static constexpr std::string_view GEAR = "Gear";
    static constexpr std::string_view HAND = "Hand";
    static constexpr std::string_view SKULL = "Skull";
    static constexpr std::string_view SKIP = "Skip";
    static constexpr std::string_view SPEAKER = "Speaker";
    static constexpr std::string_view SPEAKER_OFF = "SpeakerOff";
    /// The screen's edges, for full-screen flashes.
    static constexpr std::string_view VIGNETTE = "Vignette";
    static constexpr std::string_view BOMB = "Bomb";
    /// Two chevrons up: more launch power.
    static constexpr std::string_view BOOST = "Boost";
    /// A paint drop: the colour switch.
    static constexpr std::string_view DROP = "Drop";
    /// A die: a random draw.
    static constexpr std::string_view DICE = "Dice";
    /// A switch's track, on and off, in its colours (sliced), and its knob.
    static constexpr std::string_view TOGGLE_ON = "ToggleOn";
    static constexpr std::string_view TOGGLE_OFF = "ToggleOff";
    static constexpr std::string_view KNOB_ON = "KnobOn";
    static constexpr std::string_view KNOB_OFF = "KnobOff";
    static constexpr std::string_view VIBRATE = "Vibrate";
    static constexpr std::string_view SHIELD = "Shield";

    SpriteLibrary() = delete;

    /// The named picture. An unknown name logs a warning and gives White, so a typo shows as
    /// a plain tinted rectangle instead of nothing.
    static Sprite Get(std::string_view name);
    static bool Has(std::string_view name);
    /// Adds a picture made elsewhere, or replaces one by its name.
    static void Register(Sprite sprite);
    /// The picture "<sprite=N>" shows in labels: 0 is the coin; empty for other indexes.
    static Sprite InlineSprite(int index);
    /// Forgets everything made or registered (tests).
    static void Clear();
};

} // namespace clawline
