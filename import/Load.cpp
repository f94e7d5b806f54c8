#include "import/Load.h"

#include <exception>
#include <memory>

#include "import/FinishReport.h"
#include "import/ImportState.h"
#include "import/PostImport.h"
#include "import/Recognition.h"
#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "pcb/PCBProcs.h"
#include "runtime/RuntimeAPI.h"
#include "runtime/ClientAPI.h"
#include "translator/PadsTranslator.h"

namespace kestrane {
namespace {

void Probe(ImportStage stage) {
  if (ImportProbe) ImportProbe(stage);
}

// Reader, model and translator live only here. They are freed in this order (reader, model, translator)
// whether or not an error passes: the translator's destruction writes the board record back.
bool ReadAndTranslate(std::string_view path, TReportManager& report) {
  std::unique_ptr<TPadsTranslator> translator;
  auto model = std::make_unique<TPadsFileStructure>();
  auto reader = std::make_unique<TPADSReader>();
  model->FileName = std::string(path);
  reader->SetReportManager(&report);
  Probe(ImportStage::ReaderCreated);
  bool result = false;
  if (reader->Load(*model, path)) {
    translator = std::make_unique<TPadsTranslator>(CommandBoardHandle);
    translator->SetReportManager(&report);
    Probe(ImportStage::TranslatorCreated);
    result = translator->Translate(*model);
    Probe(ImportStage::Translated);
  }
  reader.reset();
  model.reset();
  translator.reset();
  Probe(ImportStage::Freed);
  return result;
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

bool RecognisedPCBFile(std::string_view path) noexcept {
  try {
    return IsRecognisedPcbFile(path);
  } catch (...) {
    return false;
  }
}

const char* GetPcbImporterDescription() noexcept { return kImporterDescription; }

bool ImportFileIntoPcb(std::string_view path, std::string_view /*options*/) noexcept {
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

  bool recognised = false;
  step([&] {
    BindHostFunctions();
    ResetImportState();
    SetReportFile(*report, path);
    Probe(ImportStage::Started);
    recognised = IsRecognisedPcbFile(path);
  });
  if (failure.empty()) {
    if (!recognised) {
      step([&] { report->AddLoadError(kUnsupportedFileVersion, 1); });
    } else {
      step([&] { result = ReadAndTranslate(path, *report); });
      // These run also after an error in reading or translating (the teardrops the translation asked
      // for are still made); the notifications only follow a translation that ran to its end.
      step([&] {
        if (TeardropsRequested) RunTeardropCommand();
      });
      step([&] {
        if (result) NotifyPolygonsAdded();
        Probe(ImportStage::PostImportDone);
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
