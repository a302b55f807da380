// Built in place of the spdlog peer when spdlog is not installed.
#include "Peer.h"

std::unique_ptr<Peer> makeSpdlogPeer(PeerColours) { return nullptr; }
