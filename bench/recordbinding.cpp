#include "recordbinding.h"

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/record.h"

#include <QDate>
#include <QString>

#include <sqlite3.h>

void bindRecord(sqlite3_stmt *statement, const std::vector<dbf::Field> &fields, const dbf::RecordRef &record)
{
    for (int i = 0; i < int(fields.size()); ++i) {
        const dbf::Field &f = fields[size_t(i)];
        if (f.type == 'N') {
            const auto number = record.number(i);
            if (!number)
                sqlite3_bind_null(statement, i + 1);
            else if (f.decimals == 0)
                sqlite3_bind_int64(statement, i + 1, number->mantissa);
            else
                sqlite3_bind_double(statement, i + 1, number->toDouble());
        } else if (f.type == 'D') {
            const auto date = record.date(i);
            if (date)
                sqlite3_bind_text(statement, i + 1, date->toString(Qt::ISODate).toLatin1().constData(), 10,
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, i + 1);
        } else {
            const QByteArray text = record.text(i).toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}
