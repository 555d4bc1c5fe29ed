#include "common/documents/exchangefilecheck.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/valuecheck.h"

#include <QStringList>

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

} // namespace documents
