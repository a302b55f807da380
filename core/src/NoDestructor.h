#ifndef NUV_CORE_NODESTRUCTOR_H
#define NUV_CORE_NODESTRUCTOR_H

#include <new>
#include <utility>

namespace nuv::detail {

/// Holds a T that is constructed on first use and never destroyed, so that modules ending
/// after the core's own clean-up at process exit can still reach it.
template <typename T> class NoDestructor {
public:
  template <typename... Args> explicit NoDestructor(Args&&... args) {
    new (storage) T(std::forward<Args>(args)...);
  }
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& operator*() { return *std::launder(reinterpret_cast<T*>(storage)); }
  T* operator->() { return &**this; }

private:
  alignas(T) unsigned char storage[sizeof(T)];
};

} // namespace nuv::detail

#endif
