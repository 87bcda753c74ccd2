/*
 * Holds a colour as four floats and does its arithmetic channel by channel, returning new values.
 * Only Lerp's t and the channels in ToHexRGB are clamped, so sums, tints and scaled colours can
 * leave 0..1 and keep the excess.
 */
#pragma once

#include "platform/core/Mathf.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace clawline {

/// Linear colour with straight (not premultiplied) alpha, each channel nominally 0..1.
struct ColorRGBA {
    // A default colour is opaque white, which leaves another colour unchanged when multiplied with
    // it.
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr ColorRGBA White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr ColorRGBA Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Transparent black.
    static constexpr ColorRGBA Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr ColorRGBA Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr ColorRGBA Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr ColorRGBA Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr ColorRGBA Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr ColorRGBA Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    /// From 0xRRGGBBAA: 0xFF0000FF is opaque red.
    static constexpr ColorRGBA FromHex(uint32_t rgba) {
        // Each cast keeps the low eight bits, so a shift is enough to pick a channel: 0x336699CC
        // >> 16 is 0x3366, and the cast leaves 0x66.
        return FromBytes(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                         static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba));
    }
    static constexpr ColorRGBA FromBytes(uint8_t red, uint8_t green, uint8_t blue,
                                         uint8_t alpha = 255) {
        // Dividing by 255 rather than 256 makes the full byte exactly 1.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    /// Same colour, other opacity.
    constexpr ColorRGBA WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// "#RRGGBB", channels clamped to 0..1 and rounded to the nearest byte; alpha is dropped.
    std::string ToHexRGB() const {
        constexpr char DIGITS[] = "0123456789ABCDEF";
        std::string out = "#";
        for (float c : {r, g, b}) {
            // Clamping keeps the digit index in range: an unclamped 2.0 would give 510, and 510 >>
            // 4 is 31, past the sixteen digits. With the default rounding mode 0.5 gives 127.5,
            // then 128, written as "80".
            int byte = static_cast<int>(std::nearbyint(Mathf::Clamp01(c) * 255.0f));
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 0xF];
        }
        return out;
    }

    /// Interpolates every channel, alpha included, with t clamped to 0..1.
    static constexpr ColorRGBA Lerp(ColorRGBA from, ColorRGBA to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    static constexpr ColorRGBA LerpUnclamped(ColorRGBA from, ColorRGBA to, float t) {
        // A t outside 0..1 extrapolates: from 0.2 to 0.6 at t = 1.5 gives about 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
};

constexpr ColorRGBA operator+(ColorRGBA p, ColorRGBA q) {
    // Alpha is added as well, so two opaque colours sum to an alpha of 2.
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
constexpr ColorRGBA operator-(ColorRGBA p, ColorRGBA q) {
    // Subtracting one opaque colour from another leaves alpha 0; use WithAlpha on the result if it
    // is to be drawn.
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
}
/// Tint: channel by channel.
constexpr ColorRGBA operator*(ColorRGBA p, ColorRGBA q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
constexpr ColorRGBA operator*(ColorRGBA c, float s) {
    // Opacity is scaled along with the colour: opaque white times 0.5 is half-transparent grey.
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr ColorRGBA operator*(float s, ColorRGBA c) {
    return c * s;
}
constexpr bool operator==(ColorRGBA p, ColorRGBA q) {
    // Exact comparison without tolerance, so colours reached by different calculations may differ
    // in the last bit.
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
constexpr bool operator!=(ColorRGBA p, ColorRGBA q) {
    return !(p == q);
}

} // namespace clawline
