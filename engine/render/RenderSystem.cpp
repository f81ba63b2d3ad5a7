#include "engine/render/RenderSystem.h"

namespace engine {

struct RenderSystem::Impl {};

RenderSystem::RenderSystem(Engine&, bool, int, int) : impl(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;
bool RenderSystem::ok() const {
    return false;
}
std::string RenderSystem::Screenshot(const std::string&) {
    return "no renderer";
}
void RenderSystem::BeginFrame() {}
void RenderSystem::Render() {}
void RenderSystem::EndFrame() {}

}  // namespace engine
