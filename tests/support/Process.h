#pragma once
// Running a program of the build (the command-line host) and a scratch folder per test.
#include <string>
#include <vector>

namespace kestrane::test {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program with the arguments (no shell involved) in the given folder, standard input empty.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder = "", const std::string& input = "");

// A fresh empty folder, removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file (bytes as given) and answers its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);

}  // namespace kestrane::test
