#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

TEST(RealLibraryProbe, Print) {
  for (const char* name : {"carrier-v9.5-basic.asc", "dock-v9.5-250l.asc", "sub-v10-250l.asc",
                           "claysight-mk2rev-v10-250l.asc", "daughterboards-v2005-250l.asc"}) {
    test::TReading t;
    ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(name))) << name;
    std::cout << name << " decals " << t.model.Board.Decals.Count() << " types " << t.model.Board.PartTypes.Count()
              << " parts " << t.model.Board.Parts.Count() << "\n";
    int n = 0;
    for (auto& e : t.Errors())
      if (n++ < 8) std::cout << "  E " << e << "\n";
    std::cout << "  errors " << t.Errors().size() << "\n";
    n = 0;
    for (auto& e : t.Warnings())
      if (n++ < 5) std::cout << "  W " << e << "\n";
  }
}

}  // namespace
}  // namespace kestrane
