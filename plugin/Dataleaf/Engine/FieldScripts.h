// The field scripts of the merged form: actions copied onto the widgets of
// fields with several widgets, alert calls turned into calls of logError,
// and the errors the scripts leave in a note. Scripts are handled as text
// and never run.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "host/pd.h"

namespace FieldScripts {

enum class Trigger { Format, Validate, Keystroke, Calculate };

// The new text of one action's script, or nothing when it stays as it is.
// A validate or keystroke script that begins with one of the standard form
// functions keeps the call (`keepStandardCalls`) or has "AF" replaced by
// "TOLVEK"; a validate script of the range check also gets the lines that
// empty and accept a rejected value. Any other script has its first
// "app.alert(" replaced by "logError(this, ".
std::optional<std::string> RewriteScript(const std::string& script, Trigger trigger, bool keepStandardCalls);

// Gives each widget (kid) of a field that has actions (/AA) its own copy
// of them. The needs-save mark stays as it was.
void PrepareActionDicts(const host::PDDoc& doc);
// Rewrites the format, validate, keystroke and calculate scripts of the
// named fields (UTF-8 full names; names the form lacks are skipped).
void ReplaceAlertsWithLogError(const host::PDDoc& doc, const QStringList& names, bool keepStandardCalls);
// Whether a field or widget script of the document calls logError.
bool CallsLogError(const host::PDDoc& doc);
// Gives a document whose field scripts call logError the document-level
// script that defines it (written here, never run here).
void AddScriptFunctions(const host::PDDoc& doc);
// The contents of the text note named "TOLVEK:Errors" on the first page
// (the last such note), or `current` when there is none. Never fails.
std::string GetFormErrors(const host::PDDoc& doc, const std::string& current);

} // namespace FieldScripts
