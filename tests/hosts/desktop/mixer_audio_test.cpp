#include "hosts/desktop/mixer_audio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "hosts/desktop/desktop_test_support.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

TEST(ResampleForPitch, ChangesLengthByOneOverPitchAndKeepsChannelsApart) {
    // Stereo: left rises by 100 a frame, right falls by 100.
    std::vector<int16_t> in;
    for (int i = 0; i < 8; ++i) {
        in.push_back(static_cast<int16_t>(i * 100));
        in.push_back(static_cast<int16_t>(-i * 100));
    }
    struct Case {
        float Pitch;
        std::vector<int16_t> Expected;
    };
    // Pitch 2 reads source frames 0, 2, 4 and 6, and pitch 4 reads frames 0 and 4. Pitch 0.5 makes
    // 16 frames out of 8 and fills the halves by interpolation: position 0.5 lies between 0 and
    // 100 and gives 50. The last position, 7.5, has no frame after it, so 700 is repeated.
    const std::vector<Case> cases{
        {1.0f, in},
        {2.0f, {0, 0, 200, -200, 400, -400, 600, -600}},
        {0.5f, {0,   0,    50,  -50,  100, -100, 150, -150, 200, -200, 250, -250, 300, -300, 350, -350,
                400, -400, 450, -450, 500, -500, 550, -550, 600, -600, 650, -650, 700, -700, 700, -700}},
        {4.0f, {0, 0, 400, -400}},
    };
    for (const Case& c : cases) EXPECT_EQ(ResampleForPitch(in.data(), 8, 2, c.Pitch), c.Expected) << c.Pitch;
    // A pitch of 0 has no finite length, and no input frames give no output; both return an empty
    // result.
    EXPECT_TRUE(ResampleForPitch(in.data(), 8, 2, 0).empty());
    EXPECT_TRUE(ResampleForPitch(in.data(), 0, 2, 1).empty());
}

// SDL's audio driver is chosen by its environment variable, read when audio starts.
struct AudioDriver {
    // Must be constructed before the sink opens the device. The 1 replaces a value that is already
    // set.
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(MixerAudioSink, NoSoundDeviceIsOneInfoLineAndSilence) {
    testing::SdlDummy sdl;
    AudioDriver driver("no-such-driver");
    std::vector<std::pair<LogLevel, std::string>> lines;
    // Keeps lines of every level, so an extra warning or error would also break the count below.
    MixerAudioSink sink([&](LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
    sink.Open();
    EXPECT_TRUE(sink.Silent());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Info);
    EXPECT_NE(lines[0].second.find("no sound device"), std::string::npos) << lines[0].second;

    // The game goes on as before: sources play on their own clock.
    testing::TempDir content;
    testing::WriteWav(content.Path() / "Sounds" / "blip.wav", 4410, 1000);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    Object& o = f.E->CreateRoot("Music");
    auto& source = o.AddComponent<AudioSource>();
    source.Clip = f.E->Resources().LoadClip("Sounds/blip");
    source.Play();
    f.Frames(1);
    sink.Update();
    EXPECT_TRUE(source.IsPlaying());
    // Playing and updating without a device adds no further line.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(MixerAudioSink, PitchedCopiesAreMadeOncePerClipAndPitch) {
    testing::SdlDummy sdl;
    AudioDriver driver("dummy");
    std::vector<std::string> errors;
    MixerAudioSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    sink.Open();
    ASSERT_FALSE(sink.Silent());

    testing::TempDir content;
    // One second long, so the seek to 0.5 below falls inside the clip.
    testing::WriteWav(content.Path() / "Sounds" / "blip.wav", 44100, 1000);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    Object& o = f.E->CreateRoot("Click");
    auto& source = o.AddComponent<AudioSource>();
    source.Clip = f.E->Resources().LoadClip("Sounds/blip");
    ASSERT_NE(source.Clip, nullptr);

    // Three different pitches in six plays. 1.5 comes back both directly and after other pitches,
    // so a cache that remembered only the latest copy would not pass.
    for (const float pitch : {1.0f, 1.5f, 1.5f, 0.8f, 1.0f, 1.5f}) {
        source.SetPitch(pitch);
        source.Play();
        source.SetTime(0.5f);  // a seek while playing
        sink.Update();
    }
    EXPECT_EQ(sink.VariantsOf(*source.Clip), 3u) << "the clip itself and one copy for each other pitch";
    source.Stop();
    sink.Update();
    EXPECT_TRUE(errors.empty());
}

// A sound played at a new pitch every time keeps a few copies, not one for every pitch it
// ever had; the copy a voice is playing stays.
TEST(MixerAudioSink, KeepsAFewPitchedCopiesAndNeverTheOneThatPlays) {
    testing::SdlDummy sdl;
    AudioDriver driver("dummy");
    MixerAudioSink sink(nullptr);
    sink.Open();
    ASSERT_FALSE(sink.Silent());
    testing::TempDir content;
    testing::WriteWav(content.Path() / "Sounds" / "boom.wav", 22050 * 4, 1000);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    auto& held = f.E->CreateRoot("Held").AddComponent<AudioSource>();
    held.Clip = f.E->Resources().LoadClip("Sounds/boom");
    ASSERT_NE(held.Clip, nullptr);
    held.Loop = true;
    held.SetPitch(0.5f);
    held.Play();
    sink.Update();
    auto& finds = f.E->CreateRoot("Finds").AddComponent<AudioSource>();
    finds.Clip = held.Clip;
    for (int i = 0; i < 30; ++i) {
        finds.SetPitch(0.8f + 0.02f * static_cast<float>(i));
        finds.Play();
        sink.Update();
        finds.Stop();
        sink.Update();
        EXPECT_LE(sink.VariantsOf(*held.Clip), 1 + MixerAudioSink::kMaxPitchedCopies) << i;
    }
    EXPECT_EQ(sink.VariantsOf(*held.Clip), 1 + MixerAudioSink::kMaxPitchedCopies);
    // The held loop's copy was never among those that went: asking for its pitch again makes
    // nothing new.
    const size_t before = sink.VariantsOf(*held.Clip);
    finds.SetPitch(0.5f);
    finds.Play();
    sink.Update();
    EXPECT_EQ(sink.VariantsOf(*held.Clip), before);
    EXPECT_TRUE(held.IsPlaying());
    finds.Stop();
    held.Stop();
    sink.Update();
}

TEST(MixerAudioSink, BrokenClipIsReportedOnceAndPlaysNothing) {
    testing::SdlDummy sdl;
    AudioDriver driver("dummy");
    std::vector<std::string> errors;
    MixerAudioSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    sink.Open();
    ASSERT_FALSE(sink.Silent());
    testing::TempDir content;
    testing::WriteWav(content.Path() / "Sounds" / "bad.wav", 100, 0);
    {
        // No channels: the store still takes the header for its length, the decoder refuses it.
        std::fstream file(content.Path() / "Sounds" / "bad.wav", std::ios::in | std::ios::out | std::ios::binary);
        // Byte 22 of the header holds the channel count: 12 bytes of RIFF and WAVE, 8 of the
        // format block's name and size, and 2 of the format come before it.
        file.seekp(22);
        // The length is given because the text consists of zero bytes and would otherwise count as
        // empty. The file closes at the end of this block, before the engine reads it.
        file.write("\x00\x00", 2);
    }
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    Object& o = f.E->CreateRoot("Click");
    auto& source = o.AddComponent<AudioSource>();
    source.Clip = f.E->Resources().LoadClip("Sounds/bad");
    ASSERT_NE(source.Clip, nullptr);
    source.Play();
    // The second start must not report the clip again.
    source.Play();
    sink.Update();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(sink.VariantsOf(*source.Clip), 0u);
}

// The clip's file is read into a buffer of its size; a file over the cap is refused by its
// size, before anything is allocated for it, with a line that says so.
TEST(ReadClipFile, ReadsTheWholeFileAndRefusesOneOverTheCapByItsSize) {
    testing::TempDir dir;
    const std::string small(60 * 1024, 'w');
    dir.Write("small.wav", small);
    const Result<std::string> read = ReadClipFile(dir.Path() / "small.wav");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, small);
    EXPECT_LT(read->capacity(), 2 * small.size()) << "a buffer of the file's size, not of the cap";

    dir.Write("empty.wav", "");
    const Result<std::string> empty = ReadClipFile(dir.Path() / "empty.wav");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    // One byte over the cap, as a sparse file: nothing of it is on disk, or read.
    const std::filesystem::path huge = dir.Path() / "huge.wav";
    std::ofstream(huge, std::ios::binary).put('R');
    std::filesystem::resize_file(huge, kMaxClipBytes + 1);
    const Result<std::string> over = ReadClipFile(huge);
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().find(std::to_string(kMaxClipBytes + 1) + " bytes, over the"), std::string::npos)
        << over.error();
    EXPECT_FALSE(ReadClipFile(dir.Path() / "small.wav", small.size() - 1)) << "the cap is the caller's";
    EXPECT_TRUE(ReadClipFile(dir.Path() / "small.wav", small.size())) << "a file of the cap's size is taken";

    const Result<std::string> missing = ReadClipFile(dir.Path() / "missing.wav");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot be read"), std::string::npos) << missing.error();
}

TEST(LimitMix, QuietSoundsPassWithTheHeadroomAndNoSumReachesTheCeiling) {
    constexpr int kRate = 1000;
    struct Case {
        const char* What;
        int Sounds;  // full-scale sines summed
        float Level;
    };
    for (const Case& c : {Case{"one quiet sound", 1, 0.2f}, Case{"one full-scale sound", 1, 1.0f},
                          Case{"two misses", 2, 0.6f}, Case{"sixteen sounds", 16, 1.0f}}) {
        MixLimiter limiter;
        std::vector<float> mix(2 * kRate);  // one second of stereo
        for (size_t i = 0; i < mix.size(); ++i) {
            const size_t frame = i / 2;  // both channels of a frame get the same sample
            for (int k = 0; k < c.Sounds; ++k)
                mix[i] += c.Level * static_cast<float>(std::sin(0.05 * static_cast<double>(frame) * (k + 1) + k));
        }
        const std::vector<float> in = mix;
        LimitMix(limiter, mix.data(), kRate, 2, kRate);
        float top = 0;
        for (float v : mix) top = std::max(top, std::fabs(v));
        EXPECT_LT(top, MixLimiter::kCeiling) << c.What;
        if (c.Sounds == 1 && c.Level * MixLimiter::kHeadroom < MixLimiter::kCeiling) {
            for (size_t i = 0; i < mix.size(); ++i) ASSERT_FLOAT_EQ(mix[i], in[i] * MixLimiter::kHeadroom) << c.What;
        }
    }
    // After a loud moment the gain comes back: half a second later a quiet sound is whole again.
    MixLimiter limiter;
    std::vector<float> loud(2 * kRate, 8.0f);
    LimitMix(limiter, loud.data(), kRate / 10, 2, kRate);
    EXPECT_LT(limiter.Gain, 0.2f);
    std::vector<float> quiet(2 * kRate, 0.1f);
    LimitMix(limiter, quiet.data(), kRate / 2, 2, kRate);
    EXPECT_GT(limiter.Gain, 0.99f);
}

// The mixer into a file (SDL's disk driver, in real time): what the device hears.
struct DiskCapture {
    testing::TempDir Dir;
    // Built from Dir, which therefore has to be declared first.
    std::filesystem::path File = Dir.Path() / "out.raw";
    // SDL reads both variables when the device opens, so a capture must exist before the sink's
    // Open.
    DiskCapture() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", File.c_str(), 1);
    }
    ~DiskCapture() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;
    // The loudest sample written so far (the device gets 32-bit floats).
    [[nodiscard]] float Peak() const {
        // Reads the file from its start on each call, so a later peak also covers the sounds
        // captured earlier.
        std::ifstream in(File, std::ios::binary);
        float top = 0;
        float v = 0;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) top = std::max(top, std::fabs(v));
        return top;
    }
};

// Waits for the mixer's thread to play every channel out.
void PlayOut() {
    // Gives up after 5000 waits of at least a millisecond, so a channel that never ends fails the
    // check below and does not hang the test. The -1 asks for all channels.
    for (int i = 0; i < 5000 && Mix_Playing(-1) > 0; ++i) SDL_Delay(1);
    ASSERT_EQ(Mix_Playing(-1), 0);
    SDL_Delay(20);  // and for the last buffer to reach the file
}

TEST(MixerAudioSink, OneClipStartedTwiceInAFrameIsOneSoundAndManyClipsStayBelowFullScale) {
    testing::SdlDummy sdl;
    DiskCapture capture;
    MixerAudioSink sink(nullptr);
    sink.Open();
    ASSERT_FALSE(sink.Silent());
    testing::TempDir content;
    constexpr int16_t kLoud = 30000;  // 0.92 of full scale
    for (int i = 0; i < 8; ++i)
        testing::WriteWav(content.Path() / "Sounds" / ("loud" + std::to_string(i) + ".wav"), 4410, kLoud);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    // Makes a new object with its own source on each call, so asking twice for one clip gives two
    // sources that share it. The engine owns them.
    auto source = [&](const std::string& clip) -> AudioSource& {
        auto& s = f.E->CreateRoot(clip).AddComponent<AudioSource>();
        s.Clip = f.E->Resources().LoadClip("Sounds/" + clip);
        return s;
    };
    // The two markers of a miss: one clip, two sources, one frame.
    AudioSource& a = source("loud0");
    AudioSource& b = source("loud0");
    f.Frames(1);
    a.Play();
    b.Play();
    // The source counts as playing for the game even though its sound is merged with the first
    // one.
    EXPECT_TRUE(b.IsPlaying());
    sink.Update();
    PlayOut();
    // The level of a single sound: 30000 / 32768 is about 0.92, times the headroom. Two copies
    // added up would be well above it.
    const float one = kLoud / 32768.0f * MixLimiter::kHeadroom;
    EXPECT_NEAR(capture.Peak(), one, 0.01f) << "heard once";

    // A frame later the same clip is a new sound; eight clips at once are limited.
    a.Play();
    // This Update ends the frame in which the first source started, so the second one below is not
    // merged with it. With the seven other clips, nine sounds then overlap.
    sink.Update();
    b.Play();
    for (int i = 1; i < 8; ++i) source("loud" + std::to_string(i)).Play();
    sink.Update();
    PlayOut();
    const float peak = capture.Peak();
    // The peak has to rise above that of one sound, which shows that several were mixed, and still
    // stay under the ceiling.
    EXPECT_GT(peak, one + 0.05f);
    EXPECT_LT(peak, MixLimiter::kCeiling);
}

// A still game leaves the device resting; every sound wakes it and is heard from its first
// sample to its last, once for each start.
TEST(MixerAudioSink, TheDeviceRestsInSilenceAndEverySoundIsHeardWhole) {
    testing::SdlDummy sdl;
    DiskCapture capture;
    MixerAudioSink sink(nullptr);
    sink.Open();
    ASSERT_FALSE(sink.Silent());
    testing::TempDir content;
    constexpr int kFrames = 4410;
    constexpr int16_t kLevel = 16000;
    testing::WriteWav(content.Path() / "Sounds" / "tick.wav", kFrames, kLevel);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    auto& source = f.E->CreateRoot("tick").AddComponent<AudioSource>();
    source.Clip = f.E->Resources().LoadClip("Sounds/tick");
    f.Frames(1);
    sink.Update();
    EXPECT_TRUE(sink.Resting()) << "nothing plays";
    for (int start = 0; start < 2; ++start) {
        source.Play();
        EXPECT_FALSE(sink.Resting()) << start;
        sink.Update();
        PlayOut();
        sink.Update();
        EXPECT_TRUE(sink.Resting()) << start;
    }
    // Every sounding sample of both starts reached the device, at the clip's level.
    std::ifstream in(capture.File, std::ios::binary);
    size_t sounding = 0;
    float v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
        if (v == 0) continue;
        ++sounding;
        EXPECT_NEAR(v, kLevel / 32768.0f * MixLimiter::kHeadroom, 1e-3f);
    }
    EXPECT_EQ(sounding, size_t{2} * kFrames * 2);
}

// Only the starts of one frame are one sound: two misses in a row start the markers' clip again
// a frame later, while the first misses' sound still plays, and that is heard a second time.
TEST(MixerAudioSink, OneClipStartedByAnotherSourceInALaterFrameIsHeardAgain) {
    struct Case {
        const char* What;
        bool FrameBetween;  // the mixer's Update between the two starts
        int Heard;
    };
    for (const Case& c : {Case{"the same frame", false, 1}, Case{"the next frame", true, 2}}) {
        testing::SdlDummy sdl;
        DiskCapture capture;
        MixerAudioSink sink(nullptr);
        sink.Open();
        ASSERT_FALSE(sink.Silent()) << c.What;
        testing::TempDir content;
        constexpr int16_t kLoud = 30000;
        testing::WriteWav(content.Path() / "Sounds" / "miss.wav", 8820, kLoud);  // a fifth of a second
        testing::EngineFixture f(content.Path());
        f.E->SetAudioSink(&sink);
        auto source = [&](const char* name) -> AudioSource& {
            auto& s = f.E->CreateRoot(name).AddComponent<AudioSource>();
            s.Clip = f.E->Resources().LoadClip("Sounds/miss");
            return s;
        };
        AudioSource& first = source("FirstMarker");
        AudioSource& second = source("SecondMarker");
        f.Frames(1);
        sink.Update();
        first.Play();
        if (c.FrameBetween) sink.Update();
        second.Play();
        EXPECT_EQ(Mix_Playing(-1), c.Heard) << c.What << ": channels playing";
        sink.Update();
        PlayOut();
        // Two at once sum past full scale and the limiter holds them near its ceiling; one is
        // the clip's own level after the headroom.
        const float one = kLoud / 32768.0f * MixLimiter::kHeadroom;
        const float peak = capture.Peak();
        if (c.Heard == 1) {
            EXPECT_NEAR(peak, one, 0.01f) << c.What;
        } else {
            EXPECT_GT(peak, one + 0.15f) << c.What;
            EXPECT_LT(peak, MixLimiter::kCeiling) << c.What;
        }
    }
}

TEST(MixerAudioSink, ALoopThatPlaysBeforeTheDeviceOpensJoinsWhenItDoes) {
    testing::SdlDummy sdl;
    AudioDriver driver("dummy");
    MixerAudioSink sink(nullptr);
    testing::TempDir content;
    testing::WriteWav(content.Path() / "Sounds" / "music.wav", 44100, 1000);
    testing::WriteWav(content.Path() / "Sounds" / "click.wav", 441, 1000);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    auto& music = f.E->CreateRoot("Music").AddComponent<AudioSource>();
    music.Clip = f.E->Resources().LoadClip("Sounds/music");
    music.Loop = true;
    auto& click = f.E->CreateRoot("Click").AddComponent<AudioSource>();
    click.Clip = f.E->Resources().LoadClip("Sounds/click");
    // Starts the components before anything plays. The sink has not been opened, and no Open is
    // called in this test.
    f.Frames(1);
    music.Play();
    click.Play();
    // Stopped before the device exists, so there must be nothing left of it to start later.
    click.Stop();
    EXPECT_TRUE(sink.Silent());
    sink.Update();  // the first frame is drawn: the device opens
    ASSERT_FALSE(sink.Silent());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the music, and not the click that ended before";
    music.Stop();
    // Stopping the source alone does not silence the mixer; the loop's channel is freed by this
    // Update.
    sink.Update();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace tandrel
