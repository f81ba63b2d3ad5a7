#include "engine/assets/Asset.h"

#include "engine/core/World.h"

namespace engine {

std::string AssetFile(std::string_view assetPath) {
    return World::Current().app.assetsPath + "/" + std::string(assetPath);
}

}  // namespace engine
