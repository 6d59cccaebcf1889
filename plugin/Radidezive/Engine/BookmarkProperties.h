// Changes, in one pass over an outline, the colour and style, the title case
// and the action view settings of every bookmark or of one level's.
#pragma once

#include <QString>
#include <QStringList>

#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

inline constexpr const char* kPropertiesBmkAll = "mPropertiesBmkAll";
inline constexpr const char* kPropertiesBmkLevel = "mPropertiesBmkLevel";
inline constexpr const char* kAppearenceChecked = "mAppearenceChecked";
inline constexpr const char* kCaseChecked = "mCaseChecked";
inline constexpr const char* kActionChecked = "kActionChecked";
inline constexpr const char* kCaseIndex = "mCaseIndex";
inline constexpr const char* kCaseSensitive = "CaseSensitive";

enum TitleCase { kLowerCase = 0, kUpperCase = 1, kTitleCase = 2, kSentenceCase = 3 };

// The title with its case changed as `caseIndex` says. Words holding an
// exclude entry keep their letters when the title holds one; any other
// index gives the title back unchanged.
QString ChangeTitleCase(const QString& title, int caseIndex, const QStringList& exclude, bool caseSensitive);

void changePropertiesOnLevel(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet,
                             const QStringList& exclude, int depth);
// Titles are changed in Unicode and written back only when they changed.
void setCase(const host::PDBookmark& bookmark, host::ASCabinet cabinet, const host::PDDoc& doc,
             const QStringList& exclude);
