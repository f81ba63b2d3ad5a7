/*
 * Turns a scene or prefab document into detached object trees. Build makes two passes: the first
 * creates the objects in file order, links each to its parent, records its path and adds its
 * components; the second sets the component fields, so a field can refer to an object further down
 * the file. Each step returns an empty string or an error, and the first error ends the build.
 * Prefab references met in the second pass go through Prefab::Load, which can build another
 * document with a Builder of its own.
 */
#include "engine/scene/SceneFile.h"

#include <map>
#include <unordered_map>

#include "engine/assets/AssetCache.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Project.h"

namespace engine {

// Read errors and parse errors share one string: parsing runs only if the read left it empty, and
// the file name is put in front of either.
std::string ReadJsonFile(const std::string& assetsPath, const std::string& file, Json& out) {
    std::vector<unsigned char> bytes;
    std::string error = ReadAssetBytes(assetsPath, file, bytes);
    if (error.empty())
        error = ParseJsonText(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out);
    return error.empty() ? error : file + ": " + error;
}

namespace {

// A component waiting for its fields. The entry points into the document being built, so that
// document must stay in place and unchanged until Build returns.
struct PendingComponent {
    GameObject* object;
    Component* component;
    const TypeDesc* type;
    const Json* entry;
};

// Holds the state of one build: the finished roots, the waiting components and two indexes, by
// parent and name and by object, that turn paths into objects and back.
class Builder {
  public:
    // The path lookup captures this, so a Builder must not be copied or moved once constructed.
    // Both constructor arguments are kept by reference and must outlive it.
    Builder(const std::string& f, const ProjectSettings& p) : file(f), project(p) {
        context.findObject = [this](std::string_view path) { return Find(path); };
        context.loadPrefab = [](std::string_view path, std::shared_ptr<Prefab>& prefab) {
            return Prefab::Load(path, prefab);
        };
    }

    [[nodiscard]] std::string Build(const Json& doc) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            return file + ": expected {\"objects\": [...]}";
        for (auto& [key, value] : doc.items())
            if (key != "objects") return file + ": unknown key '" + key + "'";
        const Json& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            std::string e = AddObject(objects[i], i);
            if (!e.empty()) return e;
        }
        // Runs after the last object is placed, so no path lookup here depends on file order.
        for (const PendingComponent& pc : components) {
            std::string e = SetFields(pc);
            if (!e.empty()) return e;
        }
        return {};
    }

    std::vector<std::unique_ptr<GameObject>> roots;

  private:
    [[nodiscard]] std::string Fail(const std::string& object, const std::string& what) const {
        return file + ": object '" + object + "': " + what;
    }

    [[nodiscard]] std::string AddObject(const Json& entry, size_t index) {
        // Until the name is known to be valid, errors call the object by its position, counted
        // from 0: the third entry is #2.
        std::string label = "#" + std::to_string(index);
        if (!entry.is_object()) return Fail(label, "expected an object entry");
        if (!entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty())
            return Fail(label, "field 'name': expected a name");
        std::string name = entry["name"].get<std::string>();
        // A slash separates path parts, so a name holding one could not be looked up.
        if (name.find('/') != std::string::npos)
            return Fail(name, "field 'name': '/' is not allowed");
        auto obj = std::make_unique<GameObject>(name);
        GameObject* parent = nullptr;
        for (auto& [key, value] : entry.items()) {
            if (key == "name" || key == "components") continue;
            if (key == "parent") {
                if (!value.is_string()) return Fail(name, "field 'parent': expected a path");
                // Finds only objects already placed, so a parent must come earlier in the file and
                // no object can be its own ancestor.
                parent = Find(value.get<std::string>());
                if (!parent)
                    return Fail(name, "field 'parent': no object at '" + value.get<std::string>() +
                                          "' above this one");
            } else if (key == "active") {
                if (!value.is_boolean())
                    return Fail(name, "field 'active': expected true or false");
                obj->SetActive(value.get<bool>());
            } else if (key == "layer") {
                // A number is read whole: a cast to int would wrap a huge one into range.
                long long layer =
                    value.is_string() ? project.LayerIndex(value.get<std::string>())
                    : value.is_number_integer() && !value.is_number_unsigned()
                        ? value.get<long long>()
                    : value.is_number_unsigned() && value.get<unsigned long long>() < 32
                        ? static_cast<long long>(value.get<unsigned long long>())
                        : -1;
                // Refused values arrive here out of range: an unknown name, 32 or 1.5 gives -1,
                // and a negative number stays as it is.
                if (layer < 0 || layer > 31)
                    return Fail(name, "field 'layer': unknown layer " + value.dump());
                obj->layer = static_cast<int>(layer);
            } else if (key == "tag") {
                if (!value.is_string() || !project.HasTag(value.get<std::string>()))
                    return Fail(name, "field 'tag': unknown tag " + value.dump());
                obj->tag = value.get<std::string>();
            } else {
                return Fail(name, "unknown field '" + key + "'");
            }
        }
        GameObject* raw = obj.get();
        if (parent) {
            Adopt(*parent, std::move(obj));
        } else {
            roots.push_back(std::move(obj));
        }
        // The reference stays valid while more objects are placed, since an unordered_map does not
        // move its elements when it grows.
        const std::string& path = Place(*raw, parent);
        if (entry.contains("components")) {
            const Json& list = entry["components"];
            if (!list.is_array()) return Fail(path, "field 'components': expected an array");
            for (const Json& c : list) {
                std::string e = AddComponent(*raw, path, c);
                if (!e.empty()) return e;
            }
        }
        return {};
    }

    [[nodiscard]] std::string AddComponent(GameObject& obj, const std::string& path,
                                           const Json& entry) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return Fail(path, "field 'type': each component needs a type");
        std::string typeName = entry["type"].get<std::string>();
        const TypeDesc* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent)
            return Fail(path, "field 'type': unknown type '" + typeName + "'");
        Component* c = nullptr;
        // The object already has its transform, so this entry sets fields on it and adds no second
        // one.
        if (typeName == "Transform") {
            c = &obj.transform();
        } else {
            if (!type->create)
                return Fail(path, "field 'type': '" + typeName + "' cannot be placed");
            c = obj.AddComponent(type->create());
        }
        components.push_back({&obj, c, type, &entry});
        return {};
    }

    // Fields set before a failing one stay set; that does not matter, because BuildObjects then
    // discards the whole tree.
    [[nodiscard]] std::string SetFields(const PendingComponent& pc) {
        const std::string& path = PathOf(*pc.object);
        for (auto& [key, value] : pc.entry->items()) {
            if (key == "type") continue;
            std::string where = "field '" + pc.type->name + "." + key + "'";
            const FieldDesc* f = pc.type->FindField(key);
            if (!f) return Fail(path, where + ": unknown field");
            if (!f->designer) return Fail(path, where + ": working state cannot be set in a file");
            // The setter gets the address of the Component part as void*, along with the context
            // through which paths and prefabs are resolved.
            std::string e = f->set(static_cast<void*>(pc.component), value, context);
            if (!e.empty()) return Fail(path, where + ": " + e);
        }
        return {};
    }

    // Paths inside the document, counted among the document's own objects.
    // Objects are only ever added after their siblings, so an object's index
    // among same-named siblings is how many of them came before it: each
    // object's path and each lookup by path cost the same however many
    // siblings share a name.
    const std::string& Place(GameObject& o, const GameObject* parent) {
        // With two roots named Tree already listed, the third gets index 2 and the path Tree[2];
        // under a parent at World it would be World/Tree[2]. The index is read before the object
        // is added, so the first one keeps its bare name.
        std::vector<GameObject*>& same = named[parent][o.name];
        std::string segment =
            same.empty() ? o.name : o.name + "[" + std::to_string(same.size()) + "]";
        same.push_back(&o);
        std::string path = segment;
        if (parent) path = PathOf(*parent) + "/" + segment;
        return paths.insert_or_assign(&o, std::move(path)).first->second;
    }

    // The path of an object the document made (placed before its children).
    const std::string& PathOf(const GameObject& o) const {
        static const std::string unknown = "?";
        auto it = paths.find(&o);
        return it == paths.end() ? unknown : it->second;
    }

    // The object at `path` inside the document (as FindByPath answers it).
    GameObject* Find(std::string_view path) const {
        // For "World/Tree[2]" the first round looks up World among the roots (null parent), the
        // second takes the entry at index 2 among World's children named Tree, and the missing
        // slash ends the walk.
        const GameObject* current = nullptr;
        GameObject* found = nullptr;
        for (size_t start = 0;;) {
            size_t slash = path.find('/', start);
            auto [name, index] = SplitPathPart(
                path.substr(start, slash == std::string_view::npos ? path.npos : slash - start));
            found = nullptr;
            if (auto level = named.find(current); level != named.end())
                if (auto same = level->second.find(name); same != level->second.end())
                    if (index >= 0 && index < static_cast<int>(same->second.size()))
                        found = same->second[static_cast<size_t>(index)];
            // Anything the document did not make (none is expected) is looked
            // for the long way, so the answer never differs from FindByPath's.
            if (!found) return FindByPath(RootList{&roots}, path);
            if (slash == std::string_view::npos) return found;
            current = found;
            start = slash + 1;
        }
    }

    static void Adopt(GameObject& parent, std::unique_ptr<GameObject> child);

    const std::string& file;
    const ProjectSettings& project;
    ReadContext context;
    std::vector<PendingComponent> components;
    std::unordered_map<const GameObject*,
                       std::map<std::string, std::vector<GameObject*>, std::less<>>>
        named;  // the document's objects by parent (nullptr: roots) and name, in order
    std::unordered_map<const GameObject*, std::string> paths;
};

// The child must have no other owner: after release, SetParent is the only thing that gives it one
// again.
void Builder::Adopt(GameObject& parent, std::unique_ptr<GameObject> child) {
    GameObject* raw = child.release();
    // A detached object has no scene; SetParent takes ownership from the raw pointer.
    raw->transform().SetParent(&parent.transform(), false);
}

}  // namespace

std::string BuildObjects(const Json& document, const std::string& file,
                         const ProjectSettings& project,
                         std::vector<std::unique_ptr<GameObject>>& roots) {
    Builder builder(file, project);
    std::string error = builder.Build(document);
    if (!error.empty()) {
        // The caller's list is emptied too; the partly built trees go with the builder.
        roots.clear();
        return error;
    }
    roots = std::move(builder.roots);
    return {};
}

}  // namespace engine
