// Says in words what an exception that escaped game code was, for the one log
// line that reports it.
#pragma once

#include <exception>
#include <string>

namespace engine {

/// The exception's what() for a std::exception, "unknown error" for anything else.
std::string DescribeException(std::exception_ptr error);

}  // namespace engine
