// The font configuration the runner leaves behind when it ends.
#pragma once

namespace batchcli {

// Makes an empty font configuration the current one. Qt's font database
// frees fontconfig's current configuration when the application ends; when
// nothing looked a font up during the run, fontconfig would first read
// every configuration file and font cache only to free them (about a tenth
// of a short run). Called after the last action, while the application
// still exists.
void releaseFontConfiguration();

} // namespace batchcli
