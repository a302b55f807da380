/*
 * Sends benchmark events to standard output through an spdlog logger with a colour sink. The
 * constructor sets up the sink, its colours and the pattern once; a log call then turns the
 * event's kind into a level, and the level picks the colour.
 */
#include "Peer.h"

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ansicolor_sink.h>

#include <memory>

namespace {

// An OK result borrows trace and a failed one critical, levels that no message kind uses, so each
// kind keeps a colour entry of its own in the constructor.
spdlog::level::level_enum levelOf(Event::Kind kind) {
  switch (kind) {
  case Event::Kind::error:
    return spdlog::level::err;
  case Event::Kind::warning:
    return spdlog::level::warn;
  case Event::Kind::info:
    return spdlog::level::info;
  case Event::Kind::debug:
    return spdlog::level::debug;
  case Event::Kind::resultOk:
    return spdlog::level::trace;
  case Event::Kind::resultFail:
    break;
  }
  return spdlog::level::critical;
}

class SpdlogPeer final : public Peer {
public:
  explicit SpdlogPeer(PeerColours colours) {
    auto sink = std::make_shared<spdlog::sinks::ansicolor_stdout_sink_st>(
        colours == PeerColours::always ? spdlog::color_mode::always : spdlog::color_mode::automatic);
    // The colours the console log module gives each kind of event.
    sink->set_color(spdlog::level::err, "\x1b[0;91m");
    sink->set_color(spdlog::level::warn, "\x1b[0;93m");
    sink->set_color(spdlog::level::info, "\x1b[0;97m");
    sink->set_color(spdlog::level::debug, "\x1b[0m");
    sink->set_color(spdlog::level::trace, "\x1b[0;92m");
    sink->set_color(spdlog::level::critical, "\x1b[0;91m");
    logger = std::make_unique<spdlog::logger>("peer", std::move(sink));
    // "\n" as the core writes it, on Windows too.
    logger->set_formatter(std::make_unique<spdlog::pattern_formatter>("%^%v%$", spdlog::pattern_time_type::local, "\n"));
    // A logger starts at info, which would drop debug messages and the OK results logged as trace.
    logger->set_level(spdlog::level::trace);
  }

  void log(const Event& event) override {
    const spdlog::level::level_enum level = levelOf(event.kind);
    // Results carry no text pointer either, so they are told apart by kind; their narrow text is
    // final and takes no number.
    if (event.text != nullptr || event.kind == Event::Kind::resultOk || event.kind == Event::Kind::resultFail)
      logger->log(level, event.narrowText);
    else
      logger->log(level, fmt::runtime(event.narrowFormat), event.number);
  }

private:
  std::unique_ptr<spdlog::logger> logger;
};

} // namespace

std::unique_ptr<Peer> makeSpdlogPeer(PeerColours colours) { return std::make_unique<SpdlogPeer>(colours); }
