/*
 * Appends fragments of PDF content-stream text to a CString, so every page-element writer spells
 * colours, dash patterns and matrices the same way; AppendFormat does the printf-style formatting
 * for the other three.
 */
#include "Libraries/Pdf/Pdf/UPDFContentText.h"

#include <cstdarg>

#include "Libraries/Corvale/Utilities/UFixedUtils.h"

void UPDFContentText::AppendColor(CString& out, double red, double green, double blue, bool fill)
{
    // Equal components use the single-number gray operator, e.g. 0.5, 0.5, 0.5 with fill gives
    // "0.50 g ".
    if (red == green && green == blue)
        AppendFormat(out, fill ? "%.2f g " : "%.2f G ", red);
    else
        AppendFormat(out, fill ? "%.2f %.2f %.2f rg " : "%.2f %.2f %.2f RG ", red, green, blue);
}

void UPDFContentText::AppendDash(CString& out, double lineWidth, int dash, const char* solid)
{
    // The unit is the line width truncated toward zero, raised to 1 when that gives 0 or less;
    // e.g. width 2.7 with style 3 gives "[6 2 2 2]0 d ", and width 0.4 with style 1 gives "[3]0 d
    // ".
    int unit = static_cast<int>(lineWidth);
    if (unit <= 0)
        unit = 1;
    switch (dash) {
    case 1:
        AppendFormat(out, "[%d]0 d ", 3 * unit);
        break;
    case 2:
        AppendFormat(out, "[%d]0 d ", unit);
        break;
    case 3:
        AppendFormat(out, "[%d %d %d %d]0 d ", 3 * unit, unit, unit, unit);
        break;
    case 4:
        AppendFormat(out, "[%d %d %d %d %d %d]0 d ", 3 * unit, unit, unit, unit, unit, unit);
        break;
    default:
        out += solid;
        break;
    }
}

void UPDFContentText::AppendMatrix(CString& out, const host::ASFixedMatrix& matrix)
{
    // The order a b c d h v is the order of a PDF matrix operand list.
    AppendFormat(out, "%f %f %f %f %f %f ", UFixedUtils::FixedToReal(matrix.a), UFixedUtils::FixedToReal(matrix.b), UFixedUtils::FixedToReal(matrix.c),
                 UFixedUtils::FixedToReal(matrix.d), UFixedUtils::FixedToReal(matrix.h), UFixedUtils::FixedToReal(matrix.v));
}

void UPDFContentText::AppendFormat(CString& out, const char* format, ...)
{
    CString piece;
    va_list arguments;
    va_start(arguments, format);
    // Formats into a temporary string first, so out only receives the finished text.
    piece.FormatV(format, arguments);
    va_end(arguments);
    out += piece;
}
