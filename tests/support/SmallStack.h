#ifndef NUV_TESTS_SMALLSTACK_H
#define NUV_TESTS_SMALLSTACK_H

#include <cstddef>
#include <functional>

namespace testing_support {

/// Runs `work` on a new thread whose stack holds `size` bytes (on Windows, all the thread may
/// ever reserve) and waits for it to end; false when no such thread could be made.
bool runWithStackOf(std::size_t size, const std::function<void()>& work);

/// The bytes of stack `work` takes below the frame of this call, `span` at most: the stack
/// beneath is filled with a pattern first, and the deepest byte that no longer holds it marks
/// how far down the work reached.
std::size_t stackTakenBy(const std::function<void()>& work, std::size_t span);

} // namespace testing_support

#endif
