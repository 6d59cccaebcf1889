// The word-finder algorithm version the word-pick tool asks the host for.
#pragma once

inline int GetAlgVersion() { return 0; }
