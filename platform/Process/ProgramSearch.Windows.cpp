#include "ProgramSearch.Windows.h"

#include "ProgramLocation.h"
#include "SystemMessage.h"
#include "WindowsCommandLine.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <string>

namespace nuv::platform {

namespace {

std::wstring environmentVariable(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  value.resize(value.empty() ? 0 : GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

std::wstring systemFolder(UINT(WINAPI* get)(LPWSTR, UINT)) {
  std::wstring folder(get(nullptr, 0), L'\0');
  folder.resize(folder.empty() ? 0 : get(folder.data(), static_cast<UINT>(folder.size())));
  return folder;
}

/// The path made full, as the system makes it: "." and ".." resolved, and dots and spaces
/// at the end of the name dropped; empty when it cannot be.
std::wstring fullPath(const std::wstring& path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length =
      full.empty() ? 0 : GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  full.resize(length < full.size() ? length : 0);
  return full;
}

/// The entries of a list such as PATH, separated by ";", without the empty ones.
std::vector<std::wstring> entriesOf(const std::wstring& list) {
  std::vector<std::wstring> entries;
  for (std::size_t start = 0, end; start < list.size(); start = end + 1) {
    end = std::min(list.find(L';', start), list.size());
    if (end > start)
      entries.push_back(list.substr(start, end - start));
  }
  return entries;
}

/// What the search finds at a path.
enum class Found { Nothing, Folder, File };

Found whatIsAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return Found::Nothing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Found::Folder : Found::File;
}

/// The folders, each ending in a separator, that CreateProcess looks through for a program
/// named without one: the host's own, the current one, the system's, then those of PATH.
std::vector<std::wstring> searchFolders() {
  std::vector<std::wstring> folders;
  if (const std::string own = executableDirectory(); !own.empty())
    folders.push_back(unicode::wideFromUtf8(own));
  const std::wstring windows = systemFolder(GetWindowsDirectoryW);
  folders.insert(folders.end(),
                 {L".\\", systemFolder(GetSystemDirectoryW) + L"\\", windows + L"\\system\\", windows + L"\\"});
  for (const std::wstring& folder : entriesOf(environmentVariable(L"PATH")))
    folders.push_back(folder + L"\\");
  return folders;
}

/// What a name is tried with: nothing more when its file name has an extension; else ".exe",
/// as CreateProcess adds it, then each extension of PATHEXT, as cmd tries them.
std::vector<std::wstring> extensionsFor(const std::wstring& name) {
  const std::size_t fileName = name.find_last_of(L"\\/:") + 1;
  if (name.find(L'.', fileName) != std::wstring::npos)
    return {L""};
  std::vector<std::wstring> extensions{L".exe"};
  std::vector<std::wstring> listed = entriesOf(environmentVariable(L"PATHEXT"));
  if (listed.empty())
    listed = {L".COM", L".EXE", L".BAT", L".CMD"};
  for (const std::wstring& extension : listed) {
    if (extension.front() == L'.' && _wcsicmp(extension.c_str(), L".exe") != 0)
      extensions.push_back(extension);
  }
  return extensions;
}

/// The full path of the file the name stands for: a path when it holds a folder, else found
/// in the search folders, trying one extension after another in every folder; empty when
/// there is none.
std::wstring findFile(const std::wstring& name, bool hasFolder) {
  const std::vector<std::wstring> folders = hasFolder ? std::vector<std::wstring>{L""} : searchFolders();
  for (const std::wstring& extension : extensionsFor(name)) {
    for (const std::wstring& folder : folders) {
      if (whatIsAt(folder + name + extension) == Found::File)
        return fullPath(folder + name + extension);
    }
  }
  return {};
}

/// Windows starts a file ending in one of these through cmd, by cmd's rules for the command
/// line rather than the C runtime's.
bool isBatchFile(const std::wstring& path) {
  const std::size_t dot = path.rfind(L'.');
  return dot != std::wstring::npos &&
         (_wcsicmp(path.c_str() + dot, L".bat") == 0 || _wcsicmp(path.c_str() + dot, L".cmd") == 0);
}

} // namespace

std::variant<std::string, StartFailure> findProgram(const std::string& name) {
  const std::wstring wideName = unicode::wideFromUtf8(name);
  const bool hasFolder = wideName.find_first_of(L"\\/:") != std::wstring::npos;
  if (const std::wstring found = wideName.empty() ? std::wstring() : findFile(wideName, hasFolder); !found.empty())
    return unicode::utf8FromWide(found);
  // Words of the host's own: the system's for a folder would be "Access is denied".
  if (hasFolder && whatIsAt(wideName) == Found::Folder)
    return StartFailure{StartFailure::Kind::CannotRun, "Is a directory"};
  return failureToStart(ERROR_FILE_NOT_FOUND, name);
}

StartFailure failureToStart(DWORD error, const std::string& program) {
  const bool notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
  return {notFound ? StartFailure::Kind::NotFound : StartFailure::Kind::CannotRun,
          systemMessage(static_cast<long>(error), program)};
}

std::variant<ProgramStart, StartFailure> prepareStart(const std::vector<std::string>& command) {
  const std::variant<std::string, StartFailure> found = findProgram(command.front());
  if (const auto* failed = std::get_if<StartFailure>(&found))
    return *failed;
  const std::wstring program = unicode::wideFromUtf8(std::get<std::string>(found));
  if (!isBatchFile(program))
    return ProgramStart{program, unicode::wideFromUtf8(windowsCommandLine(command))};
  const std::wstring cmd = systemFolder(GetSystemDirectoryW) + L"\\cmd.exe";
  std::vector<std::string> batchCommand = command;
  batchCommand.front() = unicode::utf8FromWide(program);
  std::variant<std::string, CmdRefusal> line = cmdCommandLine(unicode::utf8FromWide(cmd), batchCommand);
  if (const auto* refusal = std::get_if<CmdRefusal>(&line))
    return StartFailure{StartFailure::Kind::Refused, refusal->reason};
  return ProgramStart{cmd, unicode::wideFromUtf8(std::get<std::string>(line))};
}

} // namespace nuv::platform
