// kestrane: the simulated host's main program.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestrane recognise FILE | import FILE [--out DIR]\n");
    return 2;
  }
  return 2;
}
