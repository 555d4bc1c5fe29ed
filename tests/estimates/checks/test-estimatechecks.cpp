/*
 * Runs the checks from end to end. The fixture writes a year's tables, opens the register window
 * with runEstimateCheck as its check handler and triggers menu actions by object name; results are
 * read from the folder's previews and the recorded messages. Tables and settings are prepared
 * before the window opens, and the schedule check additionally needs the data loaded through
 * acExec. The last test goes without the window: it fills and lays out the demo folder's checks
 * directly.
 */
#include "checkfixture.h"

#include "estimates/checks/checkprotocols.h"
#include "estimates/checks/checktables.h"
#include "estimates/checks/estimatechecks.h"
#include "estimates/register/tfrmr_kosht.h"

#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/core/clock.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

namespace {

const QString kLoadFailure = u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs;

// The register over a year of the state budget whose estimate deviates from
// its plan (kept by group codes), its schedule and its special-fund schedule
// by one line each.
class EstimateCheckMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.builder().addTable(QStringLiteral("NDI/KLstt.dbf"), fixtures::KlsttFieldList(),
                                  {{u"2210"_qs, u"Предмети"_qs}}, dbf::kLanguageByte866);
        folder.dm().ADOConnection1.open();
        // Code 2210 is summed into group 5000, so its 1200.00 meets the plan's 1100.00 and
        // deviates by 100. The special fund has 300.00 and no plan row of code 12, so its whole
        // sum deviates.
        folder.addYearTable(
            kYearTable,
            {checkRow(2210, 10,
                      {{u"SUTVG"_qs, u"1200.00"_qs}, {u"SUTVSG"_qs, u"300.00"_qs}, {u"S101"_qs, u"300.00"_qs}}),
             checkRow(5000, 11, {{u"SUTVR"_qs, u"1100.00"_qs}, {u"SUTV1"_qs, u"1100.00"_qs}})});
    }

    // Kept out of SetUp so that a test can run without the schedules. The annual row repeats the
    // year table and cancels out; the plan row has 1000.00 against 1100.00, which leaves one line
    // of 100. The special fund is scheduled at 350.00 against 300.00 and deviates by 50.
    void addSchedules()
    {
        folder.addYearTable(QStringLiteral("Rvdb_26.dbf"),
                            {checkRow(2210, 10, {{u"SUTVG"_qs, u"1200.00"_qs}, {u"SUTVSG"_qs, u"300.00"_qs}}),
                             checkRow(5000, 11, {{u"SUTVR"_qs, u"1000.00"_qs}, {u"SUTV1"_qs, u"1000.00"_qs}})});
        folder.addSpecialFundSchedule({{u"750"_qs, u"3501010"_qs, u"25010100"_qs, u"350.00"_qs}});
    }

    // The window works on the fixture's folder and gauge by reference, so the test has to let it
    // go before the fixture ends; as a local of the test body it does.
    std::unique_ptr<TfrmR_Kosht> open()
    {
        EstimateRegisterWindows windows;
        windows.checks = runEstimateCheck;
        auto window = std::make_unique<TfrmR_Kosht>(folder.dm(), gauge, std::move(windows));
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    // A failed ASSERT leaves just this function, not the calling test, which goes on with its next
    // step.
    static void trigger(QWidget *window, const char *action)
    {
        auto *found = window->findChild<QAction *>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        ASSERT_TRUE(found->isEnabled()) << action;
        found->trigger();
    }

    QStringList previewTitles() const
    {
        QStringList titles;
        for (const report::LaidOutDocument &document : folder.previews)
            titles << document.title;
        return titles;
    }

    // Declared first and so destroyed last, after the message recorder and the gauge.
    CheckFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
};

TEST_F(EstimateCheckMenu, EachItemPreviewsItsProtocol)
{
    addSchedules();
    const auto window = open();

    trigger(window.get(), "miCheck1");
    ASSERT_EQ(previewTitles(), QStringList{u"ПРОТОКОЛ відхилень"_qs});
    EXPECT_EQ(linesOf(folder.previews[0], u"detail"_qs, u"deviation"_qs), QStringList{u"100"_qs});

    // The special fund's plan, then its schedule.
    trigger(window.get(), "miCheck2");
    ASSERT_EQ(previewTitles().mid(1), (QStringList{u"ПРОТОКОЛ відхилень"_qs, u"Протокол відхилення"_qs}));
    EXPECT_EQ(linesOf(folder.previews[1], u"detail"_qs, u"deviation"_qs), QStringList{u"300"_qs});
    EXPECT_EQ(linesOf(folder.previews[2], u"detail"_qs, u"deviation25010100"_qs), QStringList{u"50"_qs});

    trigger(window.get(), "miCheck3");
    // Without loaded data the schedule check asks for it and shows no preview. After acExec the
    // same item works, and the message count checked at the end stays at 1.
    EXPECT_EQ(messages.shown, QStringList{u"message: Потрібно завантажити дані!"_qs});
    trigger(window.get(), "acExec");
    trigger(window.get(), "miCheck3");
    ASSERT_EQ(previewTitles().mid(3), QStringList{u"Протокол відхилень кошторису від розпису"_qs});
    EXPECT_EQ(linesOf(folder.previews[3], u"detail"_qs, u"sutv1r_"_qs), QStringList{u"100"_qs});
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(EstimateCheckMenu, MissingSchedulesAreNamed)
{
    const auto window = open();

    // The plan protocol needs no schedule file and is still previewed; the missing special-fund
    // schedule is reported after it as an error.
    trigger(window.get(), "miCheck2");
    EXPECT_EQ(previewTitles(), QStringList{u"ПРОТОКОЛ відхилень"_qs});
    trigger(window.get(), "acExec");
    trigger(window.get(), "miCheck3");

    EXPECT_EQ(messages.shown,
              (QStringList{u"error: Перевірка кошторису на відповідність розпису витрат не можлива через "
                           u"відсутність файла розпису витрат СФ!"_qs,
                           u"error: Відсутній файл річного розпису видатків !"_qs}));
    EXPECT_EQ(folder.previews.size(), 1u);
}

// A local budget has no special-fund schedule to compare.
TEST_F(EstimateCheckMenu, LocalBudgetSkipsTheSpecialFundScheduleSilently)
{
    // The schedule files are present, so it is the kind of budget that leaves out the second
    // protocol and not a missing file.
    addSchedules();
    folder.setBudget(QStringLiteral("МБ"), QStringLiteral("ПКВМБ"));
    const auto window = open();

    trigger(window.get(), "miCheck2");

    EXPECT_EQ(previewTitles(), QStringList{u"ПРОТОКОЛ відхилень"_qs});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST_F(EstimateCheckMenu, MissingTemplateShowsTheLoadFailureAndNoProtocol)
{
    // The constructor wrote this template, so it has to be removed before the check that needs it
    // is triggered.
    QFile::remove(folder.file(QStringLiteral("ZZdbch.Dbf")));
    const auto window = open();

    trigger(window.get(), "miCheck1");

    EXPECT_EQ(messages.shown, QStringList{kLoadFailure});
    EXPECT_TRUE(folder.previews.empty());
}

} // namespace

namespace {

// The demo folder's year: its estimate deviates from each schedule by one
// line, and its removed row takes no part. The special-fund protocol also
// lists the second programme, whose special fund has no scheduled income
// code: it deviates by nothing.
TEST(DemoChecks, EachScheduleOfTheDemoYearDeviatesByOneLine)
{
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    // The year is taken from the clock and not fixed as in the other tests, so the demo tables
    // have to be those of the current year.
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = QStringLiteral("ДБ");
    dm.ADOConnection2.open();

    fillScheduleCheck(dm, 1);
    const auto schedule = layOutRvdbCheckPr(dm);
    ASSERT_TRUE(schedule);
    EXPECT_EQ(linesOf(*schedule, u"detail"_qs, u"kekv"_qs), QStringList{u"5000"_qs});
    EXPECT_EQ(linesOf(*schedule, u"detail"_qs, u"sutv12r_"_qs), QStringList{u"1 000"_qs});

    // The work table must be filled before its layout is asked for, as in the schedule check
    // above.
    fillSpecialFundCheck(dm);
    const auto special = layOutRvSfCheckPr(dm);
    ASSERT_TRUE(special);
    EXPECT_EQ(linesOf(*special, u"detail"_qs, u"deviation25010100"_qs), (QStringList{u"1 500"_qs, u"0"_qs}));
}

} // namespace
