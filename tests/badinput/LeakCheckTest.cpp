// The sanitizer build's tests are only worth their leak checks when the leak checker really runs: an
// environment that turns it off (detect_leaks=0, a tracer attached) would let every leak pass unseen.
// A child of this very test program, started with the environment the tests give the programs they run,
// leaks on purpose and must be caught with the sanitizers' own exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/Process.h"

namespace kestrane {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

[[gnu::noinline]] void Leak() {
  void* volatile block = std::malloc(4096);
  block = nullptr;
  (void)block;
}

// Run only as the child of the test below.
TEST(LeakChecking, DISABLED_LeaksOnPurpose) {
  for (int i = 0; i < 8; ++i) Leak();
}

TEST(LeakChecking, IsOnInTheTestsAndInTheProgramsTheyRun) {
  if (!kSanitized) GTEST_SKIP() << "only the sanitizer build checks for leaks";
  const test::ProcessResult r = test::RunProgram(
      "/proc/self/exe", {"--gtest_also_run_disabled_tests", "--gtest_filter=LeakChecking.DISABLED_LeaksOnPurpose"});
  EXPECT_EQ(r.exitCode, 86) << r.out << r.err.substr(0, 4000);
  EXPECT_NE(r.err.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << r.err.substr(0, 4000);
}

}  // namespace
}  // namespace kestrane
