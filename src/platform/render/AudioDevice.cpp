/*
 * Plays mono sound through SDL by pulling float samples from a source and turning them into 16-bit
 * ones. Open starts the audio subsystem, opens the device and starts playback; from then on SDL
 * calls Fill on its own thread, so the source runs there too, until the destructor closes the
 * device.
 */
#include "platform/render/AudioDevice.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace clawline {

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, AudioSource source,
                                               std::string* error) {
    auto fail = [error](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio subsystem");
    std::unique_ptr<AudioDevice> device(new AudioDevice(std::move(source)));
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    want.callback = &AudioDevice::Fill;
    // SDL keeps this raw pointer; the object lives on the heap, so its address holds when the
    // unique_ptr is returned.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our 16-bit mono to whatever the hardware takes.
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // On failure the device's end quits the subsystem again.
    if (device->_device == 0) return fail("no audio device opens");
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver ? driver : "";
    // Must be sized, and never empty, before playback starts below: Fill advances by this size and
    // would loop forever on zero.
    device->_mix.resize(static_cast<std::size_t>(have.samples > 0 ? have.samples : BUFFER_FRAMES));
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a pull under way, so the source is never called after this.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<AudioDevice*>(self);
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(Sint16);
    std::size_t done = 0;
    while (done < frames) {
        // A request larger than the mix buffer is served in pieces: 1000 frames with a buffer of
        // 512 take 512, then 488.
        const std::size_t count = std::min(frames - done, device._mix.size());
        std::span<float> mix(device._mix.data(), count);
        device._source(mix);
        for (std::size_t i = 0; i < count; ++i) {
            const auto sample =
                static_cast<Sint16>(std::lrint(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
            std::memcpy(stream + (done + i) * sizeof(Sint16), &sample, sizeof(Sint16));
        }
        done += count;
    }
}

} // namespace clawline
