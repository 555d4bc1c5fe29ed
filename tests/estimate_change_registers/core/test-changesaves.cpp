#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changerows.h"
#include "estimate_change_registers/core/changetables.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

using Values = std::map<QString, QVariant>;

QVariant money(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// A change row an editor would write: the values named over these.
Values changeValues(const Values &over = {})
{
    Values values = {{u"BUDGET"_qs, u"2650100000"_qs},
                     {u"SRK"_qs, 3},
                     {u"NR"_qs, 7},
                     {u"NOM"_qs, u"15-123/456-7890"_qs},
                     {u"DAT"_qs, QDate(2026, 3, 12)},
                     {u"KVK"_qs, 350},
                     {u"KPOL"_qs, 350021},
                     {u"UTRV"_qs, 26},
                     {u"VTRV"_qs, 1},
                     {u"KPK"_qs, 3501010},
                     {u"KFK"_qs, 0},
                     {u"KEKV"_qs, 2210},
                     {u"SK"_qs, 10},
                     {u"SUTVG"_qs, money("1234.56")},
                     {u"SUTV3"_qs, money("-0.01")}};
    for (const auto &[field, value] : over)
        values[field] = value;
    return values;
}

void fill(data::MemTable &table, const Values &values)
{
    for (const auto &[field, value] : values)
        table.setFieldValue(field, value);
}

// A stored change row of the key of changeValues() with the values named.
fixtures::Row storedChange(const std::map<QString, QString> &over = {})
{
    std::map<QString, QString> values = {{u"BUDGET"_qs, u"2650100000"_qs},
                                         {u"NR"_qs, u"7"_qs},
                                         {u"NOM"_qs, u"15-123/456-7890"_qs},
                                         {u"DAT"_qs, u"20260312"_qs},
                                         {u"KVK"_qs, u"350"_qs},
                                         {u"KPOL"_qs, u"350021"_qs},
                                         {u"KPK"_qs, u"3501010"_qs},
                                         {u"KFK"_qs, u"0"_qs},
                                         {u"KEKV"_qs, u"2210"_qs},
                                         {u"SK"_qs, u"10"_qs},
                                         {u"SUTVG"_qs, u"5.00"_qs}};
    for (const auto &[field, value] : over)
        values[field] = value;
    return changeRow(values);
}

// Every value of every row of a loaded table, for comparing before and after.
QStringList snapshot(const data::MemTable &table)
{
    QStringList values;
    for (int field = 0; field < table.fieldCount(); ++field)
        values << fieldValues(table, table.field(field).name);
    return values;
}

QString text(const QByteArray &raw)
{
    return QString::fromLatin1(raw);
}

const common::YearRowKey kStoredKey(changeKeyFields(),
                                    {{u"KPOL"_qs, 350021},
                                     {u"KPK"_qs, 3501010},
                                     {u"KEKV"_qs, 2210},
                                     {u"SK"_qs, 10},
                                     {u"NR"_qs, 7},
                                     {u"NOM"_qs, u"15-123/456-7890"_qs}});

} // namespace

TEST(ChangeSaves, ANewRowLandsInTheTableOfItsRegisterAndKindWithEveryFieldAtItsWidth)
{
    struct Case {
        const ChangeProfile &profile;
        int kind;
        QString table;
    };
    const Case cases[] = {
        {ministryProfile(), 1, u"Zminv_26.dbf"_qs}, {ministryProfile(), 2, u"Zmink_26.dbf"_qs},
        {ministryProfile(), 3, u"Zminp_26.dbf"_qs}, {mainUnitProfile(), 1, u"Zmglv_26.dbf"_qs},
        {mainUnitProfile(), 2, u"Zmglk_26.dbf"_qs}, {mainUnitProfile(), 3, u"Zmglp_26.dbf"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        common::Tdm &dm = folder.dm();
        ChangeRegister reg(dm, folder.gauge, c.profile);
        chooseKind(reg, c.kind);
        loadChanges(reg, kAllCertificates);
        reg.editMode = c.profile.insertMode;
        dm.EditMode = 0; // a dictionary dialog's, which the save does not follow

        EXPECT_TRUE(documentwindows::saveYearTableRow(reg,
                                                      {.table = dm.dxMemZminv_gg,
                                                       .fill = [&] { fill(dm.dxMemZminv_gg, changeValues()); }},
                                                      reg.editMode, {}, 0));

        EXPECT_EQ(messages.shown, QStringList{u"message: Запис внесено в базу змін кошторисів !"_qs});
        const testsupport::ReadBack stored = testsupport::readBack(folder.file(c.table));
        ASSERT_EQ(stored.live.size(), 1u);
        const testsupport::RawRecord &row = stored.live.front();
        for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields)
            EXPECT_EQ(row.at(field.name).size(), field.width) << field.name.toStdString();
        EXPECT_EQ(text(row.at(u"NOM"_qs)), u"15-123/456-7890"_qs);
        EXPECT_EQ(text(row.at(u"DAT"_qs)), u"20260312"_qs);
        EXPECT_EQ(text(row.at(u"KPOL"_qs)), u"350021"_qs);
        EXPECT_EQ(text(row.at(u"SUTVG"_qs)).trimmed(), u"1234.56"_qs);
        EXPECT_EQ(text(row.at(u"SUTV3"_qs)).trimmed(), u"-0.01"_qs);
        EXPECT_EQ(text(row.at(u"SUTVSG"_qs)).trimmed(), QString()); // an empty field stays blank
        EXPECT_EQ(dm.dxMemZminv_gg.fieldValue(u"RecNo").toLongLong(), 1);
        EXPECT_EQ(dm.dxMemZminv_gg.fieldValue(u"RecId").toLongLong(), 1);
    }
}

TEST(ChangeSaves, AnUpdateThatChangesTheNumberKeepsOneRowWithItsBudgetAndKvk)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.addChanges(u"Zminv_26.dbf"_qs, {storedChange({{u"KEKV"_qs, u"2240"_qs}}), storedChange()});
    common::Tdm &dm = folder.dm();
    ChangeRegister reg(dm, folder.gauge, ministryProfile());
    loadChanges(reg, kAllCertificates);
    dm.dxMemZminv_gg.setCurrentRow(1);
    reg.editMode = 0;
    dm.EditMode = 1; // left by a dictionary dialog opened from the editor

    const Values edited = changeValues({{u"NOM"_qs, u"16-1"_qs}, {u"BUDGET"_qs, u"9999999999"_qs}, {u"KVK"_qs, 999}});
    EXPECT_TRUE(
        documentwindows::saveYearTableRow(reg,
                                          {.table = dm.dxMemZminv_gg, .fill = [&] { fill(dm.dxMemZminv_gg, edited); }},
                                          reg.editMode, changeKeyOfRow(dm.dxMemZminv_gg, 1), 0));

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    const testsupport::ReadBack stored = testsupport::readBack(folder.file(u"Zminv_26.dbf"_qs));
    ASSERT_EQ(stored.live.size(), 2u);
    const testsupport::RawRecord &row = stored.live[1];
    EXPECT_EQ(text(row.at(u"NOM"_qs)).trimmed(), u"16-1"_qs);
    EXPECT_EQ(text(row.at(u"BUDGET"_qs)), u"2650100000"_qs);
    EXPECT_EQ(text(row.at(u"KVK"_qs)), u"350"_qs);
    EXPECT_EQ(text(row.at(u"SUTVG"_qs)).trimmed(), u"1234.56"_qs);
    EXPECT_EQ(text(stored.live[0].at(u"KEKV"_qs)).trimmed(), u"2240"_qs);
}

TEST(ChangeSaves, ANoticeLandsInTheTableOfItsKindWithItsWholeNumberAndThreeDecimals)
{
    const QString number = u"МФ-123456789/12"_qs; // 15 characters
    for (int kind = 1; kind <= 3; ++kind) {
        for (const bool annual : {true, false}) {
            const QString table = QStringLiteral("%1%2_26.dbf")
                                      .arg(annual ? u"Dvdr"_qs : u"Dvdm"_qs)
                                      .arg(QStringLiteral("vkp").at(kind - 1));
            SCOPED_TRACE(table.toStdString());
            testsupport::RecordingMessages messages;
            ChangeFolder folder;
            common::Tdm &dm = folder.dm();
            ChangeRegister reg(dm, folder.gauge, ministryProfile());
            chooseKind(reg, kind);
            annual ? loadAnnualNotices(reg, kAllCertificates) : loadMonthlyNotices(reg, kAllCertificates);
            data::MemTable &rows = annual ? dm.dxMemDvdrv_gg : dm.dxMemDvdmv_gg;
            const Values values = {{u"NMIN"_qs, number},
                                   {u"DTSP"_qs, QDate(2026, 3, 12)},
                                   {u"DATVV"_qs, QDate(2026, 3, 14)},
                                   {u"KVK"_qs, 350},
                                   {u"KPK"_qs, 3501010},
                                   {u"SK"_qs, annual ? 10 : 11},
                                   {u"KEKV"_qs, 2210},
                                   {annual ? u"SUTVG"_qs : u"SUTV12"_qs, money("1234.567")}};
            const documents::WorkingRowSave save{.table = rows, .fill = [&] { fill(rows, values); }};

            EXPECT_TRUE(annual ? reg.saveAnnualNotice(save) : reg.saveMonthlyNotice(save));

            EXPECT_EQ(messages.shown, QStringList{u"message: Запис внесено в базу довідок про зміни розпису !"_qs});
            const QJsonArray stored = testsupport::readValues(folder.file(table));
            ASSERT_EQ(stored.size(), 1);
            const QJsonObject row = stored[0].toObject();
            EXPECT_EQ(row[u"KPK"].toInt(), 3501010);
            EXPECT_EQ(row[u"DTSP"].toString(), u"2026-03-12"_qs);
            EXPECT_EQ(row[u"DATVV"].toString(), u"2026-03-14"_qs);
            const testsupport::RawRecord raw = testsupport::readBack(folder.file(table)).live.at(0);
            EXPECT_EQ(text(raw.at(annual ? u"SUTVG"_qs : u"SUTV12"_qs)).trimmed(), u"1234.567"_qs);
            EXPECT_EQ(raw.at(u"NMIN"_qs).size(), 15);
        }
    }
}

TEST(ChangeSaves, ANoticeAnOlderTableCannotHoldIsRefusedWithNothingWritten)
{
    struct Case {
        const char *name;
        dbf::FieldList layout;
        Values values;
        QString refusal;
    };
    dbf::FieldList twoDecimals = fixtures::AnnualNoticeFieldList();
    for (dbf::FieldDef &field : twoDecimals.fields) {
        if (field.decimals > 0)
            field.decimals = 2;
    }
    dbf::FieldList tenCharacters = fixtures::AnnualNoticeFieldList();
    for (dbf::FieldDef &field : tenCharacters.fields) {
        if (field.name == u"NMIN")
            field.width = 10;
    }
    const Case cases[] = {
        {"a third decimal in a table of two",
         twoDecimals,
         {{u"NMIN"_qs, u"1"_qs}, {u"SUTVSG"_qs, money("0.005")}},
         u"Сума 0.005 поля SUTVSG не вміщається у файл Dvdrv_26.dbf"_qs},
        {"a 15-character number in a table of 10",
         tenCharacters,
         {{u"NMIN"_qs, u"123456789012345"_qs}},
         u"Dvdrv_26.dbf"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        folder.builder().addTable(u"Dvdrv_26.dbf"_qs, c.layout, {}, dbf::kLanguageByte866);
        common::Tdm &dm = folder.dm();
        ChangeRegister reg(dm, folder.gauge, ministryProfile());
        chooseKind(reg, 1);
        loadAnnualNotices(reg, kAllCertificates);
        const QByteArray before = testsupport::readFile(folder.file(u"Dvdrv_26.dbf"_qs));

        EXPECT_FALSE(
            reg.saveAnnualNotice({.table = dm.dxMemDvdrv_gg, .fill = [&] { fill(dm.dxMemDvdrv_gg, c.values); }}));

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].startsWith(u"error: "_qs) && messages.shown[0].contains(c.refusal))
            << messages.shown[0].toStdString();
        EXPECT_EQ(testsupport::readFile(folder.file(u"Dvdrv_26.dbf"_qs)), before);
        EXPECT_EQ(dm.dxMemDvdrv_gg.rowCount(), 0);
    }
}

TEST(ChangeSaves, ARefusedOrFailedSaveLeavesTheFileByteForByteAndTheLoadedRowAsItWas)
{
    struct Case {
        const char *name;
        std::vector<fixtures::Row> stored;
        int mode;
        common::YearRowKey oldKey;
        Values edited;
        QString shown;
        bool failWrite = false;
    };
    const Case cases[] = {
        {"a new row of a stored key",
         {storedChange()},
         1,
         {},
         changeValues(),
         u"error: У файлі Zminv_26.dbf уже є запис КПОЛ 350021, КПК 3501010, КФК 0, КЕКВ 2210, вид 10, № реєстру 7, "
         "довідка 15-123/456-7890"_qs},
        {"an old key two rows hold",
         {storedChange(), storedChange()},
         0,
         kStoredKey,
         changeValues({{u"SUTVG"_qs, 1}}),
         u"error: У файлі Zminv_26.dbf кілька записів КПОЛ 350021, КПК 3501010, КФК 0, КЕКВ 2210, вид 10, № реєстру 7, "
         "довідка 15-123/456-7890: змінити один з них не можна"_qs},
        {"a new key another row holds",
         {storedChange(), storedChange({{u"NR"_qs, u"8"_qs}})},
         0,
         kStoredKey,
         changeValues({{u"NR"_qs, 8}}),
         u"error: У файлі Zminv_26.dbf уже є запис КПОЛ 350021, КПК 3501010, КФК 0, КЕКВ 2210, вид 10, № реєстру 8, "
         "довідка 15-123/456-7890"_qs},
        {"an old key no row holds",
         {storedChange({{u"NOM"_qs, u"змінено"_qs}})},
         0,
         kStoredKey,
         changeValues(),
         u"error: У файлі Zminv_26.dbf немає запису КПОЛ 350021, КПК 3501010, КФК 0, КЕКВ 2210, вид 10, № реєстру 7, "
         "довідка 15-123/456-7890"_qs},
        {"a new row whose write fails",
         {storedChange({{u"NR"_qs, u"1"_qs}})},
         1,
         {},
         changeValues(),
         u"error: Не вдалося записати у файл"_qs,
         true},
        {"an edit whose write fails",
         {storedChange()},
         0,
         kStoredKey,
         changeValues({{u"NR"_qs, 2}}),
         u"error: Не вдалося записати у файл"_qs,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        folder.addChanges(u"Zminv_26.dbf"_qs, c.stored);
        common::Tdm &dm = folder.dm();
        ChangeRegister reg(dm, folder.gauge, ministryProfile());
        loadChanges(reg, kAllCertificates);
        dm.dxMemZminv_gg.first();
        reg.editMode = c.mode;
        const QByteArray before = testsupport::readFile(folder.file(u"Zminv_26.dbf"_qs));
        const QStringList loaded = snapshot(dm.dxMemZminv_gg);
        if (c.failWrite) // the disk refuses the write of the record count
            dbf::testhooks::countWriteError = [](const QString &) { return EIO; };

        const bool saved = documentwindows::saveYearTableRow(reg,
                                                             {.table = dm.dxMemZminv_gg,
                                                              .fill = [&] { fill(dm.dxMemZminv_gg, c.edited); }},
                                                             reg.editMode, c.oldKey, 0);
        dbf::testhooks::countWriteError = nullptr;

        EXPECT_FALSE(saved);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].startsWith(c.shown)) << messages.shown[0].toStdString();
        EXPECT_EQ(testsupport::readFile(folder.file(u"Zminv_26.dbf"_qs)), before);
        EXPECT_EQ(snapshot(dm.dxMemZminv_gg), loaded);
    }
}

TEST(ChangeSaves, TwoProcessesSavingOneNewKeyAtOnceStoreOneRow)
{
    ChangeFolder folder;
    folder.addChanges(u"Zminv_26.dbf"_qs, {});
    const QString path = folder.path();
    testsupport::Pipe start;
    const auto saver = [&] {
        start.closeWrite();
        testsupport::RecordingMessages messages;
        common::Tdm dm(common::ProgramFolders{path, path + u"/NDI"_qs});
        dm.settings.OnYear = u"2026"_qs;
        dm.ADOConnection2.open();
        ChangeRegister reg(dm, folder.gauge, ministryProfile());
        loadChanges(reg, kAllCertificates);
        reg.editMode = 1;
        start.receive(); // the end of the pipe: both go at once
        return documentwindows::saveYearTableRow(reg,
                                                 {.table = dm.dxMemZminv_gg,
                                                  .fill = [&] { fill(dm.dxMemZminv_gg, changeValues()); }},
                                                 reg.editMode, {}, 0)
            ? 0
            : 1;
    };
    testsupport::Child first("first", saver);
    testsupport::Child second("second", saver);
    start.closeRead();
    start.closeWrite();
    const int statuses[] = {first.wait(), second.wait()};

    int saved = 0;
    for (const int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status)) << testsupport::describeStatus(status);
        saved += WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(testsupport::readBack(folder.file(u"Zminv_26.dbf"_qs)).live.size(), 1u);
}
