#include "platform/sql/textlist.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace sql {

namespace {

// The texts of a list in UTF-8, sorted: what SQLite keeps beside the list
// while it stays the same value, row after row.
using ListedBytes = std::vector<QByteArray>;

void deleteListedBytes(void *listed)
{
    delete static_cast<ListedBytes *>(listed);
}

} // namespace

QString textList(const QStringList &texts)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

std::optional<QStringList> textsOfList(sqlite3_value *list)
{
    if (sqlite3_value_type(list) != SQLITE_TEXT)
        return std::nullopt;
    const QByteArray json(reinterpret_cast<const char *>(sqlite3_value_text(list)), sqlite3_value_bytes(list));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        QString text = value.toString();
        if (!QStringView(text).isValidUtf16())
            return std::nullopt;
        texts << std::move(text);
    }
    return texts;
}

QString notATextListMessage()
{
    return QStringLiteral("%1: другий аргумент не є списком текстів").arg(QLatin1String(kInListName));
}

void inListFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto *kept = static_cast<const ListedBytes *>(sqlite3_get_auxdata(context, 1));
    std::unique_ptr<ListedBytes> made;
    if (!kept) {
        const std::optional<QStringList> texts = textsOfList(argv[1]);
        if (!texts) {
            sqlite3_result_error(context, notATextListMessage().toUtf8().constData(), -1);
            return;
        }
        made = std::make_unique<ListedBytes>();
        for (const QString &text : *texts)
            made->push_back(text.toUtf8());
        std::sort(made->begin(), made->end());
        kept = made.get();
    }
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
    } else if (type != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
    } else {
        const QByteArrayView bytes(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                   sqlite3_value_bytes(argv[0]));
        sqlite3_result_int(context, std::binary_search(kept->begin(), kept->end(), bytes) ? 1 : 0);
    }
    // Last: SQLite may delete the list at once.
    if (made)
        sqlite3_set_auxdata(context, 1, made.release(), deleteListedBytes);
}

} // namespace sql
