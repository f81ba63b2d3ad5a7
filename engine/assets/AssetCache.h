// Assets referenced by path from scene files (textures, materials, models,
// animation clips, audio clips, prefabs). Each asset type T offers
//   [[nodiscard]] static std::string LoadAsset(std::string_view path, std::shared_ptr<T>& asset);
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
concept Asset = requires(std::string_view p, std::shared_ptr<T>& a) {
    { T::LoadAsset(p, a) } -> std::same_as<std::string>;
}
&&requires(const T& t) {
    { t.assetPath } -> std::convertible_to<std::string>;
};

/// Loaded assets by type and path; a new engine starts with an empty cache.
class AssetCache {
  public:
    /// The cached `asset` at `path`, or the one `load` makes (kept only when it
    /// loads); returns "" or `load`'s error, with `asset` then null.
    template <class T>
    [[nodiscard]] static std::string Get(
        std::string_view path, std::shared_ptr<T>& asset,
        const std::function<std::string(std::shared_ptr<T>&)>& load) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& items = Items();
        if (auto it = items.find(key); it != items.end()) {
            asset = std::static_pointer_cast<T>(it->second);
            return {};
        }
        std::shared_ptr<T> loaded;
        std::string error = load(loaded);
        if (!error.empty()) loaded.reset();
        if (loaded) items.emplace(key, loaded);
        asset = std::move(loaded);
        return error;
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
        std::shared_ptr<T> loaded;
        if (std::string error = T::LoadAsset(j.get<std::string>(), loaded); !error.empty())
            return error;
        if (!loaded) return "cannot load " + j.get<std::string>();
        a = std::move(loaded);
        return {};
    }
};

}  // namespace engine
