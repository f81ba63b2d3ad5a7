// A named sound entry: a clip with its playback settings, the source that
// plays it and the effects that belong with it. A plain record for designers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace encore {

struct Sound {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
    std::vector<engine::Ref<engine::GameObject>> VisualEffects;
    engine::Ref<engine::AudioSource> AS;

    static void Reflect(engine::TypeInfo<Sound>& t);
};

}  // namespace encore
