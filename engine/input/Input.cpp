#include "engine/input/Input.h"

namespace engine {

const std::vector<Touch>& Input::touches() {
    static const std::vector<Touch> none;
    return none;
}

}  // namespace engine
