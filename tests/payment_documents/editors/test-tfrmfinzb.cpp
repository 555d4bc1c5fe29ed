/*
 * Checks the modal pick list that ShowFinzb runs over a table of obligations. ShowFinzb blocks in
 * its own event loop until the window closes, so each action is queued with a zero timer before
 * the call and runs once the list is up. Escape gives an empty string; a double click gives the
 * NdocF of the row under the pointer.
 */
#include "payment_documents/editors/tfrmfinzb.h"

#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "support/recordingmessages.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Serves as the Nlsk of both rows, as the argument of ShowFinzb and as the end of the expected
// window title.
const QString Account = QStringLiteral("UA218201720000031420103000043");

// The obligations the pick list shows: two rows, the second one current.
void fillObligations(data::MemTable &table)
{
    using data::MemFieldKind;
    table.replaceContent(
        {{"DateDoc", MemFieldKind::Date},
         {"Ndoc", MemFieldKind::Text},
         {"DateDocr", MemFieldKind::Date},
         {"NdocF", MemFieldKind::Text},
         {"Kekv", MemFieldKind::Integer},
         {"Edrpoukr_", MemFieldKind::Text},
         {"Nlsk", MemFieldKind::Text},
         {"SOf_", MemFieldKind::Money},
         {"Sf_", MemFieldKind::Money},
         {"Zs", MemFieldKind::Money}},
        {{QDate(2026, 8, 1), "Д-1", QDate(2026, 8, 3), "Ф-11", 2240, "12345678", Account, "0", "100.00", "40.00"},
         {QDate(2026, 8, 2), "Д-2", QDate(2026, 8, 4), "Ф-12", 2210, "12345678", Account, "0", "250.50", "250.50"}});
}

TEST(FinancialObligationPick, EscapeGivesNoNumberAndADoubleClickTheRowsNumber)
{
    testsupport::RecordingMessages messages;
    data::MemTable obligations(QStringLiteral("dxMemFinzb"));
    fillObligations(obligations);

    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<payment_documents::TfrmFinzb *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The footer adds up the column: 40.00 + 250.50 = 290.50.
        EXPECT_EQ(window->cxGrid1->footerText(u"Zs"), QStringLiteral("290.50"));
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(payment_documents::ShowFinzb(Account, obligations), QString());

    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<payment_documents::TfrmFinzb *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Фінансові зобов\"язання по рахунку ") + Account);
        QTableView *view = window->cxGrid1->view();
        // Row 1 is the second obligation, Ф-12. visualRect() answers in viewport coordinates,
        // which is why the mouse events go to the viewport and not to the view.
        const QPoint point = view->visualRect(view->model()->index(1, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    });
    EXPECT_EQ(payment_documents::ShowFinzb(Account, obligations), QStringLiteral("Ф-12"));
}

} // namespace
