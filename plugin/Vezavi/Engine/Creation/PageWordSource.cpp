#include "Vezavi/Engine/Creation/PageWordSource.h"

PageWordSource::PageWordSource(const host::PDDoc& doc) : mDoc(doc), mFinder(host::wordFinderFor(doc)) {}

int PageWordSource::PageCount() const { return mFinder->pageCount(); }

host::PageWords PageWordSource::Words(int pageIndex) const { return mFinder->pageWords(pageIndex); }
