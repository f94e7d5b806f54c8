#pragma once
// The in-memory image of one PADS file. (Only the root's file name so far.)

#include <string>

namespace kestrane {

class TPadsFileStructure {
 public:
  std::string FileName;
};

}  // namespace kestrane
