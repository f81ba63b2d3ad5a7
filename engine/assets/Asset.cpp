#include "engine/assets/Asset.h"

#include "engine/Engine.h"

namespace engine {

std::string AssetFile(std::string_view assetPath) {
    return Engine::Current().app.assetsPath + "/" + std::string(assetPath);
}

}  // namespace engine
