// The host's entry: the platform's takes the command line as the system gives it.
#include "Host.h"
#include "ProgramEntry.h"

int nuv::platform::programMain(const std::vector<std::string>& arguments) { return nuv_host::runHost(arguments); }
