// Where a file dialog opens: the folder remembered for it (the last visited
// location, which is kept as stored even when the folder has gone since),
// or the home folder when that folder is not there. Given a folder that does
// not exist, a file dialog takes its last part as a file name to fill in.
#pragma once

#include <QString>

QString DialogStartFolder(const QString& rememberedFolder);
