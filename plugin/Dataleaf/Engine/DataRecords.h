// Reading the data file of a merge into a record table.
#pragma once

#include <QString>
#include <memory>

#include "CFieldDoubleList.h"

struct DataRecordsRead {
    std::unique_ptr<CFieldDoubleList> table;
    // Empty when the file was read whole; else why and where reading stopped
    // (the rows before stay in the table).
    QString error;
    int errorLine = 0;
};

// Reads with the delimiter and qualifier indexes of the settings.
DataRecordsRead ReadDataRecords(const QString& path, int delimiterIndex, int qualifierIndex);
