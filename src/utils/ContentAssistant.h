#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// Object templates by name, for the parts of the game that make objects at run time.
class ContentAssistant : public Component {
public:
    struct ContentAssistantItem {
        int poolcount = 0;
        Prefab item;
        std::string category;
    };

    static ContentAssistant* main;

    explicit ContentAssistant(std::vector<ContentAssistantItem> items) : cItems(std::move(items)) {}

    void Initialize();
    // A new copy of the named template, or nullptr when there is none.
    GameObject* GetItem(const std::string& key, GameObject* parent = nullptr);
    GameObject* GetItem(const std::string& key, Vector3 position);
    GameObject* GetItem(const std::string& key, Vector3 position, float rotationZ);
    const Prefab* GetTemplate(const std::string& key) const;

    template <typename T>
    T* GetItem(const std::string& key, GameObject* parent = nullptr) {
        GameObject* o = GetItem(key, parent);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::vector<ContentAssistantItem> cItems;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, const Prefab*> content;
    GameObject* zObj = nullptr;  // the object made by the last GetItem with a position
    GameObject* stack = nullptr;
};
