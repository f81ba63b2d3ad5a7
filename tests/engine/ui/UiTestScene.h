// Building small UI trees for the UI tests: a canvas on the persistent
// scene, elements with a RectTransform, images and buttons under it.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LiveObjects.h"

namespace engine_tests {

/// An offscreen engine a sixth of the canvas's 1920x1080, for drawing tests.
inline engine::EngineOptions OffscreenUiOptions(const std::string& dataPath,
                                                const std::string& assetsPath) {
    engine::EngineOptions options;
    options.renderMode = engine::RenderMode::Offscreen;
    options.assetsPath = assetsPath;
    options.dataPath = dataPath;
    options.logToFile = false;
    // A sixth of the canvas in both directions, so 600x300 canvas units are drawn as 100x50
    // pixels.
    options.screenWidth = 320;
    options.screenHeight = 180;
    return options;
}

struct RectSettings {
    // By default a 100x100 element centred in its parent. The size is added to the span between
    // the anchors: with equal anchors it is the whole size, and with anchors {0,0} and {1,1} a
    // size of 0 fills the parent.
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
    glm::vec2 scale{1.0f};
    // Zero sets no limit; elements that leave it out are drawn at their full size.
    glm::vec2 maxSize{0.0f};
};

inline engine::GameObject& AddUiObject(engine::Engine& game, const std::string& name,
                                       engine::GameObject* parent) {
    // A null parent makes a root object of the persistent scene.
    return *testing_support::SpawnObject(name, &game.scenes.persistentScene(), parent);
}

inline engine::Canvas& AddCanvas(engine::Engine& game, const std::string& name, float match = 0.0f,
                                 int sortingOrder = 0) {
    auto* canvas = AddUiObject(game, name, nullptr).AddComponent<engine::Canvas>();
    canvas->matchWidthOrHeight = match;
    canvas->sortingOrder = sortingOrder;
    return *canvas;
}

inline engine::RectTransform& AddElement(engine::Engine& game, const std::string& name,
                                         engine::GameObject& parent, const RectSettings& s) {
    // Children are added in call order, and later siblings draw over earlier ones and take touches
    // first, so the order of calls in a test matters.
    engine::GameObject& o = AddUiObject(game, name, &parent);
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.position;
    rt->sizeDelta = s.size;
    rt->maxSize = s.maxSize;
    // The scale lives on the object's transform, not on the RectTransform; z stays 1.
    o.transform().localScale = glm::vec3(s.scale, 1.0f);
    return *rt;
}

/// An element with an Image of `color` and a Button.
inline engine::Button& AddButton(engine::Engine& game, const std::string& name,
                                 engine::GameObject& parent, const RectSettings& s,
                                 glm::vec4 color = glm::vec4(1.0f)) {
    engine::GameObject& o = AddElement(game, name, parent, s).gameObject();
    // The Image is the picture that touches hit; the button receives them through it.
    o.AddComponent<engine::Image>()->color = color;
    return *o.AddComponent<engine::Button>();
}

}  // namespace engine_tests
