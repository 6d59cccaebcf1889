// What the title and level format dialogs share: the system-font list, the
// colour list with its custom colour, and the colour kept in a text format
// as 16-bit channels.
#pragma once

#include <QColor>
#include <QString>

#include "TOC/Engine/CTextFormatEntry.h"

class QComboBox;
class QWidget;

namespace TocFormatControls {

// True for the fourteen standard PDF font names, letter case aside: the
// fonts a contents page never embeds.
bool IsStandardFont(const QString& name);

// The colour list's "Custom..." entry.
inline constexpr int kCustomColorIndex = 11;

// Fills the list with the host's system fonts in the host's order and
// selects the one named exactly `selected`; a `selected` the host does not
// list is put first and selected, so the format keeps it.
void FillFonts(QComboBox* fonts, const CString& selected);
// Fills the colour list (with "(none)") and selects the format's colour,
// "Custom..." holding it when it is none of the named colours.
void FillColors(QComboBox* colors, const CTextFormatEntry& format);
// Asks for a new custom colour, starting from the one held.
void PickCustomColor(QComboBox* colors, QWidget* parent);
// Writes the chosen colour into the format's channels.
void SaveColor(const QComboBox* colors, CTextFormatEntry& format);
// 0x00BBGGRR from the format's channels.
int FormatColor(const CTextFormatEntry& format);

} // namespace TocFormatControls
