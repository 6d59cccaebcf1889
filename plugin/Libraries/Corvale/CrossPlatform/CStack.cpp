/*
 * Push appends, Pop fetches and then removes at kIndexLast, and ClearStack pops until Pop answers
 * false.
 */
#include "Libraries/Corvale/CrossPlatform/CStack.h"

void CStack::ClearStack()
{
    void* item;
    while (Pop(&item)) {
    }
}

void CStack::Push(const void* item) { AddItem(item); }

bool CStack::Pop(void* out)
{
    if (!FetchItemAt(kIndexLast, out))
        return false;
    RemoveItemAt(kIndexLast);
    return true;
}
