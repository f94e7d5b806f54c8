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
  // Each &= evaluates its right side even after a failure, so all six reads are attempted in file
  // order and one bad value makes the whole answer false.
  bool ok = r.ReadNumber(text.X);
  ok &= r.ReadNumber(text.Y);
  ok &= r.ReadNumber(text.Rotation);
  ok &= r.ReadInteger(text.Layer);
  ok &= r.ReadNumber(text.Height);
  ok &= r.ReadNumber(text.Width);
  return ok;
}

const MessageTemplate kLoadedText("Loaded text data from line: %1.");

// `STYLE[,H=n,D=n] FACE`: the style word with its size keys, then the face name to the line end.
void ParseFontLine(std::string_view line, TPadsFont& font) {
  const size_t blank = line.find_first_of(" \t");
  std::string_view head = line.substr(0, blank);
  std::string_view face = blank == std::string_view::npos ? std::string_view() : line.substr(blank);
  while (!face.empty() && (face.front() == ' ' || face.front() == '\t')) face.remove_prefix(1);
  while (!face.empty() && (face.back() == ' ' || face.back() == '\t')) face.remove_suffix(1);
  font.Face = face;
  size_t comma = head.find(',');
  font.Style = head.substr(0, comma);
  while (comma != std::string_view::npos) {
    head.remove_prefix(comma + 1);
    comma = head.find(',');
    const std::string_view key = head.substr(0, comma);
    double value = 0;
    if (key.size() > 2 && key[1] == '=' && ParseNumberToken(key.substr(2), value) && FitsInt32(value)) {
      if (key[0] == 'H' || key[0] == 'h') font.Height = static_cast<int32_t>(value);
      if (key[0] == 'D' || key[0] == 'd') font.Descent = static_cast<int32_t>(value);
    }
  }
}

// NDIM [.REUSE. INSTANCE] behind the justification (PowerPCB V4 on); what a later release adds is passed.
bool ReadTextTail(TPADSReader& r, TPadsText& text, std::string_view kind) {
  bool ok = true;
  if (r.Kind() == TokenKind::Integer) ok &= r.ReadInteger(text.Ndim);
  if (!r.LineEnded() && (r.TokenIs(".REUSE.") || r.TokenIs("REUSE"))) ok &= r.ReadReuseSuffix(text);
  r.PassUnknownFields(kind);
  return ok;
}

// ORTHO, ANGLED or NONE into the label; false for any other word. Does not advance.
bool ReadRightReading(const TPADSReader& r, TPadsLabel& label) {
  if (r.TokenIs("ORTHO")) {
    label.RightReading = TPadsLabel::RightReadings::Ortho;
  } else if (r.TokenIs("ANGLED")) {
    label.RightReading = TPadsLabel::RightReadings::Angled;
  } else if (r.TokenIs("NONE")) {
    label.RightReading = TPadsLabel::RightReadings::NoneSet;
  } else {
    return false;
  }
  return true;
}

// After the attribute line: the font line (from V2005 on), then the content line.
void ReadFontAndContent(TPADSReader& r, TPadsText& text) {
  if (r.AtEnd() || r.Kind() == TokenKind::SectionHeader) return r.RecordCutShort();
  if (r.Dialect().FontLines) {
    std::string font;
    r.ReadWholeLine(font);
    ParseFontLine(font, text.Font);
    if (r.AtEnd() || r.Kind() == TokenKind::SectionHeader) return r.RecordCutShort();
  }
  r.ReadWholeLine(text.Content);
}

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
  if (r.Dialect().TextNdim) {
    ok &= ReadTextTail(r, text, "text");
    ReadFontAndContent(r, text);
    if (text.Content.empty()) ReportEmptyContent(r);
    return ok;
  }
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
  for (; i < labels.Count && r.InRecordsOf(type) && !r.AtEnd(); ++i) {
    r.SkipLineEnds();
    TPadsLabel* label = labels.AddLabel(std::make_unique<TPadsLabel>(&labels));
    if (!ReadLabel(r, *label)) {
      labels.RemoveLabel(label);
      ok = false;
    }
  }
  if (i < labels.Count) r.RecordCutShort();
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

  if (r.Dialect().TextNdim) {
    // Labels of later releases: an NDIM as on texts (tolerated), the right-reading word, then the font
    // and name lines.
    if (r.Kind() == TokenKind::Integer) ok &= r.ReadInteger(label.Ndim);
    if (!r.LineEnded() && ReadRightReading(r, label)) r.NextToken();
    r.PassUnknownFields("label");
    ReadFontAndContent(r, label);
  } else if (!r.AtLineEnd() && !r.AtEnd()) {
    if (!ReadRightReading(r, label)) {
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
