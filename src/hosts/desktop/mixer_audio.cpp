#include "hosts/desktop/mixer_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/resources.h"

namespace tandrel {
namespace {

constexpr int kMixerChannels = 32;
// The game's sounds are stereo at 44,100 Hz: the mix is made so, and SDL converts it for a
// device that wants another rate. Decoded clips keep the mix's format (the music alone is two
// and a half minutes of floats, about 50 MB).
constexpr int kMixRate = 44100;
constexpr int kMixSpeakers = 2;
constexpr int kMixBufferFrames = 1024;  // 23 ms

// Sound libraries below SDL (ALSA's) write their own complaints to standard error while SDL
// looks for a device; the one line that matters is ours.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Nothing is redirected unless the old descriptor was saved, since it could not be put
        // back. The descriptor belongs to the whole process, so other threads' messages are lost
        // meanwhile too.
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

// Pages of their own for the resampled copies: each is a few MB, of a new length at every
// pitch, and made and dropped level after level; from the heap, their holes kept the resident
// memory growing. Unmapped, a dropped copy gives its memory back at once.
template <typename T>
struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <typename U>
    explicit PageAllocator(const PageAllocator<U>& /*other*/) {}
    T* allocate(size_t n) {
        void* p = mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) { munmap(p, n * sizeof(T)); }
    friend bool operator==(const PageAllocator& /*a*/, const PageAllocator& /*b*/) { return true; }
};
using PagedSamples = std::vector<float, PageAllocator<float>>;

// Pitch in whole hundredths: 1.254 and 1.25 both give 125 and share one copy.
int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 100.0f)); }

// What a clip keeps in its HostData: its decoded sound and the resampled copies made of it.
struct ClipSounds {
    struct Pitched {
        PagedSamples Samples;
        Mix_Chunk* Chunk = nullptr;  // a view of Samples
        uint64_t LastUsed = 0;
    };
    Mix_Chunk* Base = nullptr;
    bool Failed = false;
    std::map<int, Pitched> Copies;  // by PitchKey
    std::weak_ptr<int> MixerAlive;

    ClipSounds() = default;
    ClipSounds(const ClipSounds&) = delete;
    ClipSounds& operator=(const ClipSounds&) = delete;
    ~ClipSounds() {
        if (MixerAlive.expired()) return;  // the mixer is closed; its memory went with it
        // Mix_QuickLoad_RAW leaves the samples to their owner, so this frees only the chunk; the
        // vectors go afterwards, with the map.
        for (auto& [key, copy] : Copies) Mix_FreeChunk(copy.Chunk);
        if (Base != nullptr) Mix_FreeChunk(Base);
    }
};

int ChannelVolume(float volume) {
    // 0.5 becomes 64 of MIX_MAX_VOLUME's 128; volumes outside 0 to 1 are clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

template <typename Sample>
Sample Interpolated(double a, double b, double t) {
    if constexpr (std::is_integral_v<Sample>) {
        return static_cast<Sample>(std::lround(a + (b - a) * t));
    } else {
        return static_cast<Sample>(a + (b - a) * t);
    }
}

template <typename Sample, typename Out = std::vector<Sample>>
Out Resample(const Sample* samples, size_t frames, int channels, float pitch) {
    if (channels <= 0 || frames == 0 || !(pitch > 0)) return {};
    const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames) / pitch));
    Out out(outFrames * static_cast<size_t>(channels));
    const auto ch = static_cast<size_t>(channels);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        const auto index = static_cast<size_t>(at);
        const double t = at - static_cast<double>(index);
        const size_t next = std::min(index + 1, frames - 1);
        for (size_t c = 0; c < ch; ++c) {
            const double a = samples[index * ch + c];
            const double b = samples[next * ch + c];
            out[i * ch + c] = Interpolated<Sample>(a, b, t);
        }
    }
    return out;
}

}  // namespace

std::vector<int16_t> ResampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch) {
    return Resample(samples, frames, channels, pitch);
}

std::vector<float> ResampleForPitch(const float* samples, size_t frames, int channels, float pitch) {
    return Resample(samples, frames, channels, pitch);
}

void LimitMix(MixLimiter& limiter, float* samples, size_t frames, int channels, int frequency) {
    if (channels <= 0 || frequency <= 0) return;
    const auto ch = static_cast<size_t>(channels);
    // The share of the gap to full gain that is closed per frame; after kReleaseSeconds the gap is
    // down to about 37 percent.
    const float release = 1.0f - std::exp(-1.0f / (MixLimiter::kReleaseSeconds * static_cast<float>(frequency)));
    float gain = limiter.Gain;
    for (size_t i = 0; i < frames; ++i) {
        float* frame = samples + i * ch;
        float peak = 0;
        for (size_t c = 0; c < ch; ++c) {
            frame[c] *= MixLimiter::kHeadroom;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // Recovery comes first, so the check below sees the raised gain and can cut it in this
        // same frame.
        gain += (1.0f - gain) * release;
        // The ceiling's own margin of one part in a thousand keeps rounding off full scale.
        if (peak * gain > MixLimiter::kCeiling) gain = MixLimiter::kCeiling * 0.999f / peak;
        for (size_t c = 0; c < ch; ++c) frame[c] *= gain;
    }
    // Carried into the next buffer, so the level does not jump where two buffers meet.
    limiter.Gain = gain;
}

MixerAudioSink::MixerAudioSink(LogFn log) : log_(std::move(log)) {}

void MixerAudioSink::PostMix(void* self, Uint8* stream, int bytes) {
    auto* sink = static_cast<MixerAudioSink*>(self);
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(sink->channels_));
    LimitMix(sink->limiter_, reinterpret_cast<float*>(stream), frames, sink->channels_, sink->frequency_);
}

void MixerAudioSink::Open() {
    if (tried_) return;
    tried_ = true;
    std::string problem;
    std::optional<QuietStandardError> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
    } else if (Mix_OpenAudio(kMixRate, AUDIO_F32SYS, kMixSpeakers, kMixBufferFrames) != 0) {
        problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    quiet.reset();
    if (!problem.empty()) {
        if (log_) log_(LogLevel::Info, "no sound device (" + problem + "): the game plays without sound");
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    if (format != AUDIO_F32SYS) {
        // The limiter reads floats; the mixer promised them, but do not trust that blindly.
        if (log_) log_(LogLevel::Info, "the sound device mixes in another format: the game plays without sound");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kMixerChannels);
    Mix_SetPostMix(&MixerAudioSink::PostMix, this);
    // The mixer does not say which device it opened; it is the one device of this program that
    // plays (SDL numbers opened devices from 2).
    for (SDL_AudioDeviceID id = 2; id < 64 && device_ == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device_ = id;
    }
    alive_ = std::make_shared<int>(0);
    open_ = true;

    // What plays already joins at its place in the clip.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [key, ref] : waiting) {
        auto* source = static_cast<AudioSource*>(ref.Get());
        if (source == nullptr || source != key || !source->IsPlaying()) continue;
        Start(*source, voices_[source]);
    }
}

MixerAudioSink::~MixerAudioSink() {
    if (!open_) return;
    // Order matters: sound stops and the callback is unhooked before the voices' chunks are freed,
    // and the token expires before the mixer closes so that clips destroyed later leave SDL_mixer
    // alone.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [source, voice] : voices_) Release(voice);
    voices_.clear();
    alive_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<std::string> ReadClipFile(const std::filesystem::path& file, uint64_t maxBytes) {
    // The file's size first: the buffer is made of that size, and a file over the cap is
    // refused before any of it is taken.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Failure{"cannot be read (" + ec.message() + ")"};
    if (size > maxBytes) {
        return Failure{std::to_string(size) + " bytes, over the " + std::to_string(maxBytes) +
                       " bytes a sound clip may have"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{"cannot be read"};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank meanwhile gives what it still has; one that grew, what it had.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

Mix_Chunk* MixerAudioSink::ChunkFor(AudioClip& clip, float pitch) {
    auto* sounds = static_cast<ClipSounds*>(clip.HostData.get());
    if (sounds == nullptr || sounds->MixerAlive.expired()) {
        auto made = std::make_shared<ClipSounds>();
        made->MixerAlive = alive_;
        // Read whole and made to claim no more than it holds: the decoder trusts the header's
        // sizes and would take the gigabytes a damaged one claims.
        Result<std::string> bytes = ReadClipFile(clip.File());
        const bool fitted = bytes && FitWavSizesToFile(*bytes);
        if (fitted) {
            const std::string& wav = *bytes;
            SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
            made->Base = Mix_LoadWAV_RW(stream, 1);
        }
        if (made->Base == nullptr) {
            made->Failed = true;
            const std::string why = bytes ? std::string(Mix_GetError()) : bytes.error();
            if (log_) log_(LogLevel::Error, "broken sound clip " + clip.File().string() + ": " + why);
        }
        clip.HostData = made;
        sounds = made.get();
    }
    if (sounds->Failed) return nullptr;
    const int key = PitchKey(pitch);
    if (key == 100 || key <= 0) return sounds->Base;
    ++uses_;
    if (auto it = sounds->Copies.find(key); it != sounds->Copies.end()) {
        it->second.LastUsed = uses_;
        return it->second.Chunk;
    }
    // A sound played at a new pitch each time (the explosion of every find) would gather a copy
    // for every pitch it ever had: past the cap, the copy used longest ago that no voice plays
    // goes.
    if (sounds->Copies.size() >= kMaxPitchedCopies) {
        auto oldest = sounds->Copies.end();
        for (auto it = sounds->Copies.begin(); it != sounds->Copies.end(); ++it) {
            const bool playing = std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) {
                return v.second.Clip == &clip && PitchKey(v.second.Pitch) == it->first;
            });
            if (!playing && (oldest == sounds->Copies.end() || it->second.LastUsed < oldest->second.LastUsed)) {
                oldest = it;
            }
        }
        if (oldest != sounds->Copies.end()) {
            Mix_FreeChunk(oldest->second.Chunk);
            sounds->Copies.erase(oldest);
        }
    }

    const auto* samples = reinterpret_cast<const float*>(sounds->Base->abuf);
    const size_t frames = sounds->Base->alen / (sizeof(float) * static_cast<size_t>(channels_));
    ClipSounds::Pitched& copy = sounds->Copies[key];
    copy.Samples = Resample<float, PagedSamples>(samples, frames, channels_, static_cast<float>(key) / 100.0f);
    if (copy.Samples.empty()) copy.Samples.assign(static_cast<size_t>(channels_), 0);
    copy.Chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.Samples.data()),
                                   static_cast<Uint32>(copy.Samples.size() * sizeof(float)));
    copy.LastUsed = uses_;
    return copy.Chunk;
}

size_t MixerAudioSink::VariantsOf(const AudioClip& clip) const {
    const auto* sounds = static_cast<const ClipSounds*>(clip.HostData.get());
    if (sounds == nullptr || sounds->Failed) return 0;
    return 1 + sounds->Copies.size();
}

void MixerAudioSink::Release(Voice& voice) {
    // SDL_mixer hands a finished channel to the next sound, so it is halted only while it still
    // plays this voice's chunk. This comes before the tail is freed.
    if (voice.Channel >= 0 && Mix_GetChunk(voice.Channel) == voice.Playing && Mix_Playing(voice.Channel) != 0) {
        Mix_HaltChannel(voice.Channel);
    }
    if (voice.Tail != nullptr) Mix_FreeChunk(voice.Tail);
    voice.Tail = nullptr;
    voice.Playing = nullptr;
    voice.Channel = -1;
}

void MixerAudioSink::Start(AudioSource& source, Voice& voice) {
    Release(voice);
    voice.Source = source.Handle();
    voice.Pitch = source.Pitch;
    voice.Volume = source.Volume;
    voice.Loop = source.Loop;
    voice.Clip = source.Clip.get();
    voice.Partial = false;
    voice.Echo = false;
    if (!source.Clip) return;
    Mix_Chunk* whole = ChunkFor(*source.Clip, source.Pitch);
    if (whole == nullptr) return;

    // Where to begin: the source's time is in seconds of the clip; the pitched copy plays
    // them 1 / pitch faster.
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels_);
    const double pitch = PitchKey(source.Pitch) > 0 ? PitchKey(source.Pitch) / 100.0 : 1.0;
    const auto startFrame = static_cast<size_t>(std::max(0.0, source.GetTime() * frequency_ / pitch));
    const size_t offset = std::min<size_t>(startFrame * frameBytes, whole->alen);
    Mix_Chunk* chunk = whole;
    if (offset > 0) {
        if (offset >= whole->alen) return;
        voice.Tail = Mix_QuickLoad_RAW(whole->abuf + offset, static_cast<Uint32>(whole->alen - offset));
        chunk = voice.Tail;
        voice.Partial = true;
    }
    const int loops = voice.Loop && !voice.Partial ? -1 : 0;
    Wake();
    voice.Channel = Mix_PlayChannel(-1, chunk, loops);
    if (voice.Channel < 0) return;
    voice.Playing = chunk;
    Mix_Volume(voice.Channel, ChannelVolume(source.Volume));
}

MixerAudioSink::Voice* MixerAudioSink::StartedThisFrame(const AudioSource& source) {
    // These pointers serve only as lookup keys and are not followed, so an entry whose source has
    // since been stopped or destroyed is passed over.
    for (const AudioSource* other : startedThisFrame_) {
        if (other == &source) continue;
        auto it = voices_.find(other);
        if (it == voices_.end() || it->second.Echo || it->second.Channel < 0) continue;
        if (it->second.Clip == source.Clip.get() && it->second.Source.Get() == other) return &it->second;
    }
    return nullptr;
}

void MixerAudioSink::Play(AudioSource& source) {
    if (!open_) {
        if (!tried_) waiting_[&source] = source.Handle();
        return;
    }
    Voice& voice = voices_[&source];
    if (Voice* first = StartedThisFrame(source)) {
        // The same sound, begun this frame by another source: heard once, at the louder volume.
        Release(voice);
        voice.Source = source.Handle();
        voice.Clip = source.Clip.get();
        voice.Volume = source.Volume;
        voice.Echo = true;
        // With volumes 0.4 and then 0.7, the first voice goes up to 0.7; a quieter newcomer
        // changes nothing.
        if (source.Volume > first->Volume) {
            first->Volume = source.Volume;
            Mix_Volume(first->Channel, ChannelVolume(first->Volume));
        }
        return;
    }
    Start(source, voice);
    if (voice.Channel >= 0) startedThisFrame_.push_back(&source);
}

void MixerAudioSink::Stop(AudioSource& source) {
    waiting_.erase(&source);
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void MixerAudioSink::Changed(AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end() || !source.IsPlaying()) return;
    Voice& voice = it->second;
    if (voice.Echo) return;  // its sound is the other source's
    if (voice.Volume != source.Volume) {
        voice.Volume = source.Volume;
        if (voice.Channel >= 0) Mix_Volume(voice.Channel, ChannelVolume(source.Volume));
        return;
    }
    // A new pitch or a new time: go on from the source's time with the right copy.
    Start(source, voice);
}

void MixerAudioSink::Update() {
    startedThisFrame_.clear();
    if (!tried_) Open();  // the first frame is on screen by now
    if (!open_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        auto* source = static_cast<AudioSource*>(voice.Source.Get());
        const bool sounding =
            voice.Channel >= 0 && Mix_Playing(voice.Channel) != 0 && Mix_GetChunk(voice.Channel) == voice.Playing;
        if (source == nullptr || source != it->first) {
            Release(voice);
            it = voices_.erase(it);
            continue;
        }
        if (!sounding && voice.Partial && voice.Loop && source->IsPlaying()) {
            // The tail after a seek has played: the loop goes on from the clip's start.
            Release(voice);
            if (Mix_Chunk* whole = source->Clip ? ChunkFor(*source->Clip, voice.Pitch) : nullptr) {
                Wake();
                voice.Channel = Mix_PlayChannel(-1, whole, -1);
                if (voice.Channel >= 0) {
                    voice.Playing = whole;
                    Mix_Volume(voice.Channel, ChannelVolume(voice.Volume));
                }
            }
            voice.Partial = false;
            ++it;
            continue;
        }
        if (!sounding) {
            Release(voice);
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
    RestIfSilent();
}

void MixerAudioSink::RestIfSilent() {
    if (device_ == 0 || resting_ || Mix_Playing(-1) != 0) return;
    SDL_PauseAudioDevice(device_, 1);
    resting_ = true;
    restedAt_ = SDL_GetPerformanceCounter();
}

void MixerAudioSink::Wake() {
    if (!resting_) return;
    // The limiter's gain comes back over the rest as it would have over as long a silence.
    const double rested = static_cast<double>(SDL_GetPerformanceCounter() - restedAt_) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_LockAudioDevice(device_);
    limiter_.Gain = 1.0f - (1.0f - limiter_.Gain) * static_cast<float>(std::exp(-rested / MixLimiter::kReleaseSeconds));
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    resting_ = false;
}

}  // namespace tandrel
