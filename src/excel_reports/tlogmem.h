#pragma once

#include "platform/data/memtable.h"

class QDateTime;
class QTime;

namespace excel_reports {

// The messages of a log: ID (1, 2, … since the last clearing), Type (the
// kind), Time (a date-time, shown as its time), ObjName (the context, up to
// 128 characters) and Mes (the text, up to 512 characters). Open from the
// start.
class TLogMem : public data::MemTable {
    Q_OBJECT
public:
    explicit TLogMem(QObject *parent = nullptr);

    // Appends a message; longer texts are cut to their field's length.
    void addMessage(int kind, const QDateTime &time, const QString &context, const QString &text);
    // Drops every row.
    void Clear();

    // "Помилка", "Попередження", "Інформація", any other kind its number.
    static QString typeText(int kind);
    // "hh:mm:ss.zzz".
    static QString timeText(const QTime &time);

    static constexpr int contextLength = 128;
    static constexpr int textLength = 512;
};

} // namespace excel_reports
