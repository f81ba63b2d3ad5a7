// A list of callbacks that code subscribes to. Each subscription may name an
// owner; the callback is skipped and dropped once that owner is destroyed.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Callbacks {
  public:
    using Fn = std::function<void(Args...)>;

    void Add(Fn fn) { entries.push_back({nullptr, false, std::move(fn)}); }
    void Add(Object* owner, Fn fn) { entries.push_back({Ref<Object>(owner), true, std::move(fn)}); }
    void Clear() { entries.clear(); }
    size_t size() const { return entries.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries;  // a callback may subscribe or clear
        for (auto& e : snapshot)
            if (!e.owned || e.owner) e.fn(args...);
        std::erase_if(entries, [](const Entry& e) { return e.owned && !e.owner; });
    }

  private:
    struct Entry {
        Ref<Object> owner;
        bool owned;
        Fn fn;
    };
    std::vector<Entry> entries;
};

}  // namespace engine
