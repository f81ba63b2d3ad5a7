// Assets referenced by path from scene files (textures, materials, models,
// animation clips, audio clips, prefabs). Each asset type T offers
//   static std::shared_ptr<T> LoadAsset(std::string_view path, std::string& error);
//   std::string assetPath;
// and is loaded once per engine through the cache below.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

template <class T>
concept Asset = requires(std::string_view p, std::string& e) {
    { T::LoadAsset(p, e) } -> std::same_as<std::shared_ptr<T>>;
}
&&requires(const T& t) {
    { t.assetPath } -> std::convertible_to<std::string>;
};

/// Loaded assets by type and path; a new engine starts with an empty cache.
class AssetCache {
  public:
    template <class T>
    static std::shared_ptr<T> Get(std::string_view path, std::string& error,
                                  const std::function<std::shared_ptr<T>(std::string&)>& load) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& items = Items();
        if (auto it = items.find(key); it != items.end())
            return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded = load(error);
        if (loaded) items.emplace(key, loaded);
        return loaded;
    }
    static void Clear() { Items().clear(); }

  private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Items() {
        static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> items;
        return items;
    }
};

/// Every asset is read whole through here, on SDL's files (SDL_RWops), so the
/// same call finds it in a desktop folder, a phone's app package or a
/// browser's preloaded files. Reads `assetPath` in the asset folder
/// (Application().assetsPath) into `bytes`; returns "" or what is wrong
/// ("cannot open the file", "cannot read the file"), which the caller puts
/// after the asset's path.
[[nodiscard]] std::string ReadAssetBytes(std::string_view assetPath,
                                         std::vector<unsigned char>& bytes);
/// The same from another asset folder, for a folder read before or without an
/// engine (a project being checked).
[[nodiscard]] std::string ReadAssetBytes(std::string_view assetsFolder, std::string_view assetPath,
                                         std::vector<unsigned char>& bytes);
/// Whether `assetPath` in `assetsFolder` can be opened: for assets that may be
/// left out, whose absence is no fault.
bool AssetExists(std::string_view assetsFolder, std::string_view assetPath);

/// Asset references are written as asset paths, or null.
template <Asset T>
struct Codec<std::shared_ptr<T>> {
    static Json Write(const std::shared_ptr<T>& a) {
        return a ? Json(a->assetPath) : Json(nullptr);
    }
    [[nodiscard]] static std::string Read(const Json& j, std::shared_ptr<T>& a,
                                          const ReadContext&) {
        if (j.is_null()) {
            a.reset();
            return {};
        }
        if (!j.is_string()) return "expected an asset path";
        std::string error;
        auto loaded = T::LoadAsset(j.get<std::string>(), error);
        if (!loaded) return error.empty() ? "cannot load " + j.get<std::string>() : error;
        a = std::move(loaded);
        return {};
    }
};

}  // namespace engine
