#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace {
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::PI / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
    return owner.parent() ? &owner.parent()->transform : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vector3 inParent = RotateZ(scaled, localEulerAngles.z) + localPosition;
    return parent() ? parent()->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent() ? parent()->InverseTransformPoint(world) : world;
    Vector3 v = RotateZ(inParent - localPosition, -localEulerAngles.z);
    auto safe = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}

Vector3 Transform::position() const {
    return parent() ? parent()->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    return localEulerAngles.z + (parent() ? parent()->rotationZ() : 0.f);
}

Vector3 Transform::lossyScale() const {
    Vector3 p = parent() ? parent()->lossyScale() : Vector3::one();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    raw->parentObject = parent;
    raw->activeInTree = !parent || parent->activeInTree;
    Engine::RequestRedraw();
    if (parent)
        parent->childObjects.push_back(std::move(owned));
    else
        Engine::current().rootObjects.push_back(std::move(owned));
    return raw;
}

void GameObject::Destroy(GameObject* object) {
    if (object) Engine::current().ScheduleDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) Engine::current().ScheduleDestroy(component);
}

void GameObject::RefreshActiveInTree() {
    bool now = active && (!parentObject || parentObject->activeInTree);
    if (now == activeInTree) return;  // so is every descendant's
    activeInTree = now;
    for (auto& child : childObjects) child->RefreshActiveInTree();
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    Engine::RequestRedraw();
    bool was = activeInHierarchy();
    active = value;
    RefreshActiveInTree();
    bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->pendingDestroy) continue;
        // A component may switch the object off again from its OnEnable: the rest stays asleep.
        if (nowActive && !activeInHierarchy()) return;
        if (nowActive) {
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
            }
            if (c->isEnabled && !c->enabledCalled && activeInHierarchy()) {
                c->enabledCalled = true;
                c->OnEnable();
            }
        } else {
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            c->StopAllRoutines();  // an inactive object runs no routines
        }
    }
    for (size_t i = 0; i < childObjects.size(); ++i) {
        if (nowActive && !activeInHierarchy()) return;
        GameObject* child = childObjects[i].get();
        if (child->active) child->PropagateActivation(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    Engine::RequestRedraw();
    components.push_back(std::move(component));
    Engine::current().Register(c);
    if (activeInHierarchy()) {
        c->awoken = true;
        c->Awake();
        if (c->isEnabled && !c->enabledCalled && activeInHierarchy() && !c->pendingDestroy) {
            c->enabledCalled = true;
            c->OnEnable();
        }
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parentObject ? parentObject->childObjects : Engine::current().rootObjects;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    for (GameObject* p = newParent; p; p = p->parentObject)
        if (p == this) return;  // never under one's own descendant
    Engine::RequestRedraw();
    Vector3 world = transform.position();
    bool was = activeInHierarchy();
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parentObject = newParent;
    RefreshActiveInTree();
    Siblings().push_back(std::move(self));
    if (worldPositionStays) transform.SetPosition(world);
    bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

GameObject* GameObject::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& child : childObjects) {
        if (child->name != head) continue;
        if (slash == std::string::npos) return child.get();
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    if (slash != std::string::npos) return nullptr;
    for (auto& child : childObjects)
        if (auto* found = child->Find(path)) return found;
    return nullptr;
}

GameObject* GameObject::FindInScene(const std::string& name) {
    for (auto& root : Engine::current().roots()) {
        if (root->name == name) return root.get();
        if (auto* found = root->Find(name)) return found;
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    auto& list = Siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = Siblings();
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    Engine::RequestRedraw();
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    return prefab.build(parent);
}
