// Windows: the command line comes in as UTF-16 (wmain), and is handed on in UTF-8.
#include "ProgramEntry.h"

#include "unicode/Utf8.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(nuv::unicode::utf8FromWide(argv[i]));
  return nuv::platform::programMain(arguments);
}
