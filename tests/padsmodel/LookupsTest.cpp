// Board lookups: the decal of a part, part types by name, the connection walk and searches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"

namespace kestrane {
namespace {

// The list owns the decal and the returned pointer is borrowed from it, valid while root lives.
// Name and list key are given the same text because the lookup goes by the key and the test then
// checks Name.
TPADSFootPrint* AddDecal(TPadsFileStructure& root, const std::string& name) {
  auto decal = std::make_unique<TPADSFootPrint>(&root.Board);
  decal->Name = name;
  return root.Board.Decals.AddPadsItemObject(name, std::move(decal));
}

// A name after @ decides alone: LM358@OTHER with index 1 gives OTHER, not DIP8, and the part type
// before it need not exist. An empty or unknown name after @ gives no decal and does not fall back
// to the type's list. Without @, the index counts from 0 in SO8:DIP8, so 1 is DIP8 while 2 and -1
// find nothing.
TEST(FindDecalForPartTest, DecalFromAtSuffixOrAlternateIndex) {
  TPadsFileStructure root;
  for (const char* name : {"SO8", "SO8W", "DIP8", "OTHER"}) AddDecal(root, name);
  auto type = std::make_unique<TPADSPartType>(&root.Board);
  type->Name = "LM358";
  type->DecalNames = "SO8:DIP8";
  root.Board.PartTypes.AddPadsItemObject("LM358", std::move(type));

  struct Case {
    const char* typeName;
    int32_t alt;
    const char* decal;  // nullptr: none
  };
  const std::vector<Case> cases = {
      {"LM358", 0, "SO8"},     {"lm358", 1, "DIP8"},  {"LM358", 2, nullptr},     {"LM358", -1, nullptr},
      {"LM358@OTHER", 1, "OTHER"}, {"NOSUCH@so8w", 0, "SO8W"}, {"LM358@", 0, nullptr}, {"NOSUCH", 0, nullptr},
      {"LM358@MISSING", 0, nullptr},
  };
  for (const Case& c : cases) {
    // The part is not added to the board; the lookup works from its type name and index.
    TPadsPart part(&root.Board);
    part.PartTypeName = c.typeName;
    part.AltDecalIndex = c.alt;
    const TPADSFootPrint* decal = root.Board.FindDecalForPart(part);
    if (c.decal == nullptr) {
      EXPECT_EQ(decal, nullptr) << c.typeName << " " << c.alt;
    } else {
      ASSERT_NE(decal, nullptr) << c.typeName << " " << c.alt;
      EXPECT_EQ(decal->Name, c.decal);
    }
  }
  // The type is looked up by what stands before the @, so a suffix does not hide it, while a
  // leading @ leaves no type name at all.
  EXPECT_NE(root.Board.FindPartType("LM358@SO8"), nullptr);
  EXPECT_EQ(root.Board.FindPartType("@LM358"), nullptr);
}

// Signals named here in file order; each with the given pin pairs.
void AddSignal(TPadsFileStructure& root, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& pins) {
  auto signal = std::make_unique<TPadsSignal>(&root.Board);
  signal->Name = name;
  for (const auto& [a, b] : pins) {
    // The signal is the connection's parent, which is how GetNetName finds the net. The pointer
    // stays valid when the signal is moved into the list below.
    auto connection = std::make_unique<TPadsPinPairConnection>(signal.get());
    connection->PinA = a;
    connection->PinB = b;
    signal->Connections.Add(std::move(connection));
  }
  root.Board.Signals.AddPadsItemObject(name, std::move(signal));
}

// The board itself keeps the place of the walk, so there is one walk at a time and FirstConnection
// restarts it. Signals come in name order, not in the order added, and connections within a signal
// in the order added: A_EMPTY, GND, M_EMPTY, VCC, Z_EMPTY yields one connection of GND and then
// two of VCC.
TEST(ConnectionWalkTest, VisitsEveryConnectionPassingEmptySignals) {
  TPadsFileStructure root;
  EXPECT_EQ(root.Board.FirstConnection(), nullptr);
  EXPECT_EQ(root.Board.NextConnection(), nullptr);
  AddSignal(root, "VCC", {{"U1.8", "C1.1"}, {"C1.1", "U2.8"}});
  AddSignal(root, "A_EMPTY", {});  // sorts first and has no connection
  AddSignal(root, "GND", {{"U1.4", "C1.2"}});
  AddSignal(root, "M_EMPTY", {});
  AddSignal(root, "Z_EMPTY", {});

  std::vector<std::string> walk;
  for (auto* c = root.Board.FirstConnection(); c != nullptr; c = root.Board.NextConnection())
    walk.push_back(std::string(c->GetNetName()) + ":" + c->PinA.str());
  EXPECT_EQ(walk, (std::vector<std::string>{"GND:U1.4", "VCC:U1.8", "VCC:C1.1"}));
  EXPECT_EQ(root.Board.NextConnection(), nullptr);  // stays at the end
  ASSERT_NE(root.Board.FirstConnection(), nullptr);  // and starts again

  struct Case {
    const char* a;
    const char* b;
    const char* net;  // nullptr: not found
  };
  const std::vector<Case> cases = {
      {"U1.8", "C1.1", "VCC"}, {"C1.1", "U1.8", "VCC"}, {"U2.8", "C1.1", "VCC"}, {"C1.2", "U1.4", "GND"},
      {"u1.8", "C1.1", nullptr},  // pins are compared exactly
      {"U1.8", "U2.8", nullptr},  {"", "", nullptr},
  };
  for (const Case& c : cases) {
    const TPadsPinPairConnection* found = root.Board.FindConnection(c.a, c.b);
    // The pair form joins the two pins with a comma and must find the very same object, or nullptr
    // in the same cases.
    const TPadsPinPairConnection* byPair = root.Board.FindConnectionByPair(std::string(c.a) + "," + c.b);
    EXPECT_EQ(found, byPair);
    if (c.net == nullptr) {
      EXPECT_EQ(found, nullptr) << c.a << "," << c.b;
    } else {
      ASSERT_NE(found, nullptr) << c.a << "," << c.b;
      EXPECT_EQ(found->GetNetName(), c.net);
    }
  }
  // Text without a comma is no pair and finds nothing.
  EXPECT_EQ(root.Board.FindConnectionByPair("U1.8"), nullptr);
  // A search inside a walk leaves the walk where it was.
  ASSERT_NE(root.Board.FirstConnection(), nullptr);
  // This matches the last connection of the walk. Had the search moved the walk there, the next
  // call would give nullptr instead of the first connection of VCC.
  root.Board.FindConnection("U2.8", "C1.1");
  const TPadsPinPairConnection* second = root.Board.NextConnection();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->PinA, "U1.8");
}

TEST(SignalTest, SecondRecordAppendsConnections) {
  TPadsFileStructure root;
  AddSignal(root, "NET1", {{"U1.1", "U2.1"}});
  // A reader meeting NET1 again appends to the signal it finds.
  auto* signal = root.Board.Signals.Find("net1");
  ASSERT_NE(signal, nullptr);
  // Found by another case of its name, the signal is extended in place, so the board still counts
  // one signal and the new connection follows the old one at index 1.
  auto connection = std::make_unique<TPadsPinPairConnection>(signal);
  connection->PinA = "U3.1";
  signal->Connections.Add(std::move(connection));
  EXPECT_EQ(root.Board.Signals.Count(), 1);
  ASSERT_EQ(signal->Connections.Count(), 2);
  EXPECT_EQ(signal->GetConnection(1)->PinA, "U3.1");
  EXPECT_EQ(signal->GetConnection(2), nullptr);
}

}  // namespace
}  // namespace kestrane
