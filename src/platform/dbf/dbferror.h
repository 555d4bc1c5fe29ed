#pragma once

#include "platform/core/error.h"

#include <QString>
#include <QStringView>

namespace dbf {

// Every failure of the DBF layer: a malformed file, a value that does not fit
// its field, a failed read, write or lock. The message names the file and,
// where there is one, the record and the field.
class DbfError : public qz::Error {
public:
    using qz::Error::Error;
};

// A value a field of a table cannot hold. The message names the table, the
// field and the value: "Таблиця f223f.dbf, поле NLSK: значення «…» довше за
// 19 символів". field() and fault() say the same without the table, for a
// writer whose table is its own work file: it names the row the value came
// from instead.
class FieldValueError : public DbfError {
public:
    // `table` the table's path, `fault` what is wrong with the value:
    // "значення «…» довше за 19 символів".
    FieldValueError(const QString &table, const QString &field, const QString &fault);

    const QString &field() const { return m_field; }
    const QString &fault() const { return m_fault; }

private:
    QString m_field;
    QString m_fault;
};

// The refusal of a table (its path) without the field `field`: "У таблиці
// …/NDI/Budget.dbf немає поля KPOL".
DbfError missingFieldError(const QString &table, QStringView field);

} // namespace dbf
