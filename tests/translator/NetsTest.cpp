// The net stage on the simulated editor: one host net per signal in the order of the signal list, the
// handles the later stages find them by, and the names it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/ComponentsTestSupport.h"

namespace kestrane {
namespace {

class NetsTest : public test::ImportedBoardTest {};

constexpr const char* kSignals =
    "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
    "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
    "UNITS 0\n\n"
    "*ROUTE*\n"
    "*SIGNAL* ZED 10 0\n"
    "*SIGNAL* alpha 10 0\n"
    "*SIGNAL* Mid\xE9 10 0\n"
    "*SIGNAL* Bus 10 0\n\n"
    "*END*\n";

TEST_F(NetsTest, OneNetPerSignalInListOrderEachFoundByItsExactName) {
  ASSERT_TRUE(Import(kSignals));
  std::vector<std::string> names;
  for (const int32_t net : harnix::BoardObjects(board_, kNetObject)) {
    names.push_back(NetName(net));
    EXPECT_EQ(translator_->FindNetHandle(names.back()), net) << names.back();
  }
  // The signal list is ordered by name, ignoring case.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Bus", "Mid\xE9", "ZED"}));
  EXPECT_EQ(translator_->FindNetHandle("ALPHA"), 0);
  EXPECT_EQ(translator_->FindNetHandle("bus"), 0);
  // The later stages take each signal's net by its place in the list; it is the one its name finds.
  const TPADSPCBBoard& board = design_.Board;
  for (int32_t i = 0; i < board.Signals.Count(); ++i)
    EXPECT_EQ(translator_->SignalNetHandle(i, *board.GetSignal(i)), translator_->FindNetHandle(board.GetSignal(i)->Name.view()))
        << i;

  std::vector<std::string> added;
  for (const std::string& e : Texts(MessageKind::ImportEvent))
    if (e.rfind("Net Added: ", 0) == 0) added.push_back(e);
  EXPECT_EQ(added, (std::vector<std::string>{"Net Added: alpha @3", "Net Added: Bus @3", "Net Added: Mid\xE9 @3",
                                             "Net Added: ZED @3"}));
  // A name outside 32..126 is reported and used as it stands.
  EXPECT_EQ(Texts(MessageKind::ImportError),
            (std::vector<std::string>{"Unsupported characters found in net name:Mid\xE9 @1"}));
}

TEST_F(NetsTest, ADesignWithoutSignalsHasNoNets) {
  ASSERT_TRUE(Import("!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n*END*\n"));
  EXPECT_EQ(harnix::CountObjects(board_, kNetObject), 0u);
  EXPECT_TRUE(translator_->NetHandles.empty());
}

}  // namespace
}  // namespace kestrane
