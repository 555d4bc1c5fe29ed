/*
 * Fills a test folder with annual and monthly notices and moves window focus for the tests that
 * open an editor on them. Each row starts from one default notice and overrides only the fields
 * that set it apart. The fixture then pins the clock, so that dates taken from today can be
 * compared with fixed values.
 */
#include "noticefolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>

namespace changeeditortests {

namespace {

fixtures::Row notice(bool annual, const std::map<QString, QString> &values)
{
    std::map<QString, QString> line = {{u"BUDGET"_qs, u"9900000000"_qs},
                                       {u"DATVV"_qs, u"20260310"_qs},
                                       {u"NMIN"_qs, u"12/3"_qs},
                                       {u"DTSP"_qs, u"20260305"_qs},
                                       {u"KVK"_qs, u"350"_qs},
                                       {u"KPK"_qs, u"3501010"_qs},
                                       {u"KFK"_qs, u"0"_qs},
                                       {u"KEKV"_qs, u"2210"_qs},
                                       {u"SK"_qs, annual ? u"10"_qs : u"11"_qs}};
    // An override replaces a default or adds a field: NMIN "7" takes the place of "12/3", while
    // SUTVG has no default and is added.
    for (const auto &[field, value] : values)
        line[field] = value;
    return annual ? changetests::annualNotice(line) : changetests::monthlyNotice(line);
}

} // namespace

NoticeFolder::NoticeFolder()
{
    dm().settings.BudgetKind = u"ДБ"_qs;
    // Row order and count matter to the editor tests: a first saved line is expected at index 4,
    // after these four, and the last row carries the number and date with which the editor opens.
    folder.addAnnualNotices(
        kAnnualNotices,
        {notice(true, {{u"NMIN"_qs, u"7"_qs}, {u"DTSP"_qs, u"20260201"_qs}, {u"SUTVG"_qs, u"3.000"_qs}}),
         notice(true, {{u"NMIN"_qs, u"12/34"_qs}, {u"DTSP"_qs, u"20260304"_qs}, {u"SUTVG"_qs, u"100.000"_qs}}),
         notice(true, {{u"KEKV"_qs, u"2240"_qs}, {u"SUTVG"_qs, u"10.000"_qs}, {u"SUTVSG"_qs, u"2.000"_qs}}),
         notice(true, {{u"KVK"_qs, u"351"_qs}, {u"SUTVG"_qs, u"1000.000"_qs}})});
    folder.addMonthlyNotices(
        kMonthlyNotices,
        {notice(false, {{u"SUTVR"_qs, u"6.000"_qs}, {u"SUTV1"_qs, u"6.000"_qs}}),
         notice(false, {{u"SK"_qs, u"12"_qs}, {u"SUTVR"_qs, u"40.000"_qs}, {u"SUTV2"_qs, u"40.000"_qs}}),
         notice(false, {{u"KVK"_qs, u"351"_qs}, {u"SUTVR"_qs, u"500.000"_qs}, {u"SUTV3"_qs, u"500.000"_qs}})});
}

void showActiveWindow(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

void leaveField(QWidget *from, QWidget *to)
{
    // A field can only lose the focus if it held it first; the event loop then runs what the leave
    // check has queued.
    from->setFocus();
    to->setFocus();
    QApplication::processEvents();
}

NoticeEditorTest::NoticeEditorTest()
{
    // The folder member is already built when this body runs, so its rows cannot rely on the
    // pinned date.
    qz::setClockForTesting(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
}

NoticeEditorTest::~NoticeEditorTest()
{
    qz::resetClock();
}

} // namespace changeeditortests
