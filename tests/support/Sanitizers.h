#ifndef NUV_TESTS_SANITIZERS_H
#define NUV_TESTS_SANITIZERS_H

namespace testing_support {

/// Whether the tests are built with sanitizers, whose runtimes make every frame larger and
/// reserve address space that a memory limit refuses.
inline constexpr bool sanitized = NUV_TESTS_SANITIZED;

} // namespace testing_support

#endif
