#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

// OpenAL Soft's extensions (loopback rendering, the device pause) are declared
// in its alext.h. A browser's OpenAL (Emscripten's, over WebAudio) has no such
// header and no loopback; it has the pause, declared here under the same names.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define ENCORE_AL_LOOPBACK 1
#else
#define ENCORE_AL_LOOPBACK 0
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/QuietProbe.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Nobody hears the loopback device: it mixes only so that sources move on and
// clips end on time, so it mixes as little as keeps that right. One float
// channel (no dither, no limiter) at 11.025 kHz: a quarter of 44.1 kHz and
// half of 22.05 kHz, so clips at those rates advance by whole samples and
// read back their positions exactly; positions move in steps of 1/11025 s.
// Mixing 44.1 kHz stereo here cost half of a headless frame.
constexpr int kLoopbackRate = 11025;
[[maybe_unused]] constexpr int kRenderChunk = 1024;  // frames per alcRenderSamplesSOFT call
// The most a frame mixes on the loopback device. A longer frame (a debugger
// stop, a huge fixed step) moves the sources on by the rest without mixing it,
// so it costs no more than this and clips still end on time.
constexpr double kMaxRenderSeconds = 0.25;

// OpenAL Soft names its silent fallback device like this; it is not a real output.
constexpr const char* kNullDeviceName = "No Output";

template <class F>
F Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

}  // namespace

struct AudioSystem::Impl {
    World& world;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool paused = false;
    unsigned holds = 0;  ///< AudioHold bits
    /// Gone with the system, so a focus change after it is ignored.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

#if ENCORE_AL_LOOPBACK
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    /// Sources paused by hand on a real device without the pause extension.
    std::vector<ALuint> pausedByHand;

    /// Unscaled time already rendered, and the part of a sample frame not yet rendered.
    double renderedUntil = 0.0;
    double pendingFrames = 0.0;
    std::vector<float> scratch;

    struct Buffer {
        std::shared_ptr<AudioClip> clip;  // kept so that the key never names another clip
        ALuint id = 0;
    };
    std::map<const AudioClip*, Buffer> buffers;
    std::vector<AudioSource*> sources;

    /// Opens the device while the engine starts: OpenAL Soft reads its
    /// configuration and probes its back-ends first, which costs start-up a
    /// good part of a frame for nothing the first frame needs.
    std::thread opening;
    std::vector<std::string> openWarnings;  ///< logged by the engine's thread once opened

    explicit Impl(World& w) : world(w) {}

    void Open(bool loopbackOnly) {
        if (!loopbackOnly && !OpenDevice())
            openWarnings.emplace_back(
                "AudioSystem: no sound card or audio output opens; the game plays silent");
        if (!context && !OpenLoopback())
            openWarnings.emplace_back(
                "AudioSystem: OpenAL's loopback device does not open; there is no audio");
    }

    /// Waits for the device to open: every use of the device or context comes after this.
    void Ready() {
        if (!opening.joinable()) return;
        opening.join();
        Opened();
    }

    /// Reports what did not open and makes the context current.
    void Opened() {
        for (const std::string& line : openWarnings)
            Log::Warning(line);
        openWarnings.clear();
        Bind();
    }

    bool OpenDevice() {
        device = alcOpenDevice(nullptr);
        if (!device) return false;
        const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        if (name && std::string_view(name) == kNullDeviceName) return CloseDevice();
        context = alcCreateContext(device, nullptr);
        if (!context) return CloseDevice();
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pauseDevice = Proc<LPALCDEVICEPAUSESOFT>(device, "alcDevicePauseSOFT");
            resumeDevice = Proc<LPALCDEVICERESUMESOFT>(device, "alcDeviceResumeSOFT");
        }
        return true;
    }

    bool OpenLoopback() {
#if !ENCORE_AL_LOOPBACK
        return false;
#else
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto open = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
        auto supported =
            Proc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
        renderSamples = Proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
        if (!open || !supported || !renderSamples) return false;
        device = open(nullptr);
        if (!device) return false;
        if (!supported(device, kLoopbackRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) return CloseDevice();
        // No head-related filtering: the mix stays the same on every machine.
        const ALCint attributes[] = {ALC_FREQUENCY,
                                     kLoopbackRate,
                                     ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     0};
        context = alcCreateContext(device, attributes);
        if (!context) return CloseDevice();
        loopback = true;
        scratch.resize(static_cast<size_t>(kRenderChunk));
        return true;
#endif
    }

    bool CloseDevice() {
        if (device) alcCloseDevice(device);
        device = nullptr;
        return false;
    }

    bool Bind() {
        if (!context) return false;
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
        return true;
    }

    void Render(long long frames) {
#if ENCORE_AL_LOOPBACK
        while (frames > 0) {
            int n = static_cast<int>(std::min<long long>(frames, kRenderChunk));
            renderSamples(device, scratch.data(), n);
            frames -= n;
        }
#else
        (void)frames;  // never loopback here
#endif
    }

    /// Moves every playing source on by `seconds` without mixing: a clip that
    /// ends within them stops, a loop comes round to where it would be.
    void Skip(double seconds) {
        for (AudioSource* s : sources) {
            ALint state = AL_STOPPED, looping = AL_FALSE;
            alGetSourcei(s->sourceId, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) continue;
            alGetSourcei(s->sourceId, AL_LOOPING, &looping);
            ALfloat offset = 0.0f;
            alGetSourcef(s->sourceId, AL_SEC_OFFSET, &offset);
            const double length = PlayingLength(s->sourceId);
            const double at = offset + seconds;
            if (looping == AL_FALSE) {
                if (at >= length)
                    alSourceStop(s->sourceId);
                else
                    alSourcef(s->sourceId, AL_SEC_OFFSET, static_cast<ALfloat>(at));
            } else if (length > 0.0 && std::isfinite(at)) {
                alSourcef(s->sourceId, AL_SEC_OFFSET, static_cast<ALfloat>(std::fmod(at, length)));
            }
        }
    }

    /// Seconds of the clip a source plays, from its OpenAL buffer.
    static double PlayingLength(ALuint source) {
        ALint buffer = 0, size = 0, channels = 0, bits = 0, rate = 0;
        alGetSourcei(source, AL_BUFFER, &buffer);
        const auto id = static_cast<ALuint>(buffer);
        alGetBufferi(id, AL_SIZE, &size);
        alGetBufferi(id, AL_CHANNELS, &channels);
        alGetBufferi(id, AL_BITS, &bits);
        alGetBufferi(id, AL_FREQUENCY, &rate);
        const double bytesPerSecond = static_cast<double>(channels) * (bits / 8) * rate;
        return bytesPerSecond > 0.0 ? size / bytesPerSecond : 0.0;
    }

    /// A loop flag changed since Play (a designer or a script set it) takes effect now.
    void SyncLoops() {
        for (AudioSource* s : sources) {
            ALint looping = AL_FALSE;
            alGetSourcei(s->sourceId, AL_LOOPING, &looping);
            if ((looping != AL_FALSE) != s->loop)
                alSourcei(s->sourceId, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        }
    }
};

AudioSystem::AudioSystem(World& world, bool loopbackOnly) : impl(std::make_unique<Impl>(world)) {
    // Nothing reaches the device before the first frame ends (or a source or
    // clip is asked for sooner), which waits for it; sounds start as before.
    // Here on the main thread: it sets the environment, which no other thread may read meanwhile.
    if (!loopbackOnly) QuietAudioProbe();
#ifdef __EMSCRIPTEN__
    impl->Open(loopbackOnly);  // a page built without threads opens it here
    impl->Opened();
#else
    impl->opening = std::thread([impl = impl.get(), loopbackOnly] { impl->Open(loopbackOnly); });
#endif
    impl->renderedUntil = world.time.unscaledTime;
    // A game in the background is silent, as a phone expects; it plays on when it comes back.
    world.app.focusChanged.Add([this, token = std::weak_ptr<bool>(impl->alive)](bool focused) {
        if (!token.expired()) Hold(AudioHold::Background, !focused);
    });
    if (!world.app.isFocused) Hold(AudioHold::Background, true);
}

AudioSystem::~AudioSystem() {
    impl->Ready();
    if (impl->Bind()) {
        // Components may outlive the system: they must not reach for a source that is gone.
        for (AudioSource* s : impl->sources) {
            alSourceStop(s->sourceId);
            alDeleteSources(1, &s->sourceId);
            s->sourceId = 0;
            s->system = nullptr;
        }
        for (auto& [key, buffer] : impl->buffers)
            alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl->context);
    }
    impl->CloseDevice();
}

AudioSystem* AudioSystem::Current() {
    return World::HasCurrent() ? World::Current().Find<AudioSystem>() : nullptr;
}

bool AudioSystem::usingLoopback() const {
    impl->Ready();
    return impl->loopback;
}

bool AudioSystem::paused() const {
    return impl->paused;
}

bool AudioSystem::held(AudioHold why) const {
    return (impl->holds & static_cast<unsigned>(why)) != 0;
}

void AudioSystem::SetPaused(bool paused) {
    Hold(AudioHold::Code, paused);
}

void AudioSystem::Hold(AudioHold why, bool held) {
    if (held)
        impl->holds |= static_cast<unsigned>(why);
    else
        impl->holds &= ~static_cast<unsigned>(why);
    const bool paused = impl->holds != 0;
    if (paused == impl->paused) return;
    impl->paused = paused;
    impl->Ready();
    if (impl->loopback || !impl->Bind()) return;  // EndFrame stops rendering time instead
    if (impl->pauseDevice && impl->resumeDevice) {
        if (paused)
            impl->pauseDevice(impl->device);
        else
            impl->resumeDevice(impl->device);
        return;
    }
    // Without the device pause, hold every playing source and restart the same ones.
    if (paused) {
        for (AudioSource* s : impl->sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(s->sourceId, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(s->sourceId);
                impl->pausedByHand.push_back(s->sourceId);
            }
        }
    } else {
        // A source its component paused meanwhile stays paused.
        for (AudioSource* s : impl->sources)
            if (!s->pausedHere && std::find(impl->pausedByHand.begin(), impl->pausedByHand.end(),
                                            s->sourceId) != impl->pausedByHand.end())
                alSourcePlay(s->sourceId);
        impl->pausedByHand.clear();
    }
}

void AudioSystem::PlayOn(AudioSource& source) {
    if (!source.sourceId || !Bind()) return;
    const bool heldByHand =
        impl->paused && !impl->loopback && !(impl->pauseDevice && impl->resumeDevice);
    if (!heldByHand)
        alSourcePlay(source.sourceId);
    else if (std::find(impl->pausedByHand.begin(), impl->pausedByHand.end(), source.sourceId) ==
             impl->pausedByHand.end())
        impl->pausedByHand.push_back(source.sourceId);
}

void AudioSystem::EndFrame() {
    impl->Ready();
    if (!impl->Bind()) return;
    impl->SyncLoops();
    double now = impl->world.time.unscaledTime;
    double elapsed = now - impl->renderedUntil;
    impl->renderedUntil = now;
    // A paused game's sources stand still: its time is never rendered.
    if (!impl->loopback || impl->paused || !(elapsed > 0.0)) return;
    const double mixed = std::min(elapsed, kMaxRenderSeconds);
    impl->pendingFrames += mixed * kLoopbackRate;
    // The small allowance keeps a frame of exactly 735 frames from coming out as 734.
    auto frames = static_cast<long long>(std::floor(impl->pendingFrames + 1e-6));
    impl->pendingFrames -= static_cast<double>(frames);
    impl->Render(frames);
    if (elapsed > mixed) impl->Skip(elapsed - mixed);
}

bool AudioSystem::Bind() {
    impl->Ready();
    return impl->Bind();
}

unsigned int AudioSystem::SourceFor(AudioSource& source) {
    if (source.sourceId && source.system == this) return source.sourceId;
    impl->Ready();
    if (!impl->Bind()) return 0;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Errorf("AudioSystem: OpenAL makes no more sources (error 0x{:x})", error);
        return 0;
    }
    // The game's sounds are not placed in space: they play at the listener.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    source.sourceId = id;
    source.system = this;
    impl->sources.push_back(&source);
    return id;
}

unsigned int AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->samples.empty()) return 0;
    impl->Ready();
    if (!impl->Bind()) return 0;
    if (auto it = impl->buffers.find(clip.get()); it != impl->buffers.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(
            id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
            static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
        if (ALenum error = alGetError(); error != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            Log::Errorf("AudioSystem: {}: OpenAL refuses the samples (error 0x{:x})",
                        clip->assetPath.empty() ? "a clip" : clip->assetPath, error);
            return 0;
        }
    } else {
        Log::Error("AudioSystem: OpenAL makes no more buffers");
        return 0;
    }
    impl->buffers.emplace(clip.get(), Impl::Buffer{clip, id});
    return id;
}

void AudioSystem::ReleaseSource(AudioSource& source) {
    auto& list = impl->sources;
    list.erase(std::remove(list.begin(), list.end(), &source), list.end());
    impl->Ready();
    if (source.sourceId && impl->Bind()) {
        std::erase(impl->pausedByHand, source.sourceId);
        alSourceStop(source.sourceId);
        alDeleteSources(1, &source.sourceId);
    }
    source.sourceId = 0;
    source.system = nullptr;
}

}  // namespace engine
