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

/// When the peer writes colour sequences.
enum class PeerColours { always, asTheOutputAsks };

/// spdlog's colour sink on standard output: ansicolor_stdout_sink_st, pattern "%^%v%$" and a
/// "\n" behind each message, colours always or as the output asks for them (on terminals), each
/// level in the colour of the event it stands for, one write per message. Null when the program
/// was built without spdlog.
std::unique_ptr<Peer> makeSpdlogPeer(PeerColours colours);

#endif
