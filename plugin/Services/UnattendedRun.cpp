/*
 * One process-wide flag behind Active, false until SetActive changes it.
 */
#include "UnattendedRun.h"

namespace {
bool sgActive = false;
} // namespace

bool unattendedrun::Active() { return sgActive; }
void unattendedrun::SetActive(bool active) { sgActive = active; }
