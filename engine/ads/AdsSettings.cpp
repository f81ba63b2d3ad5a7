/*
 * Turns the advert settings file into an AdsSettings, all or nothing. Load resets the caller's
 * settings, reads and parses the file, then checks each key's type and range into a separate
 * object that replaces the defaults only at the end. Problems inside the try block are thrown as
 * exceptions and come back as one line of text, so a caller sees either "" or a message.
 */
#include "engine/ads/AdsSettings.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/reflect/JsonText.h"

namespace engine::ads {

using Json = nlohmann::json;

std::string AdsSettings::Load(const std::string& assetsFolder, AdsSettings& settings) {
    // Resetting first means that each return below, early or late, leaves the defaults unless a
    // whole file was accepted.
    settings = AdsSettings();
    const std::string file = assetsFolder + "/" + kFileName;
    if (!AssetExists(assetsFolder, kFileName)) return {};
    try {
        std::vector<unsigned char> bytes;
        // The reader's own error text is dropped here for a shorter one; the catch block adds the
        // file's name.
        if (!ReadAssetBytes(assetsFolder, kFileName, bytes).empty())
            throw std::runtime_error("cannot be read");
        Json j;
        if (std::string e = ParseJsonText(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), j);
            !e.empty())
            throw std::runtime_error(e);
        if (!j.is_object()) throw std::runtime_error("is not a JSON object");
        // With "offline": true followed by "loadDelay": -1, `read` has already changed when the
        // exception comes, but `settings` still holds offline = false.
        AdsSettings read;
        for (auto& item : j.items()) {
            // Named copies: lambdas cannot capture structured bindings on clang 14.
            const std::string key = item.key();
            const Json& value = item.value();
            auto text = [&](std::string& out) {
                if (!value.is_string()) throw std::runtime_error("'" + key + "' must be a string");
                out = value.get<std::string>();
            };
            auto flag = [&](bool& out) {
                if (!value.is_boolean())
                    throw std::runtime_error("'" + key + "' must be true or false");
                out = value.get<bool>();
            };
            // Whole numbers pass too: 5 and 0 are accepted, while -1, "5" and 1e39 are refused.
            auto seconds = [&](float& out) {
                // Past a float's range the value could not be narrowed.
                if (!value.is_number() || !std::isfinite(value.get<double>()) ||
                    value.get<double>() < 0 ||
                    value.get<double>() > std::numeric_limits<float>::max())
                    throw std::runtime_error("'" + key +
                                             "' must be a number of seconds, 0 or more");
                out = value.get<float>();
            };
            if (key == "bannerUnit")
                text(read.bannerUnit);
            else if (key == "interstitialUnit")
                text(read.interstitialUnit);
            else if (key == "rewardedUnit")
                text(read.rewardedUnit);
            else if (key == "testMode")
                flag(read.testMode);
            else if (key == "offline")
                flag(read.offline);
            else if (key == "failLoads")
                flag(read.failLoads);
            else if (key == "headline")
                text(read.house.headline);
            else if (key == "body")
                text(read.house.body);
            else if (key == "callToAction")
                text(read.house.callToAction);
            else if (key == "bannerText")
                text(read.house.bannerText);
            else if (key == "picture")
                text(read.house.picture);
            else if (key == "loadDelay")
                seconds(read.loadDelay);
            else if (key == "rewardedSeconds")
                seconds(read.rewardedSeconds);
            else
                throw std::runtime_error("unknown setting '" + key + "'");
        }
        // Reached only when every key was known and valid; one misspelt key refuses the whole
        // file.
        settings = std::move(read);
        return {};
    } catch (const std::exception& e) {
        return "ads: " + file + " is refused (" + e.what() + "); using the default settings";
    }
}

}  // namespace engine::ads
