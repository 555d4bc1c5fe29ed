#include "common/yeartablerow.h"

#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList namesOf(const sql::RowFields &fields)
{
    QStringList names;
    for (const sql::RowField &field : fields)
        names << field.name;
    return names;
}

QStringList layoutNames()
{
    QStringList names;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields)
        names << field.name;
    return names;
}

} // namespace

TEST(YearTableRow, TheEstimateRowListsTheLayoutInFileOrderAndPicksFromIt)
{
    const common::YearTableRow row = common::estimateRow();
    QStringList withoutKey = layoutNames();
    withoutKey.removeAll(u"BUDGET"_s);
    withoutKey.removeAll(u"KVK"_s);
    QStringList amounts = layoutNames().mid(layoutNames().indexOf(u"SUTVG"_s));

    EXPECT_EQ(namesOf(row.fields()), layoutNames());
    EXPECT_EQ(namesOf(row.without({u"BUDGET", u"KVK"})), withoutKey);
    EXPECT_EQ(namesOf(row.amounts()), amounts);
    EXPECT_EQ(amounts.size(), 29);
}

// A row written through the list: texts in the tables' letter forms, the
// numbers by their decimals, S100, S200 and S204 as 0 whatever the row holds;
// then the working row shows them so.
TEST(YearTableRow, AnEstimateRowIsStoredWithItsLetterFormsAndFixedAmounts)
{
    testsupport::TempFolder folder;
    testsupport::makeTable(folder.file(u"Zvdb_26.dbf"_s), common::EstimateRowFieldList().fields, {});
    sql::Connection connection(folder.path());
    connection.open();
    // The working row of every field, some of them filled.
    std::vector<data::MemField> fields;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
        fields.push_back({field.name,
                          field.type == 'C'        ? data::MemFieldKind::Text
                              : field.decimals > 0 ? data::MemFieldKind::Money
                                                   : data::MemFieldKind::Integer});
    }
    data::MemTable rows(u"dxMemZvdb_gg"_s);
    rows.replaceContent(fields, {std::vector<QVariant>(fields.size())});
    const auto money = [](const char16_t *text) { return QVariant::fromValue(data::Money::parse(text)); };
    const std::pair<const char16_t *, QVariant> values[] = {
        {u"BUDGET", u"Ірпінь"_s}, {u"KPOL", qint64(350021)}, {u"SUTVG", money(u"1.5")},
        {u"S100", money(u"9")},   {u"S101", money(u"3")},    {u"S204", money(u"4")},
    };
    rows.setCurrentRow(0);
    rows.edit();
    for (const auto &[field, value] : values)
        rows.setFieldValue(field, value);
    rows.post();
    const common::YearTableRow row = common::estimateRow();

    EXPECT_EQ(sql::insertRow(connection, u"Zvdb_26.dbf"_s, row.fields(), rows, 0), 1);
    row.showFixedValues(rows);

    sql::Query stored(&connection);
    stored.setSql(uR"(SELECT BUDGET || '|' || KPOL || '|' || VTRV || '|' ||
        printf('%.2f|%.2f|%.2f|%.2f|%.2f', SUTVG, S100, S101, S200, S204) FROM "Zvdb_26.dbf")"_s);
    stored.open();
    ASSERT_EQ(stored.rowCount(), 1);
    EXPECT_EQ(stored.value(0).toString(), u"Iрпiнь|350021|0|1.50|0.00|3.00|0.00|0.00"_s);
    for (const char16_t *zero : {u"S100", u"S200", u"S204"})
        EXPECT_EQ(rows.value(0, zero).value<data::Money>(), data::Money());
    EXPECT_EQ(rows.value(0, u"S101").value<data::Money>(), data::Money::parse(u"3"));
}
