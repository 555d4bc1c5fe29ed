#pragma once

#include "platform/dbf/languagebyte.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace dbf {
struct DbfHeader;
}

namespace sql {

// A DBF file opened directly, record by record, as the temporary and exchange
// tables are read and written.
//
//     DbfDataset tmp;
//     tmp.setTableName(jobFolder.path() + "/ZdbriT.dbf");
//     tmp.setCodePage(dbf::CodePage::Cp866);   // or none: by the header, or the guess
//     tmp.open();
//     for (tmp.first(); !tmp.isEof(); tmp.next())
//         use(tmp.fieldValue(u"KPKR"));
//     tmp.append();
//     tmp.setFieldValue(u"KPKR", 3501010);
//     tmp.post();
//
// Deleted records are skipped. Values: C text, N and F without decimals
// qint64, with decimals data::Money, D QDate (null when blank), L bool; the
// binary types of other writers I qint64, Y data::Money, B double, T
// QDateTime (null when empty), never written.
// Errors (a missing or malformed file, a value that does not fit) are
// qz::Error naming the file and field.
class DbfDataset {
public:
    DbfDataset();
    ~DbfDataset();
    DbfDataset(const DbfDataset &) = delete;
    DbfDataset &operator=(const DbfDataset &) = delete;

    const QString &tableName() const;
    void setTableName(const QString &path); // closes the dataset
    // The code page of the text; none: the one the header names, else the guess.
    std::optional<dbf::CodePage> codePage() const;
    void setCodePage(std::optional<dbf::CodePage> page); // closes the dataset
    // The page the open file's text is read in.
    dbf::CodePage effectiveCodePage() const;

    void open();
    void close();
    // Reads the live records again after the file was written by others
    // (a statement over the dataset's alias); the position stays where it was.
    void refresh();
    bool isOpen() const;
    const dbf::DbfHeader &header() const;

    int recordCount() const; // live records
    void first();
    void next();
    bool isEof() const;
    // Moves to the first live record whose field equals the value; false and
    // no move when there is none.
    bool locate(QStringView field, const QVariant &value);

    QVariant fieldValue(QStringView field) const;
    void edit();
    void append();
    void setFieldValue(QStringView field, const QVariant &value);
    void post();
    void cancel();
    bool isEditing() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace sql
