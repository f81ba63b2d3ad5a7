// A facility that takes part in the frame (rendering, input, physics, audio,
// ...). Every hook is optional; the engine calls them in the order its frame
// gives (docs/architecture.md).
#pragma once

namespace engine {

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}                    ///< pump input
    virtual void FixedStep(float dt) { (void)dt; }  ///< after FixedUpdate: physics
    virtual void AfterUpdate() {}                   ///< after routines: tweens, animators
    virtual void BetweenFrames() {}                 ///< after LateUpdate
    virtual void Render() {}                        ///< before OnGUI
    virtual void OnGUI() {}     ///< after the components' OnGUI: overlays (adverts)
    virtual void EndFrame() {}  ///< after destruction and scene switches
};

}  // namespace engine
