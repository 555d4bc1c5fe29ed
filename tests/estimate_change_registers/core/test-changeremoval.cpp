#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeremoval.h"

#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

enum class Sheet { AnnualNotices, MonthlyNotices, MinistryChanges, MainUnitChanges };

struct SheetCase {
    const char *name;
    Sheet sheet;
    QString table;
    QString question;
};

const SheetCase kSheets[] = {
    {"annual notices", Sheet::AnnualNotices, u"Dvdrv_26.dbf"_qs,
     u"Ви бажаєте вилучити запис \rз бази змін кошторису та плану асигнувань за довідками Мінфіну ?"_qs},
    {"monthly notices", Sheet::MonthlyNotices, u"Dvdmv_26.dbf"_qs,
     u"Ви бажаєте вилучити запис \rз бази довідок Мінфіну про зміни помісячного плану ?"_qs},
    {"the ministry's changes", Sheet::MinistryChanges, u"Zminv_26.dbf"_qs,
     u"Ви бажаєте вилучити запис\rз бази змін річного кошторису та помісячного плану ?"_qs},
    {"the main unit's changes", Sheet::MainUnitChanges, u"Zmglv_26.dbf"_qs,
     u"Ви бажаєте вилучити запис\r з бази з бази змін кошторису та плану асигнувань за довідками ГРК ?"_qs},
};

// A folder whose sheet holds `rows` stored lines of one key (each of KVK
// `kvk`) and a line of another key, loaded into a register of the sheet.
struct LoadedSheet {
    explicit LoadedSheet(const SheetCase &c, int rows = 1, const QString &kvk = u"350"_qs)
        : sheet(c.sheet)
    {
        const std::map<QString, QString> codes = {{u"KVK"_qs, kvk},
                                                  {u"KPK"_qs, u"3501010"_qs},
                                                  {u"KFK"_qs, u"0"_qs},
                                                  {u"KEKV"_qs, u"2210"_qs}};
        std::vector<fixtures::Row> stored;
        for (int i = 0; i <= rows; ++i) {
            std::map<QString, QString> values = codes;
            if (i == rows)
                values[u"KEKV"_qs] = u"2240"_qs; // another key, which stays
            if (c.sheet == Sheet::AnnualNotices || c.sheet == Sheet::MonthlyNotices) {
                values[u"NMIN"_qs] = u"МФ-15"_qs;
                values[u"SK"_qs] = c.sheet == Sheet::AnnualNotices ? u"10"_qs : u"11"_qs;
            } else {
                values[u"NOM"_qs] = u"Д-15"_qs;
                values[u"NR"_qs] = u"3"_qs;
                values[u"KPOL"_qs] = u"350021"_qs;
                values[u"SK"_qs] = u"10"_qs;
            }
            if (c.sheet == Sheet::AnnualNotices)
                stored.push_back(annualNotice(values));
            else if (c.sheet == Sheet::MonthlyNotices)
                stored.push_back(monthlyNotice(values));
            else
                stored.push_back(changeRow(values));
        }
        if (c.sheet == Sheet::AnnualNotices)
            folder.addAnnualNotices(c.table, stored);
        else if (c.sheet == Sheet::MonthlyNotices)
            folder.addMonthlyNotices(c.table, stored);
        else
            folder.addChanges(c.table, stored);
        reg =
            std::make_unique<ChangeRegister>(folder.dm(), folder.gauge,
                                             c.sheet == Sheet::MainUnitChanges ? mainUnitProfile() : ministryProfile());
        load();
    }

    void load()
    {
        if (sheet == Sheet::AnnualNotices)
            loadAnnualNotices(*reg, kAllCertificates);
        else if (sheet == Sheet::MonthlyNotices)
            loadMonthlyNotices(*reg, kAllCertificates);
        else
            loadChanges(*reg, kAllCertificates);
    }
    data::MemTable &rows()
    {
        common::Tdm &dm = folder.dm();
        if (sheet == Sheet::AnnualNotices)
            return dm.dxMemDvdrv_gg;
        return sheet == Sheet::MonthlyNotices ? dm.dxMemDvdmv_gg : dm.dxMemZminv_gg;
    }
    bool remove()
    {
        if (sheet == Sheet::AnnualNotices)
            return removeAnnualNotice(*reg);
        return sheet == Sheet::MonthlyNotices ? removeMonthlyNotice(*reg) : removeChange(*reg);
    }

    Sheet sheet;
    ChangeFolder folder;
    std::unique_ptr<ChangeRegister> reg;
};

} // namespace

TEST(ChangeRemoval, YesMarksAndDeletesEveryStoredLineOfTheKeyAndTheLoadedRowShowsItRemoved)
{
    for (const SheetCase &c : kSheets) {
        for (const int entered : {1, 2}) { // a line entered twice goes in one step
            SCOPED_TRACE(c.name + std::string(" entered ") + std::to_string(entered));
            testsupport::RecordingMessages messages;
            messages.answers = {true};
            LoadedSheet sheet(c, entered);

            EXPECT_TRUE(sheet.remove());

            EXPECT_EQ(messages.shown, QStringList{u"question: "_qs + c.question});
            EXPECT_EQ(fieldValues(sheet.rows(), u"KVK"_qs).first(), u"0"_qs);
            EXPECT_EQ(sheet.rows().rowCount(), entered + 1); // shown until the next load
            const testsupport::ReadBack stored = testsupport::readBack(sheet.folder.file(c.table));
            ASSERT_EQ(stored.deleted.size(), size_t(entered));
            for (const testsupport::RawRecord &record : stored.deleted)
                EXPECT_EQ(record.at(u"KVK"_qs).trimmed(), "0");
            ASSERT_EQ(stored.live.size(), 1u);
            EXPECT_EQ(stored.live[0].at(u"KVK"_qs).trimmed(), "350");
            sheet.load();
            EXPECT_EQ(fieldValues(sheet.rows(), u"KEKV"_qs), QStringList{u"2240"_qs});
        }
    }
}

TEST(ChangeRemoval, NoARemovedRowOrNoRowAsksOrChangesNothingElse)
{
    struct Case {
        const char *name;
        QString kvk;
        bool answer;
        bool emptySheet;
        bool asked;
    };
    const Case cases[] = {
        {"No", u"350"_qs, false, false, true},
        {"a removed row", u"0"_qs, true, false, false},
        {"a sheet at its end", u"350"_qs, true, true, false},
    };
    for (const SheetCase &sheetCase : kSheets) {
        for (const Case &c : cases) {
            SCOPED_TRACE(sheetCase.name + std::string(": ") + c.name);
            testsupport::RecordingMessages messages;
            messages.answers = {c.answer};
            LoadedSheet sheet(sheetCase, 1, c.kvk);
            if (c.emptySheet)
                sheet.rows().close();
            const QByteArray before = testsupport::readFile(sheet.folder.file(sheetCase.table));

            EXPECT_FALSE(sheet.remove());

            EXPECT_EQ(messages.shown.size(), c.asked ? 1 : 0);
            EXPECT_EQ(testsupport::readFile(sheet.folder.file(sheetCase.table)), before);
        }
    }
}

TEST(ChangeRemoval, AMonthlyNoticeStoredWithItsKpkIsFoundWhateverTheBudgetsKind)
{
    for (const char *kind : {"ПКВМБ", "ТКВМБ"}) {
        testsupport::RecordingMessages messages;
        messages.answers = {true};
        LoadedSheet sheet(kSheets[1]);
        sheet.folder.dm().settings.BudgetVidB = QString::fromUtf8(kind);

        EXPECT_TRUE(sheet.remove()) << kind;

        EXPECT_EQ(testsupport::readBack(sheet.folder.file(u"Dvdmv_26.dbf"_qs)).deleted.size(), 1u) << kind;
    }
}

TEST(ChangeRemoval, AFailureIsShownAndLeavesTheFileAndTheLoadedRowAsTheyWere)
{
    for (const SheetCase &c : kSheets) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        messages.answers = {true};
        LoadedSheet sheet(c);
        const QByteArray before = testsupport::readFile(sheet.folder.file(c.table));
        documents::testhooks::afterRemovalStep = [](int step) {
            if (step == 1)
                throw std::runtime_error("диск недоступний");
        };

        const bool removed = sheet.remove();
        documents::testhooks::afterRemovalStep = nullptr;

        EXPECT_FALSE(removed);
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_TRUE(messages.shown[1].contains(u"диск недоступний"_qs)) << messages.shown[1].toStdString();
        EXPECT_EQ(testsupport::readFile(sheet.folder.file(c.table)), before);
        EXPECT_EQ(fieldValues(sheet.rows(), u"KVK"_qs).first(), u"350"_qs);
    }
}
