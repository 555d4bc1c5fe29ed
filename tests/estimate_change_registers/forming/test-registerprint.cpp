/*
 * Checks the two print items from the pick to the preview: acPrintKoshtZmFExecute, which forms and
 * previews the estimate register and then the special fund's, and acPrintPlanZmZfExecute, which
 * previews one plan register. The window slots are replaced by recorders, so a test reads off
 * which print was called, with what mode and how many rows. Rows are counted at the moment of the
 * call, because both estimate registers go through one work table. Other tests follow cancels,
 * lost templates, tables with several units and the progress window.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/registerprint.h"

#include "app/progresswindows.h"
#include "common/tdm.h"
#include "platform/report/pages.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"
#include "support/panelwatch.h"

#include <QFile>

using namespace estimate_change_registers;

namespace changetests {
namespace {

// The carriage return is part of the text. The prefix tells it from the refusals recorded with
// "error:".
const QString kFailure = u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs;

// The register prints record their calls with the rows of ZminrTmp they
// would show.
class RegisterPrintTest : public RegisterFormingTest {
protected:
    RegisterPrintTest()
    {
        windows.ShowR_koshtZmPr = [this](ChangeRegister &, int mode, QWidget *) { record("koshtZmPr", mode); };
        windows.ShowR_koshtZmZsfPr = [this](ChangeRegister &, int mode, QWidget *) { record("koshtZmZsfPr", mode); };
        windows.ShowR_ikoshtZmPr = [this](ChangeRegister &, QWidget *) { record("ikoshtZmPr"); };
        windows.ShowR_ikoshtZmZsfPr_DB = [this](ChangeRegister &, QWidget *) { record("ikoshtZmZsfPr_DB"); };
        windows.ShowR_ikoshtZmZsfPr_MB = [this](ChangeRegister &, QWidget *) { record("ikoshtZmZsfPr_MB"); };
        // The plan prints show another work table than the estimate prints, so they count
        // planRegisterRows and do not go through record.
        windows.ShowR_PlanZmPr = [this](ChangeRegister &, int mode, QWidget *) {
            previews << QStringLiteral("PlanZmPr %1: %2 rows").arg(mode).arg(planRegisterRows(dm()).size());
        };
        windows.ShowR_iPlanZmPr = [this](ChangeRegister &, QWidget *) {
            previews << QStringLiteral("iPlanZmPr: %1 rows").arg(planRegisterRows(dm()).size());
        };
    }

    // Mode 0 stands for a print that takes no mode and is left out of the text, as in "ikoshtZmPr:
    // 4 rows".
    void record(const char *print, int mode = 0)
    {
        QString call = QLatin1String(print);
        if (mode != 0)
            call += QStringLiteral(" %1").arg(mode);
        previews << call + QStringLiteral(": %1 rows").arg(registerRows().size());
    }

    // The fixture keeps the chosen certificate between calls, so a second print in a test starts
    // with what the first one left in it.
    void print(const CertificatePicker &chosenBy) { acPrintKoshtZmFExecute(*reg, windows, chosen, chosenBy); }
    void printPlan(const CertificatePicker &chosenBy) { acPrintPlanZmZfExecute(*reg, windows, chosenBy); }

    std::string shown() const { return previews.join(u'|').toStdString(); }

    ChangeRegisterWindows windows;
    FormedCertificate chosen;
    QStringList previews;
};

TEST_F(RegisterPrintTest, TheGroupModePreviewsBothRegistersWithTheModeOfEach)
{
    const fixtures::Row rows[] = {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00", "5.00"),
                                  registerRow(u"Д-1"_qs, 3501010, 0, 2240, "10.00")};
    // Both tables get the same rows, so the two registers differ in the mode and the gauge calls
    // alone.
    folder.addChanges(u"Zminv_26.dbf"_qs, {rows[0], rows[1]});
    folder.addChanges(u"Zmglv_26.dbf"_qs, {rows[0], rows[1]});
    struct Case {
        bool mainUnit;
        const char *previews;
        const char *gauge;
    };
    // The general fund has two codes and gives 7 rows, the special fund only the 5.00 of 2210 and
    // gives 5: each further code adds its row and its total. The gauge is opened again for the
    // second register without being hidden in between, and the main unit hides it twice at the
    // end.
    const Case cases[] = {
        {false, "koshtZmPr 2: 7 rows|koshtZmZsfPr 2: 5 rows",
         "ShowGauge: Формування даних для звіту про зміни показників річного кошторису...|ShowGauge: Формування "
         "даних для реєстру змін зведення показників спеціального фонду ...|HideGauge"},
        {true, "koshtZmPr 1: 7 rows|koshtZmZsfPr 1: 5 rows",
         "ShowGauge: Формування даних для звіту про зміни показників річного кошторису...|ShowGauge: Формування "
         "даних для реєстру змін зведення показників спеціального фонду ...|HideGauge|HideGauge"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mainUnit ? "main unit" : "ministry");
        if (c.mainUnit)
            useMainUnitRegister();
        previews.clear();
        folder.gauge.calls.clear();
        print(pick(u"Д-1"_qs));
        EXPECT_EQ(shown(), c.previews);
        EXPECT_EQ(folder.gauge.calls.join(u'|').toStdString(), c.gauge);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(RegisterPrintTest, AGeneralFundCertificateGivesTheSpecialFundPreviewNoRows)
{
    folder.addChanges(u"Zminv_26.dbf"_qs, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00")});
    // The second preview opens even with an empty register; the print does not skip it.
    print(pick(u"Д-1"_qs));
    EXPECT_EQ(shown(), "koshtZmPr 2: 5 rows|koshtZmZsfPr 2: 0 rows");
}

TEST_F(RegisterPrintTest, TheIndividualModeFormsTheOneUnitsRegister)
{
    dm().settings.Vrosp = u"інд."_qs;
    folder.addChanges(u"Zminv_26.dbf"_qs, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00")});
    struct Case {
        const char *budgetKind;
        const char *previews;
    };
    // The general fund's print comes for each budget kind. The kind chooses only the special
    // fund's print, and with an empty kind there is none. The 4 rows are three totals and one
    // code, since this register has no total of programme and code.
    const Case cases[] = {
        {"ДБ", "ikoshtZmPr: 4 rows|ikoshtZmZsfPr_DB: 4 rows"},
        {"МБ", "ikoshtZmPr: 4 rows|ikoshtZmZsfPr_MB: 4 rows"},
        {"", "ikoshtZmPr: 4 rows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.budgetKind);
        dm().settings.BudgetKind = QString::fromUtf8(c.budgetKind);
        previews.clear();
        print(pick(u"Д-1"_qs));
        EXPECT_EQ(shown(), c.previews);
        EXPECT_EQ(folder.gauge.calls.back().toStdString(), "HideGauge");
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(RegisterPrintTest, SeveralUnitsAreToldWithTheWordingOfEachRegister)
{
    dm().settings.Vrosp = u"інд."_qs;
    // The picked Д-1 belongs to one unit and Д-2 to another. The refusal still counts 2, so the
    // units are counted over the whole table, not within the certificate picked.
    const std::vector<fixtures::Row> rows = {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"),
                                             registerRow(u"Д-2"_qs, 3501010, 0, 2210, "100.00", "0.00",
                                                         {{u"KPOL"_qs, u"350012"_qs}})};
    folder.addChanges(u"Zminv_26.dbf"_qs, rows);
    folder.addChanges(u"Zmglv_26.dbf"_qs, rows);
    print(pick(u"Д-1"_qs));
    useMainUnitRegister();
    print(pick(u"Д-1"_qs));
    EXPECT_EQ(shown(), "");
    // The two registers differ in one letter of the verb, містять for the ministry and містить for
    // the main unit, so the texts have to be compared separately.
    EXPECT_EQ(messages.shown.join(u'|').toStdString(),
              "error: Зміни річного кошторису містять дані по 2 розпорядниках коштів. Звіт формуватися не буде!|"
              "error: Зміни річного кошторису містить дані по 2 розпорядниках коштів. Звіт формуватися не буде!");
}

TEST_F(RegisterPrintTest, NothingIsPreviewedAfterACancelOrAFailure)
{
    folder.addChanges(u"Zminv_26.dbf"_qs, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00")});
    struct Case {
        const char *name;
        const char *removed; // a template gone before the print
        bool cancelled;
        bool failure;
        bool emptied; // no row of the earlier run left in the register
    };
    // The templates fail at different points. Without the keys' template the register has already
    // been emptied, while in the other cases the run stops earlier and the 5 rows of the previous
    // register stay.
    const Case cases[] = {
        {"a cancelled pick", nullptr, true, false, false},
        {"the selection's template gone, the last pick confirmed", "Zmin.Dbf", false, true, false},
        {"the keys' template gone", "NDI/ZKpk.Dbf", false, true, true},
        {"the register's template gone", "Zzminr.Dbf", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A complete print comes first in each round. It shows that the files are back in place
        // and leaves a confirmed pick behind, which the failing run must not take for its own. It
        // also leaves the special fund's register with 0 rows, so the other one has to be formed
        // again before the check.
        print(pick(u"Д-1"_qs));
        ASSERT_EQ(shown(), "koshtZmPr 2: 5 rows|koshtZmZsfPr 2: 0 rows");
        // The whole-estimate register again, as a run before this one left it.
        acFormKoshtZmFV2(*reg, chosen, pick(u"Д-1"_qs));
        previews.clear();
        messages.shown.clear();
        if (c.removed)
            ASSERT_TRUE(QFile::rename(folder.file(QLatin1String(c.removed)), folder.file(u"kept.dbf"_qs)));

        print(c.cancelled ? cancel() : pick(u"Д-1"_qs));
        EXPECT_EQ(shown(), "");
        // The failure is told once, although the item has two registers to form.
        EXPECT_EQ(messages.shown.join(u'|'), c.failure ? kFailure : QString());
        EXPECT_EQ(folder.gauge.calls.back().toStdString(), "HideGauge");
        EXPECT_EQ(registerRows().size(), c.emptied ? 0 : 5);
        // The template has to return under its own name, or the complete print at the start of the
        // next round would fail.
        if (c.removed)
            ASSERT_TRUE(QFile::rename(folder.file(u"kept.dbf"_qs), folder.file(QLatin1String(c.removed))));
        // Without this the next round's first assertion would still see what this one recorded.
        previews.clear();
        messages.shown.clear();
    }
}

TEST_F(RegisterPrintTest, ThePlanItemPreviewsTheRegisterOfEachMode)
{
    const fixtures::Row row = planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "100.00");
    folder.addChanges(u"Zminv_26.dbf"_qs, {row});
    folder.addChanges(u"Zmglv_26.dbf"_qs, {row});
    struct Case {
        bool mainUnit;
        const char *mode;
        const char *previews;
    };
    const Case cases[] = {
        {false, "звед.", "PlanZmPr 2: 5 rows"},
        {true, "звед.", "PlanZmPr 1: 5 rows"},
        {false, "інд.", "iPlanZmPr: 4 rows"},
        {true, "інд.", "iPlanZmPr: 4 rows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mainUnit ? "main unit " : "ministry ") + c.mode);
        if (c.mainUnit)
            useMainUnitRegister();
        dm().settings.Vrosp = QString::fromUtf8(c.mode);
        previews.clear();
        folder.gauge.calls.clear();
        printPlan(pick(u"П-1"_qs));
        EXPECT_EQ(shown(), c.previews);
        // Both modes open the gauge with the same text and hide it once, so the text does not tell
        // which register was formed.
        EXPECT_EQ(folder.gauge.calls.join(u'|').toStdString(),
                  "ShowGauge: Формування даних для звіту про зміни розподілу показників поміс. плану ...|HideGauge");
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(RegisterPrintTest, ThePlanItemTellsEachRegistersTexts)
{
    dm().settings.Vrosp = u"інд."_qs;
    // As in the estimate's test, the second unit occurs only in the certificate that is not
    // picked.
    const std::vector<fixtures::Row> rows = {planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "100.00"),
                                             planRow(u"П-2"_qs, 3501010, 0, 2210, 11, "100.00",
                                                     {{u"KPOL"_qs, u"350012"_qs}})};
    folder.addChanges(u"Zminv_26.dbf"_qs, rows);
    folder.addChanges(u"Zmglv_26.dbf"_qs, rows);
    struct Case {
        bool mainUnit;
        int kind; // 2: no table of credits
        const char *shown;
    };
    // The verbs are the other way round from the estimate item's: here the ministry has містить
    // and the main unit містять. With kind 2 there is no table to count units in, and each
    // register has its own failure text.
    const Case cases[] = {
        {false, 1, "error: Зміни річного кошторису містить дані по 2 розпорядниках коштів. Звіт формуватися не буде!"},
        {false, 2, "message: Неможливо загрузити файл\r помилкова структура або невірні дані!"},
        {true, 1, "error: Зміни річного кошторису містять дані по 2 розпорядниках коштів. Звіт формуватися не буде!"},
        {true, 2, "message: Виникла помилка Реєстр змін (#1002)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mainUnit ? "main unit " : "ministry ") + std::to_string(c.kind));
        if (c.mainUnit)
            useMainUnitRegister();
        // Set again in each round, since useMainUnitRegister may have changed the register just
        // before.
        reg->setKind(c.kind);
        messages.shown.clear();
        folder.gauge.calls.clear();
        printPlan(pick(u"П-1"_qs));
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(messages.shown.join(u'|').toStdString(), c.shown);
        EXPECT_EQ(folder.gauge.calls.back().toStdString(), "HideGauge");
    }
}

TEST_F(RegisterPrintTest, ThePlanItemPreviewsNothingAfterACancelOrAFailure)
{
    folder.addChanges(u"Zminv_26.dbf"_qs, {planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "100.00")});
    for (const char *mode : {"звед.", "інд."}) {
        SCOPED_TRACE(mode);
        dm().settings.Vrosp = QString::fromUtf8(mode);
        printPlan(cancel());
        EXPECT_TRUE(messages.shown.isEmpty());
        // The cancel before this must pass without a message, so the file is taken away only for
        // the second call.
        ASSERT_TRUE(QFile::rename(folder.file(u"Zzminm.Dbf"_qs), folder.file(u"kept.dbf"_qs)));
        // The flag is forced to 1 to show that a confirmed pick from before does not lead to a
        // preview of a register that was not formed.
        dm().PickConfirmed = 1;
        printPlan(pick(u"П-1"_qs));
        EXPECT_EQ(messages.shown.join(u'|'), kFailure);
        ASSERT_TRUE(QFile::rename(folder.file(u"kept.dbf"_qs), folder.file(u"Zzminm.Dbf"_qs)));
        messages.shown.clear();
    }
    // Previews are not cleared between the modes, so this one check covers all four calls.
    EXPECT_EQ(shown(), "");
}

// The progress window of each forming steps aside for the preview and the
// message the prints show after it, though the prints never hide it.
TEST_F(RegisterPrintTest, TheProgressWindowStepsAsideForThePreviewAndTheMessage)
{
    folder.addChanges(u"Zminv_26.dbf"_qs, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00", "5.00")});
    // Real progress windows are needed here, as the recording gauge of the fixture has no panel
    // that could be visible.
    app::GaugeWindows progress;
    // The register is built anew because it is given its gauge at construction.
    reg = std::make_unique<ChangeRegister>(dm(), progress, ministryProfile());
    // The watch asks for the panel's visibility at each note and at each preview or message, and
    // puts the answer beside the text.
    testsupport::PanelWatch watch([&progress] { return progress.frmGauge()->isVisible(); });
    // The slots refer to the local watch and can be called only while this test runs. The note
    // comes before the window opens, so the panel is recorded once as the forming left it and once
    // under the preview.
    windows.ShowR_koshtZmPr = [&watch](ChangeRegister &, int, QWidget *) {
        watch.note(u"before the preview"_qs);
        ui::showReportPreview({u"Реєстр змін"_qs, {}, 100, {}});
    };
    windows.ShowR_koshtZmZsfPr = [&watch](ChangeRegister &, int, QWidget *) {
        watch.note(u"before the message"_qs);
        ui::messages().message(u"Інформація відсутня !"_qs);
    };

    print(pick(u"Д-1"_qs));

    // The panel is up before each window and hidden while the window shows. That it is up again
    // before the message shows that the second forming brought it back after the preview.
    EXPECT_EQ(watch.seen.join(u'|').toStdString(),
              "before the preview / panel up|preview: Реєстр змін / panel hidden|before the message / panel up|"
              "message: Інформація відсутня ! / panel hidden");
    // After the whole print the panel must be gone for good, not just set aside for the last
    // message.
    EXPECT_FALSE(progress.frmGauge()->isVisible());
}

} // namespace
} // namespace changetests
