/*
 * Runs a statement once in the constructor and keeps its whole result, so rows can be read in any
 * order after the statement is gone.
 */
#include "nativerows.h"

#include "nativesqlite.h"

#include <sqlite3.h>

NativeRows::NativeRows(sqlite3 *db, const char *text)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, text, -1, &statement, nullptr), db, "prepare");
    // Names are taken before the first step, so an empty result still has its fields.
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        m_names << QString::fromUtf8(sqlite3_column_name(statement, c));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Each row starts as invalid variants, and a NULL column simply leaves its own untouched.
        std::vector<QVariant> &row = m_rows.emplace_back(size_t(m_names.size()));
        for (int c = 0; c < int(m_names.size()); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row[size_t(c)] = qint64(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                row[size_t(c)] = sqlite3_column_double(statement, c);
                break;
            case SQLITE_TEXT:
                // The text is copied because SQLite's pointer does not outlive the next step.
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
}
