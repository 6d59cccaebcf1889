// The execute and enable procedures of the split-and-merge menu items.
#pragma once

class USMCallbacks {
public:
    // "Split": runs the split command on the front document, its dialog
    // first.
    static void ASM_SplitFileCommand(void* clientData);
    // Enabled while a document is in front.
    static bool ASM_SplitFileIsEnabled(void* clientData);
};
