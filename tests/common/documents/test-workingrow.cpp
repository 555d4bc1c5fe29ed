#include "common/documents/recordstatus.h"
#include "common/documents/workingrow.h"

#include "support/recordingmessages.h"

#include "platform/core/error.h"
#include "platform/data/memtable.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace documents;
using namespace Qt::StringLiterals;

namespace {

// A working table of one stored row, and a save that writes "new" into it.
class SaveWorkingRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.replaceContent({{"OP", data::MemFieldKind::Integer}, {"ND", data::MemFieldKind::Text}},
                             {{op::Stored, u"1"_s}});
    }

    WorkingRowSave save(bool isNew)
    {
        return {.table = table,
                .statusField = u"OP"_s,
                .isNew = isNew,
                .check = [this] { return refusal; },
                .fill = [this] { table.setFieldValue(u"ND", u"new"_s); },
                .write =
                    [this] {
                        if (writeFails)
                            throw qz::Error(u"Файл зайнятий"_s);
                        ++written;
                    }};
    }

    QStringList rows() const
    {
        QStringList all;
        for (int row = 0; row < table.rowCount(); ++row)
            all << table.value(row, u"OP").toString() + u':' + table.value(row, u"ND").toString();
        return all;
    }

    testsupport::RecordingMessages messages;
    data::MemTable table{u"rows"_s};
    QString refusal;
    bool writeFails = false;
    int written = 0;
};

TEST_F(SaveWorkingRowTest, AWrittenRowKeepsItsStatusForTheWriter)
{
    EXPECT_TRUE(saveWorkingRow(save(true)));
    EXPECT_TRUE(saveWorkingRow(save(false)));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(rows(), (QStringList{u"0:1"_s, u"1:new"_s}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SaveWorkingRowTest, ARefusalWritesNothing)
{
    refusal = u"Не вказано номер документа."_s;
    EXPECT_FALSE(saveWorkingRow(save(true)));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(rows(), QStringList{u"0:1"_s});
    EXPECT_EQ(messages.shown, QStringList{u"error: Не вказано номер документа."_s});
}

TEST_F(SaveWorkingRowTest, AFailedWriteLeavesTheWorkingTableAsItWas)
{
    writeFails = true;
    EXPECT_FALSE(saveWorkingRow(save(true)));
    EXPECT_FALSE(saveWorkingRow(save(false)));
    EXPECT_EQ(rows(), QStringList{u"0:1"_s});
    EXPECT_EQ(messages.shown, (QStringList{u"error: Файл зайнятий"_s, u"error: Файл зайнятий"_s}));
}

TEST_F(SaveWorkingRowTest, ACheckThatCannotReadItsTablesIsToldAsTheSaveSays)
{
    WorkingRowSave ownText = save(true);
    ownText.check = []() -> QString { throw qz::Error(u"Немає файлу URZB.dbf"_s); };
    WorkingRowSave fixedText = ownText;
    fixedText.unreadable = u"Неможливо загрузити файл"_s;

    EXPECT_FALSE(saveWorkingRow(ownText));
    EXPECT_FALSE(saveWorkingRow(fixedText));
    EXPECT_EQ(rows(), QStringList{u"0:1"_s});
    EXPECT_EQ(messages.shown, (QStringList{u"error: Немає файлу URZB.dbf"_s, u"message: Неможливо загрузити файл"_s}));
}

} // namespace
