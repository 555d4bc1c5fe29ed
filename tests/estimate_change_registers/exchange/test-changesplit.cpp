/*
 * Checks how a change register is split into a file for one spending unit: the names of the work
 * file and of the delivered copy, the content and layout of the copy, and what happens on a
 * cancel, a blocked copy or a register with nothing loaded. The fixture builds a change table of
 * two units, loads it, and split() then runs the split with a chooser that notes the units offered
 * before it answers. The tests compare those notes, the recorded messages and the files left in
 * the folder. The load has to come before the split.
 */
#include "estimate_change_registers/changefixture.h"
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/exchange/changesplit.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordingmessages.h"
#include "support/roundtrip.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

TEST(ChangeSplitNames, TheWorkFileIsPaddedTheDeliveredCopyNamedByItsUnitInBothRegisters)
{
    ChangeFolder folder;
    // The work file's number is padded to six digits in the ministry's register and to five in the
    // main unit's: 1234 gives 001234 and 01234. A longer number is kept whole, so 12345678 is not
    // cut, and the delivered copy takes the number unpadded.
    const struct {
        const ChangeProfile &profile;
        int kind;
        qint64 kpol;
        const char *workFile;
        const char *delivered;
    } cases[] = {
        {ministryProfile(), 1, 1234, "Zminv_26_001234.dbf", "Zminv_26_1234.dbf"},
        {ministryProfile(), 2, 12345678, "Zmink_26_12345678.dbf", "Zmink_26_12345678.dbf"},
        {mainUnitProfile(), 1, 1234, "Zmglv_26_01234.dbf", "Zmglv_26_1234.dbf"},
        {mainUnitProfile(), 3, 123456, "Zmglp_26_123456.dbf", "Zmglp_26_123456.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.profile.windowName) + ' ' + std::to_string(c.kpol));
        ChangeRegister reg(folder.dm(), folder.gauge, c.profile);
        // The kind has to be set before the names are asked for, since it selects the letter
        // before the year: v for 1, k for 2, p for 3.
        reg.setKind(c.kind);
        const ChangeSplitNames names = changeSplitNames(reg, c.kpol);
        EXPECT_EQ(names.workFile, QLatin1String(c.workFile));
        EXPECT_EQ(names.delivered, QLatin1String(c.delivered));
    }
}

// A main spending unit's register whose change table holds two units, one
// row of the first removed.
class ChangeSplit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first two rows keep the default unit, 350021; KVK 0 marks the second as removed, and
        // the third is moved to unit 350022.
        folder.addChanges(u"Zmglv_26.dbf"_qs,
                          {exchangeRow(2210, "Г-1", "2026-03-01", "100.00"),
                           exchangeRow(2240, "Г-1", "2026-03-01", "5.00", {{u"KVK"_qs, u"0"_qs}}),
                           exchangeRow(2210, "Г-2", "2026-04-01", "7.50", {{u"KPOL"_qs, u"350022"_qs}})});
        // Names unit 350021 alone, so that 350022 shows how a unit without a dictionary entry is
        // listed.
        folder.builder().addTable(u"Fpo.dbf"_qs, common::FpoFieldList(),
                                  {fixtures::Row{u"1"_qs, u"350"_qs, u""_qs, u""_qs, u""_qs, u"350021"_qs, u"26"_qs,
                                                 u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u"Центр"_qs}},
                                  dbf::kLanguageByte1251);
        reg.setKind(1);
        loadChanges(reg, kAllCertificates);
    }

    // Splits, choosing `kpol` from the list, which it records as "KPOL KVK
    // name".
    void split(int kpol)
    {
        // The number returned is the choice, and 0 means a cancel. The list is read inside the
        // callback, and `listed` grows with each call of split().
        splitChanges(reg, [this, kpol](data::MemTable &units) {
            for (int row = 0; row < units.rowCount(); ++row)
                listed << QStringList{units.value(row, u"kpol").toString(), units.value(row, u"Kvk").toString(),
                                      units.value(row, u"Npopr").toString()}
                              .join(u' ');
            return kpol;
        });
    }

    QString delivered() const { return folder.file(u"TEMP/Zmglv_26_350021.dbf"_qs); }

    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    // Built from the folder's data module and gauge, so it stays declared after `folder`: members
    // are destroyed in reverse order.
    ChangeRegister reg{folder.dm(), folder.gauge, mainUnitProfile()};
    QStringList listed;
};

TEST_F(ChangeSplit, TheUnitsLiveRowsAreDeliveredInTheExchangeLayout)
{
    split(350021);
    // The second text ends in a space because the empty name is still joined.
    EXPECT_EQ(listed, (QStringList{u"350021 350 Центр"_qs, u"350022 350 "_qs})) << "a unit once, by its live rows";
    EXPECT_EQ(messages.shown,
              QStringList{u"message: Файл індивідуальних змін кошторису "_qs + qz::nativeName(delivered())
                          + u" зформовано!"_qs});
    // The removed row of 5.00 and the other unit's 7.50 must both be absent.
    EXPECT_EQ(summary(delivered()), QStringList{u"2210|Г-1|20260301|350|100.00|0.00|Одеса"_qs});
    QStringList fields;
    for (const testsupport::DbfRead::Field &field : testsupport::readDbf(delivered()).fields)
        fields << field.name;
    QStringList layout;
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields)
        layout << field.name;
    // Compares names in order, so a missing, extra or moved field fails; types and widths are not
    // compared.
    EXPECT_EQ(fields, layout);
    EXPECT_FALSE(QFile::exists(folder.dm().workPath(u"Zmglv_26_350021.dbf"_qs))) << "the work file goes";
}

TEST_F(ChangeSplit, ACancelWritesNothingAFailedCopyIsToldWithoutTheDoneMessage)
{
    // The cancel runs before anything has made TEMP, so a missing folder shows that nothing was
    // created for it.
    split(0);
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_FALSE(QDir(folder.file(u"TEMP"_qs)).exists());

    const struct {
        const char *name;
        const char *blocker; // a folder where the copy would go, or a file where TEMP would be
        bool folder;
    } cases[] = {
        {"TEMP is a file", "TEMP", false},
        {"the copy's place is a folder", "TEMP/Zmglv_26_350021.dbf", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        // The first case leaves TEMP as a file and the second needs it as a folder, so both forms
        // are cleared before the next blocker is put in place.
        QDir(folder.file(u"TEMP"_qs)).removeRecursively();
        QFile::remove(folder.file(u"TEMP"_qs));
        const QString blocker = folder.file(QString::fromLatin1(c.blocker));
        if (c.folder)
            QDir().mkpath(blocker);
        else
            QFile(blocker).open(QIODevice::WriteOnly);
        split(350021);
        // Stops the test here if the count is wrong, since the next checks index the first
        // message.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_FALSE(messages.shown[0].contains(u"зформовано"_qs)) << messages.shown[0].toStdString();
        EXPECT_TRUE(messages.shown[0].contains(u"TEMP"_qs)) << messages.shown[0].toStdString();
    }
}

TEST_F(ChangeSplit, NothingLoadedAsksForALoad)
{
    // Undoes the load made in SetUp, while the change table itself stays on disk.
    folder.dm().dxMemZminv_gg.close();
    split(350021);
    EXPECT_EQ(messages.shown, QStringList{u"message: Потрібно завантажити дані!"_qs});
    // An empty list shows that the chooser was not called at all.
    EXPECT_TRUE(listed.isEmpty());
}

} // namespace
