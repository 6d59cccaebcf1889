// Stamp profile files ("*.nxp"): one cabinet holding "kNumberOfStamps" and
// one stamp parameter cabinet under "kStamp0", "kStamp1", ... in stamping
// order. The same layout is the batch command's parameters and a copied
// profile on the stamp clipboard.
//
// A file that is damaged, or written in a newer cabinet format, is refused
// whole with a message naming the file; nothing of it is used.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "host/cabinet.h"

namespace ProfileFile {

inline constexpr const char* kSuffix = "nxp";

// The profile's cabinet; null with the reason in `error` when the file is
// missing, unreadable, damaged, of a newer format, or not a profile.
std::unique_ptr<host::ASCab> Load(const QString& path, std::string& error);
// Empty when the cabinet has the layout of a profile, else what is wrong.
std::string Check(const host::ASCab& cab);
// Writes through a temporary file, so a failed write keeps the old file.
bool Save(const host::ASCab& cab, const QString& path, std::string& error);

// The keys of a profile, each with a value of the kind it is read as (the
// stamps under "kStamp#"): what the batch command reads
// (host::CommandParamKeysProp).
void PutKeys(host::ASCab& keys);

// The number of stamps and stamp i's cabinet (null when missing).
int StampCount(const host::ASCab& cab);
const host::ASCab* Stamp(const host::ASCab& cab, int index);
host::ASCab* Stamp(host::ASCab& cab, int index);
// Appends a copy of a stamp's cabinet.
void AppendStamp(host::ASCab& profile, const host::ASCab& stamp);

// The lock a profile file is changed, renamed and deleted under: its path
// with ".lock" added (host/settings_lock.h).
QString LockPath(const QString& path);

// "<profiles folder>/<name>.nxp".
QString PathFor(const QString& name);

} // namespace ProfileFile
