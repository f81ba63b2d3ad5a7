// Adverts in the running game: the AdsSystem owns the current provider (the
// LocalProvider unless a platform registered another), holds the game still
// while an advert covers it and draws the provider's adverts over everything.
// Game code reaches it through Ads.
#pragma once

#include <functional>
#include <memory>

#include "engine/ads/Provider.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine::ads {

class Ads {
  public:
    /// Makes a provider for an engine that is starting.
    using Factory = std::function<std::unique_ptr<Provider>(World& world)>;

    /// The running engine's provider, or nullptr when no engine runs.
    static Provider* provider();
    /// True while an advert covers the screen: touches then belong to the advert,
    /// not to the game's UI or look input.
    static bool coversScreen();
    /// Where a network SDK plugs in: a phone's start-up code registers a factory
    /// before it makes the Engine, and every engine made after that builds its
    /// provider with it. An empty factory goes back to the LocalProvider.
    static void SetProviderFactory(Factory factory);
};

class AdsSystem : public Subsystem {
  public:
    explicit AdsSystem(World& world);
    ~AdsSystem() override;

    Provider& provider() { return *current; }

    void AfterUpdate() override;
    void OnGUI() override;
    void EndFrame() override;

    /// Pauses the game (scaled time, audio) when an advert began to cover it and
    /// resumes it as it was when the advert went away.
    void SyncCover();

  private:
    World& world;
    std::unique_ptr<Provider> current;
    bool holding = false;
    bool timeWasPaused = false;
};

}  // namespace engine::ads
