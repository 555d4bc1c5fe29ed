/*
 * Builds small DBF tables on disk for tests through the program's own table layer, and prepares
 * altered layouts and encoded bytes.
 */
#include "support/dbffixture.h"

#include "platform/dbf/dbftable.h"

namespace testsupport {

void makeTable(const QString &path, const std::vector<dbf::FieldDef> &fields, const std::vector<QStringList> &rows,
               unsigned char languageByte)
{
    dbf::DbfTable::create(path, fields, {languageByte, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    for (const QStringList &row : rows) {
        dbf::RecordBuffer record = table.blankRecord();
        for (int i = 0; i < row.size(); ++i)
            record.setText(i, row[i]);
        table.append(record);
    }
}

// The layout is taken by value, so the caller's own keeps its widths; a name that matches no field
// gives it back unchanged.
dbf::FieldList widened(dbf::FieldList layout, QStringView name, int width)
{
    for (dbf::FieldDef &field : layout.fields) {
        if (field.name == name)
            field.width = width;
    }
    return layout;
}

QByteArray cp1251(const char *utf8)
{
    return qz::encode(qz::CodePage::Cp1251, QString::fromUtf8(utf8));
}

} // namespace testsupport
