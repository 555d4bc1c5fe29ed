/*
 * Checks that the four editors which add a change line, annual and monthly, each also as a notice,
 * show the right certificate totals on opening and after an amount box is left. A table of cases
 * supplies a function that builds the folder and its window, the two amounts to type and the three
 * expected texts. One loop then runs the same steps over the four cases: show the window, read the
 * totals, type and tab, read again. The folder collects the messages, and it must have none at the
 * end.
 */
#include "estimate_change_editors/editorfolder.h"
#include "estimate_change_editors/notices/noticefolder.h"

#include "estimate_change_editors/editors/tfrmkoshtzmf.h"
#include "estimate_change_editors/editors/tfrmplanzmf.h"
#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"
#include "estimate_change_editors/notices/tfrmdovplanzmf.h"

#include "documentwindows/planroweditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

// A change editor filled to add a line, over its folder.
struct Opened {
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window was built on this folder's register.
    std::shared_ptr<EditorFolder> folder;
    std::unique_ptr<documentwindows::PlanRowEditor> window;
    // Plain pointers to boxes of the window above, so they hold only as long as that window lives.
    std::array<QLineEdit *, 2> typed; // the boxes typed into, in turn
    std::vector<QLineEdit *> totals;  // the certificate's totals
};

// The boxes' texts, ", " between.
std::string texts(const std::vector<QLineEdit *> &boxes)
{
    QStringList shown;
    for (const QLineEdit *box : boxes)
        shown << box->text();
    return shown.join(u", "_qs).toStdString();
}

// Types `text` over what `box` holds and leaves it by Tab.
void typeAndTab(QLineEdit *box, const QString &text)
{
    box->setFocus();
    // Selecting first makes the typed keys replace the old amount instead of being added to its
    // digits.
    box->selectAll();
    QTest::keyClicks(box, text);
    // The Tab matters: real key events and a real loss of focus are what this test is about, where
    // setText would skip both.
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

TEST(ChangeLineTotals, ANewLineShowsItsCertificatesTotalsAtOnceAndTheyFollowEachAmountLeft)
{
    const struct {
        const char *name;
        std::function<Opened()> open;
        std::array<QString, 2> amounts;     // typed into the two boxes in turn
        std::array<const char *, 3> totals; // at opening, then after each box left
    } cases[] = {
        {"annual: certificate 5 with 30 in its general fund; 20 to it, 3 of fees to the special one",
         [] {
             auto folder = std::make_shared<EditorFolder>();
             auto window = std::make_unique<TfrmKoshtZmf>(folder->reg, 1);
             window->fill();
             // The box pointers are taken before the move in the return line, since afterwards the
             // local window pointer is null. The boxes themselves stay where they are.
             const std::array<QLineEdit *, 2> typed = {window->cxSUTVG, window->cxS10x[1]};
             std::vector<QLineEdit *> totals = {window->cxSumZF, window->cxSumSF};
             return Opened{folder, std::move(window), typed, totals};
         },
         {u"20"_qs, u"3"_qs},
         {"30, 0", "50, 0", "50, 3"}},
        {"monthly: certificate 12 with 50 in its general fund; 4 in January, 6 in March",
         [] {
             // The shared pointer to the derived folder converts to the base one in Opened and
             // still destroys the object as what it was made.
             auto folder = std::make_shared<MonthlyFolder>(true);
             auto window = std::make_unique<TfrmPlanZmf>(folder->reg, 1);
             window->fill();
             const std::array<QLineEdit *, 2> typed = {window->cxSUTV[0], window->cxSUTV[2]};
             std::vector<QLineEdit *> totals = {window->cxCurrencyEdit15};
             return Opened{folder, std::move(window), typed, totals};
         },
         {u"4"_qs, u"6"_qs},
         {"50", "54", "60"}},
        {"annual notice: \"12/3\" with 10 and 2 of the department; 1.5 to the general fund, 3 to the special one",
         [] {
             auto folder = std::make_shared<NoticeFolder>();
             auto window = std::make_unique<TfrmDovKoshtZmf>(folder->reg);
             window->fill();
             const std::array<QLineEdit *, 2> typed = {window->cxSUTVG, window->cxSUTVSG};
             // The third total is the sum of the other two: 10 + 2 gives 12 at opening, 1.5 in the
             // first box makes it 13.5, and 3 in the second makes it 16.5.
             std::vector<QLineEdit *> totals = {window->cxCurrencyEdit10, window->cxCurrencyEdit11,
                                                window->cxCurrencyEdit12};
             return Opened{folder, std::move(window), typed, totals};
         },
         {u"1.5"_qs, u"3"_qs},
         {"10.000, 2.000, 12.000", "11.500, 2.000, 13.500", "11.500, 5.000, 16.500"}},
        {"monthly notice: \"12/3\" with 6 in the department's general fund; 4 in January, 6 in March",
         [] {
             auto folder = std::make_shared<NoticeFolder>();
             auto window = std::make_unique<TfrmDovplanZmf>(folder->reg);
             window->fill();
             const std::array<QLineEdit *, 2> typed = {window->cxSUTV[0], window->cxSUTV[2]};
             std::vector<QLineEdit *> totals = {window->cxCurrencyEdit12};
             return Opened{folder, std::move(window), typed, totals};
         },
         {u"4"_qs, u"6"_qs},
         {"6.000", "10.000", "16.000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Opened opened = c.open();
        // Keyboard focus needs an active window, so it is shown before anything is typed.
        showActive(*opened.window);
        EXPECT_EQ(texts(opened.totals), c.totals[0]) << "at opening";
        for (std::size_t i = 0; i < 2; ++i) {
            typeAndTab(opened.typed[i], c.amounts[i]);
            // Index 0 holds the opening texts, so the state after box i is at i + 1.
            EXPECT_EQ(texts(opened.totals), c.totals[i + 1]) << "after box " << i + 1 << " was left";
        }
        EXPECT_TRUE(opened.folder->messages.shown.isEmpty()) << opened.folder->messages.shown.join(u'\n').toStdString();
    }
}

} // namespace
