/*
 * Drives a single AudioSource found on the manager's own object. Playback calls and queries reach
 * it through Source(), which copes with a missing one, so without a source commands do nothing and
 * queries answer false. The volume comes from DataManager: it is applied once at Awake and then
 * followed through the musicVolumeStored callbacks.
 */
#include "game/audio/AudioManager.h"

#include "engine/assets/AssetCache.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/Sound.h"
#include "game/core/DataManager.h"

namespace encore {

void Sound::Reflect(engine::TypeInfo<Sound>& t) {
    t.Field("name", &Sound::name)
        .Field("clip", &Sound::clip)
        .Field("volume", &Sound::volume)
        .Field("pitch", &Sound::pitch)
        .Field("loop", &Sound::loop)
        .Field("VisualEffects", &Sound::VisualEffects)
        .Field("AS", &Sound::AS);
}

void AudioManager::Reflect(engine::TypeInfo<AudioManager>& t) {
    t.State("audioSource", &AudioManager::audioSource)
        .Operation("PlayClip", &AudioManager::PlayClip)
        .Operation("IsPlaying", &AudioManager::IsPlaying)
        .Operation("StopClip", &AudioManager::StopClip)
        .Operation("PauseClip", &AudioManager::PauseClip)
        .Operation("ResumeClip", &AudioManager::ResumeClip)
        .Operation("IsPaused", &AudioManager::IsPaused)
        .Operation("SetVolume", &AudioManager::SetVolume)
        .Operation("ApplySavedVolume", &AudioManager::ApplySavedVolume);
}

void AudioManager::Awake() {
    Singleton::Awake();
    // Must come before ApplySavedVolume, which sets the volume on the source through this
    // reference.
    audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    ApplySavedVolume();
}

// Returns null when there is no source, so callers check the result. The warning is logged once
// per manager however often it is called; warned is mutable so that const queries can set it.
engine::AudioSource* AudioManager::Source() const {
    engine::AudioSource* source = audioSource.Get();
    if (!source && !warned) {
        engine::Log::Warningf(
            "AudioManager on '{}': no AudioSource on this object, so it stays silent",
            gameObject().name);
        warned = true;
    }
    return source;
}

void AudioManager::PlayClip(std::shared_ptr<engine::AudioClip> clip) {
    engine::AudioSource* source = Source();
    if (!source) return;
    // Stopping first lets the new clip start from its beginning, even if the old one was paused.
    source->Stop();
    source->clip = std::move(clip);
    source->Play();
}

bool AudioManager::IsPlaying() const {
    engine::AudioSource* source = Source();
    return source && source->isPlaying();
}

void AudioManager::StopClip() {
    if (engine::AudioSource* source = Source()) source->Stop();
}

void AudioManager::PauseClip() {
    if (engine::AudioSource* source = Source()) source->Pause();
}

void AudioManager::ResumeClip() {
    if (engine::AudioSource* source = Source()) source->UnPause();
}

bool AudioManager::IsPaused() const {
    engine::AudioSource* source = Source();
    return source && source->isPaused();
}

void AudioManager::SetVolume(float volume) {
    if (engine::AudioSource* source = Source()) source->SetVolume(volume);
}

void AudioManager::ApplySavedVolume() {
    DataManager* data = DataManager::InstanceFor("AudioManager");
    // Without a DataManager nothing is applied or followed, and followingVolume stays false, so a
    // later call can still do both.
    if (!data) return;
    SetVolume(data->gameDataSave.audio.musicVolume);
    // Calling again reapplies the stored volume but adds no second listener.
    if (!followingVolume) {
        // A volume stored from any menu (the settings card's too) is heard at once.
        data->musicVolumeStored.Add(this, [this](float volume) { SetVolume(volume); });
        followingVolume = true;
    }
}

}  // namespace encore
