/*
 * Captures output in a temporary file, written through one handle and read back through another.
 */
#include "CapturedOutput.h"

#include <windows.h>

CapturedOutput::CapturedOutput() {
  char directory[MAX_PATH];
  char name[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  // With 0 as its number, the call creates the file itself, so CREATE_ALWAYS then opens an
  // existing one.
  GetTempFileNameA(directory, "nuv", 0, name);
  path = name;
  handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

CapturedOutput::~CapturedOutput() {
  CloseHandle(handle);
  // Deleting must follow CloseHandle, since the handle does not share deletion.
  DeleteFileA(path.c_str());
}

nuv::detail::OutputFile CapturedOutput::file() const { return nuv::detail::OutputFile(handle); }

std::string CapturedOutput::bytes() const {
  std::string contents;
  // Sharing must include writing because the write handle is still open.
  const HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  char chunk[65536];
  DWORD n = 0;
  while (ReadFile(reader, chunk, sizeof chunk, &n, nullptr) && n > 0)
    contents.append(chunk, n);
  CloseHandle(reader);
  return contents;
}
