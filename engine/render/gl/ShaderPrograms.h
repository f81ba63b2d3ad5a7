// The renderer's programs by kind and whether they skin, each compiled and
// linked the first time a pass draws with it: a scene with no unlit or no
// static mesh never pays the driver for those programs. Needs the GL context
// current whenever it is asked for a program.
#pragma once

#include <map>
#include <utility>

#include "engine/render/gl/Shaders.h"

namespace engine {

class ShaderPrograms {
  public:
    ShaderPrograms() = default;
    ShaderPrograms(const ShaderPrograms&) = delete;
    ShaderPrograms& operator=(const ShaderPrograms&) = delete;
    ~ShaderPrograms() = default;  // Clear() first, while the context is there

    /// The program, built on the first call. One that does not build is
    /// reported once and comes back with id 0: what it would draw is missing.
    /// The reference stays valid until Clear().
    const ShaderProgram& Get(ShaderKind kind, bool skinned);
    /// Deletes every program built so far.
    void Clear();

  private:
    std::map<std::pair<ShaderKind, bool>, ShaderProgram> built;
};

}  // namespace engine
