#include "payment_documents/exchange/exchangeviewer.h"

#include "common/documents/rowremoval.h"
#include "common/tablelayouts.h"
#include "payment_documents/viewerfixture.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using exchangetest::Row;
using payment_documents::ExchangeKind;

const QString kOpenFailure = QStringLiteral("Неможливо загрузити файл\r помилкова структура або відсутній драйвер");

struct KindCase {
    const char *name;
    ExchangeKind kind;
    Row (*row)();
    Row second; // the changes that give a record of another key
    const char *keyField;
    const char *firstKey;
    const char *secondKey;
};

const KindCase kKinds[] = {
    {"legal obligations", ExchangeKind::Legal, exchangetest::legalRow, {{"NP", qint64(9)}}, "NP", "2", "9"},
    {"financial obligations", ExchangeKind::Financial, exchangetest::financialRow, {{"NP", qint64(9)}}, "NP", "5", "9"},
    {"instructions",
     ExchangeKind::Instructions,
     exchangetest::instructionRow,
     {{"ND", QStringLiteral("        16")}},
     "ND",
     "15",
     "16"},
};

const char *const kFileNames[] = {"Fu00123405032024.dbf", "FF00123405032024.DBF", "fplat00.dbf"};

QString keyOf(const QJsonObject &record, const char *field)
{
    return record[QLatin1String(field)].toVariant().toString().trimmed();
}

TEST(ExchangeViewer, OpensDeletesAndReopensEachKindInPlace)
{
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const KindCase &c = kKinds[i];
        SCOPED_TRACE(c.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        const QString path =
            exchangetest::writeExchangeFile(program, c.kind, {c.row(), exchangetest::with(c.row(), c.second)},
                                            disk.path(), QString::fromLatin1(kFileNames[i]));
        const auto programBefore = exchangetest::folderBytes(program.programDir());

        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(c.kind, path, table);
        ASSERT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 0);
        ASSERT_TRUE(payment_documents::CanDeleteExchangeRecord(c.kind, path, table, 0));

        payment_documents::DeleteExchangeRecord(c.kind, path, table, 0);
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 3);
        EXPECT_FALSE(payment_documents::CanDeleteExchangeRecord(c.kind, path, table, 0));

        // dbfread gives the records in use first, then those marked deleted.
        const QJsonArray records = testsupport::readValues(path);
        ASSERT_EQ(records.size(), 2);
        const QJsonObject kept = records[0].toObject();
        const QJsonObject deleted = records[1].toObject();
        EXPECT_EQ(keyOf(kept, c.keyField), QLatin1String(c.secondKey));
        EXPECT_FALSE(kept[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(kept[QStringLiteral("OP")].toInt(), 0);
        EXPECT_EQ(keyOf(deleted, c.keyField), QLatin1String(c.firstKey));
        EXPECT_TRUE(deleted[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(deleted[QStringLiteral("OP")].toInt(), 3);

        payment_documents::OpenExchangeFile(c.kind, path, table);
        ASSERT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.value(0, QString::fromLatin1(c.keyField)).toString().trimmed(), QLatin1String(c.secondKey));
        payment_documents::DeleteExchangeRecord(c.kind, path, table, 0);
        payment_documents::OpenExchangeFile(c.kind, path, table);
        EXPECT_EQ(table.rowCount(), 0);

        EXPECT_EQ(exchangetest::folderBytes(program.programDir()), programBefore);
    }
}

TEST(ExchangeViewer, AnInstructionNumberPresentTwiceIsDeletedTwice)
{
    printtests::PrintFolder program;
    testsupport::TempFolder disk;
    const Row row = exchangetest::instructionRow();
    const QString path =
        exchangetest::writeExchangeFile(program, ExchangeKind::Instructions,
                                        {row, exchangetest::with(row, {{"ND", QStringLiteral("        16")}}), row},
                                        disk.path(), QStringLiteral("Fp00123405032024.dbf"));
    data::MemTable table(QStringLiteral("viewer"));
    payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
    ASSERT_EQ(table.rowCount(), 3);
    payment_documents::DeleteExchangeRecord(ExchangeKind::Instructions, path, table, 2);

    const QJsonArray records = testsupport::readValues(path);
    ASSERT_EQ(records.size(), 3);
    EXPECT_FALSE(records[0].toObject()[QStringLiteral("deleted")].toBool());
    for (int i : {1, 2}) {
        EXPECT_TRUE(records[i].toObject()[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(records[i].toObject()[QStringLiteral("OP")].toInt(), 3);
    }
    payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.value(0, u"ND").toString().trimmed(), QStringLiteral("16"));
}

TEST(ExchangeViewer, ARowMayBeDeletedWhenStoredButNotWhenDeletedOrMarked)
{
    const struct {
        QVariant op;
        bool deletable;
    } cases[] = {{QVariant(), true}, {qint64(0), true}, {qint64(3), false}, {qint64(4), false}};
    testsupport::TempFolder disk;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op.toString().toStdString());
        data::MemTable table(QStringLiteral("viewer"));
        exchangetest::fillWorkingTable(table, common::UrzbFieldList(), {{{"OP", c.op}}});
        EXPECT_EQ(payment_documents::CanDeleteExchangeRecord(ExchangeKind::Legal, disk.file(QStringLiteral("fu.dbf")),
                                                             table, 0),
                  c.deletable);
    }
}

namespace {

constexpr int kDeletionFinished = 105;
const bool kExitCodeNamed = [] {
    testsupport::nameExitCode(kDeletionFinished, "finished its deletion without stopping at the step");
    return true;
}();

int g_killStep = 0;
void killAtRemovalStep(int step)
{
    if (step == g_killStep)
        testsupport::countDownToKill();
}

QStringList numbersAndStatuses(const data::MemTable &table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows << table.value(row, u"ND").toString().trimmed() + u'/' + table.value(row, u"OP").toString();
    return rows;
}

} // namespace

TEST(ExchangeViewer, ADeletionKilledAtAnyStepIsFinishedByDeletingAgain)
{
    const struct {
        const char *name;
        int step;
        QStringList reopened; // ND/OP of the rows shown after the kill
    } cases[] = {
        {"killed after the records got OP 3", 1, {"15/3", "16/0", "15/3"}},
        {"killed after they were marked deleted", 2, {"16/0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        const Row row = exchangetest::instructionRow();
        const QString path =
            exchangetest::writeExchangeFile(program, ExchangeKind::Instructions,
                                            {row, exchangetest::with(row, {{"ND", QStringLiteral("        16")}}), row},
                                            disk.path(), QStringLiteral("Fp00123405032024.dbf"));
        testsupport::Child deletion("killed deletion", [&] {
            data::MemTable table(QStringLiteral("viewer"));
            payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
            testsupport::armKill(1);
            g_killStep = c.step;
            documents::testhooks::afterRemovalStep = killAtRemovalStep;
            payment_documents::DeleteExchangeRecord(ExchangeKind::Instructions, path, table, 0);
            return kDeletionFinished;
        });
        ASSERT_TRUE(testsupport::killedBySigkill(deletion.wait()));

        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
        ASSERT_EQ(numbersAndStatuses(table), c.reopened);
        if (table.rowCount() == 3) {
            ASSERT_TRUE(payment_documents::CanDeleteExchangeRecord(ExchangeKind::Instructions, path, table, 2));
            payment_documents::DeleteExchangeRecord(ExchangeKind::Instructions, path, table, 2);
            EXPECT_FALSE(payment_documents::CanDeleteExchangeRecord(ExchangeKind::Instructions, path, table, 0))
                << "the deletion took every record of the number";
        }

        payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
        EXPECT_EQ(numbersAndStatuses(table), QStringList{QStringLiteral("16/0")});
        const QJsonArray records = testsupport::readValues(path);
        ASSERT_EQ(records.size(), 3);
        EXPECT_FALSE(records[0].toObject()[QStringLiteral("deleted")].toBool());
        for (int i : {1, 2}) {
            EXPECT_TRUE(records[i].toObject()[QStringLiteral("deleted")].toBool());
            EXPECT_EQ(records[i].toObject()[QStringLiteral("OP")].toInt(), 3);
        }
        EXPECT_EQ(testsupport::namesUnder(disk.path()), QStringList{QStringLiteral("Fp00123405032024.dbf")});
    }
}

TEST(ExchangeViewer, AFailedDeletionIsReportedAndTheRowKeepsItsStatus)
{
    const struct {
        const char *name;
        void (*spoil)(const QString &path);
    } cases[] = {
        {"cut short", [](const QString &path) { QFile(path).resize(40); }},
        {"replaced by text",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("not a table");
         }},
        {"replaced by a file without the record",
         [](const QString &path) {
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(path + QStringLiteral(".other"), path));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        const Row row = exchangetest::legalRow();
        const QString other = exchangetest::writeExchangeFile(program, ExchangeKind::Legal,
                                                              {exchangetest::with(row, {{"NP", qint64(8)}})},
                                                              disk.path(), QStringLiteral("fu.dbf.other"));
        const QString path =
            exchangetest::writeExchangeFile(program, ExchangeKind::Legal, {row}, disk.path(), QStringLiteral("fu.dbf"));
        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(ExchangeKind::Legal, path, table);
        ASSERT_EQ(table.rowCount(), 1);
        c.spoil(path);
        EXPECT_THROW(payment_documents::DeleteExchangeRecord(ExchangeKind::Legal, path, table, 0), qz::Error);
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 0);
        Q_UNUSED(other);
    }
}

TEST(ExchangeViewer, AFileThatIsNotOfTheKindLeavesTheTableClosed)
{
    printtests::PrintFolder program;
    testsupport::TempFolder disk;
    const QString legal = exchangetest::writeExchangeFile(program, ExchangeKind::Legal, {exchangetest::legalRow()},
                                                          disk.path(), QStringLiteral("fu1.dbf"));
    const QString truncated = disk.file(QStringLiteral("fu2.dbf"));
    ASSERT_TRUE(QFile::copy(legal, truncated));
    QFile(truncated).resize(100);
    const QString text = disk.file(QStringLiteral("fu3.dbf"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Рахунок;Сума\n1;2\n");
    }
    const struct {
        const char *name;
        QString path;
        ExchangeKind kind;
    } cases[] = {
        {"not a table", text, ExchangeKind::Legal},
        {"cut short", truncated, ExchangeKind::Legal},
        {"another kind's layout", legal, ExchangeKind::Financial},
        {"missing", disk.file(QStringLiteral("none.dbf")), ExchangeKind::Legal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = [&] {
            QFile file(c.path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        data::MemTable table(QStringLiteral("viewer"));
        try {
            payment_documents::OpenExchangeFile(c.kind, c.path, table);
            ADD_FAILURE() << "opened";
        } catch (const payment_documents::ExchangeOpenError &e) {
            EXPECT_EQ(e.message(), kOpenFailure);
        }
        EXPECT_FALSE(table.isActive());
        QFile file(c.path);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
    }
}

TEST(ExchangeViewer, AFileNamedLikeAProgramTemplateLeavesTheProgramFolderAsItWas)
{
    printtests::PrintFolder program;
    testsupport::TempFolder disk;
    {
        QFile own(program.programDir() + QStringLiteral("/ZfinzbP1.Dbf"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the program's own template");
    }
    const QString path = exchangetest::writeExchangeFile(program, ExchangeKind::Legal, {exchangetest::legalRow()},
                                                         disk.path(), QStringLiteral("ZfinzbP1.Dbf"));
    const auto before = exchangetest::folderBytes(program.programDir());
    data::MemTable table(QStringLiteral("viewer"));
    payment_documents::OpenExchangeFile(ExchangeKind::Legal, path, table);
    ASSERT_EQ(table.rowCount(), 1);
    payment_documents::DeleteExchangeRecord(ExchangeKind::Legal, path, table, 0);
    EXPECT_EQ(exchangetest::folderBytes(program.programDir()), before);
    EXPECT_TRUE(testsupport::readValues(path)[0].toObject()[QStringLiteral("deleted")].toBool());
}

} // namespace
