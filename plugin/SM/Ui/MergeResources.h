// The pictures of the merge dialogs' forms (the merge icon, the information
// band). Compiled into the plug-in; in the static library the linker keeps
// them only when something asks for them, so each dialog asks first.
#pragma once

void RegisterMergeResources();
