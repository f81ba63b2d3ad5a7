// A light tick under the finger where the device has a motor: SDL's haptic
// device (a phone's vibrator on Android, a rumble pad on a desktop) or, in a
// browser, the page's vibrate. The device opens on the first tick; with none
// a tick does nothing.
#pragma once

#include <string>

struct _SDL_Haptic;

namespace engine {

class Haptics {
  public:
    Haptics() = default;
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// A short, light buzz; true when a device took it.
    bool Tick();
    /// The device's name once the first tick found one, else "".
    const std::string& deviceName() const { return name; }

  private:
    void Open();

    bool opened = false;
    bool started = false;  ///< SDL's haptic subsystem, started here
    _SDL_Haptic* device = nullptr;
    std::string name;
};

}  // namespace engine
