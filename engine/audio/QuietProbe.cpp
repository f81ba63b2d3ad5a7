#include "engine/audio/QuietProbe.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// alsa-lib's error handler, as asoundlib.h declares it; the library is opened
// by name, not linked, so a machine without it needs nothing.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    // Kept open for good: OpenAL Soft's ALSA back-end opens the same library,
    // and a library unloaded and loaded again would print once more.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(DropAlsaError);
}
#endif

}  // namespace

void QuietAudioProbe() {
#if defined(__linux__) && !defined(__ANDROID__)
    QuietAlsa();
#endif
#ifndef __EMSCRIPTEN__
    // OpenAL Soft logs its errors (a device that does not open) unless told not to.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
}

}  // namespace engine
