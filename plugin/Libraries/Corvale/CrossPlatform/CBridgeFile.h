// File operations on paths held in file specifiers.
#pragma once

#include "Platform/TFileSpecifier.h"

class CBridgeFile {
public:
    // Each answers whether it succeeded.
    static bool RenameFile(const TFileSpecifier& from, const TFileSpecifier& to);
    // Never overwrites an existing target: answers false then.
    static bool CopyFile(const TFileSpecifier& from, const TFileSpecifier& to);
    static bool DoesFileExist(const TFileSpecifier& spec);
    static bool RemoveFile(const TFileSpecifier& spec);
    // Unless `leave`, fills spec with a new temporary file of the shape
    // <temp>/<prefix>NNNNNN.tmp (see UOrvindaleUtils::GetTempFilePath). The
    // file exists, empty, until the caller removes it.
    static TFileSpecifier& GetTempFileSpec(const char* prefix, TFileSpecifier& spec, bool leave);
};
