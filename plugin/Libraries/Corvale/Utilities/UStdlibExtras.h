#pragma once

class UStdlibExtras {
public:
    // Cuts carriage returns, line feeds and spaces off the end of `text`.
    static void StripReturns(char* text);
};
