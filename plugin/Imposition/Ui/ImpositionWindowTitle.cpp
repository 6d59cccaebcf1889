/*
 * Finds a free title: with "New Imposition" and "New Imposition 1" taken, it returns "New
 * Imposition 2".
 */
#include "Imposition/Ui/ImpositionWindowTitle.h"

#include <algorithm>

std::string FreeWindowTitle(const std::string& base, const std::vector<std::string>& taken)
{
    std::string candidate = base;
    for (int n = 1; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++n)
        candidate = base + " " + std::to_string(n);
    return candidate;
}
