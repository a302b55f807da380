#ifndef NUV_CORE_GATHERING_H
#define NUV_CORE_GATHERING_H

namespace nuv::detail {

/// Holds the lock that keeps the core's output in order, while it lives. A log dispatch holds
/// it throughout, its listeners' console calls with it; a console call made outside a
/// dispatch holds it for the call; changes to the log's listeners hold it too. A listener that
/// logs, or changes the listeners, from inside its operation holds it already: then nothing
/// more is taken.
class OutputLock {
public:
  OutputLock();
  ~OutputLock();
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

private:
  bool taken;
};

/// Marks a log dispatch on this thread, which holds the output lock meanwhile. The console gathers
/// what the thread's console calls write and hands it to the system at the end of each
/// coloured run (the attribute going back to the default) and when the outermost dispatch
/// ends: one write per listener operation, and nothing held past the event that wrote it. The
/// outermost dispatch is one event for the console's backend. Outside a dispatch every
/// console call reaches the system before it returns.
class GatheringScope {
public:
  GatheringScope();
  ~GatheringScope();
  GatheringScope(const GatheringScope&) = delete;
  GatheringScope& operator=(const GatheringScope&) = delete;
};

} // namespace nuv::detail

#endif
