#include "engine/ads/AdsSystem.h"

#include "engine/ads/LocalProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine::ads {
namespace {

Ads::Factory& RegisteredFactory() {
    static Ads::Factory factory;
    return factory;
}

}  // namespace

Provider* Ads::provider() {
    if (!World::HasCurrent()) return nullptr;
    auto* system = World::Current().Find<AdsSystem>();
    return system ? &system->provider() : nullptr;
}

bool Ads::coversScreen() {
    Provider* p = provider();
    return p && p->CoversScreen();
}

void Ads::SetProviderFactory(Factory factory) {
    RegisteredFactory() = std::move(factory);
}

AdsSystem::AdsSystem(World& w) : world(w) {
    if (RegisteredFactory()) current = RegisteredFactory()(world);
    if (!current) {
        AdsSettings settings;
        if (std::string error = AdsSettings::Load(world.app.assetsPath, settings); !error.empty())
            Log::Error(error);
        current = std::make_unique<LocalProvider>(world.app, std::move(settings));
    }
    // While an advert covers the screen the touches are its own.
    if (auto* input = world.Find<InputSystem>())
        input->SetModalCapture([this] { return current->CoversScreen(); });
}

AdsSystem::~AdsSystem() {
    if (auto* input = world.Find<InputSystem>()) input->SetModalCapture(nullptr);
    // The game goes on without its advert: give back what the advert held.
    if (holding) {
        world.time.paused = timeWasPaused;
        if (AudioSystem* audio = world.Find<AudioSystem>()) audio->Hold(AudioHold::Advert, false);
    }
}

void AdsSystem::SyncCover() {
    const bool covers = current->CoversScreen();
    if (covers == holding) return;
    holding = covers;
    AudioSystem* audio = world.Find<AudioSystem>();
    if (covers) {
        // As a phone pauses an app that an advert covers: no game time, no sound.
        timeWasPaused = world.time.paused;
        world.time.paused = true;
    } else {
        world.time.paused = timeWasPaused;
    }
    // The advert's own hold: focus coming back while it covers the game keeps the sound off.
    if (audio) audio->Hold(AudioHold::Advert, covers);
}

void AdsSystem::AfterUpdate() {
    current->Update(world.time.unscaledDeltaTime);
    SyncCover();
}

void AdsSystem::OnGUI() {
    current->OnGUI();
}

void AdsSystem::EndFrame() {
    // An advert shown after the routines (from LateUpdate, say) holds the next frame.
    SyncCover();
}

}  // namespace engine::ads
