#pragma once

#include <QByteArray>

// A C library the first frame does not need, loaded on its first call instead of with the app. Each
// function the app calls gets a definition that forwards to the library's own, looked up once; the
// declaration comes from the library's header, so one that differs does not compile, and a function
// the app starts to call needs its line (ORVANE_LAZY_FUNCTION) beside the others, else it does not link.

namespace platform {

class LazyLibrary final {
public:
    constexpr explicit LazyLibrary(const char* soname) : _soname(soname) {}

    // The library's function of this name; the process ends when the library or the function is
    // missing, as it would have at start had the app linked the library.
    template <typename Function>
    Function* function(Function*, const char* name) {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* symbol(const char* name);

    const char* _soname;
    void* _handle = nullptr;
};

}  // namespace platform

#define ORVANE_LAZY_FUNCTION(library, result, name, parameters, arguments) \
    extern "C" result name parameters {                                    \
        static const auto function = library.function(&name, #name);       \
        return function arguments;                                         \
    }
