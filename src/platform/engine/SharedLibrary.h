#pragma once
#include <string>

// A library that only one feature needs (the network, the rooms' art, desktop reminders), opened
// by its stable soname when the feature is first used, so that a game that never uses it never
// maps it. Its header still gives the types and prototypes; the functions are looked up by name.
// The library stays loaded to the end of the process: libraries such as glib cannot be unloaded.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets function to the one of that name in the library or in a library it depends on, typed
    // by the header's prototype (decltype(&name)). A function that is not there leaves nullptr
    // and makes the whole library count as unusable.
    template <class Function>
    void Find(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(Symbol(name));
    }

    // True while the library opened and every function looked up was found.
    bool ok() const { return error.empty(); }
    // Why not, naming the library or the function.
    const std::string& why() const { return error; }

private:
    void* Symbol(const char* name);
    void* handle = nullptr;
    std::string error;
};
