// Frame time: scaled and unscaled values, the fixed physics step, and the two
// clocks that drive a frame (real time with pacing, or a fixed step per frame).
#pragma once

#include <chrono>

namespace engine {

struct TimeState {
    float deltaTime = 0.0f;  ///< scaled seconds of this frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame
    float timeScale = 1.0f;
    /// Scaled time stands still whatever timeScale says: the game is covered
    /// (a full-screen advert). Code that sets timeScale meanwhile is not undone.
    bool paused = false;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< longest scaled frame the game simulates
    int frameCount = 0;
    double time = 0.0;          ///< scaled seconds since start
    double unscaledTime = 0.0;  ///< real seconds since start
    double fixedTime = 0.0;
    bool inFixedStep = false;
};

/// How close (in seconds) a clock may come to the end of a wait for the wait to be over.
/// Waits are given in float seconds and frame times are summed in double, so a
/// 0.1 s wait at 60 frames a second would otherwise miss its sixth frame.
constexpr double kTimeSlack = 1e-6;

/// Hands the engine the length of each new frame.
class Clock {
  public:
    virtual ~Clock() = default;
    /// Seconds since the previous frame began.
    virtual double NextFrame() = 0;
    /// Sleeps so that frames start no more often than `targetFrameRate` per second.
    virtual void Pace(int targetFrameRate) { (void)targetFrameRate; }
};

/// Every frame lasts `dt`: tests, automation and benchmarks.
class FixedClock : public Clock {
  public:
    explicit FixedClock(double frameSeconds, bool paceToRealTime = false)
        : dt(frameSeconds), realTime(paceToRealTime) {}
    double NextFrame() override { return dt; }
    void Pace(int targetFrameRate) override;

  private:
    double dt;
    bool realTime;
    std::chrono::steady_clock::time_point frameStart = std::chrono::steady_clock::now();
};

/// Measures real time and sleeps to the target frame rate, unless the host
/// paces the frames itself (a browser calls each frame at its display's rate;
/// a sleep there would only stall the page).
class RealClock : public Clock {
  public:
    explicit RealClock(bool paceFrames = true) : paced(paceFrames) {}
    double NextFrame() override;
    void Pace(int targetFrameRate) override;

  private:
    using clock = std::chrono::steady_clock;
    clock::time_point last = clock::now();
    clock::time_point frameStart = clock::now();
    bool first = true;
    bool paced = true;
};

}  // namespace engine
