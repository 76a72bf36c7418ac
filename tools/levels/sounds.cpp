#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "rng.h"

namespace tandrel::levels {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSampleRate;

// Equal temperament from note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880 Hz
// and 60 about 261.6 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

class Track {
public:
    explicit Track(double seconds, bool wrap = false)
        : samples_(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), wrap_(wrap) {}

    // Mixes by adding, so overlapping notes sum and may pass 1 until Level runs. Past the end, a
    // wrapping track carries on from its first sample, while a plain one drops the value. Wrapping
    // needs a track of at least one sample, because the index is taken modulo the size.
    void Add(size_t i, double v) {
        if (wrap_) i %= samples_.size();
        if (i < samples_.size()) samples_[i] += static_cast<float>(v);
    }
    // A struck tone: partials with their own weights, an attack and an exponential decay.
    void Tone(double start, double hz, double length, double volume, double decay,
              std::initializer_list<std::pair<double, double>> partials, double attack = 0.004) {
        const auto from = static_cast<size_t>(start * kRate);
        const auto n = static_cast<size_t>(length * kRate);
        for (size_t k = 0; k < n; ++k) {
            const double t = k / kRate;
            double v = 0;
            for (const auto& [mult, weight] : partials) v += weight * std::sin(2 * kPi * hz * mult * t);
            // The attack starts the note from zero and the last 20 ms fade it out in a straight
            // line; without them the wave would begin or stop abruptly and click.
            const double env = std::min(1.0, t / attack) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.02);
            Add(from + k, volume * env * v);
        }
    }
    void Sweep(double start, double hz0, double hz1, double length, double volume, double decay) {
        const auto from = static_cast<size_t>(start * kRate);
        const auto n = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t k = 0; k < n; ++k) {
            const double t = k / kRate;
            // Glides by equal ratios, not equal steps: from 320 to 170 Hz the midpoint is about
            // 233 Hz. Both ends must be above zero.
            const double hz = hz0 * std::pow(hz1 / hz0, t / length);
            // The phase is summed sample by sample because the frequency keeps moving; sin(2 * pi
            // * hz * t) with a changing hz would give the wrong pitch.
            phase += 2 * kPi * hz / kRate;
            const double env = std::min(1.0, t / 0.003) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.01);
            Add(from + k, volume * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
        }
    }
    // Noise through a low-pass whose cut-off glides from c0 to c1 (0..1 per sample).
    void Noise(double start, double length, double volume, double c0, double c1, double attack, double decay,
               uint64_t seed) {
        Rng r(seed);
        const auto from = static_cast<size_t>(start * kRate);
        const auto n = static_cast<size_t>(length * kRate);
        double low = 0, low2 = 0;
        for (size_t k = 0; k < n; ++k) {
            const double t = k / kRate;
            const double c = c0 + (c1 - c0) * (t / length);
            // Two one-pole low-passes in series. Each moves the fraction c of the way to its
            // input, so c = 1 passes the noise unchanged and a small c leaves only a dull, much
            // quieter rumble.
            low += c * (r.Uniform(-1, 1) - low);
            low2 += c * (low - low2);
            const double env = std::min(1.0, t / attack) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.02);
            Add(from + k, volume * env * low2 * 3);
        }
    }
    // Scales the clip to a loudness (RMS over the whole clip, dB of full scale). The rare peaks
    // that would pass the ceiling are rounded off softly above a knee; that takes a little from
    // the loudness, so it is measured and scaled again.
    std::vector<float> Level(double rmsDb) {
        const double target = std::pow(10.0, rmsDb / 20.0);
        const double ceiling = std::pow(10.0, kPeakCeilingDb / 20.0);
        const double knee = 0.6 * ceiling;
        for (int pass = 0; pass < 4; ++pass) {
            const double rms = MeasureSound(samples_).Rms;
            // A silent clip stays silent; going on would divide by zero.
            if (rms <= 0) break;
            const double gain = target / rms;
            for (float& v : samples_) {
                double x = v * gain;
                // Below the knee samples pass unchanged; above it tanh bends them towards the
                // ceiling, which they can't pass. With a ceiling of 0.891 and a knee of 0.535, 0.8
                // becomes about 0.76. As this is the last step of each pass, the ceiling holds on
                // return even if the loudness ends slightly under its target.
                if (std::fabs(x) > knee)
                    x = std::copysign(knee + (ceiling - knee) * std::tanh((std::fabs(x) - knee) / (ceiling - knee)), x);
                v = static_cast<float>(x);
            }
        }
        return std::move(samples_);
    }

private:
    std::vector<float> samples_;
    bool wrap_;
};

// Pairs of frequency multiple and weight. As namespace constants these lists keep their backing
// arrays alive for the whole run; a list returned from a function would dangle.
const std::initializer_list<std::pair<double, double>> kBell = {{1, 1.0}, {2, 0.3}, {3, 0.12}, {4.2, 0.05}};
const std::initializer_list<std::pair<double, double>> kPluck = {{1, 1.0}, {2, 0.45}, {3, 0.2}, {4, 0.1}};
const std::initializer_list<std::pair<double, double>> kSoft = {{1, 1.0}, {2, 0.12}};

// A calm loop in C major, 80 beats a minute, in six sections of eight bars: an opening of pad,
// bass and arpeggio; a pentatonic bell melody over I - V - vi - IV; a second theme over
// vi - IV - I - V with the arpeggio in quarters; both again with a new melody; and a close
// without melody that leads back into the opening. Tails of the last notes ring on into the
// first bars, so the loop has no seam.
std::vector<float> Music() {
    constexpr double beat = 60.0 / 80.0;
    constexpr int barsPerSection = 8;
    constexpr int sections = 6;
    constexpr int bars = barsPerSection * sections;
    // 48 bars of 3 s make 144 s. The last pad chord starts at 141 s and lasts 3.8 s, so its final
    // 0.8 s wraps onto the first bar.
    Track t(bars * 4 * beat, true);
    const int first[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};   // I V vi IV
    const int second[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};  // vi IV I V
    const int pentatonic[] = {72, 74, 76, 79, 81, 84};
    // The melody takes all its draws from this one generator in turn, so adding, removing or
    // reordering a draw changes the tune from there on.
    Rng r(0x5EEDC0DEull);
    int melody = 2;
    for (int bar = 0; bar < bars; ++bar) {
        const int section = bar / barsPerSection;
        const bool secondTheme = section == 2 || section == 4;
        const bool sung = section >= 1 && section <= 4;
        const auto& chord = secondTheme ? second[bar % 4] : first[bar % 4];
        const double start = bar * 4 * beat;
        for (int note : chord) t.Tone(start, NoteHz(note), 4 * beat + 0.8, 0.07, 3.0, kSoft, 0.5);
        t.Tone(start, NoteHz(chord[0] - 24), 2 * beat, 0.16, 0.7, kPluck, 0.008);
        // Even bars move to the fifth above the bass note, odd bars repeat it: 36 then 43 in bar
        // 0, 31 twice in bar 1.
        t.Tone(start + 2 * beat, NoteHz(chord[0] - 24 + (bar % 2 == 0 ? 7 : 0)), 2 * beat, 0.13, 0.7, kPluck, 0.008);
        if (secondTheme) {
            for (int q = 0; q < 4; ++q) {
                const int tone = chord[(q + 1) % 3] + 12;
                t.Tone(start + q * beat, NoteHz(tone), 0.9, 0.045, 0.35, kPluck, 0.006);
            }
        } else {
            for (int e = 0; e < 8; ++e) {
                // Steps through the chord two tones at a time, an octave higher in the second
                // half; the bar number shifts the starting tone. Bar 0 plays 60, 67, 64, 60, 79,
                // 76, 72, 79.
                const int tone = chord[(e * 2 + bar) % 3] + (e >= 4 ? 12 : 0);
                t.Tone(start + e * beat / 2, NoteHz(tone), 0.6, 0.04, 0.25, kPluck, 0.006);
            }
        }
        if (!sung) continue;
        double at = 0;
        while (at < 4) {
            const double len = r.Chance(0.3) ? 2 : r.Chance(0.5) ? 1 : 0.5;
            // The position carries over from bar to bar, so the line moves on from its last note.
            // The clamp keeps it inside the six pentatonic notes, and the second theme leans one
            // step lower.
            melody = std::clamp(melody + r.Int(-2, 3) - (secondTheme ? 1 : 0), 0, 5);
            // Each phrase of four bars breathes in its last half bar.
            if (!(bar % 4 == 3 && at >= 2))
                t.Tone(start + at * beat, NoteHz(pentatonic[melody]), len * beat + 0.8, 0.09, 0.7, kBell, 0.012);
            at += len;
        }
    }
    return t.Level(kMusicRmsDb);
}

}  // namespace

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = {"click",      "find",       "miss",      "explosion",
                                                   "badge",      "stamp",      "win",       "curtain",
                                                   "bubble_pop", "bubble_pow", "countdown", "music"};
    return names;
}

SoundLevels MeasureSound(const std::vector<float>& samples) {
    double sum = 0;
    double top = 0;
    for (const float v : samples) {
        sum += static_cast<double>(v) * v;
        top = std::max(top, std::fabs(static_cast<double>(v)));
    }
    const double rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    // Silence, or an empty clip, reads as minus infinity.
    auto db = [](double x) { return x > 0 ? 20 * std::log10(x) : -std::numeric_limits<double>::infinity(); };
    return {rms, db(rms), db(top)};
}

std::vector<float> SoundSamples(const std::string& name) {
    std::vector<float> s;
    if (name == "click") {
        Track t(0.06);
        t.Tone(0, 1800, 0.05, 1, 0.012, kSoft, 0.001);
        t.Noise(0, 0.02, 0.4, 0.6, 0.3, 0.001, 0.004, 1);
        s = t.Level(-24);
    } else if (name == "find") {
        Track t(0.7);
        t.Tone(0, NoteHz(88), 0.4, 1, 0.18, kBell);
        t.Tone(0.09, NoteHz(93), 0.6, 1, 0.25, kBell);
        s = t.Level(-20);
    } else if (name == "miss") {
        Track t(0.3);
        t.Sweep(0, 320, 170, 0.28, 1, 0.12);
        s = t.Level(-22);
    } else if (name == "explosion") {
        Track t(0.7);
        t.Noise(0, 0.7, 1, 0.7, 0.05, 0.003, 0.18, 2);
        t.Sweep(0, 120, 45, 0.4, 0.8, 0.15);
        s = t.Level(-24);  // it always comes with the find's bell
    } else if (name == "badge") {
        Track t(0.9);
        int i = 0;
        for (int n : {84, 88, 91, 96}) t.Tone(0.08 * i++, NoteHz(n), 0.6, 1, 0.25, kBell);
        s = t.Level(-21);
    } else if (name == "stamp") {
        // The seal pressed onto the win: a soft, low thump with a papery touch, after the
        // badge's bright chime.
        Track t(0.35);
        t.Sweep(0, 150, 55, 0.3, 1, 0.07);
        t.Noise(0, 0.08, 0.5, 0.5, 0.1, 0.001, 0.02, 5);
        s = t.Level(-22);
    } else if (name == "win") {
        Track t(1.8);
        int i = 0;
        for (int n : {72, 76, 79}) t.Tone(0.15 * i++, NoteHz(n), 0.4, 1, 0.3, kPluck);
        for (int n : {72, 76, 79, 84}) t.Tone(0.45, NoteHz(n), 1.3, 0.7, 0.6, kBell);
        s = t.Level(-20);
    } else if (name == "curtain") {
        Track t(1.2);
        t.Noise(0, 1.2, 1, 0.05, 0.25, 0.45, 0.8, 3);
        s = t.Level(-25);
    } else if (name == "bubble_pop") {
        Track t(0.1);
        t.Sweep(0, 900, 320, 0.08, 1, 0.03);
        s = t.Level(-23);
    } else if (name == "bubble_pow") {
        // The rare pop: deeper, longer and louder than the ordinary one.
        Track t(0.35);
        t.Sweep(0, 620, 80, 0.32, 1, 0.12);
        t.Noise(0, 0.15, 0.8, 0.8, 0.2, 0.001, 0.05, 4);
        s = t.Level(-19);
    } else if (name == "countdown") {
        Track t(0.2);
        t.Tone(0, 880, 0.18, 1, 0.2, kSoft, 0.005);
        s = t.Level(-23);
    } else if (name == "music") {
        s = Music();
    } else {
        throw std::invalid_argument("no sound named " + name);
    }
    return s;
}

NamedSound SynthesiseSound(const std::string& name) { return {name, WavFile(SoundSamples(name), kSampleRate)}; }

std::string WavFile(const std::vector<float>& samples, int sampleRate, int channels) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto ch = static_cast<uint32_t>(std::max(1, channels));
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2 * ch);
    out.reserve(44 + dataSize);
    out += "RIFF";
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(ch);
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2 * ch);
    u16(2 * ch);
    u16(16);
    out += "data";
    u32(dataSize);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        for (uint32_t c = 0; c < ch; ++c) u16(static_cast<uint16_t>(v));
    }
    return out;
}

}  // namespace tandrel::levels
