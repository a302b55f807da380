#ifndef NUV_BENCH_PEER_H
#define NUV_BENCH_PEER_H

#include "Events.h"

#include <memory>

/// Another logger writing the same events to standard output in colour, for comparison.
class Peer {
public:
  virtual ~Peer() = default;
  virtual void log(const Event& event) = 0;
};

/// spdlog's colour sink on standard output: ansicolor_stdout_sink_st, pattern "%^%v%$", colour
/// always, each level in the colour of the event it stands for, one write per message. Null
/// when the benchmark was built without spdlog.
std::unique_ptr<Peer> makeSpdlogPeer();

#endif
