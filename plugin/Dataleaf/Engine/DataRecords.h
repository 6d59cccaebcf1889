// Reading the data file of a merge into a record table.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "CFieldDoubleList.h"

struct DataRecordsRead {
    std::unique_ptr<CFieldDoubleList> table;
    // Empty when the file was read whole; else why and where reading stopped
    // (the rows before stay in the table).
    QString error;
    int errorLine = 0;
    // The empty line that ended the data, 0 when the file was read to its
    // end; and the lines after it that hold anything (not read).
    int endLine = 0;
    int linesAfterEnd = 0;
};

// Reads with the delimiter and qualifier indexes of the settings. Every
// record is counted; only those `keep` takes (by record number, from 1) are
// held, all of them without it. The column names are always held.
DataRecordsRead ReadDataRecords(const QString& path, int delimiterIndex, int qualifierIndex,
                                const std::function<bool(int record)>& keep = {});
