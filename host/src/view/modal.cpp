/*
 * Keeps one process-wide modal nesting count, which beginModal raises and endModal lowers but
 * never below zero. It also creates windows that a static deque owns, so each returned pointer
 * stays valid for the rest of the process.
 */
#include "host/view_modal.h"

#include <deque>
#include <memory>

namespace host {
namespace {

int& depth()
{
    static int value = 0;
    return value;
}

} // namespace

AVWindow* windowNew(int layer, uint32_t flags, void*, ASAtom owner)
{
    static auto* windows = new std::deque<std::unique_ptr<AVWindow>>;
    windows->push_back(std::unique_ptr<AVWindow>(new AVWindow));
    AVWindow* window = windows->back().get();
    window->m_layer = layer;
    window->m_flags = flags;
    window->m_owner = owner;
    return window;
}

void beginModal(AVWindow*) { ++depth(); }

void endModal()
{
    if (depth() > 0)
        --depth();
}

int modalDepth() { return depth(); }

ModalScope::ModalScope() { beginModal(nullptr); }
ModalScope::~ModalScope() { endModal(); }

} // namespace host
