/*
 * Names temporary PDF files through the cross-platform file bridge and removes them when present.
 */
#include "global/TempFiles.h"

#include "Libraries/Corvale/CrossPlatform/CBridgeFile.h"

void GetTempName(TFileSpecifier& spec) { CBridgeFile::GetTempFileSpec("pdf", spec, false); }

void DeleteTempFile(TFileSpecifier& spec)
{
    if (CBridgeFile::DoesFileExist(spec))
        CBridgeFile::RemoveFile(spec);
}
