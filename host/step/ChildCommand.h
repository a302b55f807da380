#ifndef NUV_HOST_CHILDCOMMAND_H
#define NUV_HOST_CHILDCOMMAND_H

#include "ChildProcess.h"
#include "SignalWatch.h"
#include "StepCommand.h"

#include <utility>

namespace nuv_host {

/// The step's command as a child process, its output going to the sink. The watch, made
/// before the child started, stays in force while it runs.
class ChildCommand final : public StepCommand {
public:
  ChildCommand(nuv::platform::ChildProcess started, nuv::platform::SignalWatch& watch,
               nuv::platform::OutputSink& output)
      : child(std::move(started)), signals(watch), sink(output) {}

  nuv::platform::ChildActivity wait(std::chrono::milliseconds longest) override {
    return child.wait(longest, signals, sink);
  }
  void passOn(int signal) override { child.passOn(signal); }
  void askToEnd() override { child.askToEnd(); }
  void endAll() override { child.endAll(); }
  bool anyProcessLeft() const override { return child.anyProcessLeft(); }
  nuv::platform::ProcessExit exit() const override { return child.exit(); }

private:
  nuv::platform::ChildProcess child;
  nuv::platform::SignalWatch& signals;
  nuv::platform::OutputSink& sink;
};

} // namespace nuv_host

#endif
