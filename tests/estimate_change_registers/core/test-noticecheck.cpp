/*
 * Checks the comparison of a certificate's change rows with its notices. The fixture writes one
 * change table and two notice tables, then loads the change rows; a test puts the current row on
 * one of them and calls fillNoticeCheck, or acCheckZmR, which also opens a protocol window. The SK
 * of the current row decides between the annual and the monthly work table. Results are read back
 * from the work files on disk, and messages are caught by a recorder instead of being shown.
 */
#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/core/noticecheck.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include <QDate>
#include <QFile>
#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

// The certificate 15/3 of 1 March 2026 of department 350: change rows of
// each kind, one of another department, and one of a certificate without
// a notice.
std::map<QString, QString> change(const char *nom, const char *kvk, const char *sk, const char *kekv)
{
    // No amount is set here; each row adds its own through with(), so an amount in a result can be
    // traced to one source row.
    return {{u"BUDGET"_qs, u"0100000000"_qs},
            {u"SRK"_qs, u"2"_qs},
            {u"NR"_qs, u"3"_qs},
            {u"NOM"_qs, QString::fromLatin1(nom)},
            {u"DAT"_qs, u"20260301"_qs},
            {u"KVK"_qs, QString::fromLatin1(kvk)},
            {u"KPOL"_qs, u"350021"_qs},
            {u"UTRV"_qs, u"26"_qs},
            {u"VTRV"_qs, u"1"_qs},
            {u"KPK"_qs, u"3501010"_qs},
            {u"KFK"_qs, u"0"_qs},
            {u"KEKV"_qs, QString::fromLatin1(kekv)},
            {u"SK"_qs, QString::fromLatin1(sk)}};
}

// A notice carries the certificate's number in NMIN and its date in DTSP, where a change row has
// NOM and DAT. Number and department are fixed, so notices differ by date, row code and KEKV.
std::map<QString, QString> notice(const char *date, const char *sk, const char *kekv)
{
    return {{u"BUDGET"_qs, u"0100000000"_qs},
            {u"NMIN"_qs, u"15/3"_qs},
            {u"DTSP"_qs, QString::fromLatin1(date)},
            {u"KVK"_qs, u"350"_qs},
            {u"KPK"_qs, u"3501010"_qs},
            {u"KFK"_qs, u"0"_qs},
            {u"KEKV"_qs, QString::fromLatin1(kekv)},
            {u"SK"_qs, QString::fromLatin1(sk)}};
}

// The first map is taken by value, so the caller's map stays as it was; a field in both maps takes
// the value from `more`.
std::map<QString, QString> with(std::map<QString, QString> values, const std::map<QString, QString> &more)
{
    for (const auto &[field, value] : more)
        values[field] = value;
    return values;
}

// The loaded change rows, in the order the table holds them.
enum ChangeRow { Annual, OtherDepartment, Monthly, OtherMonthly, WithoutNotice };

// Holds the folder, the register and the recorder shared by the tests. GoogleTest builds a new
// object for each test, so files removed in one are back in the next.
class NoticeCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of these rows is the contract behind the ChangeRow enum: a row added in the
        // middle shifts the numbers given to setCurrentRow. The rows of department 351 and of SK
        // 12 are there to be left out of the results.
        folder.addChanges(u"Zminv_26.dbf"_qs,
                          {changeRow(with(change("15/3", "350", "10", "2210"),
                                          {{u"SUTVG"_qs, u"12345.00"_qs}, {u"SUTVSG"_qs, u"0.50"_qs}})),
                           changeRow(with(change("15/3", "351", "10", "2210"), {{u"SUTVG"_qs, u"7.00"_qs}})),
                           changeRow(with(change("15/3", "350", "11", "2210"),
                                          {{u"SUTVR"_qs, u"100.00"_qs}, {u"SUTV3"_qs, u"100.00"_qs}})),
                           changeRow(with(change("15/3", "350", "12", "2210"), {{u"SUTVR"_qs, u"9.00"_qs}})),
                           changeRow(change(" 7/1", "350", "10", "2240"))});
        // Notices hold thousands and change rows hryvnias: 12.345 here stands against 12345.00
        // there, and 0.001 becomes 1.00. Two notices share the full key and both must come
        // through, while the third, dated a day later, must not.
        folder.addAnnualNotices(u"Dvdrv_26.dbf"_qs,
                                {annualNotice(with(notice("20260301", "10", "2210"),
                                                   {{u"SUTVG"_qs, u"12.345"_qs}, {u"SUTVSG"_qs, u"0.001"_qs}})),
                                 annualNotice(with(notice("20260301", "10", "2210"), {{u"SUTVG"_qs, u"1.5"_qs}})),
                                 annualNotice(with(notice("20260302", "10", "2210"), {{u"SUTVG"_qs, u"99"_qs}}))});
        // The second notice differs from the first in its row code, 12 instead of 11, and so must
        // stay out when the current row has SK 11.
        folder.addMonthlyNotices(u"Dvdmv_26.dbf"_qs,
                                 {monthlyNotice(with(notice("20260301", "11", "2210"),
                                                     {{u"SUTVR"_qs, u"0.1"_qs}, {u"SUTV3"_qs, u"0.1"_qs}})),
                                  monthlyNotice(with(notice("20260301", "12", "2210"), {{u"SUTVR"_qs, u"0.009"_qs}}))});
        // The kind is set before loading, since it decides which year table is read: kind 1 means
        // Zminv_26.dbf.
        reg.setKind(1);
        loadChanges(reg, kAllCertificates);
    }

    // Each record of a work table as "KPOL SRK NR KVK SK KEKV amounts...".
    QStringList records(const QString &table, const QStringList &amounts)
    {
        QStringList lines;
        for (const QJsonValue &value : testsupport::readValues(folder.dm().workPath(table))) {
            const QJsonObject record = value.toObject();
            QStringList fields;
            for (const char *code : {"KPOL", "SRK", "NR", "KVK", "SK", "KEKV"}) {
                const QJsonValue field = record[QLatin1String(code)];
                // A null is printed as a word to keep it apart from zero. The notice records need
                // this: their KPOL and SRK are 0, but their NR is null.
                fields << (field.isNull() ? u"null"_qs : QString::number(field.toInteger()));
            }
            // Number and date stand between the codes and the amounts in each line.
            fields << record[u"NOM"_qs].toString() << record[u"DAT"_qs].toString();
            for (const QString &amount : amounts)
                fields << QString::number(record[amount].toDouble(), 'f', 2);
            lines << fields.join(u' ');
        }
        return lines;
    }

    // Members are built in the order they are declared, and the register takes the folder's data
    // module, so the folder has to come first.
    ChangeFolder folder;
    ChangeRegister reg{folder.dm(), folder.gauge, ministryProfile()};
    testsupport::RecordingMessages messages;
};

TEST_F(NoticeCheck, TheNoticeAndTheCertificatesRowsGoIntoTheTableOfTheRowCode)
{
    // In the expected records the notices come first, recognisable by KPOL 0, and the change row
    // with KPOL 350021 follows. The annual amounts in SUTVSGR differ on purpose, 1.00 from the
    // notice and 0.50 from the change row, so a record built from the wrong source shows.
    const struct {
        const char *name;
        ChangeRow row;
        NoticeCheckTable filled;
        const char *table;
        QStringList amounts;
        QStringList records;
    } cases[] = {
        {"annual: both notices of the key, in hryvnias, then the department's change row",
         Annual,
         NoticeCheckTable::Annual,
         "ZmChRTmp.Dbf",
         {u"SUTVGR"_qs, u"SUTVSGR"_qs},
         {u"0 0 null 350 10 2210 15/3 2026-03-01 12345.00 1.00"_qs,
          u"0 0 null 350 10 2210 15/3 2026-03-01 1500.00 0.00"_qs,
          u"350021 2 3 350 10 2210 15/3 2026-03-01 12345.00 0.50"_qs}},
        {"monthly: the notices and the rows of its row code only",
         Monthly,
         NoticeCheckTable::Monthly,
         "ZmChMTmp.Dbf",
         {u"SUTVRR"_qs, u"SUTV2R"_qs, u"SUTV3R"_qs},
         {u"0 0 null 350 11 2210 15/3 2026-03-01 100.00 0.00 100.00"_qs,
          u"350021 2 3 350 11 2210 15/3 2026-03-01 100.00 0.00 100.00"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dm().dxMemZminv_gg.setCurrentRow(c.row);
        // The returned value says which table was filled, and the file of that table is read right
        // after to confirm it.
        EXPECT_EQ(fillNoticeCheck(reg), c.filled);
        EXPECT_EQ(records(QString::fromLatin1(c.table), c.amounts), c.records);
    }
    // A successful fill shows no message.
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(NoticeCheck, ACertificateWithoutANoticeIsNamedAndNothingIsWritten)
{
    // The number of this row is stored as " 7/1" with a leading space, yet the message below gives
    // it as №7/1, without the space.
    folder.dm().dxMemZminv_gg.setCurrentRow(WithoutNotice);
    EXPECT_EQ(fillNoticeCheck(reg), NoticeCheckTable::None);
    // The date is formatted with the default locale, as the message has it, so the expected text
    // follows the machine's settings.
    const QString date = QLocale().toString(QDate(2026, 3, 1), QLocale::ShortFormat);
    EXPECT_EQ(messages.shown,
              QStringList{u"message: Звірка змін з довідкою не виконується із-за відсутності довідки №7/1 від "_qs
                          + date + u" по КВК 350 !"_qs});
    // The row has SK 10, so this annual work file is the one a fill would have written.
    EXPECT_FALSE(QFile::exists(folder.dm().workPath(u"ZmChRTmp.Dbf"_qs)));
}

TEST_F(NoticeCheck, TheProtocolOfTheRowCodeOpensOnlyOnACompleteTable)
{
    QStringList opened;
    ChangeRegisterWindows windows;
    // The window functions only note their names, so the test sees which protocol would open
    // without creating a widget.
    windows.ShowChZmDovRPr = [&opened](ChangeRegister &, QWidget *) { opened << u"ShowChZmDovRPr"_qs; };
    windows.ShowChZmDovMPr = [&opened](ChangeRegister &, QWidget *) { opened << u"ShowChZmDovMPr"_qs; };
    // Removed files stay removed for the cases that follow, so the order matters: the first three
    // need a complete folder, and the last one is monthly because the annual template is already
    // gone by then.
    const struct {
        const char *name;
        ChangeRow row;
        const char *removed; // a file taken away first
        QStringList opened;
        const char *shown; // the start of the message
    } cases[] = {
        {"annual", Annual, nullptr, {u"ShowChZmDovRPr"_qs}, nullptr},
        {"monthly", Monthly, nullptr, {u"ShowChZmDovMPr"_qs}, nullptr},
        {"no notice", WithoutNotice, nullptr, {}, "message: Звірка змін"},
        {"no template", Annual, "ZmChR.Dbf", {}, "error: "},
        {"no notice table", Monthly, "Dvdmv_26.dbf", {}, "error: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // The recorder belongs to the fixture and would otherwise carry the message of one case
        // into the next.
        messages.shown.clear();
        if (c.removed)
            QFile::remove(folder.file(QString::fromLatin1(c.removed)));
        folder.dm().dxMemZminv_gg.setCurrentRow(c.row);
        acCheckZmR(reg, windows, nullptr);
        EXPECT_EQ(opened, c.opened);
        if (!c.shown) {
            EXPECT_EQ(messages.shown, QStringList());
            continue;
        }
        // A fatal check, because the next lines read the first message by index.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].startsWith(QString::fromUtf8(c.shown))) << messages.shown[0].toStdString();
        // The error has to name the file that is missing, in whatever case it spells it.
        if (c.removed)
            EXPECT_TRUE(messages.shown[0].contains(QString::fromLatin1(c.removed), Qt::CaseInsensitive))
                << messages.shown[0].toStdString();
    }
}

TEST_F(NoticeCheck, NothingLoadedAsksForALoad)
{
    // Closing the table stands for a register that was never loaded. The result is None again, as
    // for a missing notice, so only the message tells the two apart.
    folder.dm().dxMemZminv_gg.close();
    EXPECT_EQ(fillNoticeCheck(reg), NoticeCheckTable::None);
    EXPECT_EQ(messages.shown, QStringList{u"message: Потрібно завантажити дані!"_qs});
}

} // namespace
