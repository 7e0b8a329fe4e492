#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

class Component;
class GameObject;

// Position, rotation (degrees about z) and scale of an object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();

    GameObject& gameObject() const { return owner; }
    Transform* parent() const;

    Vector3 position() const;  // world position
    void SetPosition(Vector3 world);
    float rotationZ() const;  // world rotation in degrees
    Vector3 lossyScale() const;

    // Maps a point from this transform's local space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    GameObject& owner;
};

// A node of the scene: a name, an active flag, a transform, children and components.
// Objects are created with Create and owned by their parent, or by the engine when they are roots.
class GameObject {
public:
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Removes the object with its children at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string layer = "Default";
    Transform transform{*this};

    void SetActive(bool value);
    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return activeInTree; }
    bool destroyPending() const { return pendingDestroy; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Components of type T on this object and every descendant, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Collect<T>(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& allComponents() const { return components; }

    GameObject* parent() const { return parentObject; }
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return childObjects; }
    int childCount() const { return static_cast<int>(childObjects.size()); }
    GameObject* GetChild(int index) const { return childObjects.at(static_cast<size_t>(index)).get(); }
    // A descendant by name, or by a path of names joined by '/'; nullptr when there is none.
    GameObject* Find(const std::string& path) const;
    // The first object of the whole scene with this name, active or not.
    static GameObject* FindInScene(const std::string& name);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend class Engine;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    void RefreshActiveInTree();
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    template <typename T>
    void Collect(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (auto& child : childObjects) child->Collect<T>(found, includeInactive);
    }

    bool active = true;
    bool activeInTree = true;  // active, and so is every ancestor: kept as they change
    bool pendingDestroy = false;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> childObjects;
    std::vector<std::unique_ptr<Component>> components;
};

// Builds an object tree by code; stands where an engine would keep a stored template.
struct Prefab {
    std::string name;
    std::function<GameObject*(GameObject* parent)> build;
};
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
