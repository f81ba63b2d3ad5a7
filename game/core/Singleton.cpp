/*
 * Logs which reader went without its manager, naming the type as registered, or by its raw
 * type_info name if it is not.
 */
#include "game/core/Singleton.h"

#include "engine/reflect/TypeRegistry.h"

namespace encore {

void LogMissingInstance(std::string_view reader, const std::type_info& manager) {
    const engine::TypeDesc* type = engine::TypeRegistry::Find(manager);
    engine::Log::Warningf("{}: no {} is running, so this step is skipped", reader,
                          type ? type->name : manager.name());
}

}  // namespace encore
