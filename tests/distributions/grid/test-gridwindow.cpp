/*
 * Drives the register's window by its actions and its grid, to show that the window passes cell
 * edits, removal, marking and picks on to the row correction. OpenRegister puts the window over an
 * empty GridFolder, starts a new register and stores the rows under the window's own register. The
 * tests then trigger actions by object name and look at the row status in dxMemR_DR, the recorded
 * messages and "Vdd.dbf".
 */
#include "distributions/grid/gridfixture.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/register/distributionwindows.h"
#include "distributions/register/tfrmr_distrib.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "support/dbfreadback.h"

#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using distributiontests::GridFolder;
using distributiontests::GridRow;

// An ASSERT leaves just this function, so with an unknown action name the calling test is marked
// failed but goes on.
void trigger(distributions::TfrmR_Distrib &window, const char *action)
{
    QAction *found = window.findChild<QAction *>(QLatin1String(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// The register in the new state over the rows, with the picks given.
class OpenRegister {
public:
    // The folder starts without rows because they must belong to the register that acNew begins in
    // the window, not to the folder's own. They are stored after that action for the same reason.
    OpenRegister(const std::vector<GridRow> &rows, distributions::RowPicks picks = distributions::dictionaryRowPicks())
        : folder({}),
          window(folder.dm(), distributions::DistributionWindows{.picks = std::move(picks)})
    {
        window.openRegister();
        trigger(window, "acNew");
        distributiontests::storeRows(window.distributionRegister(), rows);
        folder.messages.shown.clear();
        grid = window.findChild<ui::DataGrid *>(QStringLiteral("cxGrid1"));
    }

    bool type(int row, const char *column, const QVariant &value)
    {
        QAbstractItemModel *model = grid->view()->model();
        return model->setData(model->index(row, grid->columnIndex(QString::fromLatin1(column))), value, Qt::EditRole);
    }
    int status(int row) { return documents::statusAt(folder.dm().dxMemR_DR, row, u"Kvkd"); }

    // Declared before the window, which is built over folder.dm(): the data module then exists
    // first and is destroyed last.
    GridFolder folder;
    distributions::TfrmR_Distrib window;
    ui::DataGrid *grid = nullptr;
};

// The economic codes in the dictionary are 2210 and 2240, so 9999 is refused. The first \r of the
// message ends the row prefix and the second begins the text of the rule.
TEST(DistributionGridWindow, RefusedCellShowsItsBoxAndKeepsItsValue)
{
    OpenRegister open({GridRow{}});
    EXPECT_FALSE(open.type(0, "Kekv", QStringLiteral("9999")));
    EXPECT_EQ(open.folder.messages.shown,
              QStringList{QStringLiteral("error: Запис №1\r\rВведений КЕКВ відсутній в довіднику!")});
    QAbstractItemModel *model = open.grid->view()->model();
    EXPECT_EQ(model->index(0, open.grid->columnIndex(u"Kekv")).data().toString(), QStringLiteral("2210"));
}

TEST(DistributionGridWindow, MarkAllSkipsRemovedRowsAndDoubleClickToggles)
{
    OpenRegister open({GridRow{}, GridRow{.kpol = 200}, GridRow{.kekv = 2240}});
    // Deletion takes the current row, and the queued answer confirms its question.
    open.folder.dm().dxMemR_DR.setCurrentRow(1);
    open.folder.messages.answers = {true};
    trigger(open.window, "acDeleteRecord");
    ASSERT_EQ(open.status(1), documents::op::Deleted);

    trigger(open.window, "acMarkAllRecords");
    EXPECT_EQ(open.status(0), documents::op::Marked);
    EXPECT_EQ(open.status(1), documents::op::Deleted);
    EXPECT_EQ(open.status(2), documents::op::Marked);

    // Row 0 was marked by the action above, so the double click takes it back to Stored; row 2 is
    // left for acUnmarkAllRecords to clear.
    emit open.grid->doubleClicked(0);
    EXPECT_EQ(open.status(0), documents::op::Stored);
    trigger(open.window, "acUnmarkAllRecords");
    EXPECT_EQ(open.status(2), documents::op::Stored);
    EXPECT_EQ(open.status(1), documents::op::Deleted);
}

TEST(DistributionGridWindow, FailedDeleteIsShownAndTheRowStaysActive)
{
    OpenRegister open({GridRow{}});
    documents::testhooks::afterRemovalStep = [](int step) {
        if (step == 1)
            throw std::runtime_error("запис зайнятий");
    };
    open.folder.messages.answers = {true};
    trigger(open.window, "acDeleteRecord");
    // The hook is global and would break removals in later tests, so it is cleared before the
    // checks.
    documents::testhooks::afterRemovalStep = nullptr;
    // The confirmation question is recorded too, so the error is looked for at the end of the
    // list.
    EXPECT_EQ(open.folder.messages.shown.last(), QStringLiteral("error: запис зайнятий"));
    EXPECT_EQ(open.status(0), documents::op::Stored);
    EXPECT_EQ(testsupport::readBack(open.folder.file(QStringLiteral("Vdd.dbf"))).live.size(), 1u);
}

TEST(DistributionGridWindow, ScriptedPickWritesOnlyWhenConfirmed)
{
    int confirmed = 0;
    distributions::RowPicks picks = distributions::dictionaryRowPicks();
    // Returns "30" whether or not it is confirmed, so PickConfirmed alone decides if the editor
    // gets a value. The counter is captured by reference, which lets the test switch the answer
    // after the window has taken its picks.
    picks.utrv = [&confirmed](common::Tdm &dm, const QString &) {
        dm.PickConfirmed = confirmed;
        return QStringLiteral("30");
    };
    OpenRegister open({GridRow{}}, picks);
    const auto pick = [&open]() -> std::optional<QVariant> {
        const ui::GridColumn &column = open.grid->columns().at(std::size_t(open.grid->columnIndex(u"Utrv")));
        return column.editor.pick(QStringLiteral("26"));
    };
    EXPECT_FALSE(pick().has_value()) << "a cancelled pick";
    confirmed = 1;
    const std::optional<QVariant> picked = pick();
    ASSERT_TRUE(picked.has_value());
    // The pick yields a value without storing it; writing the code to the file and the office name
    // to Nob is the work of this edit.
    EXPECT_TRUE(open.type(0, "Utrv", *picked));
    EXPECT_EQ(open.folder.stored(0, "UTRV"), QStringLiteral("30"));
    EXPECT_EQ(open.folder.dm().dxMemR_DR.value(0, u"Nob").toString(), QStringLiteral("ГУ Київ"));
}

} // namespace
