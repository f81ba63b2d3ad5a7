/*
 * Paces frames on the steady clock and, for real time, measures how long each one took.
 */
#include "engine/core/Time.h"

#include <thread>

namespace engine {
namespace {

void SleepUntilNextFrame(std::chrono::steady_clock::time_point& frameStart, int targetFrameRate) {
    using namespace std::chrono;
    if (targetFrameRate > 0) {
        auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
        // Counted from when the last frame was due, so late wake-ups do not add up. At 50 a
        // second, a 20 ms frame that ends at 100 ms moves frameStart to 80 ms.
        auto due = frameStart + frame;
        if (due > steady_clock::now()) std::this_thread::sleep_until(due);
        // Catch up at once after a long frame instead of drifting further behind.
        frameStart = std::max(due, steady_clock::now() - frame);
    } else {
        frameStart = steady_clock::now();
    }
}

}  // namespace

void FixedClock::Pace(int targetFrameRate) {
    if (realTime) SleepUntilNextFrame(frameStart, targetFrameRate > 0 ? targetFrameRate : 60);
}

double RealClock::NextFrame() {
    auto now = clock::now();
    // The first frame has no frame before it, so it lasts 0.
    double dt = first ? 0.0 : std::chrono::duration<double>(now - last).count();
    first = false;
    last = now;
    return dt;
}

void RealClock::Pace(int targetFrameRate) {
    if (paced) SleepUntilNextFrame(frameStart, targetFrameRate);
}

}  // namespace engine
