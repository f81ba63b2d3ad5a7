/*
 * Converts between objects and slash-separated paths: PathOf climbs the parents to write one,
 * FindByPath descends from the root lists to resolve one. Both number same-named siblings from 0
 * in list order, and roots across all the root lists together, so a path depends on the names and
 * order at the time it was written.
 */
#include "engine/scene/ObjectPath.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// "Door[2]" gives {"Door", 2}; "Door[x]" and "Door[2x]" are not indices and stay whole names with
// index 0. The view returned points into `part`.
std::pair<std::string_view, int> SplitPathPart(std::string_view part) {
    if (part.size() > 3 && part.back() == ']') {
        auto open = part.rfind('[');
        if (open != std::string_view::npos) {
            int index = 0;
            auto digits = part.substr(open + 1, part.size() - open - 2);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec == std::errc() && p == digits.data() + digits.size())
                return {part.substr(0, open), index};
        }
    }
    return {part, 0};
}

namespace {

// The index counts earlier siblings of the same name, and 0 is left out: the first Lamp is "Lamp",
// the second "Lamp[1]".
std::string Segment(const GameObject& o) {
    int index = 0;
    auto count = [&](const std::vector<std::unique_ptr<GameObject>>& siblings) {
        for (auto& s : siblings) {
            if (s.get() == &o) return true;
            if (s->name == o.name) ++index;
        }
        return false;
    };
    if (GameObject* p = o.parent()) {
        count(p->children());
    } else {
        // `index` carries over from list to list until the one holding the object is reached.
        for (auto* roots : World::Current().AllRootLists())
            if (count(*roots)) break;
    }
    return index == 0 ? o.name : o.name + "[" + std::to_string(index) + "]";
}

}  // namespace

std::string PathOf(const GameObject& object) {
    std::string path = Segment(object);
    for (GameObject* p = object.parent(); p; p = p->parent())
        path = Segment(*p) + "/" + path;
    return path;
}

GameObject* FindByPath(const RootList& roots, std::string_view path) {
    GameObject* current = nullptr;
    size_t start = 0;
    // `<=` lets an empty last part through, so "A/" looks for a child of A with an empty name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        auto [partName, partIndex] = SplitPathPart(part);
        // Plain copies, since a C++17 lambda cannot capture structured bindings.
        std::string_view name = partName;
        int index = partIndex;
        int seen = 0;
        GameObject* next = nullptr;
        // `seen` goes up only on a name match and is kept between root lists, matching the count
        // in Segment.
        auto scan = [&](const std::vector<std::unique_ptr<GameObject>>& list) {
            for (auto& o : list)
                if (o->name == name && seen++ == index) {
                    next = o.get();
                    return true;
                }
            return false;
        };
        if (!current) {
            for (auto* list : roots)
                if (scan(*list)) break;
        } else {
            scan(current->children());
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return current;
}

GameObject* FindByPath(std::string_view path) {
    return FindByPath(World::Current().AllRootLists(), path);
}

const ReadContext& WorldReadContext() {
    // The lambdas look up the current world when called, so this one static context holds no world
    // of its own.
    static const ReadContext ctx{[](std::string_view path) { return FindByPath(path); },
                                 [](std::string_view path, std::shared_ptr<Prefab>& prefab) {
                                     return Prefab::Load(path, prefab);
                                 }};
    return ctx;
}

// Parents come before their children. `visit` may add children to its object, but must not change
// the list that holds it, which is being iterated.
void ForEachObject(const std::function<void(GameObject&)>& visit) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (auto& c : o.children())
            walk(*c);
    };
    for (auto* roots : World::Current().AllRootLists())
        for (auto& r : *roots)
            walk(*r);
}

}  // namespace engine
