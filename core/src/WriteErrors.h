#ifndef NUV_CORE_WRITEERRORS_H
#define NUV_CORE_WRITEERRORS_H

namespace nuv::detail {

/// Keeps the system's error code of the first write to standard output that failed, so that
/// a host can learn that what was logged never arrived; later failures do not replace it.
void noteWriteError(long code);

/// Notes, as a failed write, output lost because memory ran out (ENOMEM on POSIX,
/// ERROR_NOT_ENOUGH_MEMORY on Windows).
void noteOutOfMemory();

/// The code kept by noteWriteError, or 0 while no write has failed.
long firstWriteError();

} // namespace nuv::detail

#endif
