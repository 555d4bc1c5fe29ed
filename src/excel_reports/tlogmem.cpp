/*
 * Builds the in-memory table of log messages: the constructor defines five fields and opens the
 * table, so that rows can be appended at once. Two static helpers turn a kind and a time into
 * display text without touching the rows.
 */
#include "excel_reports/tlogmem.h"

#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace excel_reports {

TLogMem::TLogMem(QObject *parent)
    : data::MemTable(QStringLiteral("LogMem"), parent)
{
    setFields({{QStringLiteral("ID"), data::MemFieldKind::Integer},
               {QStringLiteral("Type"), data::MemFieldKind::Integer},
               {QStringLiteral("Time"), data::MemFieldKind::DateTime},
               {QStringLiteral("ObjName"), data::MemFieldKind::Text, contextLength},
               {QStringLiteral("Mes"), data::MemFieldKind::Text, textLength}});
    open();
}

void TLogMem::addMessage(int kind, const QDateTime &time, const QString &context, const QString &text)
{
    // Counted before append() adds the row: with 3 messages stored the new one gets 4, and after
    // Clear() the next one gets 1 again.
    const int id = rowCount() + 1;
    append();
    setFieldValue(u"ID", id);
    setFieldValue(u"Type", kind);
    setFieldValue(u"Time", time);
    setFieldValue(u"ObjName", context.left(contextLength));
    setFieldValue(u"Mes", text.left(textLength));
    post();
}

void TLogMem::Clear()
{
    clear();
}

QString TLogMem::typeText(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Помилка");
    case 1:
        return QStringLiteral("Попередження");
    case 2:
        return QStringLiteral("Інформація");
    // An unlisted kind stays readable in the list: 7 is shown as "7".
    default:
        return QString::number(kind);
    }
}

QString TLogMem::timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace excel_reports
