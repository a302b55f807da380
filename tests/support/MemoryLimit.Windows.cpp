#include "MemoryLimit.h"

#include <windows.h>
#include <psapi.h>

namespace testing_support {

bool limitMemoryToCurrentPlus(std::size_t more) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return false;
  // One job for the process; a later call sets its limit again.
  static const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr)
    return false;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
  limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  limit.ProcessMemoryLimit = counters.PrivateUsage + more;
  // The job lives as long as the process in it.
  return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit) &&
         AssignProcessToJobObject(job, GetCurrentProcess());
}

long outOfMemoryError() { return ERROR_NOT_ENOUGH_MEMORY; }

} // namespace testing_support
