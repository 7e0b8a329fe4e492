#include "utils/ContentAssistant.h"

#include <cassert>

#include "platform/engine/Engine.h"

ContentAssistant* ContentAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { ContentAssistant::main = nullptr; }), true);
}

void ContentAssistant::Awake() {
    if (!main) Initialize();
    stack = GameObject::Create("Stack", gameObject);
}

void ContentAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void ContentAssistant::Initialize() {
    main = this;
    content.clear();
    for (auto& entry : cItems) {
        bool added = content.emplace(entry.item.name, &entry.item).second;
        assert(added && "two templates with one name");
        (void)added;
    }
}

GameObject* ContentAssistant::GetItem(const std::string& key, GameObject* parent) {
    const Prefab* prefab = GetTemplate(key);
    return prefab ? Instantiate(*prefab, parent) : nullptr;
}

GameObject* ContentAssistant::GetItem(const std::string& key, Vector3 position) {
    GameObject* o = GetItem(key);
    if (o) o->transform.SetPosition(position);
    zObj = o;
    return o;
}

GameObject* ContentAssistant::GetItem(const std::string& key, Vector3 position, float rotationZ) {
    GameObject* o = GetItem(key, position);
    if (o) o->transform.localEulerAngles.z = rotationZ;
    return o;
}

const Prefab* ContentAssistant::GetTemplate(const std::string& key) const {
    auto it = content.find(key);
    return it == content.end() ? nullptr : it->second;
}
