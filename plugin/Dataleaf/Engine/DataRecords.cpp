#include "DataRecords.h"

#include "DataleafParams.h"
#include "Services/DelimitedRecords.h"

DataRecordsRead ReadDataRecords(const QString& path, int delimiterIndex, int qualifierIndex)
{
    const DelimitedRecords read = ReadDelimitedRecordsFile(path, QChar::fromLatin1(dataleaf::DelimiterChar(delimiterIndex)),
                                                           QChar::fromLatin1(dataleaf::QualifierChar(qualifierIndex)));
    DataRecordsRead result;
    result.table = std::make_unique<CFieldDoubleList>();
    for (const DelimitedRecord& record : read.records) {
        QList<CFieldItem> row;
        row.reserve(record.values.size());
        for (const QString& value : record.values) {
            bool numeric = false;
            value.toDouble(&numeric);
            row.append(CFieldItem(value, numeric));
        }
        result.table->append(std::move(row));
    }
    result.error = read.error;
    result.errorLine = read.errorLine;
    return result;
}
