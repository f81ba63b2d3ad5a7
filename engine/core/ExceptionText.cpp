/*
 * Rethrows the held exception and catches it again, because an exception_ptr gives no other view
 * of its type.
 */
#include "engine/core/ExceptionText.h"

namespace engine {

std::string DescribeException(std::exception_ptr error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace engine
