/*
 * Synthesizes the program's sound clips in memory and wraps each one in a mono PCM WAVE file. The
 * format table gives each clip's id, sample width, rate and data size. MakeWave derives the sample
 * count from that table, Synthesize renders that many samples in −1..1 by a recipe per id, and the
 * samples are quantized into the data chunk. ClipWave builds each file on its first request and
 * keeps it for the rest of the run, shared by all callers under a mutex; FormatOf and
 * ClipDurationMs read only the table.
 */
#include "SoundClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace digitrove::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The sample count of each clip follows from these sizes. For example, id 22 has 65180 bytes of
// 16-bit samples, which gives 32590 samples at 22050 Hz.
const std::vector<ClipFormat> kFormats = {
    {10, 8, 11025, 3153},  {11, 8, 11025, 1858},  {12, 8, 11025, 2771}, {13, 8, 11025, 6381},
    {14, 8, 11025, 3446},  {20, 8, 22050, 100382}, {21, 8, 22050, 44108}, {22, 16, 22050, 65180},
    {23, 8, 22050, 8760},  {30, 8, 22050, 42},
};

// A small deterministic noise source for clicks and rattles.
class Noise {
public:
    // Returns a value in [−1, 1): the top 53 bits of the 64-bit state, which wraps on overflow,
    // are scaled to [0, 1) and then mapped onto −1..1.
    double Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    // Each Synthesize call makes a new Noise from this fixed seed, so every clip's noise is the
    // same on every run.
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Equal-tempered pitch from a note number: 69 gives 440 Hz, 81 gives 880 Hz, and each step of 12
// doubles the frequency.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A soft bell-like tone: a sine with a little second harmonic, quick attack,
// exponential decay.
double Bell(double t, double frequency, double decay) {
    // A negative time is silence, which is why callers can pass t minus an offset to start a note
    // later.
    if (t < 0) return 0;
    // The attack ramps linearly over the first 4 ms, which avoids a click at the onset.
    const double attack = std::min(1.0, t / 0.004);
    return attack * std::exp(-t * decay) *
           (std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t));
}

// Samples in -1..1 for each clip; `n` samples at `rate`.
std::vector<double> Synthesize(int id, int n, int rate) {
    std::vector<double> s(static_cast<std::size_t>(n), 0.0);
    Noise noise;
    const double length = static_cast<double>(n) / rate;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        switch (id) {
            case 10: {  // a wooden tick
                v = 0.6 * Bell(t, 1760, 40) + 0.5 * noise.Next() * std::exp(-t * 120);
                break;
            }
            case 11: {  // two quick rising blips
                v = 0.5 * Bell(t, Midi(84), 30) + 0.5 * Bell(t - 0.06, Midi(88), 30);
                break;
            }
            case 12: {  // a single chime
                v = 0.7 * Bell(t, Midi(81), 10);
                break;
            }
            case 13: {  // a bright arpeggio: C E G C
                const double notes[] = {72, 76, 79, 84};
                for (int k = 0; k < 4; ++k) v += 0.35 * Bell(t - 0.06 * k, Midi(notes[k]), 9);
                break;
            }
            case 14: {  // a lever and ratchet
                const double tick = std::fmod(t, 0.045);
                v = 0.45 * noise.Next() * std::exp(-tick * 160) + 0.4 * Bell(t, 330, 14);
                break;
            }
            case 20: {  // thinking music: a pentatonic pattern over a soft pulse, loops cleanly
                const double notes[] = {60, 64, 67, 69, 72, 69, 67, 64, 62, 65, 69, 72, 74, 72, 69, 65};
                // Each of the 16 notes gets an equal share of the clip; for id 20 that is about
                // 4.55 s / 16, roughly 0.285 s per note. Because local restarts at zero on every
                // step, each note gets a fresh attack.
                const double step = length / 16.0;
                const int k = static_cast<int>(t / step) % 16;
                const double local = t - k * step;
                v = 0.4 * Bell(local, Midi(notes[k]), 5) + 0.2 * Bell(local, Midi(notes[k] - 12), 3);
                v += 0.12 * std::sin(2 * kPi * Midi(48) * t) * (0.5 + 0.5 * std::cos(2 * kPi * t / (step * 2)));
                // Fade the last few milliseconds into the first for a seamless loop.
                v *= std::min(1.0, (length - t) / 0.01);
                break;
            }
            case 21: {  // a rising sweep ending in a chime
                const double f = 300 + 900 * (t / length);
                // The sweep rises from 300 Hz towards 1200 Hz over the clip's length. It fades out
                // over the 0.1 s before 1.4 s and is cut to zero after that, where the chime below
                // begins.
                v = 0.35 * std::sin(2 * kPi * f * t) * std::min(1.0, (1.4 - t) / 0.1) * (t < 1.4 ? 1 : 0);
                v += 0.6 * Bell(t - 1.4, Midi(84), 6) + 0.4 * Bell(t - 1.4, Midi(91), 6);
                break;
            }
            case 22: {  // a drum roll over a low hum
                const double roll = std::fmod(t, 0.0465);
                v = 0.5 * noise.Next() * std::exp(-roll * 90) + 0.25 * std::sin(2 * kPi * 110 * t);
                v *= std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.01);
                break;
            }
            case 23: {  // a short fanfare: G C
                v = 0.5 * Bell(t, Midi(79), 7) + 0.6 * Bell(t - 0.12, Midi(84), 6) +
                    0.3 * Bell(t - 0.12, Midi(88), 6);
                break;
            }
            default:  // 30: silence
                v = 0;
        }
        // Summed voices can exceed ±1, so each sample is clamped before quantization.
        s[static_cast<std::size_t>(i)] = std::clamp(v, -1.0, 1.0);
    }
    // A click-free end for every clip.
    const int tail = std::min(n, rate / 200);
    // The last rate/200 samples, 5 ms (55 samples at 11025 Hz), are ramped down to zero, and the
    // final sample is multiplied by 0. The min keeps the ramp inside very short clips such as id
    // 30, whose 42 samples are all ramped.
    for (int i = 0; i < tail; ++i) s[static_cast<std::size_t>(n - 1 - i)] *= static_cast<double>(i) / tail;
    return s;
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> MakeWave(const ClipFormat& f) {
    // The sample count is the data size divided by the sample width, so for 16-bit clips an odd
    // byte count would leave one byte over, which the loop after the samples fills.
    const int bytesPerSample = f.bitsPerSample / 8;
    const int samples = f.sampleBytes / bytesPerSample;
    const std::vector<double> s = Synthesize(f.id, samples, f.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + static_cast<std::size_t>(f.sampleBytes) + 1);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(f.sampleBytes);
    const std::uint32_t pad = dataBytes % 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 36 header bytes, the data and the pad
    // byte. For id 10 that is 36 + 3153 + 1 = 3190.
    PutLe(out, 36 + dataBytes + pad, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<std::uint32_t>(f.sampleRate), 4);
    PutLe(out, static_cast<std::uint32_t>(f.sampleRate * bytesPerSample), 4);
    PutLe(out, static_cast<std::uint32_t>(bytesPerSample), 2);
    PutLe(out, static_cast<std::uint32_t>(f.bitsPerSample), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (const double v : s) {
        if (bytesPerSample == 1) {
            // Unsigned 8-bit samples are centred on 128, so −1..1 maps to 1..255.
            out.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * v)));
        } else {
            // 16-bit samples are scaled to 90 % of full range, at most ±29490.
            const auto sample = static_cast<std::int16_t>(std::lround(32767.0 * v * 0.9));
            PutLe(out, static_cast<std::uint16_t>(sample), 2);
        }
    }
    // An odd sample count in bytes leaves one byte of the chunk: pad with silence.
    while (out.size() < 44 + dataBytes) out.push_back(bytesPerSample == 1 ? 0x80 : 0);
    // A RIFF chunk of odd length is followed by one pad byte that the data chunk's size does not
    // include.
    if (pad) out.push_back(0);
    return out;
}

}  // namespace

const std::vector<ClipFormat>& ClipFormats() { return kFormats; }

std::optional<ClipFormat> FormatOf(int id) {
    for (const auto& f : kFormats) {
        if (f.id == id) return f;
    }
    return std::nullopt;
}

const std::vector<std::uint8_t>& ClipWave(int id) {
    // The map and its mutex are function-local statics, so they are created on first use.
    // References into a std::map stay valid as more clips are added, which lets callers keep the
    // returned reference.
    static std::mutex mutex;
    static std::map<int, std::vector<std::uint8_t>> made;
    static const std::vector<std::uint8_t> none;
    const auto format = FormatOf(id);
    // An unknown id returns the shared empty vector without taking the lock.
    if (!format) return none;
    std::lock_guard lock(mutex);
    auto it = made.find(id);
    // The clip is synthesized while the lock is held, so a second thread asking for the same id
    // waits and then gets the same vector instead of building it twice.
    if (it == made.end()) it = made.emplace(id, MakeWave(*format)).first;
    return it->second;
}

int ClipDurationMs(int id) {
    const auto f = FormatOf(id);
    if (!f) return 0;
    const long long bytesPerSecond = static_cast<long long>(f->sampleRate) * (f->bitsPerSample / 8);
    // The result is rounded up by integer arithmetic. For id 10, 3153 bytes at 11025 bytes per
    // second comes to 285.99 ms, which becomes 286.
    return static_cast<int>((static_cast<long long>(f->sampleBytes) * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

}  // namespace digitrove::sound
