/*
 * Exercises the yearly and the monthly editor of plan change rows against a change table written
 * to disk for the test. ChangeFolder writes the rows, loads them into the register's working table
 * and then opens an editor over them, an order the tests rely on when they pick a stored row. They
 * fill the window's boxes and compare the totals on screen, the collected messages and the records
 * read back from the table. Every case makes its own folder, so what one case saves or reports
 * can't reach the next. The last test goes through the register window itself, with timers driving
 * the nested modal windows.
 */
#include "period_plans/editors/yearlyfixture.h"

#include "period_plans/core/changeloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/editors/tfrmvplanmzm.h"
#include "period_plans/editors/tfrmvplanrzm.h"
#include "period_plans/periodplans.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

// The constant's UTF-16 text as a QString. Two tests expect it: one when the number box is left
// blank, one when a save is tried without a number.
const QString kYearlyNoNumber = QString::fromUtf16(kYearlyChangeCertificate.noNumber);

// A change row of recipient 123, KPK 3501010 under KEKVB 2281.
fixtures::Row recipientChange(const char *nom, const char *dat, const char *kekv, const char *sk,
                              const std::map<QString, QString> &amounts)
{
    // The values are the text of the record's fields: codes as digits, the date as yyyyMMdd.
    std::map<QString, QString> values = {{u"BUDGET"_qs, u"9900000000"_qs},
                                         {u"SRK"_qs, u"2"_qs},
                                         {u"NOM"_qs, QString::fromUtf8(nom)},
                                         {u"DAT"_qs, QString::fromLatin1(dat)},
                                         {u"KVK"_qs, u"350"_qs},
                                         {u"KPOL"_qs, u"123"_qs},
                                         {u"UTRV"_qs, u"26"_qs},
                                         {u"VTRV"_qs, u"1"_qs},
                                         {u"KPK"_qs, u"3501010"_qs},
                                         {u"KFK"_qs, u"0"_qs},
                                         {u"KEKVB"_qs, u"2281"_qs},
                                         {u"KEKV"_qs, QString::fromLatin1(kekv)},
                                         {u"SK"_qs, QString::fromLatin1(sk)}};
    // std::map::insert leaves existing keys alone, so `amounts` can add fields such as SUTVG but
    // can't replace one set above. A row of another KPOL or KEKVB needs a change to the list
    // itself.
    values.insert(amounts.begin(), amounts.end());
    return changeRow(values);
}

// Picks the window that ChangeFolder::open builds. Among the rows below, those of SK 10 belong to
// the yearly editor and those of SK 11 to the monthly one, so a test that changes a stored row
// passes a matching pair: row 0 with Yearly, row 3 with Monthly.
enum class EditorKind { Yearly, Monthly };

// The change table: certificate "12" of 10.03 (KEKV 2210 of SK 10 with 100
// and 40, KEKV 2240 of SK 11 with 25 a year), "1" of 01.03 (KEKV 2240 of SK
// 10 with 7), "7" of 20.03 (KEKV 2210 of SK 11 with 50 in January, KEKV 2240
// of SK 10 with 30 and 5), and last a removed row of "15"; loaded into the
// register's working table.
struct ChangeFolder {
    // With `storedRows` false the change table still exists but holds no record, the state in
    // which a new row finds no certificate to continue.
    explicit ChangeFolder(bool storedRows = true)
    {
        std::vector<fixtures::Row> rows;
        if (storedRows)
            rows = {recipientChange("12", "20260310", "2210", "10",
                                    {{u"SUTVG"_qs, u"100"_qs}, {u"SUTVSG"_qs, u"40"_qs}}),
                    recipientChange("12", "20260310", "2240", "11", {{u"SUTVR"_qs, u"25"_qs}, {u"SUTV3"_qs, u"25"_qs}}),
                    recipientChange("1", "20260301", "2240", "10", {{u"SUTVG"_qs, u"7"_qs}}),
                    recipientChange("7", "20260320", "2210", "11", {{u"SUTVR"_qs, u"50"_qs}, {u"SUTV1"_qs, u"50"_qs}}),
                    recipientChange("7", "20260320", "2240", "10", {{u"SUTVG"_qs, u"30"_qs}, {u"SUTVSG"_qs, u"5"_qs}}),
                    recipientChange("15", "20260402", "2282", "10", {{u"SUTVG"_qs, u"9"_qs}})};
        // The index counts from zero, so 5 marks the row of "15" as removed. That row has to stay
        // last: a new row opening with "7" is what shows that removed rows are passed over. The
        // empty table gets an empty list, as it has no row 5.
        plans.folder.addChangeTable(kChangeTable, rows, storedRows ? std::vector<int>{5} : std::vector<int>{});
        // The table has to be written before this load. GoogleTest's ASSERT macros return from the
        // function and can't be used in a constructor, hence EXPECT.
        EXPECT_TRUE(loadChangeRows(plans.dm(), u"2281"_qs, kAllCertificates, plans.gauge));
        // The yearly codes, as the register leaves them before an editor.
        common::ReloadCodeList(plans.dm().qrSelKekvAPv, plans.dm().dxMemR_ZPK);
    }

    // The editor of `kind` in `mode` (over the working row `row`), filled and
    // shown.
    std::unique_ptr<PlanChangeRowEditor> open(EditorKind kind, int mode, int row = -1)
    {
        // The working row is made current before the editor is built and filled, because a changed
        // row is taken from that position. With -1 the position stays as it was.
        if (row >= 0)
            plans.dm().dxMemZmPv_gg.setCurrentRow(row);
        std::unique_ptr<PlanChangeRowEditor> window;
        if (kind == EditorKind::Yearly)
            window = std::make_unique<TfrmVplanRzm>(reg, mode);
        else
            window = std::make_unique<TfrmVplanMzm>(reg, mode);
        window->fill();
        window->show();
        // The tests read QApplication::focusWidget() and depend on boxes noticing that the focus
        // has left them; Qt reports a focus widget only for the active window.
        QApplication::setActiveWindow(window.get());
        // The caller owns the window. The tests declare it after the folder, so it is destroyed
        // first, while the register and data it was built with still exist.
        return window;
    }

    // Reads the table itself, not the working rows, so it proves what was written: five records
    // after loading, six once a new row is saved.
    std::vector<Record> stored() const { return plans.folder.liveRecords(kChangeTable); }
    // Returned by reference so that a test can clear what was collected before the step it is
    // about.
    QStringList &shown() { return plans.messages.shown; }

    // Has to stay above `reg`, which is built from plans.dm(): members are initialised in the
    // order of their declaration.
    YearlyFolder plans{false};
    // The callable gives the register its KEKVB without a register window; it has to agree with
    // the 2281 that the rows are stored and loaded under.
    PlanRegister reg{plans.dm(), PlanTable::Change, [] { return u"2281"_qs; }};
};

// The certificate totals as they read, without their group separators.
QStringList shownCertificateTotals(const QWidget &window)
{
    // findChild gives null for a label the window doesn't have, and that name is skipped. The
    // expected lists therefore hold two totals for the yearly editor and one for the monthly.
    // Plain and non-breaking spaces are both taken out, so the comparison doesn't depend on which
    // of them separates the groups.
    QStringList result;
    for (const char *name : {"cxCurrencyEdit10", "cxCurrencyEdit11", "cxCurrencyEdit15"}) {
        if (const auto *total = window.findChild<QLabel *>(QLatin1String(name)))
            result << total->text().remove(u' ').remove(QChar(0xa0));
    }
    return result;
}

// A new row continues the certificate of the last live row, a changed row shows its own. The
// totals count the stored rows of that certificate in the editor's SK: for "7" the yearly editor
// shows 30 and 5 from row 4, the monthly one 50 from row 3, and neither takes in the other's row.
TEST(PlanChangeEditors, OpenWithTheLastLiveCertificateOrTheRowsOwnAndItsTotals)
{
    struct Case {
        const char *name;
        bool storedRows;
        EditorKind kind;
        // 1 opens the editor for a new row, 0 for changing the current working row.
        int mode;
        int row;
        QString number;
        QDate date;
        QStringList totals;
    };
    const QDate march20(2026, 3, 20);
    const Case cases[] = {
        {"yearly, new: the removed last row skipped",
         true,
         EditorKind::Yearly,
         1,
         -1,
         u"7"_qs,
         march20,
         {u"30"_qs, u"5"_qs}},
        {"monthly, new: that certificate's general fund",
         true,
         EditorKind::Monthly,
         1,
         -1,
         u"7"_qs,
         march20,
         {u"50"_qs}},
        {"yearly, new on an empty table", false, EditorKind::Yearly, 1, -1, QString(), QDate(), {u"0"_qs, u"0"_qs}},
        {"monthly, new on an empty table", false, EditorKind::Monthly, 1, -1, QString(), QDate(), {u"0"_qs}},
        {"yearly, changed", true, EditorKind::Yearly, 0, 0, u"12"_qs, QDate(2026, 3, 10), {u"100"_qs, u"40"_qs}},
        {"monthly, changed", true, EditorKind::Monthly, 0, 3, u"7"_qs, march20, {u"50"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeFolder folder(c.storedRows);
        const auto window = folder.open(c.kind, c.mode, c.row);
        EXPECT_EQ(window->cxNdov->text(), c.number);
        // With no certificate to continue the date must read as a null QDate, not as some default
        // day of the date box.
        EXPECT_EQ(ui::optionalDate(window->Dat), c.date);
        EXPECT_EQ(shownCertificateTotals(*window), c.totals);
        EXPECT_EQ(folder.shown(), QStringList());
    }
}

// clear() empties the code without the box being left, so the name has to go with the text itself.
// Entering 123 afterwards shows that a name once removed is looked up again.
TEST(PlanChangeEditors, TheRecipientsNameGoesWithItsCode)
{
    for (const EditorKind kind : {EditorKind::Yearly, EditorKind::Monthly}) {
        SCOPED_TRACE(kind == EditorKind::Yearly ? "yearly" : "monthly");
        ChangeFolder folder;
        const auto window = folder.open(kind, 0, kind == EditorKind::Yearly ? 0 : 3);
        enter(window->cxKpol, u"350022"_qs);
        EXPECT_EQ(window->recipientName->text(), u"Одержувач 350022"_qs);
        window->cxKpol->clear();
        EXPECT_EQ(window->recipientName->text(), QString());
        enter(window->cxKpol, u"123"_qs);
        EXPECT_EQ(window->recipientName->text(), u"Одержувач 123"_qs);
    }
}

// A blank number is refused without a query, so the totals of "7" stay. A number of eleven
// characters is refused too, but its totals are queried: nothing is stored under it, so they read
// 0 and 0.
TEST(PlanChangeEditors, LeavingTheNumberChecksItAndQueriesItsTotals)
{
    struct Case {
        const char *name;
        EditorKind kind;
        QString typed;
        bool tableGone;
        QString message; // "!": the failure's own text, not the empty number's
        QStringList totals;
    };
    const QString tooLong = u"error: "_qs + QString::fromUtf16(kYearlyChangeCertificate.numberTooLong);
    // The number has to match as a whole. For "1" the yearly totals are 7 and 0; matching by
    // beginning would take in "12" as well and give 107 and 40.
    const Case cases[] = {
        {"empty: refused, totals as they were",
         EditorKind::Yearly,
         u"  "_qs,
         false,
         u"error: "_qs + kYearlyNoNumber,
         {u"30"_qs, u"5"_qs}},
        {"eleven characters: refused, totals of that number",
         EditorKind::Yearly,
         u"12345678901"_qs,
         false,
         tooLong,
         {u"0"_qs, u"0"_qs}},
        {"another certificate", EditorKind::Yearly, u" 12 "_qs, false, QString(), {u"100"_qs, u"40"_qs}},
        {"a number that begins another", EditorKind::Yearly, u"1"_qs, false, QString(), {u"7"_qs, u"0"_qs}},
        {"a failing total", EditorKind::Yearly, u"12"_qs, true, u"!"_qs, {u"30"_qs, u"5"_qs}},
        {"monthly, empty",
         EditorKind::Monthly,
         QString(),
         false,
         u"error: Не задано номер довідки про зміни помісячного плану використання !"_qs,
         {u"50"_qs}},
        {"monthly, another certificate", EditorKind::Monthly, u"12"_qs, false, QString(), {u"25"_qs}},
        {"monthly, a failing total", EditorKind::Monthly, u"12"_qs, true, u"!"_qs, {u"50"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeFolder folder;
        const auto window = folder.open(c.kind, 1);
        // The file goes only after the editor is open, since opening queries the totals of "7".
        // Those are the figures that must still stand when the query for "12" fails.
        if (c.tableGone)
            ASSERT_TRUE(QFile::remove(folder.plans.folder.file(kChangeTable)));
        enter(window->cxNdov, c.typed);
        EXPECT_EQ(shownCertificateTotals(*window), c.totals);
        // The wording of a failed query isn't fixed here. It is enough that a single error appears
        // and that it isn't the one for an empty number.
        if (c.message == u"!") {
            ASSERT_EQ(folder.shown().size(), 1);
            EXPECT_TRUE(folder.shown().front().startsWith(u"error: "_qs)) << folder.shown().front().toStdString();
            EXPECT_FALSE(folder.shown().front().contains(u"Не задано номер"_qs));
        } else {
            EXPECT_EQ(folder.shown(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
        // Focus and message have to agree: the box keeps the focus exactly when something was
        // reported, so a refused number can be corrected at once.
        EXPECT_EQ(QApplication::focusWidget() == window->cxNdov, !c.message.isEmpty());
        // Leaving the box trims its text whether or not the number is accepted: " 12 " becomes
        // "12" and two blanks become an empty string.
        EXPECT_EQ(window->cxNdov->text(), c.typed.trimmed());
    }
}

TEST(PlanChangeEditors, LeavingAnEmptyDateIsRefused)
{
    ChangeFolder folder;
    const auto window = folder.open(EditorKind::Yearly, 1);
    // The date is emptied before its box gets the focus, so the Tab below is what sets off the
    // check.
    ui::setOptionalDate(window->Dat, QDate());
    window->Dat->setFocus();
    QApplication::processEvents();
    QTest::keyClick(window->Dat, Qt::Key_Tab);
    // Lets queued events run first, so that a message or a focus change posted for later is also
    // seen by the checks.
    QApplication::processEvents();
    EXPECT_EQ(folder.shown(), (QStringList{u"error: "_qs + QString::fromUtf16(kYearlyChangeCertificate.noDate)}));
    EXPECT_EQ(QApplication::focusWidget(), window->Dat);
}

// The number is part of the key of a change row: KEKV 2210 is refused under "12", which holds it,
// and accepted under "13". Each editor compares within its own SK, so the monthly case uses "7",
// whose 2210 row is of SK 11.
TEST(PlanChangeEditors, SaveChecksTheCertificateAndItsKeyThenWritesNumberAndDate)
{
    // The second \r belongs to the first refusal; further lines are joined with one \r.
    const QString head = u"error: Виявлено помилки:\r\r"_qs;
    struct Case {
        const char *name;
        EditorKind kind;
        QString number;
        QDate date;
        QString kekv;
        QStringList shown;
        Record written; // the fields of the new record checked; none: nothing written
    };
    const QDate date(2026, 5, 4);
    const Case cases[] = {
        {"an empty number and no date, F4 from the number box",
         EditorKind::Yearly,
         QString(),
         QDate(),
         u"2282"_qs,
         {head + kYearlyNoNumber + u"\r"_qs + QString::fromUtf16(kYearlyChangeCertificate.noDate)},
         {}},
        {"the key held under the same number",
         EditorKind::Yearly,
         u"12"_qs,
         date,
         u"2210"_qs,
         {head
          + u"По одержувачу бюджетних коштів: 00123; КПК: 3501010; КФК: 0; КЕКВ: 2281; Код показника: 2210; "
            u"№ довідки: 12\r"_qs
          + QString::fromUtf16(kPlanChangeDuplicate)},
         {}},
        {"the key under another number",
         EditorKind::Yearly,
         u" 13 "_qs,
         date,
         u"2210"_qs,
         {u"message: Запис внесено в базу змін плану використання бюджетних коштів !"_qs},
         {{u"NOM"_qs, u"13"_qs}, {u"DAT"_qs, u"20260504"_qs}, {u"SK"_qs, u"10"_qs}, {u"SUTVG"_qs, u"3.00"_qs}}},
        {"monthly, the key held under the same number",
         EditorKind::Monthly,
         u"7"_qs,
         date,
         u"2210"_qs,
         {head
          + u"По одержувачу бюджетних коштів: 00123; КПК: 3501010; КФК: 0; КЕКВ: 2281; Код показника: 2210; "
            u"№ довідки: 7\r"_qs
          + QString::fromUtf16(kMonthlyPlanChangeDuplicate)},
         {}},
        {"monthly, under another number",
         EditorKind::Monthly,
         u"8"_qs,
         date,
         u"2210"_qs,
         {u"message: Запис внесено в базу змін плану використання бюджетних коштів !"_qs},
         {{u"NOM"_qs, u"8"_qs}, {u"DAT"_qs, u"20260504"_qs}, {u"SK"_qs, u"11"_qs}, {u"SUTVR"_qs, u"3.00"_qs}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeFolder folder;
        const auto window = folder.open(c.kind, 1);
        enter(window->cxKpk, u"3501010"_qs);
        enter(window->cxKpol, u"123"_qs);
        // setText puts the code in without the box being left, so the save has to work with a
        // value that no leave check has seen.
        window->cxKekv->setText(c.kekv);
        // The two windows keep their amounts in different boxes. The monthly one gets 3 in
        // February, index 1, and the record then carries that sum as SUTVR 3.00.
        if (auto *yearly = dynamic_cast<TfrmVplanRzm *>(window.get()))
            yearly->cxSUTVG->setText(u"3"_qs);
        if (auto *monthly = dynamic_cast<TfrmVplanMzm *>(window.get()))
            monthly->cxSUTV[1]->setText(u"3"_qs);
        window->cxNdov->setText(c.number);
        ui::setOptionalDate(window->Dat, c.date);
        // click() doesn't move the focus, so the save starts with the number box still focused,
        // just as a key press there would start it.
        window->cxNdov->setFocus();
        QApplication::processEvents();
        // Drops what moving between the boxes may have reported, leaving the messages of the save
        // alone to compare.
        folder.shown().clear();
        window->bSave->click();
        EXPECT_EQ(folder.shown(), c.shown) << folder.shown().join(u'|').toStdString();
        const std::vector<Record> records = folder.stored();
        // The removed row isn't counted: five live records stay after a refusal, and a saved row
        // makes six.
        ASSERT_EQ(records.size(), c.written.empty() ? 5u : 6u);
        // A new record is the last one in the table. For a refusal `written` is empty and the loop
        // does nothing.
        for (const auto &[field, value] : c.written)
            EXPECT_EQ(records.back().at(field), value) << field.toStdString();
        if (!c.written.empty()) {
            EXPECT_EQ(window->cxNdov->text(), c.number.trimmed()) << "the certificate stays for the next row";
            EXPECT_EQ(window->cxKekv->text(), QString());
        }
    }
}

// The total is the stored sum of the certificate and fund plus the year being typed, less the
// stored year when a row is changed. A new row gives 50 + 200 + 25 = 275; raising January of row 3
// to 250 gives 50 - 50 + 250 = 250. Certificate "7" has no row in the special fund, hence 0.
TEST(PlanChangeEditors, TheMonthlyTotalFollowsTheYearOfANewAndOfAChangedRow)
{
    struct Case {
        const char *name;
        int mode;
        std::function<void(TfrmVplanMzm &)> act;
        QString total;
    };
    const Case cases[] = {
        {"new: months typed", 1,
         [](TfrmVplanMzm &window) {
             enter(window.cxSUTV[0], u"200"_qs);
             enter(window.cxSUTV[2], u"25"_qs);
         },
         u"275"_qs},
        {"new: the special fund chosen", 1, [](TfrmVplanMzm &window) { window.special->setChecked(true); }, u"0"_qs},
        {"changed: January raised by 200", 0, [](TfrmVplanMzm &window) { enter(window.cxSUTV[0], u"250"_qs); },
         u"250"_qs},
        {"cleared after a month typed", 1,
         [](TfrmVplanMzm &window) {
             enter(window.cxSUTV[0], u"200"_qs);
             window.bClear->click();
         },
         u"50"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeFolder folder;
        // Row 3 is current in the new-row cases too. Its 50 must still count as a stored amount
        // there, and not be taken off as if that row were being changed.
        const auto window = folder.open(EditorKind::Monthly, c.mode, 3);
        c.act(static_cast<TfrmVplanMzm &>(*window));
        EXPECT_EQ(shownCertificateTotals(*window), QStringList{c.total});
    }
}

// A new row adds to certificate "7": 30 + 3 = 33 and 5 + 1 = 6. A changed row replaces its own
// share of "12": 100 - 100 + 103 = 103 and 40 - 40 + 41 = 41.
TEST(PlanChangeEditors, TheYearlyTotalsAddTheAmountsTyped)
{
    struct Case {
        const char *name;
        int mode;
        QStringList totals;
    };
    const Case cases[] = {
        {"new", 1, {u"33"_qs, u"6"_qs}},
        {"changed, against its stored amounts", 0, {u"103"_qs, u"41"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeFolder folder;
        const auto window = folder.open(EditorKind::Yearly, c.mode, c.mode == 0 ? 0 : -1);
        auto &yearly = static_cast<TfrmVplanRzm &>(*window);
        yearly.cxSUTVG->setText(c.mode == 0 ? u"103"_qs : u"3"_qs);
        yearly.cxSUTVSG->setText(c.mode == 0 ? u"41"_qs : u"1"_qs);
        EXPECT_EQ(shownCertificateTotals(*window), c.totals);
    }
}

TEST(PlanChangeEditors, TheRegistersAddsAndEditsOpenThem)
{
    ChangeFolder folder;
    QStringList opened;
    // The register's window is modal and ShowR_PlanvZm returns only once it is closed, so the
    // steps are queued beforehand and run inside its event loop.
    QTimer::singleShot(0, [&] {
        QWidget *changeRegister = QApplication::activeModalWidget();
        ASSERT_NE(changeRegister, nullptr);
        changeRegister->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs)->setText(u"2281"_qs);
        const auto run = [&](const char *action, int row) {
            if (row >= 0)
                folder.plans.dm().dxMemZmPv_gg.setCurrentRow(row);
            // trigger() in turn blocks while the editor is open. The step that notes the editor's
            // name and number and closes it must therefore be queued before the action is
            // triggered.
            QTimer::singleShot(0, [&opened] {
                if (auto *editor = qobject_cast<PlanChangeRowEditor *>(QApplication::activeModalWidget())) {
                    opened << editor->objectName() + u' ' + editor->cxNdov->text();
                    editor->close();
                }
            });
            changeRegister->findChild<QAction *>(QLatin1String(action))->trigger();
        };
        run("acInsertItem", -1);
        run("acInsertItem1", -1);
        changeRegister->findChild<QAction *>(u"acExec"_qs)->trigger();
        // One action serves both editors and the row's SK decides: row 0 is of SK 10 and opens the
        // yearly editor, row 1 of SK 11 the monthly one, both with certificate "12".
        run("acUpdateItem", 0);
        run("acUpdateItem", 1);
        // Closes the register, which lets the call below return.
        changeRegister->findChild<QAction *>(u"acExit"_qs)->trigger();
    });
    ShowR_PlanvZm(folder.plans.dm(), folder.plans.gauge);
    EXPECT_EQ(opened,
              (QStringList{u"frmVplanRzm 7"_qs, u"frmVplanMzm 7"_qs, u"frmVplanRzm 12"_qs, u"frmVplanMzm 12"_qs}));
}

} // namespace
