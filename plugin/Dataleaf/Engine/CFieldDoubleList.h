// The record table of a merge: row 0 holds the column names of the data
// file's first line, each further row one record. A table may hold only
// some of the records it counts (those a merge uses).
#pragma once

#include <QList>
#include <QString>
#include <map>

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
    // The next row, kept.
    void append(QList<CFieldItem> row) { mRows.emplace(mNumRows++, std::move(row)); }
    // The row `row`, which begins on `line` of the data file (rows skipped
    // before it are counted, not kept).
    void put(int row, QList<CFieldItem> values, int line);
    // The line of the data file a held row begins on; 0 when not known.
    int lineOf(int row) const;
    void setNumRows(int rows) { mNumRows = rows; }
    // Rows counted, the header row included, kept or not.
    int GetNumRows() const { return mNumRows; }
    bool holds(int row) const { return mRows.count(row) != 0; }
    // Rows must be held and items exist: callers check first.
    const QList<CFieldItem>& getRow(int row) const { return mRows.at(row); }
    const CFieldItem& getFieldItem(int row, int column) const { return mRows.at(row).at(column); }
    // The value's text, or null when the row is not held or has no such
    // column.
    const QString* value(int row, int column) const;
    // The column names of row 0 (none without it).
    QStringList columnNames() const;

private:
    std::map<int, QList<CFieldItem>> mRows;
    std::map<int, int> mLines;
    int mNumRows = 0;
};
