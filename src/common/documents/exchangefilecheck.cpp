/*
 * Checks a file chosen for import in two stages, so that it is refused before anything is written.
 * checkExchangeFile tests the structure first and then whether the values can be read;
 * recordsWhere picks the rows the import will take, and checkValuesFit tests just those against
 * the field widths. Record numbers count from 1 throughout. Faults are gathered before throwing,
 * so one message can report several of them.
 */
#include "common/documents/exchangefilecheck.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/valuecheck.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

#include <optional>
#include <set>
#include <string>

namespace documents {

namespace {

// Why a value of an exchange file, `text` as the file holds it, does not fit
// `field` of the table it is written to; empty when it fits.
QString valueFault(const dbf::FieldDef &field, const QString &text)
{
    // A width of 0 means the value fits: it stays so for types other than numbers and texts, and
    // for a number roundDecimalText cannot lay out.
    qsizetype width = 0;
    if (dbf::isNumericType(field.type)) {
        // The width is measured after laying out, since decimals add characters: "12.3" with two
        // decimals becomes "12.30" and needs five places, not four.
        const std::optional<std::string> laidOut = dbf::roundDecimalText(text.toStdString(), field.decimals);
        width = laidOut ? qsizetype(laidOut->size()) : 0;
    } else if (field.type == 'C') {
        width = text.size();
    }
    if (width <= field.width)
        return QString();
    return QStringLiteral("значення %1 не вміщується в поле %2 %3")
        .arg(qz::quotedValue(text), field.name, dbf::typeText(field));
}

} // namespace

void checkExchangeFile(const QString &path, const dbf::FieldList &layout)
{
    const dbf::DbfTable file(path);
    QStringList faults;
    QStringList names;
    for (const dbf::FieldDef &field : layout.fields) {
        names << field.name;
        const QString fault = dbf::fieldFault(file.header(), field);
        if (!fault.isEmpty())
            faults << QStringLiteral("Файл %1: %2").arg(qz::nativeName(path), fault);
    }
    // Structural faults must be thrown before the values are checked, because that check reads the
    // fields by the names gathered above.
    if (!faults.isEmpty())
        throw qz::Error(qz::cutList(faults, QStringLiteral("полів з помилками")).join(QLatin1Char('\r')));
    dbf::checkValuesReadable(file, names);
}

std::vector<qint64> recordsWhere(sql::Connection &connection, const QString &table, const QString &condition,
                                 const std::function<void(sql::Query &)> &bind)
{
    sql::Query rows(&connection, QStringLiteral("qrSelRecords"));
    // `condition` enters the statement as it stands, while the table name is quoted; values belong
    // in parameters set by `bind`. The rowid serves as the record number.
    rows.setSql(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(sql::quoteTableName(table), condition));
    // An empty function would throw if called, so a condition without parameters skips this.
    if (bind)
        bind(rows);
    rows.open();
    std::vector<qint64> records;
    for (rows.first(); !rows.isEof(); rows.next())
        records.push_back(rows.value(0).toLongLong());
    rows.close();
    return records;
}

void checkValuesFit(const QString &path, const dbf::FieldList &layout, const std::vector<qint64> &records)
{
    const dbf::DbfTable file(path);
    // Parallel to `layout.fields`: entry i is the place in the file of layout field i, whatever
    // the file's own order.
    std::vector<int> columns;
    for (const dbf::FieldDef &field : layout.fields)
        columns.push_back(file.fieldIndex(field.name));
    const std::set<qint64> taken(records.begin(), records.end());
    QStringList faults;
    for (dbf::DbfTable::Scanner scanner = file.scan(); scanner.next();) {
        // The scanner counts from 0 and `records` from 1, so index 4 is record 5.
        if (!taken.contains(scanner.index() + 1))
            continue;
        const QString number = QStringLiteral("рядок %1: ").arg(scanner.index() + 1);
        QStringList found;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QString fault = valueFault(layout.fields[i], scanner.record().text(columns[i]));
            if (!fault.isEmpty())
                found << number + fault;
        }
        // The faults of one record are joined into one item, so the limit on the message counts
        // records: a row with three bad values uses one place, not three.
        if (!found.isEmpty())
            faults << found.join(QLatin1Char('\r'));
    }
    if (!faults.isEmpty())
        throw rowFaultsError(path, faults);
}

qz::Error rowFaultsError(const QString &path, const QStringList &faults)
{
    // The file's line is added outside the cut list, so it takes none of the places meant for
    // rows.
    return qz::Error(QStringLiteral("Файл %1:\r").arg(qz::nativeName(path))
                     + qz::cutList(faults, QStringLiteral("рядків з помилками")).join(QLatin1Char('\r')));
}

} // namespace documents
