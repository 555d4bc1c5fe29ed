#include "common/yeartablerow.h"

#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QStringList namesOf(const sql::RowFields &fields)
{
    QStringList names;
    for (const sql::RowField &field : fields)
        names << field.name;
    return names;
}

QStringList layoutNames(const dbf::FieldList &layout = common::EstimateRowFieldList())
{
    QStringList names;
    for (const dbf::FieldDef &field : layout.fields)
        names << field.name;
    return names;
}

const sql::RowField &fieldOf(const common::YearTableRow &row, QStringView name)
{
    return *std::find_if(row.fields().begin(), row.fields().end(),
                         [&](const sql::RowField &field) { return field.name == name; });
}

} // namespace

TEST(YearTableRow, TheEstimateRowPicksItsAmountsInFileOrder)
{
    const QStringList amounts = layoutNames().mid(layoutNames().indexOf(u"SUTVG"_s));

    EXPECT_EQ(namesOf(common::estimateRow().amounts()), amounts);
    EXPECT_EQ(amounts.size(), 29);
}

// Each kind of year table: its layout in file order, an update leaving BUDGET
// and KVK, texts in the tables' letter forms or as typed, an empty code
// written as 0 or blank.
TEST(YearTableRow, EachKindOfYearTableHasItsLayoutLettersAndEmptyFields)
{
    struct Case {
        const char *name;
        common::YearTableRow row;
        dbf::FieldList layout;
        QString budget;  // the BUDGET "Ірпінь" is written as
        QVariant noKpol; // an empty KPOL is written as
    };
    const Case cases[] = {
        {"estimate", common::estimateRow(), common::EstimateRowFieldList(), u"Iрпiнь"_s, qint64(0)},
        {"change", common::changeRow(), common::ChangeRowFieldList(), u"Iрпiнь"_s, QVariant()},
        {"plan of use", common::planOfUseRow(), common::PlanOfUseFieldList(), u"Ірпінь"_s, qint64(0)},
        {"plan change", common::planChangeRow(), common::PlanChangeFieldList(), u"Ірпінь"_s, qint64(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rewritten = layoutNames(c.layout);
        rewritten.removeAll(u"BUDGET"_s);
        rewritten.removeAll(u"KVK"_s);

        EXPECT_EQ(namesOf(c.row.fields()), layoutNames(c.layout));
        EXPECT_EQ(namesOf(c.row.rewritten()), rewritten);
        EXPECT_EQ(sql::boundValue(fieldOf(c.row, u"BUDGET"), u"Ірпінь"_s), c.budget);
        EXPECT_EQ(sql::boundValue(fieldOf(c.row, u"KPOL"), QVariant()), c.noKpol);
    }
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
