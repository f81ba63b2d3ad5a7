// The engine's component types as scene files and automation reach them: each
// facility's list registers them by name, and a derived type carries its
// base's fields (a base listed after its derived types would be left nameless).
#include <string>

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using engine::TypeRegistry;

struct TypeCase {
    const char* type;
    const char* field;  ///< one it must have; for derived types, one from the base
};

class EngineTypesTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(EngineTypesTest, ATypeIsRegisteredByNameWithItsFields) {
    engine::RegisterEngineTypes();
    engine::RegisterEngineTypes();  // a second call changes nothing
    const TypeCase& c = GetParam();
    const engine::TypeDesc* type = TypeRegistry::Find(c.type);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isComponent);
    EXPECT_NE(type->FindField(c.field), nullptr) << c.field;
    if (type->create) {
        auto made = type->create();
        const engine::Component& component = *made;
        EXPECT_EQ(TypeRegistry::Find(typeid(component)), type);
        EXPECT_EQ(component.TypeName(), c.type);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Facilities, EngineTypesTest,
    ::testing::Values(TypeCase{"Transform", "localPosition"}, TypeCase{"Renderer", "materials"},
                      TypeCase{"MeshRenderer", "materials"},
                      TypeCase{"SkinnedMeshRenderer", "castOutline"},
                      TypeCase{"Camera", "fieldOfView"}, TypeCase{"Light", "intensity"},
                      TypeCase{"ModelInstance", "model"}, TypeCase{"AudioSource", "clip"},
                      TypeCase{"Animator", "controller"}, TypeCase{"Collider", "isTrigger"},
                      TypeCase{"BoxCollider", "center"}, TypeCase{"SphereCollider", "isTrigger"},
                      TypeCase{"CapsuleCollider", "center"}, TypeCase{"Rigidbody", "mass"},
                      TypeCase{"Canvas", "referenceResolution"},
                      TypeCase{"RectTransform", "anchorMin"}, TypeCase{"Image", "sprite"},
                      TypeCase{"Button", "onClick"}, TypeCase{"Joystick", "deadZone"},
                      TypeCase{"CanvasGroup", "alpha"}, TypeCase{"Slider", "value"},
                      TypeCase{"Label", "text"}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.type); });

}  // namespace
