/*
 * Runs a function on a new thread with the given stack size and joins it before returning.
 */
#include "SmallStack.h"

#include <pthread.h>

namespace testing_support {

namespace {
void* runWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}
} // namespace

bool runWithStackOf(std::size_t size, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0)
    return false;
  pthread_t thread;
  // pthread_attr_setstacksize refuses a size below the system's minimum, and then no thread is
  // started. The thread gets only the address of `work`, which the join keeps valid.
  const bool started = pthread_attr_setstacksize(&attributes, size) == 0 &&
                       pthread_create(&thread, &attributes, runWork, const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  return started && pthread_join(thread, nullptr) == 0;
}

} // namespace testing_support
