// Loading and unloading the shipped module on the fake core.
#include "ProgramRun.h"
#include "FakeCore.h"
#include "TestPaths.h"
#include "Wine.h"

#include "DynamicLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;
using nuv::platform::executablePath;

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

std::string pluginPath() { return testing_support::shippedFile(testing_support::pluginFileName()); }

class ModuleLifecycle : public ::testing::Test {
protected:
  // The tests compare whole call lists and expect the name L1, so each must start from an empty
  // record.
  void SetUp() override { fake::reset(); }
};

TEST_F(ModuleLifecycle, LoadAttachesOneListenerAndUnloadDetachesTheSameOne) {
  {
    // The end of this block destroys the library object and so unloads the module; the checks
    // after it can then see the detach.
    DynamicLibrary module(pluginPath());
    ASSERT_TRUE(module.isLoaded()) << module.error();
    EXPECT_THAT(fake::calls(), ElementsAre("addListener(L1)"));
  }
  EXPECT_THAT(fake::calls(), ElementsAre("addListener(L1)", "removeListener(L1)"));
  ASSERT_EQ(fake::addedListeners().size(), 1u);
  ASSERT_EQ(fake::removedListeners().size(), 1u);
  EXPECT_EQ(fake::addedListeners()[0], fake::removedListeners()[0]);
}

TEST_F(ModuleLifecycle, ListenerCalledFromInsideAddListenerAlreadyWorks) {
  // The callback runs while the module is still loading, so the listener must be ready for use
  // before the module hands it to addListener.
  fake::whileAddingListener([](nuv::LogListener& listener) { listener.onInfo(L"attached"); });

  DynamicLibrary module(pluginPath());

  ASSERT_TRUE(module.isLoaded()) << module.error();
  // One info message is a row break, attribute 15, the text and attribute 7 again. The text goes
  // as an argument of "%s", so a percent sign in it is not read as a format. No removeListener
  // appears because the module is still loaded here.
  EXPECT_THAT(fake::calls(), ElementsAre("addListener(L1)", "output(\"\\n\")", "setTextAttribute(15)",
                                         "output(\"%s\", \"attached\")", "setTextAttribute(7)"));
}

TEST_F(ModuleLifecycle, LoadingAgainAttachesNothingMoreAndOnlyTheLastUnloadDetaches) {
  DynamicLibrary first(pluginPath());
  // The system counts loads of the same file and runs the module's start-up code for the first one
  // only; the module leaves when the count is back at zero.
  DynamicLibrary second(pluginPath());
  ASSERT_TRUE(first.isLoaded() && second.isLoaded());
  EXPECT_THAT(fake::calls(), ElementsAre("addListener(L1)"));

  EXPECT_TRUE(first.unload());
  EXPECT_THAT(fake::calls(), ElementsAre("addListener(L1)"));
  EXPECT_TRUE(second.unload());
  EXPECT_THAT(fake::calls(), ElementsAre("addListener(L1)", "removeListener(L1)"));
}

TEST_F(ModuleLifecycle, ReloadingAfterAnUnloadAttachesAgain) {
  for (int load = 0; load < 3; ++load) {
    DynamicLibrary module(pluginPath());
    ASSERT_TRUE(module.isLoaded()) << module.error();
  }
  ASSERT_EQ(fake::addedListeners().size(), 3u);
  // Comparing the lists whole also checks their order: the listener detached by the n-th unload is
  // the one the n-th load attached.
  EXPECT_EQ(fake::addedListeners(), fake::removedListeners());
}

TEST_F(ModuleLifecycle, TenThousandLoadsAndUnloadsPairEveryAttachWithItsDetach) {
  constexpr std::size_t cycles = 10000;
  for (std::size_t cycle = 0; cycle < cycles; ++cycle) {
    DynamicLibrary module(pluginPath());
    ASSERT_TRUE(module.isLoaded()) << "cycle " << cycle << ": " << module.error();
    // Unloaded by hand rather than by the destructor, so that a failed unload stops the test in
    // the cycle where it happens.
    ASSERT_TRUE(module.unload()) << "cycle " << cycle << ": " << module.error();
    // The record is not cleared between cycles, so after cycle 0 it holds one listener, after
    // cycle 9999 it holds 10000.
    ASSERT_EQ(fake::addedListeners().size(), cycle + 1);
    ASSERT_EQ(fake::removedListeners().size(), cycle + 1);
    ASSERT_EQ(fake::addedListeners()[cycle], fake::removedListeners()[cycle]) << "cycle " << cycle;
  }
  EXPECT_EQ(fake::calls().size(), 2 * cycles) << "nothing but the attach and the detach";
}

TEST(ModuleLifecycleAtExit, ProcessEndingWithTheModuleLoadedDetachesItOnceWhileTheModuleIsStillThere) {
  // Runs this same program as a child, because what happens at process exit can only be observed
  // from outside the process.
  const testing_support::ChildResult child = testing_support::runProgram(executablePath(), {"--load-and-exit"});

  EXPECT_EQ(child.exitCode, 0) << child.standardError;
  // The lines after removeListener have the shape of a message in attribute 7, which the listener
  // can write only while the module's code is still mapped.
  EXPECT_EQ(child.standardOutput, "addListener(L1)\n"
                                  "removeListener(L1)\n"
                                  "output(\"\\n\")\n"
                                  "setTextAttribute(7)\n"
                                  "output(\"%s\", \"still loaded\")\n"
                                  "setTextAttribute(7)\n");
}

class CoreLackingAnOperation : public ::testing::TestWithParam<const char*> {};

TEST_P(CoreLackingAnOperation, FailsTheLoadBeforeAnyOfTheModulesCodeRuns) {
  if (testing_support::runsUnderWine())
    GTEST_SKIP() << "Wine binds an import the DLL does not export to a stub and loads the module; "
                    "Windows fails the load (ERROR_PROC_NOT_FOUND)";
  // The parameter names the folder of a build whose core lacks that operation: "remove_listener"
  // gives "../tests-lacking-remove_listener/".
  const std::string folder = executableDirectory() + "../tests-lacking-" + GetParam() + "/";
  const testing_support::ChildResult child =
      testing_support::runProgram(folder + "load_on_fake_core" + NUV_EXECUTABLE_SUFFIX, {});

  EXPECT_EQ(child.exitCode, 1) << child.standardOutput << child.standardError;
  // The fake echoes every call it gets; the report is the only line.
  EXPECT_THAT(child.standardOutput, StartsWith("failed to load: "));
  // The prefix check alone would also pass if echoed calls followed the report; exactly one line
  // break rules them out.
  EXPECT_EQ(std::count(child.standardOutput.begin(), child.standardOutput.end(), '\n'), 1) << child.standardOutput;
}

INSTANTIATE_TEST_SUITE_P(Operations, CoreLackingAnOperation, ::testing::Values("remove_listener", "set_cursor_position"));

} // namespace
