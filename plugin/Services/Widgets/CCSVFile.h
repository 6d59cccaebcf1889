// Reads a delimited text file line by line and splits each line into tokens
// at a separator, optionally honouring a text qualifier. Callers read the
// tokens of the last line by index, as text, integer or number.
#pragma once

#include <QFile>
#include <QString>
#include <QTextStream>
#include <string>
#include <vector>

#include "Platform/CString.h"

class CCSVFile {
public:
    CCSVFile();
    ~CCSVFile();
    CCSVFile(const CCSVFile&) = delete;
    CCSVFile& operator=(const CCSVFile&) = delete;

    // Opens the file read-only as text; a file that cannot be opened is not
    // reported, and ReadLine then answers false. UTF-16 text (with its
    // byte-order mark) that is not whole UTF-16, and other text that holds
    // a NUL byte (UTF-16 without its mark, maybe), are refused: the first
    // ReadLine says so in a message naming the line, and no line is read.
    void SetFile(QString path);
    void SetSeparator(char separator) { mSeparator = separator; }
    // 0 for none.
    void SetQualifier(char qualifier) { mQualifier = qualifier; }
    void ClearNumOfLines() { mLineCount = 0; }

    // Reads and splits the next line. False at the end of the file and at
    // an empty line (callers read while true, so an empty line ends the
    // data), and, with a qualifier, at a line whose token count differs from
    // the line before: the user is told the qualifier settings are wrong.
    bool ReadLine();

    int GetTokenCount() const { return static_cast<int>(mTokens.size()); }
    bool GetTokenString(int i, CString& out) const;
    // atoi of the token: 0 when it does not start with a number.
    bool GetTokenInt(int i, long& out) const;
    // False also when the token is not a number as a whole.
    bool GetTokenDouble(int i, double& out) const;
    // out is 0 when s is not a valid number as a whole.
    static bool IsValidFloat(const CString& s, double& out);

private:
    bool HasToken(int i) const { return i >= 0 && i < GetTokenCount(); }

    char mSeparator = ';';
    char mQualifier = 0;
    QFile mFile;
    QTextStream mStream;
    int mLineCount = 0;
    std::vector<std::string> mTokens;
    int mPreviousTokenCount = 0;
    // Why the file was refused; empty when it was not.
    QString mRefusal;
    bool mRefusalShown = false;
};
