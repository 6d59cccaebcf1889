// A wrapper of a Cos dictionary: keyed reads and writes, copies and the
// dump. Keys are host atoms, nearly always members of UCosKeys. The error
// codes are those listed in CCosObj.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Libraries/Corvale/Cos/CCosObj.h"

class CCosDict : public CCosObj {
public:
    // What EnumObjs does with each entry.
    enum EEnumAction : int32_t {
        kCopyKeepingReferences = 0,
        kCopyEverything = 1,
        kDump = 2,
    };

    // The most bytes GetKeyString copies as text.
    static constexpr int32_t kKeyTextSize = 1024;

    // obj must be a dictionary; anything else fails the assertion
    // "CosObjGetType(inCosDict) == CosDict" (code 1).
    CCosDict(const host::CosDoc& doc, const host::CosObj& obj);
    // A new dictionary (NewCosDict).
    CCosDict(const host::CosDoc& doc, bool indirect, int32_t capacity);
    ~CCosDict() override;

    // A new dictionary in the wrapper's document, which must be set (the
    // assertion "mCosDoc != NULL", code 1); -108 when the host fails.
    void NewCosDict(bool indirect, int32_t capacity);

    bool KnownKey(host::ASAtom key) const;

    // Each stores under key, replacing an entry there; -108 when the host
    // fails. The objects made are made in the wrapper's document.
    void AddKey(host::ASAtom key, const host::CosObj& obj);
    // A string of length bytes, zero bytes included.
    void AddKey(host::ASAtom key, const char* text, int32_t length, bool indirect);
    void AddKey(host::ASAtom key, const char* text, bool indirect);
    void AddKey(host::ASAtom key, host::ASAtom name, bool indirect);
    void AddKey(host::ASAtom key, int32_t value, bool indirect);

    // The value under key. A missing entry, a null value and a host failure
    // all answer the null object, or throw 8000 with throwOnError.
    host::CosObj GetKeyCosObj(host::ASAtom key, bool throwOnError) const;
    // 0 on any failure, or the failure passed on with throwOnError (8000 from
    // GetKeyCosObj, or the host's error for a value of another type).
    int32_t GetKeyInteger(host::ASAtom key, bool throwOnError) const;
    // host::NullAtom on any failure, or the failure passed on.
    host::ASAtom GetKeyName(host::ASAtom key, bool throwOnError) const;
    // The string's bytes (not terminated) and their count in length (when
    // given). They stay valid until the next call of this form. On any
    // failure null with length untouched, or the failure passed on.
    const char* GetKeyString(host::ASAtom key, int32_t* length, bool throwOnError) const;
    // The string as text: up to its first zero byte, at most kKeyTextSize
    // bytes, terminated. Every call of this form, on any dictionary, answers
    // the same buffer and overwrites what the previous one answered; callers
    // may change the text in place. A failure answers "" (or is passed on).
    char* GetKeyString(host::ASAtom key, bool throwOnError) const;
    // A missing key changes nothing. A host failure throws -43 with
    // throwOnError and is ignored otherwise.
    void RemoveKey(host::ASAtom key, bool throwOnError);

    // A new dictionary in the wrapper's document holding a copy of every
    // entry (see CCosObj::CopyCosObj for byReference); -108 when it cannot
    // be made. The source is left as it was.
    host::CosObj GetCopyCosObj(bool indirect, bool byReference);
    // "<<", one "key : value" per entry, ">>".
    void DumpCosObj(std::FILE* file);

    bool EnumObjs(const host::CosObj& key, const host::CosObj& value) override;

private:
    std::FILE* mDumpFile = nullptr;
    int32_t mEnumAction = kCopyKeepingReferences;
    host::CosObj mEnumTarget;

    // What the two GetKeyString forms answer.
    static inline std::string smKeyBytes;
    static inline char smKeyText[kKeyTextSize + 1] = {};
};
