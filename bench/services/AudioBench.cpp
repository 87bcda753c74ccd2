// What sound costs: making every sound at start-up, and one pull of the audio device (512
// frames, about 12 ms of sound) with a given number of sounds playing at once, which the
// device's thread must finish well inside those 12 ms.
#include "platform/alloc/AllocCounter.h"
#include "platform/services/AudioMixer.h"
#include "services/SoundBank.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace clawline {
namespace {

void BM_MakeEverySound(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (SoundEffect effect : ALL_SOUND_EFFECTS)
            samples += SoundBank::Make(effect).size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / Audio::SAMPLE_RATE;
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);

void BM_MixOnePull(benchmark::State& state) {
    const auto voices = static_cast<std::size_t>(state.range(0));
    AudioMixer mixer;
    mixer.SetVolume(0.5f);
    // The long sound, so no voice runs out during the run.
    auto sound = std::make_shared<const SoundSamples>(Audio::SAMPLE_RATE * 60, 0.2f);
    for (std::size_t i = 0; i < voices; ++i)
        mixer.Play(sound);
    std::vector<float> out(512);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocSpan span;
        mixer.Mix(out);
        allocations += span.Elapsed();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs_per_pull"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOnePull)
    ->Arg(1)
    ->Arg(4)
    ->Arg(AudioMixer::MAX_VOICES)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace clawline

BENCHMARK_MAIN();
