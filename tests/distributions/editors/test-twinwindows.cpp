// The level-1 and transfer editors driven offscreen, with scripted picks.

#include "editorfixture.h"

#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/tabchain.h"

#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/editors/tfrmdistribr.h"
#include "distributions/editors/tfrmdistribt.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/ellipsisedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;

namespace {

// Picks that record their calls and choose nothing new.
struct RecordedPicks {
    // Names in the order of the calls. The recording functions write here through a captured
    // pointer, so this object must outlive the window that holds them.
    QStringList calls;

    // Starts from the dictionary picks and replaces the two programme picks, so the window's other
    // picks keep working.
    TwinPicks picks()
    {
        TwinPicks p = dictionaryTwinPicks();
        // Makes one recording pick for a name. It hands back the current text, so a click leaves
        // the field's value as it was.
        const auto recording = [this](const QString &name) {
            return [this, name](common::Tdm &, const QString &current) {
                calls << name;
                return current;
            };
        };
        p.kpk = recording(u"PickKpk"_s);
        p.kpkMb = recording(u"PickKpkMb"_s);
        return p;
    }
};

// One editor window on its own folder, with message boxes recorded. The tests use it for either
// window class, as both are built, prepared and shown alike.
template <typename Window>
struct Twin {
    explicit Twin(const char *level, TwinPicks picks = dictionaryTwinPicks())
    {
        // The settings come before the window: at level 3 the transfer window fills in its office
        // by itself, and at level 1 it leaves it empty.
        folder.dm().settings.cxRiv = QString::fromLatin1(level);
        folder.dm().settings.cxSrk = u"1"_s;
        window = std::make_unique<Window>(folder.reg(), nullptr, std::move(picks));
        window->prepare(1);
        window->show();
        // Focus moves only count in an active window, and the tests read the focus widget. A fatal
        // assertion cannot be used in a constructor, so a failure here is recorded and the test
        // goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Moves the focus from `from` to `to` and lets the leave check run.
    void leave(QWidget *from, QWidget *to)
    {
        // The first field must really hold the focus before it is taken away, or there would be
        // nothing to leave. The second round of events after the move gives work queued in the
        // first one its turn before the test reads messages and focus.
        from->setFocus();
        QApplication::processEvents();
        to->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the window goes first, while the folder's
    // register and the message recorder still exist.
    EditorFolder folder;
    testsupport::RecordingMessages messages;
    std::unique_ptr<Window> window;
};

} // namespace

// One session in the level-1 window: unit 101 is tried without an office, with the wrong one and
// with the right one, then saved. The steps build on each other, so their order matters.
TEST(TwinWindows, LevelOneNetworkUnitIsSoughtInTheWindowsOffice)
{
    Twin<TfrmDistribR> e("1");
    TfrmDistribR &w = *e.window;
    EXPECT_EQ(w.windowTitle(), u"Введення розподілу"_s);
    EXPECT_EQ(w.cxKpk->text(), u"3501010"_s);
    EXPECT_TRUE(w.cxUtrv->text().isEmpty());

    // No office yet: the unit cannot be looked for.
    w.cxKpol->setText(u"101"_s);
    e.leave(w.cxKpol, w.cxCode);
    EXPECT_EQ(e.messages.shown, QStringList{u"error: Відсутній код ГУТРВ"_s});
    // The focus goes to the missing office, not back to the unit the user was leaving.
    EXPECT_EQ(QApplication::focusWidget(), w.cxUtrv);

    // Unit 101 belongs to office 26, not 14.
    e.messages.shown.clear();
    w.cxUtrv->setText(u"14"_s);
    e.leave(w.cxUtrv, w.cxKpol);
    // This time the unit itself is refused, so the focus returns to it.
    e.leave(w.cxKpol, w.cxCode);
    EXPECT_EQ(e.messages.shown, QStringList{u"error: Код одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !"_s});
    EXPECT_EQ(QApplication::focusWidget(), w.cxKpol);

    // Back to the office from the refused unit, and on with office 26.
    e.messages.shown.clear();
    // Unit 101 is still wrong for office 14 at this point. Leaving it towards the office must stay
    // silent, or the user could not correct the office; the empty message list below covers this
    // step too.
    e.leave(w.cxKpol, w.cxUtrv);
    w.cxUtrv->setText(u"26"_s);
    e.leave(w.cxUtrv, w.cxKpol);
    e.leave(w.cxKpol, w.cxS);
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
    // The office name comes from the chosen office, the code and the recipient's name from the
    // unit found. None of the three was typed.
    EXPECT_EQ(w.cxNob->text(), u"ГУ ДКСУ 26"_s);
    EXPECT_EQ(w.cxCode->text(), EditorFolder::kCode);
    EXPECT_EQ(w.cxPolut->text(), u"Школа №1"_s);

    w.cxKekv->setText(u"2610"_s);
    w.cxS->setText(u"40.00"_s);
    w.acSaveExecute();
    EXPECT_EQ(e.messages.shown, QStringList{u"message: Запис внесено в базу розподілів !"_s});
    const auto records = testsupport::readBack(e.folder.file(u"Vdd.dbf"_s)).live;
    ASSERT_EQ(records.size(), 1u);
    // The same VTRV 3 that unit 101 gets when saved without a window.
    EXPECT_EQ(records[0].at(u"VTRV"_s).trimmed(), "3");
    EXPECT_EQ(records[0].at(u"KOBL"_s).trimmed(), "5");
    // Cleared for the next unit; the codes stay.
    EXPECT_TRUE(w.cxUtrv->text().isEmpty());
    EXPECT_TRUE(w.cxKpol->text().isEmpty());
    EXPECT_EQ(w.cxKekv->text(), u"2610"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cxKekv);
}

// The button of the programme field calls a different pick for each classifier, and none for the
// temporary one.
TEST(TwinWindows, ProgrammePickFollowsTheClassifier)
{
    struct Case {
        const char *classifier;
        QStringList calls;
    };
    const Case cases[] = {
        {"ДБ", {u"PickKpk"_s}},
        {"ПКВМБ", {u"PickKpkMb"_s}},
        {"ТКВМБ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier);
        // Declared before the window so that it is destroyed after it; the picks inside the window
        // point to this object.
        RecordedPicks recorded;
        Twin<TfrmDistribR> e("1", recorded.picks());
        // The classifier is set after the window is built, so the click has to read the setting at
        // that moment.
        e.folder.dm().settings.BudgetVidB = QString::fromUtf8(c.classifier);
        e.window->cxKpk->button()->click();
        EXPECT_EQ(recorded.calls, c.calls);
        // Under the temporary classifier a typed code is not looked up.
        if (c.calls.isEmpty()) {
            e.window->cxKpk->setText(u"1234567"_s);
            e.leave(e.window->cxKpk, e.window->cxKekv);
            EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
        }
    }
}

// The same entries are saved at both levels, and only the office differs. At level 3 it is there
// from the start and one row is written; at level 1 it is empty, the save is refused and the table
// stays empty.
TEST(TwinWindows, TransferOfficeIsFilledInBelowLevelOne)
{
    struct Case {
        const char *level;
        QString office;
        QStringList shown;
    };
    const Case cases[] = {
        {"3", u"26"_s, {u"message: Запис внесено в базу розподілів !"_s}},
        {"1", QString(), {u"error: Виявлено помилки:\r\rВідсутній код ГУТРВ !"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        Twin<TfrmDistribT> e(c.level);
        TfrmDistribT &w = *e.window;
        EXPECT_EQ(w.windowTitle(), u"Введення розподілу міжбюджетних трансфертів"_s);
        EXPECT_EQ(w.cxUtrv->text(), c.office);
        EXPECT_TRUE(w.rbZF->isChecked());
        w.cxKekv->setText(u"2610"_s);
        w.cxKOD->setText(u"41020100"_s);
        w.cxMF->setText(u"2610100000"_s);
        w.cxS->setText(u"12.00"_s);
        w.acSaveExecute();
        EXPECT_EQ(e.messages.shown, c.shown);
        EXPECT_EQ(testsupport::readBack(e.folder.file(u"Vdd.dbf"_s)).live.size(), c.office.isEmpty() ? 0u : 1u);
    }
}

// The typed code is text and the list holds integers, so "41020100" has to match the number
// 41020100.
TEST(TwinWindows, TransferIncomeCodeIsCheckedAgainstTheIncomeCodes)
{
    Twin<TfrmDistribT> e("3");
    TfrmDistribT &w = *e.window;
    e.folder.dm().tbKKDAll.replaceContent({{u"Kfk"_s, data::MemFieldKind::Integer}, {u"Namek"_s}},
                                          {{41020100, u"Дотація"_s}});
    struct Case {
        QString code, shown, name;
    };
    // The cases share one window, so the accepted code comes last and also shows that an earlier
    // refusal leaves nothing behind. Refused codes must leave the name panel empty.
    const Case cases[] = {
        {QString(), u"error: Відсутній код класифікації доходів!"_s, QString()},
        {u"41999999"_s, u"error: Введений ККД відсутній в довіднику!"_s, QString()},
        {u"41020100"_s, QString(), u"Дотація"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        e.messages.shown.clear();
        w.cxKOD->setText(c.code);
        e.leave(w.cxKOD, w.cxKekv);
        EXPECT_EQ(e.messages.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        // A refused code keeps the focus in its field, an accepted one lets it move on. The cast
        // gives both branches of the conditional a common type.
        EXPECT_EQ(QApplication::focusWidget(), c.shown.isEmpty() ? static_cast<QWidget *>(w.cxKekv) : w.cxKOD);
        EXPECT_EQ(w.pnlKKDName->text(), c.name);
    }
}

// After a pick for region 07 the list in memory holds no budget of region 26. A typed code of
// region 26 must still be found, named and saved with its number.
TEST(TwinWindows, BudgetOfTheRegionIsFoundAfterAPickOfAnother)
{
    RecordedPicks recorded;
    TwinPicks picks = recorded.picks();
    // As the budget pick leaves the list: its region's rows alone, filtered.
    picks.budMf = [](common::Tdm &dm, const QString &, const QString &) {
        dm.tbBudMF.replaceContent({{u"obl"_s}, {u"rvtrv"_s, data::MemFieldKind::Integer}, {u"mf"_s}, {u"Namek"_s}},
                                  {{u"07"_s, 2, u"0710000000"_s, u"Обласний бюджет"_s}});
        dm.tbBudMF.setFilter(u"obl", u"07"_s);
        return u"0710000000"_s;
    };
    Twin<TfrmDistribT> e("3", std::move(picks));
    // The table in NDI holds both regions. "Бюджет району" stands only here, so finding it later
    // means that the window went back to this table rather than to the list the pick left.
    fixtures::FolderBuilder(e.folder.file(u"NDI"_s))
        .addTable(u"Klbud_mf.dbf"_s, fixtures::KlbudMfFieldList(),
                  {{u"07"_s, u"2"_s, u"0710000000"_s, u"Обласний бюджет"_s},
                   {u"26"_s, u"4"_s, u"2610100000"_s, u"Бюджет району"_s}},
                  dbf::kLanguageByte866);
    TfrmDistribT &w = *e.window;

    w.cxMF->button()->click();
    EXPECT_EQ(w.pnlNameMF->text(), u"Обласний бюджет"_s);
    w.cxMF->setText(u"2610100000"_s);
    e.leave(w.cxMF, w.cxS);
    EXPECT_EQ(w.pnlNameMF->text(), u"Бюджет району"_s);

    // Choosing the special fund is what puts 6 into SK below.
    w.rbSF->setChecked(true);
    w.cxKekv->setText(u"2610"_s);
    w.cxKOD->setText(u"41020100"_s);
    w.cxS->setText(u"12.00"_s);
    w.acSaveExecute();
    EXPECT_EQ(e.messages.shown, QStringList{u"message: Запис внесено в базу розподілів !"_s});
    const auto records = testsupport::readBack(e.folder.file(u"Vdd.dbf"_s)).live;
    ASSERT_EQ(records.size(), 1u);
    // The number 4 belongs to the typed budget of region 26; the one picked first has 2.
    EXPECT_EQ(records[0].at(u"VTRV"_s).trimmed(), "4");
    EXPECT_EQ(records[0].at(u"SK"_s).trimmed(), "6");
    // Cleared for the next budget; the office of level 3 stays.
    EXPECT_TRUE(w.cxMF->text().isEmpty());
    EXPECT_EQ(w.cxUtrv->text(), u"26"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cxKekv);
}

// Closing takes the focus away from an unaccepted office code, which would normally start the
// leave check. Escape has to close the window without that check showing its error.
TEST(TwinWindows, EscapeFromARefusedValueClosesWithoutABox)
{
    Twin<TfrmDistribR> e("1");
    e.window->cxUtrv->setFocus();
    QApplication::processEvents();
    e.window->cxUtrv->setText(u"99"_s);
    QTest::keyClick(e.window->cxUtrv, Qt::Key_Escape);
    // Lets a leave check that is still queued run before the message list is read; otherwise the
    // test could pass too early.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(e.window->isVisible());
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
}

// Compares the full tab order of both windows, then presses Enter in the note and expects the
// focus on the save button. Saving itself is not part of this test.
TEST(TwinWindows, TabFollowsTheFormAndEnterOnTheNoteReachesSave)
{
    const QStringList buttons{u"bSave"_s, u"bClear"_s, u"bClose"_s};
    {
        SCOPED_TRACE("level 1");
        Twin<TfrmDistribR> twin("1");
        EXPECT_EQ(testsupport::tabStops(*twin.window),
                  QStringList({u"cxKpk"_s, u"cxKekv"_s, u"cxUtrv"_s, u"cxKpol"_s, u"cxCode"_s, u"cxS"_s, u"cxNaz"_s})
                      + buttons);
        twin.window->cxNaz->setFocus();
        QTest::keyClick(twin.window->cxNaz, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), twin.window->bSave);
    }
    {
        SCOPED_TRACE("transfers");
        Twin<TfrmDistribT> twin("1");
        // Only rbZF of the two fund buttons is listed: Tab stops once at a group of exclusive
        // radio buttons, on the checked one.
        EXPECT_EQ(testsupport::tabStops(*twin.window),
                  QStringList(
                      {u"cxKpk"_s, u"cxKOD"_s, u"cxUtrv"_s, u"cxKekv"_s, u"cxMF"_s, u"rbZF"_s, u"cxS"_s, u"cxNaz"_s})
                      + buttons);
        twin.window->cxNaz->setFocus();
        QTest::keyClick(twin.window->cxNaz, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), twin.window->bSave);
    }
}
