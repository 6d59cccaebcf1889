// orvindale-batch started as a child process that this test watches while it
// runs (to signal it at a moment the test chooses), its standard output and
// error together in a file.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Starts orvindale-batch, with the plug-ins beside this build, on
// `arguments` in the folder `workingFolder`, writing what it prints to
// `outputPath`. The child's process id, or -1 when it could not be started.
pid_t SpawnBatch(const std::vector<std::string>& arguments, const std::string& workingFolder,
                 const std::string& outputPath);

} // namespace testsupport
