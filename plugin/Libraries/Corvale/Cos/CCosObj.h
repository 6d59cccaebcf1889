// The base wrapper of a host Cos object and the Cos document it belongs to.
//
// A wrapper never destroys the object it wraps: Cos objects live in their
// document, and dropping a wrapper only forgets them. Wrappers are cheap
// values, mostly made on the stack around one object and dropped again.
//
// Host errors arrive as host::HostError. The operations that catch them turn
// them into the plug-in's 16-bit codes, thrown as host::PluginError:
//   -108  a dictionary, array or wrapper could not be made, a key not stored
//   8000  a dictionary entry or array element asked for is not there
//   8002  a stream could not be made
//   -43   a dictionary entry could not be removed
//   1     a wrapper used against its rules (see AssertionReport.h)
// The operations that name none of these let the host's error pass on.
#pragma once

#include <cstdint>
#include <cstdio>

#include "host/cos.h"

class CCosObj {
public:
    // Cos type codes, as the host reports them.
    static constexpr int kTypeNull = 0;
    static constexpr int kTypeInteger = 1;
    static constexpr int kTypeFixed = 2;
    static constexpr int kTypeBoolean = 3;
    static constexpr int kTypeName = 4;
    static constexpr int kTypeString = 5;
    static constexpr int kTypeDictionary = 6;
    static constexpr int kTypeArray = 7;
    static constexpr int kTypeStream = 8;

    // The null object, no document.
    CCosObj();
    explicit CCosObj(const host::CosDoc& doc);
    CCosObj(const host::CosDoc& doc, const host::CosObj& obj);
    // A new direct integer made in doc.
    CCosObj(const host::CosDoc& doc, int32_t value);
    // A new direct fixed-point number made in doc (see SetValue).
    CCosObj(const host::CosDoc& doc, double value);
    CCosObj(const CCosObj& other) = default;
    virtual ~CCosObj();

    virtual void SetDoc(const host::CosDoc& doc);
    virtual host::CosDoc GetDoc() const;
    // Wraps obj; the document stays as it was.
    virtual void SetCosObj(const host::CosObj& obj);
    virtual bool IsNullObj() const;
    // One of the type codes above.
    virtual int GetType() const;
    virtual bool GetIsIndirect() const;
    // Null, integer, fixed, boolean or name.
    virtual bool GetIsScalar() const;
    // Hands each direct entry of the wrapped container to EnumObjs until it
    // answers false; answers whether every entry was visited.
    virtual bool EnumSubObjects();
    // One entry of EnumSubObjects: the key (a name, or null for an array
    // item) and its value. The base does nothing and goes on.
    virtual bool EnumObjs(const host::CosObj& key, const host::CosObj& value);
    // The same as SetCosObj.
    virtual void SetValue(const host::CosObj& obj);
    // Copies the object and the document, nothing else.
    virtual CCosObj& operator=(const CCosObj& other);

    operator host::CosObj() const { return mCosObj; }

    // Integer: its value. Fixed: rounded, halves up. Other types: 0.
    int32_t GetValueInteger() const;
    // Fixed: its value. Integer: saturated to the fixed range. Other types: 0.
    host::ASFixed GetValueFixed() const;
    // GetValueFixed through the host's single-precision conversion.
    double GetValueFloat() const;
    // The host raises its error for another type.
    bool GetValueBoolean() const;
    host::ASAtom GetValueName() const;

    // The setters wrap a new object made in the wrapper's document; the old
    // object is left as it was.
    void SetValue(int32_t value, bool indirect);
    void SetFixedValue(host::ASFixed value, bool indirect);
    void SetValue(double value, bool indirect);

    // A copy in the wrapper's document, always direct (streams excepted). With
    // byReference an indirect object is answered itself, so a copy shares
    // every indirect object it reaches; without it every object reached is
    // duplicated. A structure that leads back to an object still being
    // duplicated refers to that object there instead of copying it again, so
    // the copy ends.
    host::CosObj CopyCosObj(bool byReference);

    // A diagnostic listing of the object into file.
    void Dump(std::FILE* file);

protected:
    host::CosObj mCosObj;
    host::CosDoc mCosDoc;
};
