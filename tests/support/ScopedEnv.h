// Sets or clears environment variables for a test's length and puts back what
// was there: for code that asks the platform (the data folder, the locales).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

    /// Sets `name` to `value`; std::nullopt clears it.
    ScopedEnv& Set(const std::string& name, std::optional<std::string> value) {
        const char* was = std::getenv(name.c_str());
        saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
        return *this;
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace testing_support
