#include "hosts/web/web_audio_sink.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/resources.h"

// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
// A sound's bytes come from the server (the page's file system holds only its header, which is
// all the game reads of it), fetched once and decoded by Web Audio; a play asked for meanwhile
// starts when its clip is decoded, unless it was stopped or replaced before.
EM_JS(void, tandrel_js_sound_play, (int id, const char* file, float volume, float pitch, int loop, float at), {
    const page = globalThis.tandrelPage;
    if (!page.audio || page.audio.state !== "running") return;  // no touch yet: silence
    const path = UTF8ToString(file);
    const old = page.voices.get(id);
    if (old && old.source) try {
            old.source.stop();
        } catch (e) {
        }
    const wanted = {};
    page.voices.set(id, {wanted : wanted, source : null, gain : null});
    // The mix's last stage, as on the desktop: the sum of the voices 3 dB down, then a limiter
    // that holds it under -1 dBFS (a hard knee, a steep ratio, a tenth of a second's release),
    // made once for the page's audio context.
    if (!page.mix || page.mix.context !== page.audio) {
        const headroom = page.audio.createGain();
        headroom.gain.value = 0.7;
        const limiter = page.audio.createDynamicsCompressor();
        limiter.threshold.value = -1;
        limiter.knee.value = 0;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.001;
        limiter.release.value = 0.1;
        headroom.connect(limiter).connect(page.audio.destination);
        page.mix = {context : page.audio, input : headroom};
    }
    const start = buffer => {
        const now = page.voices.get(id);
        if (!now || now.wanted !== wanted) return;  // stopped, or played again, meanwhile
        const source = page.audio.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.playbackRate.value = pitch;
        const gain = page.audio.createGain();
        gain.gain.value = volume;
        source.connect(gain).connect(page.mix.input);
        source.start(0, Math.max(0, at));
        const voice = {wanted : wanted, source : source, gain : gain};
        source.onended = () => {
            if (page.voices.get(id) === voice) page.voices.delete(id);
        };
        page.voices.set(id, voice);
    };
    let clip = page.clips.get(path);
    if (!clip) {
        clip = {buffer : null, decoding : null};
        page.clips.set(path, clip);
        clip.decoding = page.soundFile(path)
                            .then(bytes => page.audio.decodeAudioData(bytes.slice(0)))
                            .then(buffer => clip.buffer = buffer)
                            .catch(e => {
                                console.error("broken sound " + path + ": " + e.message);
                                return null;
                            });
    }
    if (clip.buffer) return start(clip.buffer);
    clip.decoding.then(buffer => {
        if (buffer) start(buffer);
    });
});

EM_JS(void, tandrel_js_sound_stop, (int id), {
    const page = globalThis.tandrelPage;
    const voice = page.voices.get(id);
    if (voice && voice.source) try {
            voice.source.stop();
        } catch (e) {
        }
    page.voices.delete(id);
});

EM_JS(void, tandrel_js_sound_change, (int id, float volume, float pitch), {
    const voice = globalThis.tandrelPage.voices.get(id);
    if (!voice || !voice.source) return;
    voice.gain.gain.value = volume;
    voice.source.playbackRate.value = pitch;
});
// clang-format on
// NOLINTEND

namespace tandrel {

namespace {
// A source is its own voice while it lives (wasm addresses fit an int).
int VoiceId(AudioSource& source) { return static_cast<int>(reinterpret_cast<uintptr_t>(&source)); }
}  // namespace

void WebAudioSink::Play(AudioSource& source) {
    if (!source.Clip) return;
    tandrel_js_sound_play(VoiceId(source), source.Clip->File().c_str(), source.Volume, source.Pitch,
                          source.Loop ? 1 : 0, source.GetTime());
}

void WebAudioSink::Stop(AudioSource& source) { tandrel_js_sound_stop(VoiceId(source)); }

void WebAudioSink::Changed(AudioSource& source) {
    tandrel_js_sound_change(VoiceId(source), source.Volume, source.Pitch);
}

}  // namespace tandrel
