#ifndef NUV_TESTS_DEMOTEXT_H
#define NUV_TESTS_DEMOTEXT_H

// What --demo shows, written out by hand: each tag from column 56, beside a message of 48
// columns or fewer, alone on the next row after a longer one.

#include "HostProcess.h"

#include <string>
#include <vector>

namespace host_testing {

/// The bytes --demo writes to an empty file: each message on a row of its own, the first
/// needing no line end before it, the last row ended.
inline const std::string demoFileText = R"(A short message has its tag beside it                   [  OK  ]
Debug messages are grey
Warnings are yellow
Errors are bright red, as is a failed result            [ FAIL ]
A message longer than forty-eight columns has its tag on the next row
                                                        [  OK  ]
)";

/// The rows of the demo on a screen, from the top: the file's rows.
inline std::vector<std::string> demoRows() { return rowsOfText(demoFileText); }

} // namespace host_testing

#endif
