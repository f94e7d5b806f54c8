#pragma once
// A translator on a fresh board of the simulated editor, with a report manager, a private settings
// folder and a quiet host.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/client/Host.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "import/Load.h"
#include "import/Translation.h"
#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "runtime/RuntimeAPI.h"
#include "runtime/SettingsFile.h"
#include "translator/PadsTranslator.h"
#include "translator/TranslationResult.h"

namespace kestrane::test {

class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harnix::ResetAll();
    harnix::ClearLogs();
    harnix::SetProgressOutput(false);
    corvane::ResetHost();
    corvane::Settings().echo = false;
    BindHostFunctions();
    settings_ = std::filesystem::temp_directory_path() /
                ("kestrane-xlate-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    runtime::SetSettingsFolder(settings_.string());
    board_ = harnix::NewBoard();
    harnix::SetCurrentBoard(board_);
    translator_ = std::make_unique<TPadsTranslator>(0);
    translator_->SetReportManager(&report_);
  }
  void TearDown() override {
    translator_.reset();
    runtime::SetSettingsFolder("");
    std::filesystem::remove_all(settings_);
    harnix::SetProgressOutput(true);
  }

  // Attaches the design without translating it: the file factor and the default mapping.
  void Attach(TPadsFileStructure& design) {
    translator_->Design = &design;
    translator_->FileFactor = design.UnitFactor;
    translator_->RestoreFileFactor();
    translator_->LayerMap = ProposeLayerMapping(design);
  }

  // What the pipeline does with a design that was read: the options proposed, the options dialog (as
  // scripted, else closed with its default button), the translation with the choices made there. False
  // when the dialog was cancelled; else the translation's result is kept in result_.
  bool TranslateWithDialog(const TPadsFileStructure& design) {
    std::optional<TTranslationResult> translated = TranslateWithOptionsDialog(*translator_, design, &report_);
    if (!translated) return false;
    result_ = std::move(*translated);
    return true;
  }

  // The board as the host holds it now.
  TPcbBoard HostBoard() const {
    TPcbBoard board(board_);
    board.Update(ReadFromHost);
    return board;
  }

  std::vector<std::string> Texts(MessageKind kind) const {
    std::vector<std::string> out;
    for (const auto& [text, level] : report_.Messages(kind)) out.push_back(text + " @" + std::to_string(level));
    return out;
  }

  std::filesystem::path settings_;
  int32_t board_ = 0;
  TReportManager report_;
  std::unique_ptr<TPadsTranslator> translator_;
  TTranslationResult result_;  // of the last TranslateWithDialog that translated
};

}  // namespace kestrane::test
