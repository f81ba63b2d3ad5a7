// A diagnostic overlay: the smoothed frame time and frame rate in the top
// right corner. On its first frame it also lowers the texture quality by two
// mip levels for the whole game.
#pragma once

#include "engine/core/Component.h"

namespace encore {

class FrameTimeOverlay : public engine::Component {
  public:
    static constexpr int kTextureMipLimit = 2;
    static constexpr float kSmoothing = 0.1f;

    static void Reflect(engine::TypeInfo<FrameTimeOverlay>& t);

  protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;

  private:
    float smoothedDeltaTime = 0.0f;
};

}  // namespace encore
