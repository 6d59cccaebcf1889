// One object per value for the numbers, names and booleans copied into a
// document.
//
// qpdf makes an object of a few hundred bytes for every direct number or
// name; pages copied by the thousand repeat the same few (/Type /Page, the
// media box's numbers, /FlateDecode), and a merge of 12,000 pages spent
// a fifth of its memory on them. These values cannot be changed in place,
// only replaced in the dictionary or array that holds them, so the copies
// of one document share one object per value, as qpdf's own shallow copies
// share their entries. Strings are not shared: they are seldom repeated.
#pragma once

#include <string>
#include <unordered_map>

#include <qpdf/QPDFObjectHandle.hh>

#include "host/fixed.h"

namespace host::detail {

class CopiedScalars {
public:
    // The shared copy of the integer, real, name or boolean `source`;
    // an uninitialized handle for anything else, or once the document
    // holds as many values as it keeps.
    QPDFObjectHandle copyOf(QPDFObjectHandle source);
    // The shared real written as `text` (the numbers of the rectangles of
    // links made by the thousand repeat as much as copied ones); a new
    // real, not kept, once the document holds as many as it keeps.
    QPDFObjectHandle real(const std::string& text);
    // The shared real written as fixedText writes `value`, found by the
    // value itself (a rectangle's numbers need no text made to be found);
    // an uninitialized handle once the document holds as many as it keeps.
    QPDFObjectHandle fixedReal(ASFixed value);

private:
    std::unordered_map<long long, QPDFObjectHandle> m_integers;
    // Names and reals by their text.
    std::unordered_map<std::string, QPDFObjectHandle> m_names;
    std::unordered_map<std::string, QPDFObjectHandle> m_reals;
    // The reals of m_reals that fixed-point values are written as.
    std::unordered_map<ASFixed, QPDFObjectHandle> m_fixedReals;
    QPDFObjectHandle m_true;
    QPDFObjectHandle m_false;
};

} // namespace host::detail
