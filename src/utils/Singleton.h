#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

template <typename T>
T* FindObjectOfType() {
    for (auto& root : Engine::current().roots())
        if (T* found = root->template GetComponentInChildren<T>()) return found;
    return nullptr;
}

// A component of which one instance lives for the whole program, made on first use.
template <typename T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> guard(_lock);
        RegisterReset();
        if (!_instance) {
            _instance = FindObjectOfType<T>();
            if (!_instance) {
                GameObject* holder = GameObject::Create("(singleton) " + TypeName());
                _instance = holder->AddComponent<T>();
            }
        }
        return _instance;
    }
    static bool applicationIsQuitting;

protected:
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 ? name.get() : typeid(T).name();
    }
    static void RegisterReset() {
        static bool registered = false;
        if (registered) return;
        registered = true;
        Engine::OnReset([] {
            _instance = nullptr;
            applicationIsQuitting = false;
        });
    }
    static inline T* _instance = nullptr;
    static inline std::mutex _lock;
};

template <typename T>
bool Singleton<T>::applicationIsQuitting = false;
