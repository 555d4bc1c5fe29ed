#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "support/dbfbytes.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using testsupport::dbfBytes;
using testsupport::TempFolder;

namespace {

// A record of N(6,2) SUM, D DAT, L OK and C(4) NAME after its deletion flag.
QByteArray record(const char *sum, const char *date, char ok = 'T', char flag = ' ')
{
    return QByteArray(1, flag) + QByteArray(sum, 6) + QByteArray(date, 8) + QByteArray(1, ok) + "name";
}

QString refusal(const std::vector<QByteArray> &records, const QStringList &fields = {})
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Zminv_350021.dbf"));
    testsupport::writeFile(path,
                           dbfBytes({{"SUM", 'N', 6, 2}, {"DAT", 'D', 8}, {"OK", 'L', 1}, {"NAME", 'C', 4}}, records,
                                    dbf::kLanguageByte1251));
    try {
        dbf::checkValuesReadable(dbf::DbfTable(path), fields);
    } catch (const dbf::DbfError &error) {
        return error.message().mid(error.message().indexOf(QStringLiteral("запис")));
    }
    return QString();
}

} // namespace

TEST(ValueCheck, RefusesTheFirstValueItCannotReadNamingRecordAndField)
{
    const struct {
        QByteArray bad;
        const char *refusal;
    } cases[] = {
        {record("   ***", "20260105"), "запис 2, поле SUM: значення «   ***» не є числом"},
        {record("  0x1F", "20260105"), "запис 2, поле SUM: значення «  0x1F» не є числом"},
        {record("     -", "20260105"), "запис 2, поле SUM: значення «     -» не є числом"},
        {record("    -.", "20260105"), "запис 2, поле SUM: значення «    -.» не є числом"},
        {record("   inf", "20260105"), "запис 2, поле SUM: значення «   inf» не є числом"},
        {record("\0\0\0\0\0\0", "20260105"), "запис 2, поле SUM: значення «␀␀␀␀␀␀» не є числом"},
        {record("  1.50", "20261345"), "запис 2, поле DAT: значення «20261345» не є датою"},
        {record("  1.50", "2026 1 5"), "запис 2, поле DAT: значення «2026 1 5» не є датою"},
        {record("  1.50", "20260105", 'x'), "запис 2, поле OK: значення «x» не є логічним значенням"},
    };
    const QByteArray good = record("  1.50", "20260105");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(refusal({good, c.bad, c.bad}), QString::fromUtf8(c.refusal));
    }
}

TEST(ValueCheck, PassesBlanksDeletedRecordsAndFieldsNotAskedFor)
{
    EXPECT_EQ(refusal({record("  1.50", "20260105"), record("      ", "        ", ' '),
                       record("  -0.5", "00000000", '?'), record("   ***", "20261345", 'x', '*')}),
              QString());
    EXPECT_EQ(refusal({record("   ***", "20260105")}, {QStringLiteral("dat")}), QString());
}
