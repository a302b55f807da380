#ifndef NUV_TESTS_PLUGINTEST_H
#define NUV_TESTS_PLUGINTEST_H

#include "FakeCore.h"
#include "LoadedPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// Loads the shipped module once for the suite and starts each test on a fresh fake console.
class PluginTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    fake::reset();
    plugin = std::make_unique<testing_support::LoadedPlugin>();
  }
  static void TearDownTestSuite() { plugin.reset(); }

  void SetUp() override {
    ASSERT_TRUE(plugin->library().isLoaded()) << plugin->library().error();
    ASSERT_NE(plugin->listener(), nullptr) << "the module attached no listener";
    fake::reset();
  }

  nuv::LogListener& listener() { return *plugin->listener(); }

  /// Puts the cursor where the host's own text would leave it, without recording a call.
  static void hostWrites(const std::wstring& text) {
    fake::screen().write(text);
    fake::clearCalls();
  }

  static inline std::unique_ptr<testing_support::LoadedPlugin> plugin;
};

#endif
