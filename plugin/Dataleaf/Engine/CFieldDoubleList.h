// The record table of a merge: row 0 holds the column names of the data
// file's first line, each further row one record.
#pragma once

#include <QList>
#include <QString>

class CFieldItem {
public:
    CFieldItem() = default;
    CFieldItem(QString text, bool numeric) : mText(std::move(text)), mNumeric(numeric) {}
    virtual ~CFieldItem() = default;
    const QString& getString() const { return mText; }
    bool isNumeric() const { return mNumeric; }

private:
    QString mText;
    bool mNumeric = false;
};

class CFieldDoubleList {
public:
    virtual ~CFieldDoubleList() = default;
    void append(QList<CFieldItem> row) { mRows.append(std::move(row)); }
    int GetNumRows() const { return static_cast<int>(mRows.size()); }
    // Rows and items must exist: callers check the counts first.
    const QList<CFieldItem>& getRow(int row) const { return mRows.at(row); }
    const CFieldItem& getFieldItem(int row, int column) const { return mRows.at(row).at(column); }
    // The value's text, or null when the row has no such column.
    const QString* value(int row, int column) const;

private:
    QList<QList<CFieldItem>> mRows;
};
