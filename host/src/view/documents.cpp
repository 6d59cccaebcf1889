#include "host/view_documents.h"

namespace host {
namespace {

AVDoc*& front()
{
    static AVDoc* doc = nullptr;
    return doc;
}

} // namespace

AVDoc* activeDoc() { return front(); }
void setActiveDoc(AVDoc* doc) { front() = doc; }

} // namespace host
