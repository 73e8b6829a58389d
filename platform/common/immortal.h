// A process-wide object that is never destroyed.
//
// Platform state reached by every call (handle tables, registries) must stay
// valid while threads that were not stopped go on running during the
// process's exit, when static destructors run.  Immortal<T> is
// constant-initialised when T's constructor is constexpr (declare it
// constinit) and never runs T's destructor.
#ifndef TESSERA_PLATFORM_IMMORTAL_H
#define TESSERA_PLATFORM_IMMORTAL_H

namespace tsr {

template <typename T>
class Immortal {
public:
    constexpr Immortal() : value_() {}
    ~Immortal() {}
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    union {
        T value_;
    };
};

}  // namespace tsr

#endif
