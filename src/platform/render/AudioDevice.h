#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace clawline {

/// Fills the buffer with the next stretch of a mono stream, each sample -1..1. Runs on the
/// device's own thread.
using AudioSource = std::function<void(std::span<float>)>;

/// The default sound output through SDL: 16-bit mono, fed by pulling the game's stream. SDL
/// picks the driver (SDL_AUDIODRIVER chooses one, "disk" writes the stream to a file). Create
/// it after the window and destroy it before: the window's end shuts SDL down.
class AudioDevice final {
public:
    /// Frames per pull: about 12 ms at 44.1 kHz, short enough that a sound starts with its
    /// frame, long enough not to starve a busy machine.
    static constexpr int BUFFER_FRAMES = 512;

    /// The running device, or null with why in `error` (no audio subsystem, no device).
    static std::unique_ptr<AudioDevice> Open(int sampleRate, AudioSource source,
                                             std::string* error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The SDL driver in use ("pulseaudio", "alsa", "disk", ...).
    const std::string& Driver() const { return _driver; }

private:
    explicit AudioDevice(AudioSource source) : _source(std::move(source)) {}
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    AudioSource _source;
    std::vector<float> _mix;
    std::uint32_t _device = 0;
    std::string _driver;
};

} // namespace clawline
