// The music volume as both menus show it: a slider and a number label in
// tenths of the stored volume (a stored 0.7 shows as 7), kept in the save file.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {
class Component;
class Label;
class Slider;
}  // namespace engine

namespace encore {

class DataManager;

/// Shows the stored volume on `slider` and `label`, then subscribes `onChange`
/// to the slider (owned by `owner`), so setting the first value stores nothing.
/// From then on both follow the volume wherever it is stored, without calling `onChange`.
/// `reader` names the caller in the line logged when no DataManager is there.
/// Returns the DataManager it read, or null.
DataManager* ShowStoredVolume(engine::Component& owner, engine::Slider* slider,
                              engine::Label* label, std::string_view reader,
                              std::function<void(float)> onChange);
/// Writes a slider value on the label as a number.
void ShowVolume(engine::Label* label, float sliderValue);
/// Stores a slider value as the music volume (a tenth of it), saves and tells
/// every row that shows it.
void StoreVolume(float sliderValue, std::string_view reader);

}  // namespace encore
