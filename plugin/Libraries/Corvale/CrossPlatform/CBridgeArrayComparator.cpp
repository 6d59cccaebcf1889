/*
 * Compare and CompareToKey answer 0 for every pair, and IsEqualTo and IsEqualToKey test their
 * results against 0, so a subclass that overrides only the comparisons gets matching equality
 * tests.
 */
#include "Libraries/Corvale/CrossPlatform/CBridgeArrayComparator.h"

int CBridgeArrayComparator::Compare(const void*, const void*, unsigned long, unsigned long) const { return 0; }

bool CBridgeArrayComparator::IsEqualTo(const void* a, const void* b, unsigned long sizeA, unsigned long sizeB) const
{
    return Compare(a, b, sizeA, sizeB) == 0;
}

int CBridgeArrayComparator::CompareToKey(const void*, unsigned long, const void*) const { return 0; }

bool CBridgeArrayComparator::IsEqualToKey(const void* item, unsigned long itemSize, const void* key) const
{
    return CompareToKey(item, itemSize, key) == 0;
}

CBridgeArrayComparator* CBridgeArrayComparator::Clone() { return new CBridgeArrayComparator; }
