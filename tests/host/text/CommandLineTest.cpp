/*
 * Checks how the host's arguments are parsed, and that the help text and the parsers agree with
 * each other. Parsed options are turned into text by the describe overloads, so a row's result and
 * its expected value are compared, and shown on failure, as strings. The help is checked in both
 * directions: options used by the parser's table rows must be named in it, and options found in it
 * must be known to the parser. The event forms it lists are run through the event parser in the
 * same way, and its layout is checked last.
 */
#include "ColourCases.h"
#include "CommandLine.h"
#include "CommandLineCases.h"
#include "EventLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace command_line_cases;
using nuv_host::parseCommandLine;
using nuv_host::UsageError;

// The overloads for the modes must stay above the one for HostOptions. Its generic lambda calls
// them by plain name, and argument-dependent lookup would search the modes' own namespace, not
// this unnamed one.
std::string describe(const nuv_host::ReplayMode& replay) { return "replay \"" + replay.inputPath + "\""; }
std::string describe(const nuv_host::DemoMode&) { return "demo"; }
std::string describe(const nuv_host::HelpMode&) { return "help"; }
std::string describe(const nuv_host::VersionMode&) { return "version"; }

// Flags appear only where they are set, but showTime only where it is off. A run with level value
// 1, no time, 100 kept and no limit reads: run level 1 no-time keep 100 message "m" command [
// "make" "-j" ].
std::string describe(const nuv_host::RunMode& run) {
  std::string text = "run level " + std::to_string(static_cast<int>(run.level)) + (run.showOutput ? " show-output" : "") +
                     (run.showTime ? "" : " no-time") + " keep " + std::to_string(run.keptOutput) +
                     (run.timeLimit ? " timeout " + std::to_string(run.timeLimit->length.count()) + " ms \"" +
                                          run.timeLimit->shown + "\""
                                    : "") +
                     " message \"" + run.message + "\" command [";
  // The quotes keep one argument "a b" apart from the two arguments "a" and "b".
  for (const std::string& argument : run.command)
    text += " \"" + argument + "\"";
  return text + " ]";
}

std::string describe(const HostOptions& options) {
  std::string text = "modules [";
  for (const std::string& path : options.modulePaths)
    text += " " + path;
  text += " ]";
  if (options.keepLoaded)
    text += " keep-loaded";
  return text + " " + std::visit([](const auto& mode) { return describe(mode); }, options.mode);
}

class CommandLineOptions : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(CommandLineOptions, AreReadInOrder) {
  const auto parsed = parseCommandLine(GetParam().arguments);
  // The streamed message is evaluated only when the assertion fails, and then the variant holds
  // the UsageError that std::get asks for.
  ASSERT_TRUE(std::holds_alternative<HostOptions>(parsed)) << std::get<UsageError>(parsed).message;
  EXPECT_EQ(describe(std::get<HostOptions>(parsed)), describe(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineOptions, ::testing::ValuesIn(optionCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Runs the same test body over a second table; the prefix must differ from the one above to keep
// the test names apart.
INSTANTIATE_TEST_SUITE_P(Run, CommandLineOptions, ::testing::ValuesIn(runCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

class CommandLineErrors : public ::testing::TestWithParam<UsageErrorCase> {};

TEST_P(CommandLineErrors, AreNamed) {
  const auto parsed = parseCommandLine(GetParam().arguments);
  ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << describe(std::get<HostOptions>(parsed));
  EXPECT_EQ(std::get<UsageError>(parsed).message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineErrors, ::testing::ValuesIn(usageErrorCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// --- The help and what the host takes -----------------------------------------------------

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

/// True when `word` stands in `text` as a word of its own, not as part of a longer one.
bool namesWord(const std::string& text, const std::string& word) {
  // A hit inside a longer word is passed over and the search goes on one character later. For "-h"
  // in "--help -h", the hit at 1 has a '-' before it and is refused; the one at 7 ends the text
  // and counts.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !isWordCharacter(text[at - 1])) && (end == text.size() || !isWordCharacter(text[end])))
      return true;
  }
  return false;
}

/// Every option the rows the parser takes use, and "run": each argument starting with "--",
/// and "-h", up to --help, -h or --version, which end the reading, and before a run's command, but for
/// the path after --module.
std::set<std::string> optionsOfTheParsedRows() {
  // "run" is put in by hand because the loop collects only arguments that look like options.
  std::set<std::string> options{"run"};
  for (const std::vector<ParsedCase>* table : {&optionCases, &runCases}) {
    for (const ParsedCase& c : *table) {
      for (std::size_t i = 0; i < c.arguments.size() && c.arguments[i] != "--"; ++i) {
        const std::string& argument = c.arguments[i];
        if (argument.rfind("--", 0) == 0 || argument == "-h")
          options.insert(argument);
        // Tested after the insert, so the option that ends the reading is itself collected.
        if (argument == "--help" || argument == "-h" || argument == "--version")
          break;
        // Skips the path, which could itself start with "--". If nothing follows, the loop's bound
        // ends the row.
        if (argument == "--module")
          ++i;
      }
    }
  }
  return options;
}

// Only options that appear in a table row are checked here, so a new option needs a row before
// this test can miss it in the help.
TEST(UsageText, NamesEveryOptionTheParserTakes) {
  const std::string usage = nuv_host::usageText();
  for (const std::string& option : optionsOfTheParsedRows())
    EXPECT_TRUE(namesWord(usage, option)) << option;
}

/// Every "--word" the help holds.
std::set<std::string> optionsOfTheHelp() {
  const std::string usage = nuv_host::usageText();
  std::set<std::string> options;
  for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < usage.size() && isWordCharacter(usage[end]))
      ++end;
    // A bare "--", as before a run's command, has no word after it and is left out.
    if (end > at + 2)
      options.insert(usage.substr(at, end - at));
  }
  return options;
}

// Any other error, such as one about a missing value, still means that the parser knows the
// option.
bool isUnknownOption(const std::variant<HostOptions, UsageError>& parsed) {
  const auto* error = std::get_if<UsageError>(&parsed);
  return error && error->message.rfind("unknown option", 0) == 0;
}

TEST(UsageText, ShowsNoOptionTheParserRefuses) {
  const std::set<std::string> options = optionsOfTheHelp();
  // Without this, a help text with no options would pass, as the loop would have nothing to check.
  EXPECT_FALSE(options.empty());
  for (const std::string& option : options) {
    const bool takenAlone = !isUnknownOption(parseCommandLine({option}));
    // An option may be valid only after "run", so it is tried there too, with "m" and a command
    // after it. The option passes if either place knows it.
    const bool takenByRun = !isUnknownOption(parseCommandLine({"run", option, "m", "--", "c"}));
    EXPECT_TRUE(takenAlone || takenByRun) << option;
  }
}

/// The event forms the help lists on the line after its heading, two spaces or more apart.
std::vector<std::string> eventFormsOfTheHelp() {
  const std::string usage = nuv_host::usageText();
  const std::string heading = "Input, one event a line:\n";
  const std::size_t start = usage.find(heading);
  // With no heading there are no forms, and the event test then fails on its empty sets.
  if (start == std::string::npos)
    return {};
  const std::size_t lineStart = start + heading.size();
  const std::string line = usage.substr(lineStart, usage.find('\n', lineStart) - lineStart);
  std::vector<std::string> forms;
  // A single space belongs to a form and two end it: "  a b  c" gives "a b" from 2 to 5, then "c"
  // from 7. The last form has no gap after it, so end is npos and substr takes the rest.
  for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
    const std::size_t end = line.find("  ", at);
    forms.push_back(line.substr(at, end - at));
    at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return forms;
}

TEST(UsageText, ShowsEveryEventAndOnlyEventsTheParserReads) {
  using nuv_host::Level;
  std::set<Level> levels;
  std::set<bool> results;
  for (const std::string& form : eventFormsOfTheHelp()) {
    const nuv_host::ParsedLine parsed = nuv_host::parseEventLine(form);
    const auto* event = std::get_if<nuv_host::Event>(&parsed);
    // Must be an ASSERT, since the pointer is dereferenced just below.
    ASSERT_NE(event, nullptr) << form << " is not read as an event";
    if (const auto* message = std::get_if<nuv_host::MessageEvent>(event))
      levels.insert(message->level);
    else
      results.insert(std::get<nuv_host::ResultEvent>(*event).success);
  }
  // Equality works both ways: a level the help leaves out fails, and so does a form at a level
  // outside these four.
  EXPECT_EQ(levels, (std::set<Level>{Level::Error, Level::Warning, Level::Info, Level::Debug})) << "a level missing";
  EXPECT_EQ(results, (std::set<bool>{false, true})) << "a result missing";
}

TEST(UsageText, NamesEveryVariableTheColoursFollow) {
  const std::string usage = nuv_host::usageText();
  for (const std::string& variable : colour_cases::startingEnvironment) {
    // Entries have the form NAME=value; one without '=' is taken whole.
    const std::string name = variable.substr(0, variable.find('='));
    EXPECT_TRUE(namesWord(usage, name)) << name;
  }
}

TEST(UsageText, FitsAnEightyColumnTerminal) {
  const std::string usage = nuv_host::usageText();
  std::size_t lineNumber = 1;
  for (std::size_t start = 0; start < usage.size(); ++lineNumber) {
    const std::size_t end = usage.find('\n', start);
    // Counts bytes without the newline, so a character of several bytes counts more than once.
    EXPECT_LE(end - start, 80u) << "line " << lineNumber << ": " << usage.substr(start, end - start);
    start = end + 1;
  }
}

TEST(UsageText, EndsItsLastLineAndNoMore) {
  const std::string usage = nuv_host::usageText();
  // Must stop the test on a shorter text, because size() - 2 would wrap round below.
  ASSERT_GE(usage.size(), 2u);
  EXPECT_EQ(usage.back(), '\n');
  EXPECT_NE(usage[usage.size() - 2], '\n') << "a blank line at the end";
}

} // namespace
