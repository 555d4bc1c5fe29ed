/*
 * Exercises an item model laid over an in-memory table, checking that what views read from the
 * model matches the table after it changes. A shared helper loads the same three rows, and another
 * reads one column back as display text. The first test runs a long chain of table changes with
 * Qt's model tester attached and then demands an empty warning log. The others compare displayed
 * text with stored values and move the current row from either side.
 */
#include "platform/data/memtable.h"
#include "platform/data/memtablemodel.h"
#include "platform/data/money.h"

#include "support/printers.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::MemTable;
using data::MemTableModel;
using data::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

// Collects the warnings the model tester reports while it lives.
class WarningLog {
public:
    // Only one log may live at a time: the replaced handler is kept in a static, and a second log
    // would overwrite it with handle() itself.
    WarningLog() { s_previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    // The list outlives each log and nothing here empties it on construction, so a test has to
    // clear it first.
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages() << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// Values go in loosely typed, such as text for money and dates, and the tests expect them back as
// Money, QDate, qint64 and bool. KOD 350 occurs twice, so a filter on it keeps the first and third
// rows.
void fill(MemTable &table)
{
    table.replaceContent({{u"KOD"_s, MemFieldKind::Integer},
                          {u"NAME"_s, MemFieldKind::Text},
                          {u"SUMA"_s, MemFieldKind::Money},
                          {u"DAT"_s, MemFieldKind::Date},
                          {u"FLAG"_s, MemFieldKind::Boolean}},
                         {{350, u"Освіта"_s, u"1234.505"_s, u"2024-03-01"_s, true},
                          {410, u"Охорона здоров'я"_s, u"-0.004"_s, QVariant(), false},
                          {350, u"Оборона"_s, QVariant(), u"2024-12-31"_s, u"T"_s}});
}

QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

TEST(MemTableModel, StaysConsistentThroughEveryChangeOfTheTable)
{
    MemTable table(u"dxMemTest"_s);
    MemTableModel model(&table);
    WarningLog::messages().clear();
    // Declared before the tester so that it is destroyed after it and catches whatever the tester
    // reports in between.
    WarningLog log;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    fill(table);
    table.append();
    table.setFieldValue(u"KOD", 500);
    table.post();
    table.first();
    table.edit();
    table.setFieldValue(u"NAME", u"Школи"_s);
    table.post();
    table.setCurrentRow(1);
    table.deleteCurrent();
    table.setFilter([](const MemTable &t, int row) { return t.sourceValue(row, u"KOD") == qint64(350); });
    table.first();
    table.edit();
    // The edit makes the row fail the active filter, so post() removes a row from the model
    // instead of just changing its data.
    table.setFieldValue(u"KOD", 351);
    table.post(); // the row leaves the view
    table.append();
    table.setFieldValue(u"KOD", 350);
    table.post();
    table.sortBy({u"NAME"_s}, Qt::DescendingOrder);
    table.clearFilter();
    table.last();
    table.deleteCurrent();
    table.clear();
    table.close();
    table.open();
    // Going to one column and back to five makes the model change its column count while the
    // tester watches.
    table.setFields({{u"ONE"_s, MemFieldKind::Text}});
    fill(table);

    EXPECT_EQ(WarningLog::messages(), QStringList());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
}

TEST(MemTableModel, ShowsTextAndGivesStoredValuesForEditing)
{
    MemTable table(u"dxMemTest"_s);
    fill(table);
    MemTableModel model(&table);
    const QStringList headers = {u"KOD"_s, u"NAME"_s, u"SUMA"_s, u"DAT"_s, u"FLAG"_s};
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]);

    struct Case {
        const char *name;
        int row;
        int column;
        QVariant display;
        QVariant edit;
    };
    const Case cases[] = {
        {"integer", 0, 0, u"350"_s, qint64(350)},
        {"text", 1, 1, u"Охорона здоров'я"_s, u"Охорона здоров'я"_s},
        {"money with two decimals", 0, 2, u"1234.51"_s, QVariant::fromValue(Money::parse(u"1234.505"))},
        {"no minus before a zero", 1, 2, u"0.00"_s, QVariant::fromValue(Money::parse(u"-0.004"))},
        {"null money", 2, 2, QVariant(), QVariant()},
        {"date", 2, 3, u"31.12.2024"_s, QDate(2024, 12, 31)},
        {"true", 0, 4, u"T"_s, true},
        {"false", 1, 4, u"F"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = model.index(c.row, c.column);
        EXPECT_EQ(index.data(Qt::DisplayRole), c.display);
        EXPECT_EQ(index.data(Qt::EditRole), c.edit);
        // QVariant equality converts between numeric types, so 350 as int would equal 350 as
        // qint64; comparing the meta types pins the stored type.
        EXPECT_EQ(index.data(Qt::EditRole).metaType(), c.edit.metaType());
    }
}

TEST(MemTableModel, FollowsTheFilterAndTheCurrentRowBothWays)
{
    MemTable table(u"dxMemTest"_s);
    fill(table);
    MemTableModel model(&table);
    QSignalSpy currentChanged(&model, &MemTableModel::currentIndexChanged);

    table.setFilter([](const MemTable &t, int row) { return t.sourceValue(row, u"KOD") == qint64(350); });
    EXPECT_EQ(column(model, 1), (QStringList{u"Освіта"_s, u"Оборона"_s}));

    table.last();
    EXPECT_EQ(model.indexOfCurrent(), model.index(1, 0));
    ASSERT_FALSE(currentChanged.isEmpty());
    EXPECT_EQ(currentChanged.last().at(0).value<QModelIndex>(), model.index(1, 0));

    // Only the row of the index matters: column 3 goes in, and the signal reports column 0.
    model.setCurrentFromIndex(model.index(0, 3));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.fieldValue(u"NAME"), u"Освіта"_s);
    EXPECT_EQ(currentChanged.last().at(0).value<QModelIndex>(), model.index(0, 0));

    // An invalid index and one from another model must both be ignored. Row 1 exists in this model
    // too, so using the foreign index by its row alone would move the table and fail here.
    currentChanged.clear();
    model.setCurrentFromIndex(QModelIndex());
    MemTableModel other(&table);
    model.setCurrentFromIndex(other.index(1, 0));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_TRUE(currentChanged.isEmpty());

    table.clearFilter();
    EXPECT_EQ(model.rowCount(), 3);
    table.close();
    EXPECT_FALSE(model.indexOfCurrent().isValid());
}
