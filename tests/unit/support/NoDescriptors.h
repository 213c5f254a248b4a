#pragma once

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
