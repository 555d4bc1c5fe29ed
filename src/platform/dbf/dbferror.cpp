/*
 * Composes the messages of refused values and missing fields, naming the table by its native path.
 */
#include "platform/dbf/dbferror.h"

#include "platform/core/filenames.h"

namespace dbf {

// One arg() call fills all three places, so a "%1" inside the fault text stays as it is.
FieldValueError::FieldValueError(const QString &table, const QString &field, const QString &fault)
    : DbfError(QStringLiteral("Таблиця %1, поле %2: %3").arg(qz::nativeName(table), field, fault)),
      m_field(field),
      m_fault(fault)
{
}

DbfError missingFieldError(const QString &table, QStringView field)
{
    return DbfError(QStringLiteral("У таблиці %1 немає поля %2").arg(qz::nativeName(table), field));
}

} // namespace dbf
