// Keeps the audio libraries' own complaints off the terminal while OpenAL
// Soft looks for an output device. On a machine without a sound card
// alsa-lib prints nine "cannot find card" lines and OpenAL Soft one more;
// the game says it in one line of its own instead (the AudioSystem's "plays
// silent"). Where a card exists nothing changes but the silence of those
// lines: the device opens and plays as before.
#pragma once

namespace engine {

/// Call once, on the main thread, before OpenAL opens its first device.
/// ALSOFT_LOGLEVEL, when set, still has OpenAL Soft log as it asks.
void QuietAudioProbe();

}  // namespace engine
