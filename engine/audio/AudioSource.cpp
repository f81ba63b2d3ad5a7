/*
 * Drives one OpenAL source per component through the AudioSystem, which makes the source and the
 * clip's buffer and deletes the source again. Play stops the old sound, asks for buffer and
 * source, sets them up and starts. The other methods first read the source's state through
 * SourceState, which also binds the context. OpenAL holds the playback state; only pausedHere is
 * kept here, to tell the component's own pause from a hold of the whole output.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <utility>

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"

namespace engine {
namespace {

/// The state of a component's source, or AL_INITIAL when it has none.
ALint SourceState(unsigned int id, AudioSystem* system) {
    ALint state = AL_INITIAL;
    // A result of AL_PLAYING or AL_PAUSED therefore proves that system is set and its context is
    // current, which is why callers then use OpenAL without further checks.
    if (id && system && system->Bind()) alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioSource::~AudioSource() {
    if (system) system->ReleaseSource(*this);
}

void AudioSource::SetVolume(float v) {
    // NaN fails both comparisons and ends up silent rather than loud.
    volumeValue = v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
    // Before the first Play there is no source, so the value just waits for Play to apply it.
    if (sourceId && system && system->Bind()) alSourcef(sourceId, AL_GAIN, volumeValue);
}

void AudioSource::Play() {
    AudioSystem* s = system ? system : AudioSystem::Current();
    if (!s) return;
    if (!isActiveAndEnabled()) {
        Log::Warningf("AudioSource on '{}': cannot play while disabled", PathOf(gameObject()));
        return;
    }
    // Whatever played before stops, even when there is nothing new to play.
    Stop();
    // Asked for before the source, so a missing or empty clip never creates one. Both calls also
    // bind the context for the lines below.
    unsigned int buffer = s->BufferFor(clip);
    if (!buffer) return;
    unsigned int id = s->SourceFor(*this);
    if (!id) return;
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(id, AL_GAIN, volumeValue);
    alSourcePlay(id);
}

void AudioSource::Pause() {
    ALint state = SourceState(sourceId, system);
    if (state != AL_PLAYING && state != AL_PAUSED) return;  // nothing under way to hold
    if (state == AL_PLAYING) alSourcePause(sourceId);
    // Set even if a hold of the whole output had already paused the source, so that the end of
    // that hold does not restart it.
    pausedHere = true;
}

void AudioSource::UnPause() {
    if (!std::exchange(pausedHere, false)) return;
    // PlayOn rather than alSourcePlay, since the output may be held source by source just now.
    if (SourceState(sourceId, system) == AL_PAUSED) system->PlayOn(*this);
}

void AudioSource::Stop() {
    pausedHere = false;
    ALint state = SourceState(sourceId, system);
    if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(sourceId);
}

bool AudioSource::isPlaying() const {
    return SourceState(sourceId, system) == AL_PLAYING;
}

bool AudioSource::isPaused() const {
    return pausedHere && SourceState(sourceId, system) == AL_PAUSED;
}

float AudioSource::time() const {
    ALint state = SourceState(sourceId, system);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(sourceId, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::Awake() {
    if (playOnAwake && enabled()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // This clears system, so the destructor does not release a second time.
    if (system) system->ReleaseSource(*this);
}

void AudioSource::Reflect(TypeInfo<AudioSource>& t) {
    // A new clip is heard from the next Play, while a changed loop flag is picked up at the end of
    // the frame. Volume goes through SetVolume to be clamped and reach OpenAL.
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property(
            "volume", [](const AudioSource& s) { return s.volume(); },
            [](AudioSource& s, float v) { s.SetVolume(v); })
        .ReadOnly("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .ReadOnly("isPaused", [](const AudioSource& s) { return s.isPaused(); })
        .ReadOnly("time", [](const AudioSource& s) { return s.time(); })
        .Operation("Play", &AudioSource::Play)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
