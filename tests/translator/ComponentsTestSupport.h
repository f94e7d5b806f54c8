#pragma once
// A PADS text read with the real reader and translated onto a fresh board of the simulated editor (the
// options dialog closed with its default button unless a test scripts it), and the host objects that
// came of it, read back through their mirrors.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/client/Host.h"
#include "host/editor/Editor.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "pcb/Pcbclass.h"
#include "support/Paths.h"
#include "support/Process.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane::test {

class ImportedBoardTest : public TranslatorTest {
 protected:
  // Reads the text and translates it; false when the translation did not run to its end.
  bool Import(std::string_view text) {
    TPADSReader reader;
    reader.SetReportManager(&report_);
    if (!reader.LoadText(design_, text, "comps.asc")) return false;
    return TranslateWithDialog(design_);
  }
  bool ImportFile(const std::string& name) { return Import(ReadFile(TestData("translator/" + name))); }

  // Scripted user actions for the options dialog, as on the command line ("--uncheck", "chbX").
  static void User(const std::vector<std::string>& args) {
    for (size_t at = 0; at < args.size();) {
      std::string error;
      const int used = corvane::ParseFormOption(args, at, corvane::Script(), error);
      ASSERT_GT(used, 0) << args[at] << ": " << error;
      at += static_cast<size_t>(used);
    }
  }

  // The host component whose designator text reads `designator`; 0 when there is none.
  int32_t Component(std::string_view designator) const {
    for (const int32_t handle : harnix::BoardObjects(board_, kComponentObject)) {
      TPcbComponent component(handle);
      component.Update(ReadFromHost);
      if (component.GetName() == designator) return handle;
    }
    return 0;
  }
  TPcbComponent ComponentRecord(int32_t handle) const {
    TPcbComponent component(handle);
    component.Update(ReadFromHost);
    return component;
  }
  // The children of a component of one kind, in the order they were added, each read from the host.
  template <class Mirror>
  std::vector<Mirror> Children(int32_t component, int kind) const {
    std::vector<Mirror> out;
    for (const int32_t handle : harnix::ComponentChildren(component)) {
      if (harnix::ObjectKind(handle) != kind) continue;
      Mirror mirror(handle);
      mirror.Update(ReadFromHost);
      out.push_back(mirror);
    }
    return out;
  }
  std::vector<TPcbPad> Pads(int32_t component) const { return Children<TPcbPad>(component, kPadObject); }
  TPcbText Text(int32_t handle) const {
    TPcbText text(handle);
    text.Update(ReadFromHost);
    return text;
  }
  // The host net's name, empty for none.
  static std::string NetName(int32_t net) {
    if (net == 0) return {};
    TPcbNet record(net);
    record.Update(ReadFromHost);
    return record.Name;
  }

  TPadsFileStructure design_;
};

}  // namespace kestrane::test
