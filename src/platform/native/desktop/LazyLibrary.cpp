#include "platform/native/desktop/LazyLibrary.h"

#include <QtGlobal>
#include <mutex>

#include <dlfcn.h>

namespace platform {

void* LazyLibrary::symbol(const char* name) {
    static std::mutex loading;
    {
        std::lock_guard lock(loading);
        if (!_handle) _handle = ::dlopen(_soname, RTLD_NOW | RTLD_LOCAL);
        if (!_handle) qFatal("cannot load %s: %s", _soname, ::dlerror());
    }
    void* found = ::dlsym(_handle, name);
    if (!found) qFatal("%s has no %s", _soname, name);
    return found;
}

}  // namespace platform
