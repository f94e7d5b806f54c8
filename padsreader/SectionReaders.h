#pragma once
// The section grammars and the record readers several sections share. Each section reader is called by
// the dispatcher (TPADSReader::ReadSections) with the section header as the current token, after the
// dispatcher has logged SectionFound, and returns only when the section type has changed (the next
// section header or the end of the file has been read). It answers whether every record loaded.
//
// Who writes what:
//   Header.cpp       ReadGlobalSettings
//   TextRecords.cpp  the text and label records
//   Routes.cpp       ReadRouteSection
//   Drawing.cpp      *TEXT*, *LINES*, *CLUSTER*, *VIA*, *JUMPER*, *POUR* and ReadVia
//   PartDecals.cpp   ReadDecalSection, ReadPiece, ReadPad
//   Parts.cpp        ReadPartTypeSection, ReadPartSection
//   Misc*.cpp        ReadMiscSection

#include <string_view>

namespace kestrane {

class TPADSReader;
class TPadsAbstractComplexPolygon;
class TPad;
class TPadsText;
class TPadsLabel;
class TPADSLabelList;
class TPADSLine;
class TPADSFootPrint;

// ---- Section readers.
bool ReadGlobalSettings(TPADSReader& reader);   // *PCB*
bool ReadTextSection(TPADSReader& reader);      // *TEXT*
bool ReadLinesSection(TPADSReader& reader);     // *LINES*
bool ReadClusterSection(TPADSReader& reader);   // *CLUSTER*
bool ReadViaSection(TPADSReader& reader);       // *VIA*
bool ReadJumperSection(TPADSReader& reader);    // *JUMPER*
bool ReadPourSection(TPADSReader& reader);      // *POUR*
bool ReadRouteSection(TPADSReader& reader);     // *ROUTE*, and a *CONNECTION* section right after it
bool ReadDecalSection(TPADSReader& reader);     // *PARTDECAL*
bool ReadPartTypeSection(TPADSReader& reader);  // *PARTTYPE*
bool ReadPartSection(TPADSReader& reader);      // *PART*
bool ReadMiscSection(TPADSReader& reader);      // *MISC*

// ---- Shared records.
// One piece header and its corners, into a decal or a *LINES* item (PartDecals.cpp).
bool ReadPiece(TPADSReader& reader, TPadsAbstractComplexPolygon& shape);
// One pad line, of a pad stack or a via (PartDecals.cpp).
// `thermalOuterFirst`: thermal rows give the outer diameter before the angle (the via rows of later
// releases), the reverse of decal rows.
bool ReadPad(TPADSReader& reader, TPad& pad, bool thermalOuterFirst = false);
// A via record: in the *VIA* section, which reads its name itself, or a via that PADS2000 and PADS-PCB
// files define among their decals, whose decal name has been read (Drawing.cpp). Adds the via to the
// board when it loaded.
bool ReadVia(TPADSReader& reader, std::string_view name);

// ---- Text and label records (TextRecords.cpp).
bool ReadTextRecord(TPADSReader& reader, TPadsText& text);
bool ReadJustification(TPADSReader& reader, TPadsText& text);
// Reads the labels the list's Count announces (PowerPCB V3 and later); false when any failed.
bool ReadLabels(TPADSReader& reader, TPADSLabelList& labels);
bool ReadLabel(TPADSReader& reader, TPadsLabel& label);
// A free text of the *TEXT* section, added to the board's Texts.
bool ReadFreeText(TPADSReader& reader);
// A text of a *LINES* item, added to its Texts.
bool ReadLineItemText(TPADSReader& reader, TPADSLine& lineItem);
// A text of a decal, added to its Texts; no messages of its own.
bool ReadDecalText(TPADSReader& reader, TPADSFootPrint& decal);

}  // namespace kestrane
