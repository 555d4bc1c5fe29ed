/*
 * Runs the load of the whole register against real table files and looks at the working tables,
 * the gauge and the messages it leaves. The same five rows go into all three document tables,
 * differing in number, account, fund and date, so that each filter has a row to reject. One test
 * narrows the period to a day and checks rows, order and joined text; the other removes the last
 * table and checks what survives of the earlier stages.
 */
#include "payment_documents/registerfixture.h"

#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// Taken from the clock, as the fixture takes its period, so the rows and the register agree on the
// year whenever the tests run.
int loadedYear()
{
    return qz::today().year();
}

// Keeps the table's row order, which is how the tests see the sorting.
QStringList column(const data::MemTable &table, const char16_t *field)
{
    QStringList values;
    for (int r = 0; r < table.rowCount(); ++r)
        values << table.value(r, field).toString();
    return values;
}

// Rows of the account and fund within the period, and others that must stay
// out: another account, another fund, a day past the period.
void fill(RegisterFolder &folder)
{
    const QString other = u"UA418201720343110002000067890"_s;
    const QDate inside(loadedYear(), 5, 15);
    const QDate outside(loadedYear(), 5, 16);
    // 139 letters and a space make 140 characters, so the first part ends in a blank that must
    // survive the joining.
    const QString part = QString(139, u'а') + u' ';
    struct Row {
        int number;
        QString account;
        int fund;
        QDate date;
    };
    // Number 10 is stored before 9, so file order would fail the test, and so would sorting the
    // bare texts, where "10" comes before "9".
    const Row rows[] = {
        {10, RegisterFolder::kAccount, 1, inside}, {9, RegisterFolder::kAccount, 1, inside},  {8, other, 1, inside},
        {7, RegisterFolder::kAccount, 2, inside},  {6, RegisterFolder::kAccount, 1, outside},
    };
    for (const Row &r : rows) {
        for (const char *table : {"URZB.dbf", "FINZB.dbf"})
            folder.insert(table,
                          {{u"NREE"_s, r.number}, {u"DATER"_s, r.date}, {u"RRAX"_s, r.account}, {u"SK"_s, r.fund}});
        folder.insert("QZ.dbf",
                      {{u"ND"_s, NdText(r.number)},
                       {u"DA"_s, r.date},
                       {u"NLSA"_s, r.account},
                       {u"SK"_s, r.fund},
                       {u"NAZ"_s, part},
                       {u"NAZ1"_s, u"друга"_s},
                       {u"NAZ2"_s, u"третя"_s}});
    }
}

TEST(RegisterLoad, LoadsTheDayOfTheAccountAndFundSorted)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    fill(folder);
    DocumentRegister &reg = folder.reg();
    reg.periodKind = PeriodKind::Day;
    reg.stDa = QDate(loadedYear(), 5, 15);
    // The end date is wrong for a day on purpose: the load has to pull it back to stDa, or number
    // 6 of 16 May would come in.
    reg.FinDA = QDate(loadedYear(), 12, 31);
    // A count left from an earlier load, which the new load has to reset.
    reg.MarkCount = 5;

    EXPECT_TRUE(loadRegister(reg, gauge));

    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(gauge.calls,
              (QStringList{u"ShowGauge: Завантажуються юридичні зобов\"язання ..."_s,
                           u"AddGaugeLine: Завантажуються фінансові зобов\"язання ..."_s,
                           u"AddGaugeLine: Завантажуються платіжні документи ..."_s, u"HideGauge"_s}));
    EXPECT_EQ(reg.FinDA, reg.stDa);
    EXPECT_EQ(reg.MarkCount, 0);
    EXPECT_EQ(column(folder.dm().dxMemR_ZU, u"NREE"), (QStringList{u"9"_s, u"10"_s}));
    EXPECT_EQ(column(folder.dm().dxMemR_ZF, u"NREE"), (QStringList{u"9"_s, u"10"_s}));
    const data::MemTable &zp = folder.dm().dxMemR_ZP;
    EXPECT_EQ(column(zp, u"ND"), (QStringList{NdText(9), NdText(10)}));
    // Each part takes 140 places: "друга" has 5 letters and gets 135 blanks, and the three parts
    // give the width of 420 checked below.
    EXPECT_EQ(zp.value(0, u"NAZ_12").toString(),
              QString(139, u'а') + u' ' + u"друга"_s + QString(135, u' ') + u"третя"_s);
    EXPECT_EQ(zp.field(zp.fieldIndex(u"NAZ_12")).width, 420);
}

TEST(RegisterLoad, AFailingStageKeepsTheSheetsLoadedBeforeIt)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    fill(folder);
    ASSERT_TRUE(QFile::remove(folder.file(u"QZ.DBF"_s)));
    DocumentRegister &reg = folder.reg();

    EXPECT_FALSE(loadRegister(reg, gauge));

    EXPECT_EQ(messages.shown,
              QStringList{u"error: Виникла помилка під час завантаження даних з бази платіжних інструкцій QZ.dbf"_s});
    EXPECT_EQ(gauge.calls.back(), u"HideGauge"_s);
    // The period is still the fixture's whole year, so 16 May counts too: numbers 10, 9 and 6 come
    // in, while 8 and 7 fail on account and fund.
    EXPECT_EQ(folder.dm().dxMemR_ZU.rowCount(), 3);
    EXPECT_EQ(folder.dm().dxMemR_ZF.rowCount(), 3);
    EXPECT_FALSE(folder.dm().dxMemR_ZP.isActive());
}

} // namespace
