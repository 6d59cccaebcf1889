// Pieces of the content text the page-element writers put into pages:
// colours, dash patterns and matrices, each written the one way every
// writer writes it.
#pragma once

#include "Platform/CString.h"
#include "host/fixed.h"

class UPDFContentText {
public:
    // "%.2f g " when the three components are equal, else
    // "%.2f %.2f %.2f rg "; the stroke forms "G" and "RG" with `fill` false.
    static void AppendColor(CString& out, double red, double green, double blue, bool fill);
    // The dash pattern of style 1 to 4 with the unit the integer part of
    // `lineWidth`, at least 1: "[3u]0 d ", "[u]0 d ", "[3u u u u]0 d " and
    // "[3u u u u u u]0 d ". Other styles append `solid`.
    static void AppendDash(CString& out, double lineWidth, int dash, const char* solid);
    // The six numbers of the matrix, each as "%f " of its real value.
    static void AppendMatrix(CString& out, const host::ASFixedMatrix& matrix);
    // Appends printf-style text.
    static void AppendFormat(CString& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
};
