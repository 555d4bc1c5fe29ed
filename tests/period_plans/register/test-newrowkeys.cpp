// The keys of a new row, the same in both plan registers: Ins opens the
// yearly editor and Ctrl+V the monthly one of the code in the box, and only
// of a code among its choices.

#include "period_plans/planfixture.h"
#include "period_plans/register/openedwindows.h"

#include "period_plans/core/planloads.h"
#include "period_plans/core/plantables.h"
#include "period_plans/register/tfrmr_planv.h"
#include "period_plans/register/tfrmr_planvzm.h"

#include "common/tablelayouts.h"
#include "platform/ui/ellipsisedit.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

// One register under test: the name ends up in the test's name, and open builds the dialog over a
// folder's data with the window callbacks it is given. The caller owns the dialog.
struct Register {
    const char *name;
    std::function<std::unique_ptr<QDialog>(PlanFolder &, common::GaugeService &, PlanRegisterWindows)> open;
};

// Runs once for each register listed at the end, with a new folder and new recorders every time.
class NewRowKeys : public ::testing::TestWithParam<Register> {
protected:
    PlanFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
};

TEST_P(NewRowKeys, NeedAChosenCodeAndActFromTheBox)
{
    OpenedWindows windows;
    // Declared after the recorder and so destroyed before it, since the callbacks inside the
    // dialog point back at `windows`.
    const std::unique_ptr<QDialog> window = GetParam().open(folder, gauge, windows.windows(folder.dm()));
    window->show();
    // hasFocus() below is true only in an active window, so the window has to be on the screen
    // before keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *box = window->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs);
    const QString needed = QStringLiteral("message: ") + QString::fromUtf16(kKekvbNeeded);
    struct Case {
        const char *name;
        const char *code;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList shown;
        QStringList opened;
    };
    // A new row is mode 1 in both editors; the yearly one has 7 codes to offer and the monthly one
    // 2. With " 2282" the register must read 2282 while the box keeps its leading blank. 2210 is
    // not among the choices, so it gets the same message as blanks and no editor.
    const Case cases[] = {
        {"Ins on blanks", "    ", Qt::Key_Insert, Qt::NoModifier, {needed}, {}},
        {"Ctrl+V on blanks", "    ", Qt::Key_V, Qt::ControlModifier, {needed}, {}},
        {"Ins on a code outside the choices", "2210", Qt::Key_Insert, Qt::NoModifier, {needed}, {}},
        {"Ctrl+V on a code outside the choices", "2210", Qt::Key_V, Qt::ControlModifier, {needed}, {}},
        {"Ins on a choice",
         "2281",
         Qt::Key_Insert,
         Qt::NoModifier,
         {},
         {u"yearly 1 KEKVB 2281, 7 codes, EditMode 1"_qs}},
        {"Ctrl+V on a choice",
         " 2282",
         Qt::Key_V,
         Qt::ControlModifier,
         {},
         {u"monthly 1 KEKVB 2282, 2 codes, EditMode 1"_qs}},
    };
    // One dialog serves the cases in turn, so both records are emptied first; a line left by the
    // case before would fail the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        windows.opened.clear();
        box->setText(QString::fromUtf8(c.code));
        box->setFocus();
        QTest::keyClick(box, c.key, c.modifiers);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(windows.opened, c.opened);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.code)) << "the box keeps its text, nothing pasted";
        EXPECT_TRUE(box->hasFocus());
    }
}

// The last argument ends the test names with the register, as in
// NeedAChosenCodeAndActFromTheBox/PlanOfUse. Such names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Registers, NewRowKeys,
    ::testing::Values(Register{"PlanOfUse",
                               [](PlanFolder &folder, common::GaugeService &gauge, PlanRegisterWindows windows) {
                                   return std::unique_ptr<QDialog>(
                                       std::make_unique<TfrmR_PlanV>(folder.dm(), gauge, std::move(windows)));
                               }},
                      // On the working year's change table, made empty as the register's
                      // command makes it.
                      Register{"Changes",
                               [](PlanFolder &folder, common::GaugeService &gauge, PlanRegisterWindows windows) {
                                   makePlanTable(folder.dm(), kChangeTable, common::PlanChangeFieldList());
                                   return std::unique_ptr<QDialog>(
                                       std::make_unique<TfrmR_PlanvZm>(folder.dm(), gauge, std::move(windows)));
                               }}),
    [](const ::testing::TestParamInfo<Register> &info) { return std::string(info.param.name); });

} // namespace
