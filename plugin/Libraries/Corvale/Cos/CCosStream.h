// A wrapper of a Cos stream: its attributes dictionary, its data read
// through the CASStream part, copies and the dump. The error codes are those
// listed in CCosObj.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "Libraries/Corvale/Cos/CASStream.h"
#include "Libraries/Corvale/Cos/CCosDict.h"
#include "Libraries/Corvale/Cos/CCosObj.h"

class CCosStream : public CCosObj, public CASStream {
public:
    // How OpenStream gives the data.
    // Still encoded by the stream's filters (but decrypted): the bytes that,
    // stored under a copy of the attributes, make the same stream again.
    static constexpr int8_t kOpenEncoded = 1;
    // Every filter undone.
    static constexpr int8_t kOpenDecoded = 2;

    // The null object, no document, nothing open.
    CCosStream();
    // obj must be a stream: for anything else the host's error passes on.
    CCosStream(const host::CosDoc& doc, const host::CosObj& obj);
    ~CCosStream() override;
    CCosStream(const CCosStream&) = delete;
    CCosStream& operator=(const CCosStream&) = delete;

    // Still owned by the stream wrapper; null in an empty wrapper.
    CCosDict* GetAttributesDict() const { return mAttributesDict.get(); }
    // A new attributes wrapper over dict (a dictionary) in the wrapper's
    // document; -108 when it cannot be made.
    void SetAttributesDict(const host::CosObj& dict);

    // Opens the data (kOpenEncoded, or decoded for any other mode) in
    // place of what was open before.
    void OpenStream(int8_t mode);
    // The count of the decoded data's bytes; leaves nothing open.
    int32_t GetUnencryptedLength();

    // Wraps a new indirect stream made in doc of the data of source from
    // its current position (sourceLength bytes, or to its end for -1),
    // stored as it comes, under attributes. When the host fails, its message
    // is shown in the viewer's alert and 8002 thrown.
    void CreateNewStream(const host::CosDoc& doc, host::ASStream& source, const host::CosObj& attributes,
                         int32_t sourceLength);

    // A new stream in the wrapper's document with the same data under a
    // copy of the attributes (see CCosObj::CopyCosObj for byReference). A
    // stream is always indirect, so `indirect` is not used.
    host::CosObj GetCopyCosObj(bool indirect, bool byReference);
    // The attributes and the decoded data, eleven byte pairs in hex and the
    // bytes as text per line. The data stays open afterwards.
    void DumpCosObj(std::FILE* file);

private:
    std::unique_ptr<CCosDict> mAttributesDict;
};
