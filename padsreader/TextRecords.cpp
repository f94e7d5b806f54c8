// The text record shared by free texts, line items and decals, and the labels of decals, parts and
// jumpers.
#include <memory>
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace {

void ReportEmptyContent(TPADSReader& r) {
  r.LogAtLine(MessageKind::LoadWarning, 1, {"Error in line: "}, ".");
  r.LogWarning("Nothing to load, empty line!", 2);
}

// x y rotation layer height width: the six values that texts and labels share
bool ReadPlacement(TPADSReader& r, TPadsText& text) {
  bool ok = r.ReadNumber(text.X);
  ok &= r.ReadNumber(text.Y);
  ok &= r.ReadNumber(text.Rotation);
  ok &= r.ReadInteger(text.Layer);
  ok &= r.ReadNumber(text.Height);
  ok &= r.ReadNumber(text.Width);
  return ok;
}

const MessageTemplate kLoadedText("Loaded text data from line: %1.");

template <class Owner>
bool ReadOwnedText(TPADSReader& r, Owner& owner, TList_AutoDestructItems<TPadsText>& list, bool report) {
  auto text = std::make_unique<TPadsText>(&owner);
  if (ReadTextRecord(r, *text)) {
    list.Add(std::move(text));
    if (report) r.LogTemplated(MessageKind::LoadEvent, 3, kLoadedText, r.Line());
    return true;
  }
  if (report) {
    r.LogAtLine(MessageKind::LoadError, 1, {"Error in line: "}, ".");
    r.LogError("Can't load Text Data.", 2);
    r.LogError("Please check data in this and previous line.", 3);
  }
  return false;
}

}  // namespace

// x y rotation layer height width [M|N] [justification] [reuse] [content], else the content on the next line
bool ReadTextRecord(TPADSReader& r, TPadsText& text) {
  const TFormatLayout layout = r.Structure().Layout();
  r.SkipLineEnds();
  bool ok = ReadPlacement(r, text);

  if (r.AtLineEnd()) {
    text.Mirrored = 0;
  } else if (r.TokenIs("M")) {
    text.Mirrored = 1;
    r.NextToken();
  } else if (r.TokenIs("N")) {
    text.Mirrored = 0;
    r.NextToken();
  } else {
    ok = false;
    r.LogAtLine(MessageKind::LoadError, 1, {"Error in line: "}, ".");
    r.LogError("Mirror information for text data incorect", 2);
    r.SkipLine();
  }
  ok &= ReadJustification(r, text);
  if (!r.AtLineEnd()) ok &= r.ReadReuseSuffix(text);

  if (layout.TextContentOnRecordLine && !r.AtLineEnd() && !r.AtEnd()) {
    std::string content(r.Token());
    content += ' ';
    std::string rest;
    r.ReadRestOfLine(rest);
    content += rest;
    text.Content = std::string_view(content).substr(0, TShortString::MaxLength);
  } else {
    r.ReadWholeLine(text.Content);
  }
  if (text.Content.empty()) ReportEmptyContent(r);
  return ok;
}

// [LEFT|CENTER|RIGHT UP|CENTER|DOWN] (from V3 on)
bool ReadJustification(TPADSReader& r, TPadsText& text) {
  if (!r.Structure().Layout().HasJustification || r.AtLineEnd()) return true;
  std::string horizontal, vertical;
  r.ReadString(horizontal);
  r.ReadString(vertical);
  int base = -1;
  if (SameName(horizontal, "LEFT")) base = 0;
  if (SameName(horizontal, "CENTER")) base = 3;
  if (SameName(horizontal, "RIGHT")) base = 6;
  if (base < 0) {
    text.Justification = 0;
    r.LogAtLine(MessageKind::LoadError, 1, {"Error loading label text justification attributes from line: "});
    return false;
  }
  if (SameName(vertical, "UP")) text.Justification = static_cast<uint8_t>(base + 1);
  if (SameName(vertical, "CENTER")) text.Justification = static_cast<uint8_t>(base + 2);
  if (SameName(vertical, "DOWN")) text.Justification = static_cast<uint8_t>(base + 3);
  return true;
}

// label ... (as many as the owner's record counts)
bool ReadLabels(TPADSReader& r, TPADSLabelList& labels) {
  if (!r.Structure().Layout().HasLabels || labels.Count == 0) return true;
  bool ok = true;
  const uint8_t type = r.SectionType();
  // A record that ends the file has already set the end's section type, so the type alone does not
  // end this loop there: the end of the file must, or the count would be read as labels that fail.
  int64_t i = 0;
  for (; i < labels.Count && r.SectionType() == type && !r.AtEnd(); ++i) {
    r.SkipLineEnds();
    TPadsLabel* label = labels.AddLabel(std::make_unique<TPadsLabel>(&labels));
    if (!ReadLabel(r, *label)) {
      labels.RemoveLabel(label);
      ok = false;
    }
  }
  return ok && i >= labels.Count;
}

// visibility x y rotation layer height width mirror [justification] [right-reading], then the content line
bool ReadLabel(TPADSReader& r, TPadsLabel& label) {
  if (!r.Structure().Layout().HasLabels) return true;
  bool ok = true;
  r.SkipLineEnds();

  static constexpr std::string_view kVisibility[] = {"VALUE", "FULL_NAME", "NAME", "FULL_BOTH", "BOTH", "NONE"};
  bool known = false;
  for (uint8_t v = 0; v < 6; ++v) {
    if (r.TokenIs(kVisibility[v])) {
      label.Visibility = v;
      known = true;
      break;
    }
  }
  if (!known) {
    ok = false;
    r.LogAtLine(MessageKind::LoadError, 1, {"Error loading label visibility attribute from line: "});
  }
  r.NextToken();

  ok &= ReadPlacement(r, label);

  if (r.TokenIs("1") || r.TokenIs("M")) {
    label.Mirrored = 1;
  } else if (r.TokenIs("0") || r.TokenIs("N")) {
    label.Mirrored = 0;
  } else {
    ok = false;
    r.LogAtLine(MessageKind::LoadError, 1, {"Error loading label mirrored attribute from line: "});
  }
  r.NextToken();

  ok &= ReadJustification(r, label);

  if (!r.AtLineEnd() && !r.AtEnd()) {
    if (r.TokenIs("ORTHO")) {
      label.RightReading = TPadsLabel::RightReadings::Ortho;
    } else if (r.TokenIs("ANGLED")) {
      label.RightReading = TPadsLabel::RightReadings::Angled;
    } else if (r.TokenIs("NONE")) {
      label.RightReading = TPadsLabel::RightReadings::NoneSet;
    } else {
      ok = false;
      r.LogAtLine(MessageKind::LoadError, 1, {"Error loading label right-reading attribute from line: "});
    }
    // Files that end the label line with this word carry the label's text on the next line, as after
    // the justification words; what follows the word on its own line, if anything, is taken instead.
    r.ReadWholeLine(label.Content);
    if (label.Content.empty()) r.ReadWholeLine(label.Content);
  } else {
    r.ReadWholeLine(label.Content);
  }
  if (label.Content.empty()) ReportEmptyContent(r);
  return ok;
}

bool ReadFreeText(TPADSReader& r) {
  if (r.SectionType() != section::Text) return true;
  return ReadOwnedText(r, r.Board(), r.Board().Texts, true);
}

bool ReadLineItemText(TPADSReader& r, TPADSLine& lineItem) {
  return ReadOwnedText(r, lineItem, lineItem.Texts, true);
}

bool ReadDecalText(TPADSReader& r, TPADSFootPrint& decal) {
  return ReadOwnedText(r, decal, decal.Texts, false);
}

}  // namespace kestrane
