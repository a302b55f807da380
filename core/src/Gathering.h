#ifndef NUV_CORE_GATHERING_H
#define NUV_CORE_GATHERING_H

namespace nuv::detail {

/// Marks a log dispatch on this thread. Meanwhile the console gathers what the thread's
/// console calls write and hands it to the system at the end of each coloured run (the
/// attribute going back to the default) and when the outermost dispatch ends: one write per
/// listener operation, and nothing held past the event that wrote it. Outside a dispatch
/// every console call reaches the system before it returns.
class GatheringScope {
public:
  GatheringScope();
  ~GatheringScope();
  GatheringScope(const GatheringScope&) = delete;
  GatheringScope& operator=(const GatheringScope&) = delete;
};

} // namespace nuv::detail

#endif
