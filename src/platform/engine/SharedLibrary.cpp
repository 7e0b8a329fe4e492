/*
 * Opens a library once and looks up its functions, keeping the first failure as the lasting error
 * text.
 */
#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const std::string& soname)
    : handle(dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : soname + " cannot be opened";
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle) return nullptr;
    // Drops any older message, so the dlerror below speaks of this lookup.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol && error.empty()) {
        const char* reason = dlerror();
        error = reason ? reason : std::string(name) + " is missing";
    }
    return symbol;
}
