/*
 * Reads a delimited data file into a CFieldDoubleList. Each held record becomes a row of
 * CFieldItem values, each marked numeric or not, stored under its record number with its source
 * line. The table's row count and the error and end-of-data details come from the whole read, not
 * only from the held rows.
 */
#include "DataRecords.h"

#include "DataleafParams.h"
#include "Services/DelimitedRecords.h"

DataRecordsRead ReadDataRecords(const QString& path, int delimiterIndex, int qualifierIndex,
                                const std::function<bool(int record)>& keep)
{
    DelimitedRecords read = ReadDelimitedRecordsFile(
        path, QChar::fromLatin1(dataleaf::DelimiterChar(delimiterIndex)),
        QChar::fromLatin1(dataleaf::QualifierChar(qualifierIndex)),
        [&](int number) { return number == 0 || !keep || keep(number); });
    DataRecordsRead result;
    result.table = std::make_unique<CFieldDoubleList>();
    for (DelimitedRecord& record : read.records) {
        QList<CFieldItem> row;
        row.reserve(record.values.size());
        for (const QString& value : record.values) {
            bool numeric = false;
            // A value is numeric only when its whole text converts: "12.5" is numeric, while "12a"
            // and an empty value are not.
            value.toDouble(&numeric);
            row.append(CFieldItem(value, numeric));
        }
        result.table->put(record.number, std::move(row), record.line);
        // The row shares the values' text: the record's list goes now, so
        // that the records read and the table are not both held whole.
        record.values = QStringList();
    }
    // This is the count of every record read, whether held or not.
    result.table->setNumRows(read.count);
    result.error = read.error;
    result.errorLine = read.errorLine;
    result.endLine = read.endLine;
    result.linesAfterEnd = read.linesAfterEnd;
    return result;
}
