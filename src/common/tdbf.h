#pragma once

#include "platform/core/error.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace common {

// Error of the DBF file component; its texts are the component's own.
class ED : public qz::Error {
public:
    using qz::Error::Error;
};

// The small DBF file component that makes the empty year tables of the period
// plans:
//
//     TDBF dbf;
//     dbf.setTableName(folder + "/Pvdb_26.dbf");
//     dbf.AddFieldDefs("KPK", 3, 0, 7);   // name, kind, precision, size
//     dbf.CreateTable();                  // leaves the file open
//     dbf.SetCodePage(0);
//     dbf.Close();
//
// Field kinds: 0 logical, 1 date, 2 float, 3 numeric, 4 character.
// Code-page kinds: 0 (byte 0x57), 1 (0x26), 2 (0). Every error is an ED.
class TDBF {
public:
    TDBF();
    ~TDBF();
    TDBF(const TDBF &) = delete;
    TDBF &operator=(const TDBF &) = delete;

    const QString &TableName() const;
    void setTableName(const QString &path);
    bool Exclusive() const;
    void setExclusive(bool exclusive);

    void AddFieldDefs(const QString &name, int kind, int precision, int size);
    void CreateTable();
    void SetCodePage(int kind);
    void Open();
    void Close();

    void ReadHeader();
    void ReadRecord();
    void WriteHeader();

    bool IsOpen() const;
    int FieldCount() const;
    int RecNo() const;                    // 1 when the table has records, else 0
    int CodePage() const;                 // kind read from byte 29: 0x26 → 1, 0x57 → 0, else 2
    const QByteArray &RecordData() const; // the current record as read

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace common
