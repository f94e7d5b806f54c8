#include "padsmodel/PadsRoutes.h"

#include <ostream>

#include "padsmodel/PadsFile.h"

namespace kestrane {

const TPadsArcDirection::Spellings TPadsArcDirection::kSpellings = TPadsArcDirection::MakeSpellings();

uint8_t TPadsArcDirection::Encode(std::string_view text) noexcept {
  if (text.size() != 2 && text.size() != 3) return 0;
  unsigned mask = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char upper = i + 1 == text.size() ? 'W' : 'C';
    if (text[i] == upper - 'A' + 'a') {
      mask |= 1u << i;
    } else if (text[i] != upper) {
      return 0;
    }
  }
  return static_cast<uint8_t>((text.size() == 2 ? 1 : kFirstThreeLetterCode) + mask);
}

std::ostream& operator<<(std::ostream& out, const TPadsArcDirection& direction) { return out << direction.view(); }

const TPadsPinPairConnection* TPadsTrackOrArc::Connection() const noexcept {
  return Owner != nullptr ? Owner->AsConnection() : nullptr;
}

std::string_view TPadsTrackOrArc::GetNetName() const {
  const TPadsPinPairConnection* connection = Connection();
  return connection != nullptr ? connection->GetNetName() : std::string_view();
}

double TPadsTrackOrArc::SegmentWidth() const {
  if (Width != 0) return Width;
  const TPadsPinPairConnection* connection = Connection();
  if (connection != nullptr && connection->SignalWidth != 0) return connection->SignalWidth;
  const TPadsFileStructure* root = GetFileStructure(this);
  return root != nullptr ? root->LineWidth : 0.0;
}

TPadsTrackExtras& TPadsTrackOrArc::MutableExtras() {
  if (!extras_) extras_ = std::make_unique<TPadsTrackExtras>();
  return *extras_;
}

const TPadsSignal* TPadsPinPairConnection::Signal() const noexcept {
  return Owner != nullptr ? Owner->AsSignal() : nullptr;
}

std::string_view TPadsPinPairConnection::GetNetName() const {
  const TPadsSignal* signal = Signal();
  return signal != nullptr ? signal->Name.view() : std::string_view();
}

int64_t SignalRecordCount(const TPADSPCBBoard& board) {
  int64_t count = 0;
  for (int32_t s = 0; s < board.Signals.Count(); ++s)
    if (const TPadsSignal* signal = board.GetSignal(s)) count += static_cast<int64_t>(signal->Records.size());
  return count;
}

bool TPadsSignal::MatchesScope(const TPadsScope& scope) const {
  switch (scope.Kind) {
    case TPadsScope::Default:
      return true;
    case TPadsScope::NetClass: {
      const TPadsFileStructure* root = GetFileStructure(this);
      return root != nullptr && root->NetClassListsNet(scope.Text, Name);
    }
    case TPadsScope::Net:
      return scope.Text == Name;
    default:
      return false;
  }
}

bool TPadsPinPairConnection::MatchesScope(const TPadsScope& scope) const {
  switch (scope.Kind) {
    case TPadsScope::Default:
      return true;
    case TPadsScope::NetClass: {
      const TPadsSignal* signal = Signal();
      return signal != nullptr && signal->MatchesScope(scope);
    }
    case TPadsScope::Net:
      return scope.Text == GetNetName();
    case TPadsScope::Group: {
      const TPadsFileStructure* root = GetFileStructure(this);
      return root != nullptr && root->PinPairGroupHolds(scope.Text, PinA, PinB);
    }
    case TPadsScope::Connection: {
      const std::string_view text = scope.Text;
      return text.find(PinA.view()) != std::string_view::npos && text.find(PinB.view()) != std::string_view::npos;
    }
    default:
      return false;
  }
}

}  // namespace kestrane
