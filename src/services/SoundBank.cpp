/*
 * Synthesises each sound effect as a buffer of float samples and caches the results by effect.
 * Each recipe creates a Sound of fixed length, mixes layers into it with Add, and ends with
 * Finish, which fades the edges and sets the loudness. Layers multiply an oscillator or filtered
 * noise by an envelope. Sweeps, filters and noise carry state from sample to sample, so a layer
 * has to be computed in time order, once per sample, and each needs its own objects.
 */
#include "services/SoundBank.h"

#include "platform/core/Mathf.h"
#include "platform/core/RandomStream.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

namespace clawline {

namespace {

constexpr float RATE = static_cast<float>(Audio::SAMPLE_RATE);
constexpr float TAU = 2.0f * Mathf::PI;
/// Edges shaped so no sound starts or ends on a click of its own.
constexpr float FADE_IN = 0.0005f;
constexpr float FADE_OUT = 0.005f;

/// A sound under construction: samples added in by time.
class Sound final {
public:
    // Rounded up, so a fractional last sample is kept.
    explicit Sound(float seconds)
        : _samples(static_cast<std::size_t>(std::ceil(seconds * RATE)), 0.0f) {}

    std::size_t Size() const { return _samples.size(); }
    static float TimeOf(std::size_t i) { return static_cast<float>(i) / RATE; }

    /// Adds fn(t) for t from `start` seconds on.
    void Add(float start, const std::function<float(float)>& fn) {
        for (std::size_t i = static_cast<std::size_t>(std::max(0.0f, start) * RATE);
             i < _samples.size(); ++i)
            _samples[i] += fn(TimeOf(i) - start);
    }

    /// With its edges faded, scaled to peak at `peak`.
    SoundSamples Finish(float peak) && {
        const std::size_t in = static_cast<std::size_t>(FADE_IN * RATE);
        const std::size_t out = static_cast<std::size_t>(FADE_OUT * RATE);
        float loudest = 0.0f;
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            float edge = 1.0f;
            if (i < in) edge = static_cast<float>(i) / static_cast<float>(in);
            // Zero at the last sample, as i is at the first, so both ends are exactly silent.
            // Where the two fades overlap in a very short sound, the smaller factor wins.
            const std::size_t fromEnd = _samples.size() - 1 - i;
            if (fromEnd < out)
                edge = std::min(edge, static_cast<float>(fromEnd) / static_cast<float>(out));
            _samples[i] *= edge;
            // Measured after the fade; a peak inside a faded edge would otherwise leave the result
            // too quiet.
            loudest = std::max(loudest, std::fabs(_samples[i]));
        }
        // An all-zero buffer stays silent instead of dividing by zero.
        const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
        for (float& s : _samples)
            s *= gain;
        return std::move(_samples);
    }

private:
    SoundSamples _samples;
};

// Falls to about 37% after `tau` seconds and to about 5% after three times that.
float Decay(float t, float tau) {
    return t < 0.0f ? 0.0f : std::exp(-t / tau);
}

/// Rises over `attack` seconds, then decays.
float Pluck(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // Both branches meet at 1 when t equals attack, so the join makes no click.
    return t < attack ? t / attack : Decay(t - attack, tau);
}

/// A sine whose frequency follows `hertz` over time; the phase is carried between samples so
/// a sweep stays smooth.
class Sweep final {
public:
    explicit Sweep(std::function<float(float)> hertz) : _hertz(std::move(hertz)) {}
    float operator()(float t) { return std::sin(Advance(t)); }
    /// The phase so far, for other wave shapes.
    float Advance(float t) {
        // Each call moves the phase on by one sample, whatever t is; t only picks the frequency.
        // Calling it twice for a sample would double the pitch.
        _phase += TAU * _hertz(t) / RATE;
        // Keeps the phase small so float precision holds. One subtraction is enough while the
        // frequency stays below the sample rate.
        if (_phase > TAU) _phase -= TAU;
        return _phase;
    }

private:
    std::function<float(float)> _hertz;
    float _phase = 0.0f;
};

/// From `from` to `to` hertz, exponentially, over `seconds`; then held.
std::function<float(float)> Glide(float from, float to, float seconds) {
    // Equal times give equal pitch ratios: from 2400 to 700 hertz over 0.04 seconds, the halfway
    // point is about 1296, not 1550. Both ends must be above zero.
    return [=](float t) { return from * std::pow(to / from, Mathf::Clamp01(t / seconds)); };
}

/// White noise of its own stream.
class Noise final {
public:
    explicit Noise(std::uint64_t seed) : _random(seed) {}
    float operator()() { return _random.Value() * 2.0f - 1.0f; }

private:
    RandomStream _random;
};

/// One-pole low pass; `Step` takes the cutoff each sample so it can move.
class LowPass final {
public:
    float Step(float x, float cutoff) {
        // For a positive cutoff this lies between 0 and 1, so the output moves towards the input
        // without overshooting.
        const float a = 1.0f - std::exp(-TAU * cutoff / RATE);
        _y += a * (x - _y);
        return _y;
    }

private:
    float _y = 0.0f;
};

/// A resonant band pass (state-variable), for noise swept through a narrow band.
class BandPass final {
public:
    explicit BandPass(float damping) : _damping(damping) {}
    float Step(float x, float centre) {
        // The cap at a sixth of the sample rate holds f to 2 * sin(PI / 6) = 1; larger steps can
        // make this feedback filter unstable.
        const float f = 2.0f * std::sin(Mathf::PI * std::min(centre, RATE / 6.0f) / RATE);
        // The order matters: the low output uses the previous band value, and the new band value
        // uses the updated low. Less damping gives a narrower, more ringing band.
        _low += f * _band;
        const float high = x - _low - _damping * _band;
        _band += f * high;
        return _band;
    }

private:
    float _damping;
    float _low = 0.0f;
    float _band = 0.0f;
};

/// A soft bell-like tone: the note and a little of its octave.
float Bell(float t, float hertz) {
    return std::sin(TAU * hertz * t) + 0.3f * std::sin(TAU * 2.0f * hertz * t);
}

SoundSamples Fire() {
    Sound s(0.09f);
    Noise noise(1);
    LowPass body;
    s.Add(0.0f, [&](float t) {
        // Drawn once and used twice: taking the low-passed part away from the same sample leaves
        // the highs. A second draw would be unrelated noise.
        const float n = noise();
        return (n - body.Step(n, 2000.0f)) * Decay(t, 0.012f);
    });
    Sweep snap(Glide(2400.0f, 700.0f, 0.04f));
    s.Add(0.0f, [&](float t) { return 0.6f * snap(t) * Decay(t, 0.02f); });
    return std::move(s).Finish(0.55f);
}

SoundSamples Whip() {
    Sound s(0.32f);
    Noise noise(2);
    BandPass band(0.5f);
    s.Add(0.0f, [&](float t) {
        const float centre = t < 0.08f ? Mathf::Lerp(1200.0f, 4500.0f, t / 0.08f)
                                       : Mathf::Lerp(4500.0f, 2000.0f, (t - 0.08f) / 0.2f);
        const float envelope = t < 0.06f ? t / 0.06f : Decay(t - 0.06f, 0.07f);
        return band.Step(noise(), centre) * envelope;
    });
    // The links rattle as the chain runs out.
    for (int link = 0; link < 6; ++link) {
        // Starts are 25 ms apart, from 0.03 to 0.155 seconds, while the strength drops from 0.5 to
        // about 0.12.
        const float strength = 0.5f * std::pow(0.75f, static_cast<float>(link));
        s.Add(0.03f + 0.025f * static_cast<float>(link), [=](float t) {
            return strength * (std::sin(TAU * 3100.0f * t) + 0.6f * std::sin(TAU * 4700.0f * t)) *
                   Decay(t, 0.004f);
        });
    }
    return std::move(s).Finish(0.4f);
}

SoundSamples Grab() {
    Sound s(0.45f);
    // Inharmonic partials, the higher dying sooner: struck metal.
    constexpr float partials[][3] = {
        {420.0f, 1.0f, 0.12f},    {1130.0f, 0.7f, 0.08f},  {1990.0f, 0.5f, 0.05f},
        {2870.0f, 0.35f, 0.035f}, {3600.0f, 0.2f, 0.025f},
    };
    // Each row holds frequency in hertz, level and decay time in seconds.
    for (const auto& p : partials)
        s.Add(0.0f, [&p](float t) { return p[1] * std::sin(TAU * p[0] * t) * Decay(t, p[2]); });
    Noise noise(3);
    s.Add(0.0f, [&](float t) { return 0.8f * noise() * Decay(t, 0.004f); });
    return std::move(s).Finish(0.55f);
}

SoundSamples Pull() {
    constexpr float length = 0.28f;
    Sound s(length);
    Sweep rise(Glide(250.0f, 1500.0f, length));
    LowPass soften;
    s.Add(0.0f, [&](float t) {
        // Dividing by TAU turns the phase into a fraction of a cycle, which the next line maps to
        // a ramp from -1 to 1.
        const float phase = rise.Advance(t) / TAU;
        const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        // The teeth of the zip: the level flutters as the claw runs along.
        const float teeth = 0.6f + 0.4f * std::sin(TAU * 45.0f * t);
        // Rises in 10 ms, holds, and falls over the last 60 ms. The clamp below catches a last
        // sample that rounding puts past the end.
        const float envelope = std::min({1.0f, t / 0.01f, (length - t) / 0.06f});
        return soften.Step(saw, 3000.0f) * teeth * std::max(0.0f, envelope);
    });
    return std::move(s).Finish(0.4f);
}

SoundSamples Throw() {
    constexpr float peakAt = 0.15f;
    Sound s(0.4f);
    Noise noise(4);
    BandPass band(0.7f);
    s.Add(0.0f, [&](float t) {
        // The centre climbs from 300 to 1600 hertz at 0.2 seconds and returns, while the level
        // peaks earlier, at peakAt.
        const float centre = 300.0f + 1300.0f * std::sin(Mathf::PI * Mathf::Clamp01(t / 0.4f));
        const float envelope = t < peakAt ? (t / peakAt) * (t / peakAt) : Decay(t - peakAt, 0.08f);
        return band.Step(noise(), centre) * envelope;
    });
    return std::move(s).Finish(0.45f);
}

SoundSamples Hit() {
    Sound s(0.25f);
    Sweep drop(Glide(140.0f, 45.0f, 0.15f));
    s.Add(0.0f, [&](float t) { return drop(t) * Pluck(t, 0.002f, 0.06f); });
    Noise noise(5);
    LowPass dull;
    s.Add(0.0f, [&](float t) { return 0.5f * dull.Step(noise(), 900.0f) * Decay(t, 0.015f); });
    return std::move(s).Finish(0.65f);
}

SoundSamples Punch() {
    Sound s(0.2f);
    Sweep drop(Glide(180.0f, 60.0f, 0.08f));
    s.Add(0.0f, [&](float t) { return drop(t) * Pluck(t, 0.001f, 0.04f); });
    Noise noise(6);
    LowPass crack;
    s.Add(0.0f, [&](float t) { return 0.8f * crack.Step(noise(), 2500.0f) * Decay(t, 0.01f); });
    return std::move(s).Finish(0.6f);
}

SoundSamples Explosion() {
    Sound s(1.2f);
    Noise noise(7);
    LowPass first;
    LowPass second;
    s.Add(0.0f, [&](float t) {
        // The blast darkens as it rolls away.
        const float cutoff = 120.0f + 3000.0f * Decay(t, 0.25f);
        // Two passes at one cutoff cut the highs twice as steeply as one. They need separate
        // filters because each keeps its own last output.
        const float n = second.Step(first.Step(noise(), cutoff), cutoff);
        return 2.0f * n * Pluck(t, 0.005f, 0.35f);
    });
    Sweep rumble(Glide(70.0f, 30.0f, 0.8f));
    s.Add(0.0f, [&](float t) { return 0.8f * rumble(t) * Pluck(t, 0.01f, 0.3f); });
    return std::move(s).Finish(0.7f);
}

SoundSamples Coin() {
    Sound s(0.45f);
    s.Add(0.0f, [](float t) { return Bell(t, 988.0f) * Pluck(t, 0.002f, 0.08f); });
    // The higher note enters 70 ms later over the tail of the first and rings almost twice as
    // long.
    s.Add(0.07f, [](float t) { return Bell(t, 1319.0f) * Pluck(t, 0.002f, 0.15f); });
    return std::move(s).Finish(0.4f);
}

SoundSamples Click() {
    Sound s(0.035f);
    s.Add(0.0f, [](float t) { return std::sin(TAU * 1800.0f * t) * Decay(t, 0.006f); });
    Noise noise(8);
    LowPass body;
    s.Add(0.0f, [&](float t) {
        const float n = noise();
        return 0.5f * (n - body.Step(n, 3000.0f)) * Decay(t, 0.002f);
    });
    return std::move(s).Finish(0.35f);
}

SoundSamples LevelClear() {
    Sound s(1.1f);
    // Up the major chord to the octave; the last note rings.
    constexpr float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const float hertz = notes[i];
        // The last note starts at 0.27 seconds, which leaves 0.83 for its longer ring.
        const float ring = i == 3 ? 0.35f : 0.12f;
        s.Add(0.09f * static_cast<float>(i), [=](float t) {
            const float tone = std::sin(TAU * hertz * t) + 0.2f * std::sin(TAU * 3.0f * hertz * t);
            return tone * Pluck(t, 0.005f, ring);
        });
    }
    return std::move(s).Finish(0.45f);
}

SoundSamples Loss() {
    Sound s(1.3f);
    // Down by semitones, the last note held and wavering.
    constexpr float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float hertz = notes[i];
        Sweep wave([=](float t) {
            // The wobble is 1.5% six times a second, about 5 hertz either way around 329.63.
            return last ? hertz * (1.0f + 0.015f * std::sin(TAU * 6.0f * t)) : hertz;
        });
        LowPass soften;
        s.Add(0.2f * static_cast<float>(i), [&](float t) {
            const float phase = wave.Advance(t);
            // The octave comes from the same phase, so it follows the wobble; wrapping by a whole
            // TAU does not disturb it.
            const float tone = std::sin(phase) + 0.25f * std::sin(2.0f * phase);
            return soften.Step(tone, 1800.0f) * Pluck(t, 0.01f, last ? 0.3f : 0.15f);
        });
    }
    return std::move(s).Finish(0.45f);
}

} // namespace

SoundSamples SoundBank::Make(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::Fire:
        return Fire();
    case SoundEffect::Whip:
        return Whip();
    case SoundEffect::Grab:
        return Grab();
    case SoundEffect::Pull:
        return Pull();
    case SoundEffect::Throw:
        return Throw();
    case SoundEffect::Hit:
        return Hit();
    case SoundEffect::Punch:
        return Punch();
    case SoundEffect::Explosion:
        return Explosion();
    case SoundEffect::Coin:
        return Coin();
    case SoundEffect::Click:
        return Click();
    case SoundEffect::LevelClear:
        return LevelClear();
    case SoundEffect::Loss:
        return Loss();
    }
    // Reached only by a value outside the enumeration, which yields an empty buffer.
    return {};
}

std::shared_ptr<const SoundSamples> SoundBank::Get(SoundEffect effect) {
    static std::map<SoundEffect, std::shared_ptr<const SoundSamples>> made;
    // A first request inserts a null pointer that the next line fills. Callers share one read-only
    // buffer per effect.
    auto& sound = made[effect];
    if (!sound) sound = std::make_shared<const SoundSamples>(Make(effect));
    return sound;
}

} // namespace clawline
