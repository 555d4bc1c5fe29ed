#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/certificatelist.h"
#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changetables.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

enum class Source { AnnualNotices, MonthlyNotices, MinistryChanges, MainUnitChanges };

// The year table of a source, its rows holding `numbers`, in a folder of
// the ministry's or the main unit's register.
void addNumbers(ChangeFolder &folder, Source source, const QStringList &numbers)
{
    std::vector<fixtures::Row> rows;
    for (const QString &number : numbers) {
        switch (source) {
        case Source::AnnualNotices:
            rows.push_back(annualNotice({{u"NMIN"_qs, number}, {u"DTSP"_qs, u"20260301"_qs}, {u"SK"_qs, u"10"_qs}}));
            break;
        case Source::MonthlyNotices:
            rows.push_back(monthlyNotice({{u"NMIN"_qs, number}, {u"DTSP"_qs, u"20260301"_qs}, {u"SK"_qs, u"11"_qs}}));
            break;
        default:
            rows.push_back(changeRow({{u"NOM"_qs, number}, {u"DAT"_qs, u"20260301"_qs}, {u"SK"_qs, u"10"_qs}}));
        }
    }
    if (source == Source::AnnualNotices)
        folder.addAnnualNotices(u"Dvdrv_26.dbf"_qs, rows);
    else if (source == Source::MonthlyNotices)
        folder.addMonthlyNotices(u"Dvdmv_26.dbf"_qs, rows);
    else
        folder.addChanges(source == Source::MinistryChanges ? u"Zminv_26.dbf"_qs : u"Zmglv_26.dbf"_qs, rows);
}

const data::MemTable &loaded(common::Tdm &dm, Source source)
{
    if (source == Source::AnnualNotices)
        return dm.dxMemDvdrv_gg;
    return source == Source::MonthlyNotices ? dm.dxMemDvdmv_gg : dm.dxMemZminv_gg;
}

// The stored numbers a certificate box's text loads from each source, and
// the items the box offers for them.
TEST(CertificateFilter, TheBoxLoadsAllOrExactlyTheChosenNumberOfEachSource)
{
    struct Case {
        const char *name;
        Source source;
        QStringList stored;
        QString chosen;
        QStringList loaded;
        QStringList items;
    };
    const QString all = kAllCertificates;
    const Case cases[] = {
        {"all, an empty number too",
         Source::MinistryChanges,
         {u""_qs, u"Д-1"_qs},
         all,
         {u""_qs, u"Д-1"_qs},
         {all, u""_qs, u"Д-1"_qs}},
        {"all of the main unit, an empty number too",
         Source::MainUnitChanges,
         {u"Д-2"_qs, u""_qs},
         u" "_qs + all,
         {u"Д-2"_qs, u""_qs},
         {all, u""_qs, u"Д-2"_qs}},
        {"a number among longer ones sharing its start",
         Source::MinistryChanges,
         {u"Д-10"_qs, u"Д-1"_qs, u"Д-1А"_qs},
         u" Д-1 "_qs,
         {u"Д-1"_qs},
         {all, u"Д-1"_qs, u"Д-10"_qs, u"Д-1А"_qs}},
        {"a Cyrillic number in another case",
         Source::MainUnitChanges,
         {u"дов-1"_qs, u"ДОВ-1"_qs},
         u"Дов-1"_qs,
         {},
         {all, u"ДОВ-1"_qs, u"дов-1"_qs}},
        {"annual notices ignore the stored leading blanks",
         Source::AnnualNotices,
         {u"  Д-1"_qs, u"Д-12"_qs},
         u"Д-1"_qs,
         {u"  Д-1"_qs},
         {all, u"Д-1"_qs, u"Д-12"_qs}},
        {"monthly notices load by them, the box lists the number once",
         Source::MonthlyNotices,
         {u"  Д-1"_qs, u"Д-1"_qs},
         u"Д-1"_qs,
         {u"Д-1"_qs},
         {all, u"Д-1"_qs}},
        {"a number of the monthly notices alone is offered",
         Source::MonthlyNotices,
         {u"М-5"_qs},
         all,
         {u"М-5"_qs},
         {all, u"М-5"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        addNumbers(folder, c.source, c.stored);
        const bool mainUnit = c.source == Source::MainUnitChanges;
        ChangeRegister reg(folder.dm(), folder.gauge, mainUnit ? mainUnitProfile() : ministryProfile());
        chooseKind(reg, 1);

        EXPECT_EQ(certificateList(reg), c.items);
        EXPECT_TRUE(loadChangeRegister(reg, u"1 - асигнування"_qs, c.chosen));
        const QString field =
            c.source == Source::AnnualNotices || c.source == Source::MonthlyNotices ? u"NMIN"_qs : u"NOM"_qs;
        EXPECT_EQ(fieldValues(loaded(folder.dm(), c.source), field), c.loaded);
        EXPECT_EQ(messages.shown, QStringList());
    }
}

// Another program widened the number's field of a year table past the
// program's 15 characters: the box lists a longer number whole and loads it.
TEST(CertificateFilter, ANumberOfAWidenedFieldIsListedWholeAndLoaded)
{
    struct Case {
        const char *name;
        Source source;
        int width;
    };
    const Case cases[] = {
        {"the ministry's changes, NOM 20 wide", Source::MinistryChanges, 20},
        {"the ministry's changes, NOM 25 wide", Source::MinistryChanges, 25},
        {"annual notices, NMIN 20 wide", Source::AnnualNotices, 20},
        {"monthly notices, NMIN 25 wide", Source::MonthlyNotices, 25},
        {"the main unit's changes, NOM 20 wide", Source::MainUnitChanges, 20},
    };
    const QString number = u"Д-7/2026-довгий-1"_qs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        const bool notice = c.source == Source::AnnualNotices || c.source == Source::MonthlyNotices;
        const QString field = notice ? u"NMIN"_qs : u"NOM"_qs;
        if (c.source == Source::AnnualNotices)
            folder.builder().addTable(u"Dvdrv_26.dbf"_qs,
                                      testsupport::widened(fixtures::AnnualNoticeFieldList(), field, c.width),
                                      {annualNotice({{field, number}, {u"SK"_qs, u"10"_qs}})}, dbf::kLanguageByte866);
        else if (c.source == Source::MonthlyNotices)
            folder.builder().addTable(u"Dvdmv_26.dbf"_qs,
                                      testsupport::widened(fixtures::MonthlyNoticeFieldList(), field, c.width),
                                      {monthlyNotice({{field, number}, {u"SK"_qs, u"11"_qs}})}, dbf::kLanguageByte866);
        else
            folder.builder().addTable(c.source == Source::MinistryChanges ? u"Zminv_26.dbf"_qs : u"Zmglv_26.dbf"_qs,
                                      testsupport::widened(common::ChangeRowFieldList(), field, c.width),
                                      {changeRow({{field, number}, {u"SK"_qs, u"10"_qs}})}, dbf::kLanguageByte866);
        const bool mainUnit = c.source == Source::MainUnitChanges;
        ChangeRegister reg(folder.dm(), folder.gauge, mainUnit ? mainUnitProfile() : ministryProfile());
        chooseKind(reg, 1);

        EXPECT_EQ(certificateList(reg), (QStringList{kAllCertificates, number}));
        EXPECT_TRUE(loadChangeRegister(reg, u"1 - асигнування"_qs, number));
        EXPECT_EQ(fieldValues(loaded(folder.dm(), c.source), field), QStringList{number});
        EXPECT_EQ(messages.shown, QStringList());
    }
}

TEST(ChangeLoads, RowsCarryTheirRunningAndRecordNumbersAndTheGaugeIsHidden)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.addChanges(u"Zminv_26.dbf"_qs,
                      {changeRow({{u"NOM"_qs, u"Д-1"_qs}, {u"KVK"_qs, u"350"_qs}}),
                       changeRow({{u"NOM"_qs, u"Д-2"_qs}, {u"KVK"_qs, u"0"_qs}}),
                       changeRow({{u"NOM"_qs, u"Д-2"_qs}, {u"KVK"_qs, u"350"_qs}})});
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    chooseKind(reg, 1);
    const auto before = testsupport::filesUnder(folder.path());

    EXPECT_TRUE(loadChangeRegister(reg, u"1 - асигнування"_qs, u"Д-2"_qs));

    const data::MemTable &changes = folder.dm().dxMemZminv_gg;
    EXPECT_EQ(fieldValues(changes, u"RecId"_qs), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(fieldValues(changes, u"RecNo"_qs), (QStringList{u"2"_qs, u"3"_qs}));
    EXPECT_EQ(fieldValues(changes, u"KVK"_qs), (QStringList{u"0"_qs, u"350"_qs}));
    EXPECT_EQ(folder.gauge.calls,
              (QStringList{u"ShowGauge: Завантажуються зміни кошторису та помісячного плану за довідками МФУ ..."_qs,
                           u"HideGauge"_qs}));
    EXPECT_EQ(testsupport::filesUnder(folder.path()), before);
}

TEST(ChangeLoads, AnUnreadableTableIsNamedAndTheOthersStillLoad)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.addChanges(u"Zminv_26.dbf"_qs, {changeRow({{u"NOM"_qs, u"Д-1"_qs}})});
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    chooseKind(reg, 1);
    testsupport::writeFile(folder.file(u"Dvdrv_26.dbf"_qs), QByteArray("not a table"));

    EXPECT_FALSE(loadChangeRegister(reg, u"1 - асигнування"_qs, kAllCertificates));

    EXPECT_EQ(messages.shown, QStringList{u"message: Неможливо завантажити дані з файлу Dvdrv_26.dbf"_qs});
    EXPECT_FALSE(folder.dm().dxMemDvdrv_gg.isActive());
    EXPECT_EQ(folder.dm().dxMemDvdmv_gg.rowCount(), 0);
    EXPECT_EQ(fieldValues(folder.dm().dxMemZminv_gg, u"NOM"_qs), QStringList{u"Д-1"_qs});
    EXPECT_EQ(folder.gauge.calls.last(), u"HideGauge"_qs);
}

TEST(ChangeLoads, TheMainUnitsFailureIsToldAndGoesOnAndAnEmptyKindLoadsNothing)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    ChangeRegister reg(folder.dm(), folder.gauge, mainUnitProfile());
    chooseKind(reg, 1);
    testsupport::writeFile(folder.file(u"Zmglv_26.dbf"_qs), QByteArray("not a table"));

    EXPECT_ANY_THROW(loadChangeRegister(reg, u"1 - асигнування"_qs, kAllCertificates));
    EXPECT_EQ(messages.shown, QStringList{u"message: Неможливо загрузити файл \rпомилкова структура"_qs});
    EXPECT_EQ(folder.gauge.calls.last(), u"HideGauge"_qs);

    messages.shown.clear();
    EXPECT_FALSE(loadChangeRegister(reg, QString(), kAllCertificates));
    EXPECT_EQ(messages.shown, QStringList{u"message: Потрібно задати параметри відбору!"_qs});
}

TEST(ChangeRegister, PickListsTakeTheCertificatesOfTwoRowCodesWithTheUnitsName)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.builder().addTable(u"Fpo.dbf"_qs, common::FpoFieldList(),
                              {fixtures::Row{u"1"_qs, u"350"_qs, u""_qs, u""_qs, u""_qs, u"350021"_qs, u"26"_qs, u""_qs,
                                             u""_qs, u""_qs, u"ДУ Центр"_qs}},
                              dbf::kLanguageByte1251);
    folder.addChanges(u"Zmink_26.dbf"_qs,
                      {changeRow({{u"NR"_qs, u"1"_qs},
                                  {u"NOM"_qs, u"Д-1"_qs},
                                  {u"DAT"_qs, u"20260301"_qs},
                                  {u"KPOL"_qs, u"350021"_qs},
                                  {u"UTRV"_qs, u"26"_qs},
                                  {u"SK"_qs, u"20"_qs}}),
                       changeRow({{u"NR"_qs, u"1"_qs},
                                  {u"NOM"_qs, u"Д-1"_qs},
                                  {u"DAT"_qs, u"20260301"_qs},
                                  {u"KPOL"_qs, u"350021"_qs},
                                  {u"UTRV"_qs, u"26"_qs},
                                  {u"SK"_qs, u"20"_qs}}),
                       changeRow({{u"NR"_qs, u"2"_qs}, {u"NOM"_qs, u"Д-2"_qs}, {u"SK"_qs, u"22"_qs}})});
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    reg.setKind(2);

    sql::Query &list = reg.openNDov(20, 21);
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.value(u"NOM").toString(), u"Д-1"_qs);
    EXPECT_EQ(list.value(u"DAT").toString(), u"2026-03-01"_qs);

    sql::Query &units = reg.openNdKpol(20, 22);
    ASSERT_EQ(units.rowCount(), 2);
    EXPECT_EQ(units.value(0, units.columnIndex(u"Npor")).toString(), u"ДУ Центр"_qs);
    EXPECT_EQ(units.value(1, units.columnIndex(u"Npor")).toString(), QString());

    reg.qrSelNDovA.open();
    EXPECT_EQ(reg.qrSelNDovA.rowCount(), 2);
    EXPECT_EQ(reg.qrSelNDovA.value(u"OP").toLongLong(), 0);
}

} // namespace
