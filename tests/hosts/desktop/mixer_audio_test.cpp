#include "hosts/desktop/mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    const std::vector<Case> cases{
        {1.0f, in},
        {2.0f, {0, 0, 200, -200, 400, -400, 600, -600}},
        {0.5f, {0,   0,    50,  -50,  100, -100, 150, -150, 200, -200, 250, -250, 300, -300, 350, -350,
                400, -400, 450, -450, 500, -500, 550, -550, 600, -600, 650, -650, 700, -700, 700, -700}},
        {4.0f, {0, 0, 400, -400}},
    };
    for (const Case& c : cases) EXPECT_EQ(ResampleForPitch(in.data(), 8, 2, c.Pitch), c.Expected) << c.Pitch;
    EXPECT_TRUE(ResampleForPitch(in.data(), 8, 2, 0).empty());
    EXPECT_TRUE(ResampleForPitch(in.data(), 0, 2, 1).empty());
}

// SDL's audio driver is chosen by its environment variable, read when audio starts.
struct AudioDriver {
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(MixerAudioSink, NoSoundDeviceIsOneInfoLineAndSilence) {
    testing::SdlDummy sdl;
    AudioDriver driver("no-such-driver");
    std::vector<std::pair<LogLevel, std::string>> lines;
    MixerAudioSink sink([&](LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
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
    EXPECT_EQ(lines.size(), 1u);
}

TEST(MixerAudioSink, PitchedCopiesAreMadeOncePerClipAndPitch) {
    testing::SdlDummy sdl;
    AudioDriver driver("dummy");
    std::vector<std::string> errors;
    MixerAudioSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ASSERT_FALSE(sink.Silent());

    testing::TempDir content;
    testing::WriteWav(content.Path() / "Sounds" / "blip.wav", 44100, 1000);
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    Object& o = f.E->CreateRoot("Click");
    auto& source = o.AddComponent<AudioSource>();
    source.Clip = f.E->Resources().LoadClip("Sounds/blip");
    ASSERT_NE(source.Clip, nullptr);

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

TEST(MixerAudioSink, BrokenClipIsReportedOnceAndPlaysNothing) {
    testing::SdlDummy sdl;
    AudioDriver driver("dummy");
    std::vector<std::string> errors;
    MixerAudioSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ASSERT_FALSE(sink.Silent());
    testing::TempDir content;
    testing::WriteWav(content.Path() / "Sounds" / "bad.wav", 100, 0);
    {
        // No channels: the store still takes the header for its length, the decoder refuses it.
        std::fstream file(content.Path() / "Sounds" / "bad.wav", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(22);
        file.write("\x00\x00", 2);
    }
    testing::EngineFixture f(content.Path());
    f.E->SetAudioSink(&sink);
    Object& o = f.E->CreateRoot("Click");
    auto& source = o.AddComponent<AudioSource>();
    source.Clip = f.E->Resources().LoadClip("Sounds/bad");
    ASSERT_NE(source.Clip, nullptr);
    source.Play();
    source.Play();
    sink.Update();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(sink.VariantsOf(*source.Clip), 0u);
}

}  // namespace
}  // namespace tandrel
