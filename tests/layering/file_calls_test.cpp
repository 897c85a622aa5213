// Every call on files and folders goes through the I/O layer's file system,
// so that a test can make any of them fail and a review finds them in one
// place: outside io/, the program's code names none of the system's own
// file and folder calls. Terminal and pipe I/O (read, write, close, poll) is
// not the file system's and is not looked for.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's folders above the I/O layer.
const char* const kFolders[] = {"app",  "data", "dos",    "edit",  "exchange",
                                "lang", "rez",  "saving", "tools", "tv"};

// A line without its comment, and with its string and character literals
// emptied.
std::string CodeOf(const std::string& line) {
  std::string code;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    code += c;
    if (c != '"' && c != '\'') continue;
    for (++i; i < line.size() && line[i] != c; ++i) {
      if (line[i] == '\\') ++i;
    }
    code += c;
  }
  return code;
}

bool IsWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The system's calls on files and folders, and the standard library's.
const std::set<std::string, std::less<>> kSystemCalls = {
    "stat",      "lstat",    "fstat",     "fstatat",  "statx",     "access",    "faccessat",
    "open",      "openat",   "creat",     "unlink",   "unlinkat",  "rename",    "renameat",
    "mkdir",     "mkdirat",  "rmdir",     "opendir",  "fdopendir", "readdir",   "chmod",
    "fchmod",    "fchmodat", "chown",     "fchown",   "lchown",    "realpath",  "getcwd",
    "chdir",     "readlink", "fpathconf", "pathconf", "truncate",  "ftruncate", "fsync",
    "fdatasync", "fcntl",    "flock",     "link",     "symlink",   "fopen",     "mkstemp"};
const std::set<std::string, std::less<>> kStandardCalls = {"rename", "fopen"};
const std::set<std::string, std::less<>> kStandardNames = {"filesystem", "ofstream", "ifstream",
                                                           "fstream"};

// Whether the name at [start, end) of `code` is one of those calls: called
// unqualified or from the global scope (not a member, not a name of ours
// in a class or namespace), or named from std.
bool IsFileCall(const std::string& code, size_t start, size_t end) {
  const std::string_view name = std::string_view(code).substr(start, end - start);
  size_t after = end;
  while (after < code.size() && code[after] == ' ') ++after;
  const bool called = after < code.size() && code[after] == '(';
  size_t before = start;
  while (before > 0 && code[before - 1] == ' ') --before;
  if (before >= 2 && code.compare(before - 2, 2, "::") == 0) {
    size_t qualifier = before - 2;
    while (qualifier > 0 && IsWordCharacter(code[qualifier - 1])) --qualifier;
    const std::string_view scope = std::string_view(code).substr(qualifier, before - 2 - qualifier);
    if (scope == "std")
      return kStandardNames.contains(name) || (called && kStandardCalls.contains(name));
    if (!scope.empty()) return false;
  } else if (before > 0 && (code[before - 1] == '.' || code[before - 1] == '>')) {
    return false;
  }
  return called && kSystemCalls.contains(name);
}

bool CallsTheFileSystemItself(const std::string& line) {
  const std::string code = CodeOf(line);
  for (size_t i = 0; i < code.size();) {
    if (!IsWordCharacter(code[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < code.size() && IsWordCharacter(code[i])) ++i;
    if (std::isdigit(static_cast<unsigned char>(code[start])) == 0 && IsFileCall(code, start, i))
      return true;
  }
  return false;
}

// "file:line: text" for each such call in the folders under `root`.
std::vector<std::string> FileCallsOutsideTheIoLayer(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* folder : kFolders) {
    std::error_code error;
    if (!fs::is_directory(root / folder, error)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        if (CallsTheFileSystemItself(line)) {
          found.push_back(fs::relative(entry.path(), root).generic_string() + ":" +
                          std::to_string(number) + ": " + line);
        }
      }
    }
  }
  return found;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(FileCallsTest, NoneIsMadeOutsideTheIoLayer) {
  ASSERT_TRUE(fs::is_regular_file(fs::path(CLUBED_SOURCE_DIR) / "io/file_system.cpp"));
  EXPECT_EQ(Lines(FileCallsOutsideTheIoLayer(CLUBED_SOURCE_DIR)), "");
}

TEST(FileCallsTest, FindsEachSpellingOfACall) {
  const struct {
    const char* line;
    bool found;
  } cases[] = {
      {"  if (::stat(path.c_str(), &info) != 0) return;", true},
      {"  DIR* dir = opendir(name);", true},
      {"  (void)::fcntl(fd, F_SETFL, 0);", true},
      {"  if (std::rename(a, b) != 0) {", true},
      {"  std::ofstream(path) << text;", true},
      {"  long limit = ::fpathconf(fd, _PC_NAME_MAX);", true},
      {"  if (files.StatAt(AT_FDCWD, name, info, true) != 0) {", false},
      {"  files_->Fsync(fd);", false},
      {"  struct stat info;", false},
      {"  file.Open(path);", false},
      {"  THeldFile::Open(files, path, held);", false},
      {"  return \"could not open(2) it\";", false},
      {"  /// fstatat(2), with AT_SYMLINK_NOFOLLOW", false},
      {"  const bool opened = IsOpen();", false},
      {"  std::remove_if(names.begin(), names.end(), empty);", false},
      {"  std::filesystem::remove(path);", true},
      {"  return {dosAccessDenied, 0};  // ::open(2) refused it", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CallsTheFileSystemItself(c.line), c.found) << c.line;
}

}  // namespace
