// A fresh in-memory document for each Cos test, with the key tables made,
// and a dump written into a string.
#pragma once

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "host/cos.h"
#include "host/pd.h"
#include "host/view_alerts.h"

// Gives each Cos test its own host document, made in SetUp and closed in TearDown, so objects one
// test creates never reach another.
class CosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key tables are built before any document exists, and recorded alerts are cleared so
        // a test sees only the alerts it causes itself.
        UCosKeys::InitializeCosKeys();
        host::clearRecordedAlerts();
        mPDDoc = host::createDocument();
        mDoc = host::cosDocOf(mPDDoc);
    }
    void TearDown() override
    {
        host::closeDocument(mPDDoc);
        // Area versions go back to their defaults after the document is closed, which undoes any
        // version a test lowered.
        host::resetAreaVersions();
    }

    // Each helper makes a direct object in mDoc; only Dict and Array can be asked to be indirect.
    host::CosObj Integer(int32_t value) const { return host::cosNewInteger(mDoc, false, value); }
    host::CosObj Fixed(double value) const { return host::cosNewFixed(mDoc, false, host::fixedFromDouble(value)); }
    host::CosObj Name(const char* text) const { return host::cosNewName(mDoc, false, host::atomFromString(text)); }
    host::CosObj String(const std::string& bytes) const { return host::cosNewString(mDoc, false, bytes); }
    host::CosObj Dict(bool indirect = false) const { return host::cosNewDict(mDoc, indirect); }
    host::CosObj Array(bool indirect = false) const { return host::cosNewArray(mDoc, indirect); }

    host::PDDoc mPDDoc;
    // This is the Cos side of mPDDoc, set in SetUp and usable until TearDown closes mPDDoc.
    host::CosDoc mDoc;
};

// What `write` puts into a standard-library file stream.
inline std::string Written(const std::function<void(std::FILE*)>& write)
{
    char* buffer = nullptr;
    size_t size = 0;
    // open_memstream grows the buffer as `write` stores into it, and buffer and size are final
    // only after fclose, so the string is built after closing and the buffer is released with
    // free.
    std::FILE* file = open_memstream(&buffer, &size);
    write(file);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
