#include "tests/support/Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrane::test {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string ReadFile(const std::string& path) { return Slurp(path); }

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder, const std::string& input) {
  ScratchFolder io;
  const std::string outPath = io.File("stdout"), errPath = io.File("stderr");
  const std::string inPath = io.Write("stdin", input);
  ProcessResult result;
  // A sanitizer finding in a program of the instrumented build must not pass for one of the program's
  // own exit codes (both default to 1): it exits 86 (address, leaks) or 87 (undefined behaviour).
  auto withExitCode = [](const char* variable, const char* code) {
    const char* given = std::getenv(variable);
    return (given != nullptr && given[0] != '\0' ? std::string(given) + ":" : std::string()) + "exitcode=" + code;
  };
  const std::string asanOptions = withExitCode("ASAN_OPTIONS", "86");
  const std::string ubsanOptions = withExitCode("UBSAN_OPTIONS", "87");
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
    setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    setenv("UBSAN_OPTIONS", ubsanOptions.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = Slurp(outPath);
  result.err = Slurp(errPath);
  return result;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = File(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return path;
}

}  // namespace kestrane::test
