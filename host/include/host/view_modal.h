// The viewer's modal state: a depth counter. A modal dialog enters it with a
// host window made for the purpose and leaves it once when it closes; modal
// states nest (a dialog opened from a modal dialog).
#pragma once

#include <cstdint>

#include "host/core.h"

namespace host {

// A host window used as the token of a modal state. It is never shown; it
// lives until the process ends.
class AVWindow {
public:
    int layer() const { return m_layer; }
    uint32_t flags() const { return m_flags; }
    ASAtom owner() const { return m_owner; }

private:
    friend AVWindow* windowNew(int, uint32_t, void*, ASAtom);
    AVWindow() = default;
    int m_layer = 0;
    uint32_t m_flags = 0;
    ASAtom m_owner = NullAtom;
};

// The layer of modal windows and the flag that marks one.
constexpr int WindowLayerModal = 3;
constexpr uint32_t WindowFlagModal = 0x08000000;

AVWindow* windowNew(int layer, uint32_t flags, void* handler, ASAtom owner);

void beginModal(AVWindow* window);
// Leaves the innermost modal state. A call with no modal state open does
// nothing: the depth never goes below 0.
void endModal();
int modalDepth();

// The host's own modal stretches (alerts, progress, command dialogs): enters
// on construction, leaves on destruction, whatever path leaves the scope.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

} // namespace host
