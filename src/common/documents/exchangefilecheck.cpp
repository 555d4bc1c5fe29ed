#include "common/documents/exchangefilecheck.h"

#include "common/documents/printtexts.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/money.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/valuecheck.h"

#include <QStringList>
#include <QVariant>

namespace documents {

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
    if (!faults.isEmpty())
        throw qz::Error(qz::cutList(faults, QStringLiteral("полів з помилками")).join(QLatin1Char('\r')));
    dbf::checkValuesReadable(file, names);
}

QString valueFault(const dbf::FieldDef &field, const QVariant &value)
{
    if (value.isNull())
        return QString();
    QString text;
    if (!dbf::isNumericType(field.type))
        text = value.toString();
    else if (field.decimals > 0)
        text = moneyOf(value).toString(field.decimals);
    else
        text = QString::number(value.toLongLong());
    if (text.size() <= field.width)
        return QString();
    return QStringLiteral("значення %1 не вміщується в поле %2 %3")
        .arg(qz::quotedValue(text), field.name, dbf::typeText(field));
}

} // namespace documents
