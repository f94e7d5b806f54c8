#include "import/Load.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "hostapi/Rounding.h"
#include "import/FinishReport.h"
#include "import/HostReadProgress.h"
#include "import/PostImport.h"
#include "import/Recognition.h"
#include "import/Translation.h"
#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/Dialect.h"
#include "padsreader/PadsReader.h"
#include "pcb/PCBProcs.h"
#include "runtime/RuntimeAPI.h"
#include "runtime/ClientAPI.h"
#include "translator/PadsTranslator.h"

namespace kestrane {
namespace {

void Probe(ImportStage stage, TTranslationResult& result) {
  if (ImportProbe) ImportProbe(stage, result);
}

// Reader, translator and model live only here, the model longest: the reader fills it and the translator
// reads it, and each keeps a pointer to it. They are freed in this order (reader, translator, model)
// whether or not an error passes, so that no pointer outlives the model; the translator's destruction
// writes the board record back. The reader's progress outlives the reader. True when the translation ran
// to its end; `result` then holds what it left.
bool ReadAndTranslate(std::string_view path, TReportManager& report, TTranslationResult& result) {
  THostReadProgress progress;
  auto model = std::make_unique<TPadsFileStructure>();
  std::unique_ptr<TPadsTranslator> translator;
  auto reader = std::make_unique<TPADSReader>();
  model->FileName = std::string(path);
  reader->SetReportManager(&report);
  reader->SetReadProgress(&progress);
  Probe(ImportStage::ReaderCreated, result);
  bool completed = false;
  // A netlist holds no layout: the reader has said so, and nothing of it is translated.
  if (reader->Load(*model, path) && !reader->IsNetlist()) {
    translator = std::make_unique<TPadsTranslator>(CommandBoardHandle);
    translator->SetReportManager(&report);
    // The board is the translation's from here on, whatever way the translation ends.
    result.TargetBoard = translator->Result.TargetBoard;
    Probe(ImportStage::TranslatorCreated, result);
    if (std::optional<TTranslationResult> translated = TranslateWithOptionsDialog(*translator, *model, &report)) {
      result = std::move(*translated);
      completed = true;
    }
    Probe(ImportStage::Translated, result);
  }
  reader.reset();
  translator.reset();
  model.reset();
  Probe(ImportStage::Freed, result);
  return completed;
}

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const char* what = e.what();
    return what != nullptr && what[0] != '\0' ? what : "unnamed error";
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void BindHostFunctions() {
  BindPcbApi();
  BindClientApi();
  BindRuntimeApi();
}

std::string FromShortString(const uint8_t* text) {
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string UnsupportedFileVersionText() {
  return std::string(kUnsupportedFileVersion) + std::string(AcceptedReleasesText());
}

bool RecognisedPCBFile(std::string_view path) noexcept {
  try {
    return IsRecognisedPcbFile(path);
  } catch (...) {
    return false;
  }
}

const char* GetPcbImporterDescription() noexcept { return kImporterDescription; }

bool ImportFileIntoPcb(std::string_view path, std::string_view /*options*/) noexcept {
  // Every conversion of the import rounds to nearest, whatever mode the host process runs in, and the
  // host gets its own mode back.
  DefaultRounding const rounding;
  std::unique_ptr<TReportManager> report;
  try {
    report = std::make_unique<TReportManager>();
  } catch (...) {
    return false;
  }

  bool result = false;
  std::string failure;  // what went wrong first, when an error passed through a step
  auto step = [&](auto&& body) {
    try {
      body();
    } catch (...) {
      if (failure.empty()) failure = Describe(std::current_exception());
      result = false;
    }
  };

  TTranslationResult translation;  // what the translation leaves for the steps after it
  bool recognised = false;
  step([&] {
    BindHostFunctions();
    SetReportFile(*report, path);
    Probe(ImportStage::Started, translation);
    recognised = IsRecognisedPcbFile(path);
  });
  if (failure.empty()) {
    if (!recognised) {
      step([&] { report->AddLoadError(UnsupportedFileVersionText(), 1); });
    } else {
      step([&] { result = ReadAndTranslate(path, *report, translation); });
      // These run also after an error in reading or translating (the teardrops the translation asked
      // for are still made); the notifications only follow a translation that ran to its end.
      step([&] {
        if (translation.TeardropsRequested) RunTeardropCommand(translation);
      });
      step([&] {
        if (result) NotifyPolygonsAdded(translation);
        Probe(ImportStage::PostImportDone, translation);
      });
    }
  }
  if (!failure.empty()) {
    result = false;
    const std::string message = kImportStoppedByError + failure;
    try {
      report->AddImportError(message, 1);
    } catch (...) {
    }
  }
  try {
    FinishReport(*report);
  } catch (...) {
  }
  return result;
}

}  // namespace kestrane
