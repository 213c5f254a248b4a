#pragma once

#include <exception>
#include <functional>
#include <sys/resource.h>

// While it lives, the process may hold no descriptor at all, so that every poll() fails at
// once (EINVAL: more descriptors than the limit), as a wait the kernel refuses would.
class TNoDescriptors {
  public:
    TNoDescriptors() {
        getrlimit(RLIMIT_NOFILE, &previous_);
        rlimit none = previous_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
    }
    TNoDescriptors(const TNoDescriptors&) = delete;
    TNoDescriptors& operator=(const TNoDescriptors&) = delete;
    ~TNoDescriptors() { setrlimit(RLIMIT_NOFILE, &previous_); }

  private:
    rlimit previous_{};
};

// What work throws while the process may hold no descriptor; nothing when it throws nothing.
// Whatever is done with it comes after the limit is back: a sanitizer's run time, for one,
// opens files the first time it looks at an object's type.
inline std::exception_ptr ThrownWithoutDescriptors(const std::function<void()>& work) {
    const TNoDescriptors none;
    try {
        work();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}
