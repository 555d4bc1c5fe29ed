/*
 * Drives the settings window through its real Qt widgets, looked up by object name, and checks
 * what it displays, which messages it raises, where the focus ends and which bytes reach the
 * settings file. The fixture builds a program folder with a known settings file, pins the clock
 * and reads the settings. A test may then alter those settings or add files before open() builds a
 * window from them, so changes made to them afterwards are not what it tests. Typing, clicking and
 * moving the focus go through small helpers, and messages are recorded as strings instead of
 * waiting for an answer. Tests of loading another file also replace the window's file chooser, and
 * some its archiving step.
 */
#include "app/tfrmnastr.h"
#include "common/programfolders.h"
#include "common/settings.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/dbf/dbftable.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace common;
using namespace app;

using dbf::DbfTable;
using testsupport::cp1251;
using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::u8;
using testsupport::writeFile;

namespace {

std::string joinedTexts(const QStringList &texts)
{
    return texts.join(u'|').toStdString();
}

// The settings file of a configured program, with a section of another
// component that every save must keep.
const char *const kIni = "[DBConnection]\r\n"
                         "NameRFull=Загальноосвітня школа № 5\r\n"
                         "NameR=Школа № 5\r\n"
                         "EDRPOU=02125315\r\n"
                         "MFOCA=300001\r\n"
                         "NameA=Інший банк\r\n"
                         "EdrpouK=37977735\r\n"
                         "EdrpouCA=37977735\r\n"
                         "NameK=Управління Тарвель\r\n"
                         "BUDG=2510000000-12-2-Обласний бюджет\r\n"
                         "cxRiv=2\r\n"
                         "cxSrk=3\r\n"
                         "cxObl=0703\r\n"
                         "SumK=грн.\r\n"
                         "Vrosp=інд.\r\n"
                         "DownloadUpdate=0\r\n"
                         "OnYear=2024\r\n"
                         "[TasksBefore]\r\n"
                         "PackingDBs=1\r\n";

// Today is 15 March 2026; the program folder holds kIni and an empty NDI.
class NastrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed moment decides two expectations: the current year 2026 in the year box, and
        // the archive folder name 20260315_100000000, which is the date, then the time down to
        // milliseconds.
        qz::setClockForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        folders = {folder.path(), folder.file(QStringLiteral("NDI"))};
        writeFile(ini, cp1251(kIni));
        // Has to follow the write above, as the settings are taken from the file once here. The
        // window is later built from this copy, which is why a test can damage or replace the file
        // and still open a filled window.
        settings = ReadSettings(ini);
    }
    void TearDown() override
    {
        // The window goes first, so that it is destroyed while the pinned clock is still in force.
        form.reset();
        qz::resetClock();
    }

    // The window shown (not modal) and active, so that focus changes happen.
    TfrmNastr &open()
    {
        // The new window is built before the assignment destroys the previous one. Tests that call
        // open() in a loop therefore start each case with fresh controls filled from settings,
        // whatever the case before typed.
        form = std::make_unique<TfrmNastr>(settings, folders);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        // Qt delivers focus events only in an active window. Without activation the checks made on
        // leaving a field would not run, and the focus tests would fail for a reason unrelated to
        // the window's code.
        EXPECT_TRUE(form->isActiveWindow());
        return *form;
    }

    // W defaults to QWidget for calls that need just focus, visibility or palette. A name that
    // exists with another widget type counts as not found. The failure is recorded with EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    template <class W = QWidget>
    W *control(const char *name)
    {
        W *widget = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Tries a line edit, then a multi-line edit, and takes what is left for a combo box. Names of
    // check boxes, radio buttons or push buttons must go through control<>() instead, since the
    // last cast would give null for them.
    QString text(const char *name)
    {
        QWidget *widget = control(name);
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return edit->text();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            return memo->toPlainText();
        return qobject_cast<QComboBox *>(widget)->currentText();
    }

    // Sets the value from code without moving the focus, so the check that runs on leaving a field
    // is not triggered by this call. Tests that want that check call focus() before and after it.
    void setText(const char *name, const QString &value)
    {
        QWidget *widget = control(name);
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setText(value);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            memo->setPlainText(value);
        else
            qobject_cast<QComboBox *>(widget)->setEditText(value);
    }

    // Moves the focus and lets the checks of the field left run.
    void focus(const char *name)
    {
        control(name)->setFocus();
        QApplication::processEvents();
        // Handles events that were queued while the first pass ran, so callers see the focus after
        // a refused field has taken it back.
        QApplication::processEvents();
    }

    // Gives a readable placeholder when nothing has the focus, so a comparison fails with a
    // message instead of dereferencing null.
    QString focusName()
    {
        QWidget *widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QStringLiteral("<none>");
    }

    // QAbstractButton::click() emits the signal without giving the button the focus. A field being
    // edited is therefore not left by this call, unlike with QTest::mouseClick.
    void click(const char *name) { control<QPushButton>(name)->click(); }

    // fpo.dbf with one school (RM 2, district office 3 of regional office 7)
    // and NDI/Utrv.dbf with its office.
    void makeDictionaries()
    {
        const QString fpo = folder.file(QStringLiteral("FPO.DBF"));
        DbfTable::create(fpo,
                         {{QStringLiteral("RM"), 'C', 1, 0},
                          {QStringLiteral("UTRV"), 'N', 2, 0},
                          {QStringLiteral("VTRV"), 'N', 2, 0},
                          {QStringLiteral("SRK"), 'N', 1, 0},
                          {QStringLiteral("NPO"), 'C', 38, 0},
                          {QStringLiteral("KOKPO"), 'C', 14, 0},
                          {QStringLiteral("NPOP"), 'C', 150, 0}},
                         {dbf::kLanguageByte1251, dbf::HeaderYear::Since1900});
        // Values follow the field order above. UTRV 7 and VTRV 3 select the office row below and
        // also form the office code 0703, two digits each. KOKPO is the code a test has to type
        // for the import to find this school.
        append(fpo,
               {u8("2"), u8("7"), u8("3"), u8("9"), u8("Ліцей № 2"), u8("02125326"), u8("Ліцей № 2 міської ради")});
        const QString utrv = folders.ndiDir + QStringLiteral("/utrv.dbf");
        // This table is marked as code page 866 while the school table is marked as 1251, so the
        // import test takes Ukrainian text from both kinds.
        DbfTable::create(utrv,
                         {{QStringLiteral("UTRV"), 'N', 2, 0},
                          {QStringLiteral("VTRV"), 'N', 2, 0},
                          {QStringLiteral("KOKPO"), 'C', 10, 0},
                          {QStringLiteral("NAMEK"), 'C', 60, 0}},
                         {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        append(utrv, {u8("7"), u8("3"), u8("37977740"), u8("Управління Тарвель у місті")});
    }

    // Fills fields by position, so values must be listed in the order of the table's definition
    // and may not outnumber its fields. Fields after the last value stay as blankRecord() made
    // them.
    static void append(const QString &path, const QStringList &values)
    {
        DbfTable table(path);
        dbf::RecordBuffer record = table.blankRecord();
        for (int i = 0; i < values.size(); ++i)
            record.setText(i, values[i]);
        table.append(record);
    }

    TempFolder folder;
    // Initialised from folder, which must therefore stay declared above it.
    QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
    ProgramFolders folders;
    Settings settings;
    // Collects each message as its kind, a colon and its text, for example "error: ..." or
    // "message: ...". Loops clear shown before each case, otherwise the messages of earlier cases
    // would be compared too.
    RecordingMessages messages;
    std::unique_ptr<TfrmNastr> form;
};

} // namespace

TEST_F(NastrTest, FillsTheControlsFromTheSettings)
{
    settings.OnYear = QStringLiteral("2019"); // outside the usual years, still shown
    open();
    struct Case {
        const char *control;
        const char *expected;
    };
    // Shows three sources of a displayed value. NameR comes straight from the file, NReg and PKer
    // are defaults for absent keys, and MFOCA is 899998 although the file says 300001. For cxRiv
    // and cxSrk the stored digit is expanded to the full list entry, so 2 becomes "2 обласний".
    const Case cases[] = {
        {"NameR", "Школа № 5"},
        {"EDRPOU", "02125315"},
        {"NReg", "<невизначено>"},
        {"MFOCA", "899998"},
        {"NameCA", "Тарвель"},
        {"MFOA", "820172"},
        {"NameA", "Тарвель"},
        {"EdrpouCA", "37977735"},
        {"PKer", "Керівник"},
        {"cxRiv", "2 обласний"},
        {"cxObl", "0703"},
        {"OnYear", "2019"},
        {"cxSrk", "3 розпорядник третього ступеня"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(text(c.control).toStdString(), c.expected);
    }
    EXPECT_TRUE(control<QRadioButton>("rbVrospInd")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("rbSumHrn")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("DownloadUpdate")->isChecked());
    // The box is both cleared by the stored 0 and disabled, so the user cannot turn it on.
    // SetupUpdate has no key in the file and starts checked.
    EXPECT_FALSE(control<QCheckBox>("DownloadUpdate")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>("SetupUpdate")->isChecked());
    // A hidden field that follows EdrpouK, as the tests of leaving that field and of the import
    // show.
    EXPECT_FALSE(control("EdrpouCA")->isVisible());
    auto *years = control<QComboBox>("OnYear");
    EXPECT_GE(years->findText(QStringLiteral("2026")), 0);
    EXPECT_GE(years->findText(QStringLiteral("2030")), 0);
}

TEST_F(NastrTest, EditsDropTheUndefinedTextWhenTheyTakeTheFocus)
{
    settings.NameRFull = settings.cxSrk = settings.Ker = settings.NReg = u8("<невизначено>");
    settings.EdrpouK = u8("<невизначено>"); // longer than the field takes, still shown whole
    open();
    EXPECT_EQ(text("EdrpouK"), u8("<невизначено>"));
    // NameR is included as the counterexample: it holds a real name, which must survive taking the
    // focus.
    for (const char *name : {"NameRFull", "cxSrk", "Ker", "NReg", "NameR"}) {
        SCOPED_TRACE(name);
        const QString before = text(name);
        // Calls setFocus() directly because the active window gets the focus event at once. The
        // text is compared before any further events are processed, so the clearing has to happen
        // in that very step.
        control(name)->setFocus();
        EXPECT_EQ(text(name), before == u8("<невизначено>") ? QString() : before);
    }
}

TEST_F(NastrTest, EnterMovesToTheNextControl)
{
    open();
    struct Case {
        const char *from;
        const char *to;
    };
    const Case cases[] = {{"NameR", "EDRPOU"},
                          {"cxRiv", "cxSrk"},
                          {"NameK", "Keru"},
                          {"PKeru", "Ker"},
                          {"DVik", "rbVrospInd"}}; // the kind's group, entered at its chosen button
    // One window serves every case, so each focus() call also leaves the control reached by the
    // previous one. The empty message list at the end proves that passing through properly filled
    // fields raises no complaint.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        focus(c.from);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The key goes to whichever widget really holds the focus, as a keyboard would send it,
        // which need not be the named control itself.
        QApplication::sendEvent(QApplication::focusWidget(), &enter);
        QApplication::processEvents();
        EXPECT_EQ(focusName().toStdString(), c.to);
    }
    EXPECT_EQ(joinedTexts(messages.shown), "");
}

TEST_F(NastrTest, LeavingAFieldChecksIt)
{
    struct Case {
        const char *field;
        const char *typed;
        const char *next;
        const char *shown;
        const char *focus;
        const char *after;
    };
    // Each row gives the field, the typed text, where the focus is sent, the expected message,
    // where the focus ends and the text left behind. Codes are trimmed even when refused, while
    // the blank in cxRiv stays. A ten-digit EDRPOU is accepted. For cxObl just the outer spaces
    // go: " 12 4 " becomes "12 4" without a message, and Save is what rejects it.
    const Case cases[] = {
        {"cxRiv", " ", "NReg", "error: Відсутній рівень розподілу !", "cxRiv", " "},
        {"cxSrk", "", "NReg", "error: Відсутній рівень розпорядника коштів!", "cxSrk", ""},
        {"EDRPOU", " 12345 ", "NReg", "error: Помилка в ідентифікаційному коді розпорядника", "EDRPOU", "12345"},
        // The focus goes to a field that refuses too: still one message.
        {"EDRPOU", "02125314", "EdrpouK", "error: Помилка в ідентифікаційному коді розпорядника", "EDRPOU", "02125314"},
        {"EDRPOU", " 1234567890 ", "NReg", "", "NReg", "1234567890"},
        {"EdrpouK", " 1234 ", "NameK", "error: Помилка в ідентифікаційному коді Тарвель", "EdrpouK", "1234"},
        {"EdrpouK", " 37977726", "NameK", "", "NameK", "37977726"},
        {"cxObl", " 12 4 ", "NameK", "", "NameK", "12 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " [" + c.typed + "]");
        messages.shown.clear();
        open();
        // Catches a second message when the focus bounces. In the 02125314 case it lands briefly
        // on EdrpouK and returns to EDRPOU, and checking the "1" on the way back would add an
        // error. Cases about EdrpouK itself overwrite this value two lines below.
        setText("EdrpouK", QStringLiteral("1")); // refused whenever its own check runs
        focus(c.field);
        setText(c.field, u8(c.typed));
        focus(c.next);
        EXPECT_EQ(joinedTexts(messages.shown), c.shown);
        EXPECT_EQ(focusName().toStdString(), c.focus);
        EXPECT_EQ(text(c.field).toStdString(), c.after);
        if (std::string(c.field) == "EdrpouK") {
            // The hidden copy takes the trimmed text even when the code is refused, as with
            // "1234".
            EXPECT_EQ(text("EdrpouCA").toStdString(), c.after);
        }
    }
}

TEST_F(NastrTest, SaveRefusesAnOfficeCodeOfOtherThanFourDigits)
{
    const QByteArray before = readFile(ini);
    // Covers an inner space, too few digits, too many, and a Cyrillic letter in a text of the
    // right length, so counting characters is not enough to pass.
    for (const char *code : {"12 4", "123", "12345", "12а4"}) {
        SCOPED_TRACE(code);
        messages.shown.clear();
        open();
        setText("cxObl", u8(code));
        // Leaves cxObl first, as a user would. Leaving raises no message for this field, so the
        // single message expected below comes from Save, which also returns the focus to the
        // field.
        focus("bSave");
        click("bSave");
        EXPECT_EQ(joinedTexts(messages.shown), "error: Помилка: Код ОТРВ має складатися з 4-х цифр");
        EXPECT_EQ(focusName(), QStringLiteral("cxObl"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_NE(form->result(), QDialog::Accepted);
    }
    EXPECT_EQ(readFile(ini), before);
}

TEST_F(NastrTest, AButtonClickedOnARefusedCodeDoesNotAct)
{
    const QByteArray before = readFile(ini);
    const std::string refused = "error: Помилка в ідентифікаційному коді розпорядника";
    struct Case {
        const char *button;
        int clicks;
        std::string shown;
    };
    // The expected text has one refusal per click. Two clicks on bSave give two messages, not
    // four, so the check on leaving and the check made by Save must not both report the same
    // click.
    const Case cases[] = {
        {"bSave", 2, refused + "|" + refused}, {"bImport", 1, refused}, // and not the import's own message
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        messages.shown.clear();
        open();
        focus("EDRPOU");
        // The field starts with a complete code, so it is emptied before the keys are sent. The
        // digits 11111111 have the right length but a wrong check digit.
        control<QLineEdit>("EDRPOU")->clear();
        QTest::keyClicks(control("EDRPOU"), QStringLiteral("11111111"));
        for (int i = 0; i < c.clicks; ++i) {
            // A real mouse click is needed here because it moves the focus to the button, which
            // triggers the check of the field being left before the button can act.
            QTest::mouseClick(control(c.button), Qt::LeftButton);
            QApplication::processEvents();
        }
        EXPECT_EQ(joinedTexts(messages.shown), c.shown);
        EXPECT_EQ(focusName(), QStringLiteral("EDRPOU"));
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(readFile(ini), before);
}

TEST_F(NastrTest, SaveRefusesACodeTheWindowRefusesWhereverItCameFrom)
{
    const QByteArray before = readFile(ini);
    struct Case {
        const char *field;
        const char *value;
        const char *shown;
    };
    const Case cases[] = {
        {"EDRPOU", "11111111", "error: Помилка в ідентифікаційному коді розпорядника"},
        {"EdrpouK", "<невизначено>", "error: Помилка в ідентифікаційному коді Тарвель"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        messages.shown.clear();
        open();
        // No focus change happens between this and the click, so the check on leaving does not see
        // the value. Save has to check the codes on its own and then move the focus to the field
        // at fault.
        setText(c.field, u8(c.value)); // as a file loaded from elsewhere fills it
        click("bSave");
        EXPECT_EQ(joinedTexts(messages.shown), c.shown);
        EXPECT_EQ(focusName().toStdString(), c.field);
        EXPECT_TRUE(form->isVisible());
        EXPECT_NE(form->result(), QDialog::Accepted);
    }
    EXPECT_EQ(readFile(ini), before);
}

TEST_F(NastrTest, SaveWritesTheControlsAndKeepsTheRestOfTheFile)
{
    open();
    // The quotes are part of the name. The file gets a second pair around them, because reading
    // strips one pair; the round trip below has to give the name back with its own quotes.
    setText("NameR", u8("\"Ліцей\""));
    // A line break would split the value in the settings file, so it is expected there as a space.
    setText("NameRFull", u8("Ліцей\nміської ради"));
    // The third list entry is stored as the digit 3 alone, without its caption.
    control<QComboBox>("cxRiv")->setCurrentIndex(2);
    control<QComboBox>("OnYear")->setCurrentText(QStringLiteral("2027"));
    control<QRadioButton>("rbSumKop")->click();
    control<QRadioButton>("rbVrospZved")->click();
    click("bSave");
    EXPECT_EQ(joinedTexts(messages.shown), "");
    EXPECT_EQ(form->result(), QDialog::Accepted);

    const QByteArray file = readFile(ini);
    // Looks for byte sequences in code page 1251, not for an order of lines. The BUDG line and the
    // other component's section prove that values without a control here survive the save, while
    // MFOCA and NameA are now written with the window's fixed values.
    for (const char *line :
         {"NameR=\"\"Ліцей\"\"\r\n", "NameRFull=Ліцей міської ради\r\n", "MFOCA=899998\r\n", "NameA=Тарвель\r\n",
          "cxRiv=3\r\n", "cxSrk=3\r\n", "OnYear=2027\r\n", "SumK=коп.\r\n", "Vrosp=звед.\r\n", "DownloadUpdate=0\r\n",
          "BUDG=2510000000-12-2-Обласний бюджет\r\n", "[TasksBefore]\r\nPackingDBs=1\r\n"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(file.contains(cp1251(line)));
    }
    const Settings back = ReadSettings(ini);
    EXPECT_EQ(back.NameR, u8("\"Ліцей\""));
    EXPECT_EQ(form->savedSettings().NameR, u8("\"Ліцей\""));
    EXPECT_EQ(form->savedSettings().SumK, u8("коп."));
    EXPECT_EQ(form->savedSettings().OnYear, QStringLiteral("2027"));
    // Empty because no other settings file was loaded; a budget already present in the program's
    // own file does not count.
    EXPECT_FALSE(form->loadedBudget());
}

TEST_F(NastrTest, NothingChangesUntilSaveSucceeds)
{
    const QByteArray before = readFile(ini);
    open();
    control<QRadioButton>("rbSumKop")->click();
    control<QRadioButton>("rbVrospZved")->click();
    control<QComboBox>("OnYear")->setCurrentText(QStringLiteral("2028"));
    click("bCancel");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // savedSettings() is the state last saved, or the one the window was opened with, and not the
    // current content of the controls.
    EXPECT_EQ(form->savedSettings().SumK, u8("грн."));
    EXPECT_EQ(form->savedSettings().Vrosp, u8("інд."));
    EXPECT_EQ(form->savedSettings().OnYear, QStringLiteral("2024"));
    EXPECT_EQ(readFile(ini), before);

    // A write that fails says so and keeps the window open.
    QFile::remove(ini);
    // A folder with the name of the settings file makes the write fail. The file has to be removed
    // first, and open() still works because the settings were read in SetUp.
    QDir(folder.path()).mkdir(QStringLiteral("VE2Vuv.ini"));
    open();
    control<QRadioButton>("rbSumKop")->click();
    click("bSave");
    EXPECT_EQ(joinedTexts(messages.shown), "error: Помилка запису параметрів налаштування в файл VE2Vuv.ini!");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->savedSettings().SumK, u8("грн."));
    // Proves that the failed save left nothing behind inside the folder that stands in the file's
    // place.
    EXPECT_TRUE(QDir(ini).isEmpty());
}

TEST_F(NastrTest, ImportFillsTheFieldsFromTheDictionaries)
{
    makeDictionaries();
    open();
    setText("EDRPOU", QStringLiteral("02125326"));
    click("bImport");
    EXPECT_EQ(joinedTexts(messages.shown), "");
    struct Case {
        const char *control;
        const char *expected;
    };
    // Traces the two lookups. The typed code finds the school row, whose RM 2 appears as level 3
    // and whose SRK 9 becomes the recipient entry. NPO and NPOP fill the short and full names, and
    // the pair 7 and 3 gives 0703 and leads to the office row for the code and name of the office.
    const Case cases[] = {
        {"cxRiv", "3 районний"},
        {"cxSrk", "9 одержувач"},
        {"cxObl", "0703"},
        {"NameR", "Ліцей № 2"},
        {"NameRFull", "Ліцей № 2 міської ради"},
        {"EdrpouK", "37977740"},
        {"EdrpouCA", "37977740"},
        {"NameK", "Управління Тарвель у місті"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(text(c.control).toStdString(), c.expected);
    }
    click("bSave");
    EXPECT_EQ(ReadSettings(ini).cxRiv, QStringLiteral("3"));
    EXPECT_EQ(ReadSettings(ini).cxSrk, QStringLiteral("9"));

    // A refusal of the import is a plain message.
    messages.shown.clear();
    // The new window is filled from the unchanged settings member, not from the file just saved,
    // so the import starts from the same state as before.
    open();
    setText("EDRPOU", QString());
    click("bImport");
    EXPECT_EQ(joinedTexts(messages.shown), "message: Перед спробою імпорту заповніть, будь-ласка, поле Код за ЄДРПОУ");
}

TEST_F(NastrTest, FieldsTheImportFillsAreMarkedWhileTheMouseIsOverItsButton)
{
    open();
    auto *button = control<QPushButton>("bImport");
    // Fixes the button's size so that the positions below mean known distances from its edges.
    button->resize(120, 30);
    const QColor window = control("NameR")->palette().color(QPalette::Base);
    const QColor marked(221, 252, 250);
    // If the ordinary background equalled the mark, the checks below could not tell the two states
    // apart, so the test stops here.
    ASSERT_NE(window, marked);
    struct Case {
        const char *name;
        QEvent::Type type;
        QPoint at;
        QColor expected;
    };
    // The outer three pixels count as outside. At x = 3 the fields are unmarked and at 4 marked;
    // at the bottom, y = 27 of 30 is out and 26 is in. The order matters, as marked and unmarked
    // positions alternate to show the colour being both set and taken back.
    const Case cases[] = {
        {"inside", QEvent::MouseMove, {60, 15}, marked},
        {"three pixels from the left edge", QEvent::MouseMove, {3, 15}, window},
        {"four pixels in", QEvent::MouseMove, {4, 4}, marked},
        {"three pixels from the bottom edge", QEvent::MouseMove, {60, 27}, window},
        {"inside again", QEvent::MouseMove, {115, 26}, marked},
        {"left the button", QEvent::Leave, {}, window},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == QEvent::Leave) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
        } else {
            QMouseEvent move(QEvent::MouseMove, QPointF(c.at), button->mapToGlobal(QPointF(c.at)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &move);
        }
        for (const char *name : {"cxRiv", "cxObl", "cxSrk", "NameR", "NameRFull", "EdrpouK", "NameK"})
            EXPECT_EQ(control(name)->palette().color(QPalette::Base), c.expected) << name;
        // Ker is not filled by the import, so its colour has to stay ordinary throughout.
        EXPECT_EQ(control("Ker")->palette().color(QPalette::Base), window);
    }
}

TEST_F(NastrTest, LoadingAnotherFileFirstNeedsAnArchiveCopy)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = folder.file(QStringLiteral("other/VE2Vuv.ini"));
    writeFile(other, cp1251("[DBConnection]\r\nNameR=Інша школа\r\nOnYear=2024\r\n"));
    // Takes the name the archive folder needs, so creating the folder fails and the load has to
    // stop before the other file is applied.
    writeFile(folder.file(QStringLiteral("ARCHIVE")), "a file where the archive folder should be");
    open();
    QStringList choices{folder.file(QStringLiteral("ve2vuv.INI")), other}; // our own file first, spelled otherwise
    // Hands out one choice per request and then an empty path, which ends the asking. The first
    // choice is refused as the program's own file despite its different letter case, so the window
    // asks again.
    form->chooseSettingsFile = [&choices] { return choices.isEmpty() ? QString() : choices.takeFirst(); };
    click("bLoad");
    EXPECT_EQ(joinedTexts(messages.shown),
              "message: Виберіть з іншої папки файл налаштувань програми VE2Vuv.ini"
              "|message: Завантажувати налаштування з ini-файла даної програми - ПОГАНА ІДЕЯ\r\n"
              " необхідно вибрати файл VE2Vuv.ini або файл VE2Vuv.ini з ІНШОЇ папки !!!"
              "|message: Помилка утворення каталогу: "
                  + folder.file(QStringLiteral("ARCHIVE/20260315_100000000")).toStdString()
                  + "|message: Не вдалося скопіювати в архів файл налаштувань. Завантаження параметрів з іншого "
                    "файла РИЗИКОВАНЕ !!!");
    // Both answers were used, which shows that the refusal reopened the choice instead of ending
    // the load.
    EXPECT_TRUE(choices.isEmpty());
    EXPECT_EQ(text("NameR"), u8("Школа № 5"));
    EXPECT_FALSE(form->loadedBudget());
}

TEST_F(NastrTest, LoadingAnotherFileArchivesTheDocumentsAndTheSettingsFirst)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = folder.file(QStringLiteral("other/VE2Vuv.ini"));
    writeFile(other, cp1251("[DBConnection]\r\nNameR=Інша школа\r\n"));
    writeFile(folder.file(QStringLiteral("Qz.DBF")), "payment instructions");
    open();
    // The archiving step is left as it is here, unlike in the tests that replace it, so the copies
    // on disk can be checked.
    form->chooseSettingsFile = [&other] { return other; };
    click("bLoad");
    const QString archive = folder.file(QStringLiteral("ARCHIVE/20260315_100000000"));
    EXPECT_EQ(joinedTexts(messages.shown),
              "message: Виберіть з іншої папки файл налаштувань програми VE2Vuv.ini"
              "|message: Базу документів та файл налаштувань збережено в архів \r"
                  + archive.toStdString());
    EXPECT_EQ(QDir(archive).entryList(QDir::Files),
              (QStringList{QStringLiteral("Qz.DBF"), QStringLiteral("VE2Vuv.ini")}));
    // The copy must hold the program's own settings, not those of the file being loaded.
    EXPECT_EQ(readFile(archive + QStringLiteral("/VE2Vuv.ini")), cp1251(kIni));
    EXPECT_EQ(text("NameR"), u8("Інша школа"));
}

TEST_F(NastrTest, LoadingAnotherFileFillsTheControlsOnly)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = folder.file(QStringLiteral("other/VE2Vuv.ini"));
    struct Case {
        const char *onYear;
        const char *yearBox;
    };
    // With the clock in 2026, a loaded year in the past is replaced by the current one, while 2031
    // is kept. A past year in the program's own settings is shown as it is.
    const Case cases[] = {{"2024", "2026"}, {"2031", "2031"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onYear);
        writeFile(other,
                  cp1251("[DBConnection]\r\n"
                         "NameR=\"Інша школа\"\r\n"
                         "MFOA=300001\r\n"
                         "cxRiv=1\r\n"
                         "SumK=коп.\r\n"
                         "BUDG=9900000000-0-1-Державний бюджет\r\n"
                         "OnYear=")
                      + cp1251(c.onYear) + "\r\n");
        messages.shown.clear();
        open();
        form->chooseSettingsFile = [&other] { return other; };
        // Returns a path without copying anything, so no archive message appears and the message
        // list stays limited to the request to choose a file.
        form->archiveDocuments = [this] { return folder.file(QStringLiteral("ARH")); };
        click("bLoad");
        EXPECT_EQ(joinedTexts(messages.shown), "message: Виберіть з іншої папки файл налаштувань програми VE2Vuv.ini");
        EXPECT_EQ(text("OnYear").toStdString(), c.yearBox);
        EXPECT_EQ(text("NameR"), u8("Інша школа"));
        // Keys the other file lacks fall back to defaults instead of keeping the program's values:
        // NReg becomes undefined and Vrosp switches from individual to consolidated. MFOA stays
        // fixed although the file names another.
        EXPECT_EQ(text("NReg"), u8("<невизначено>"));
        EXPECT_EQ(text("MFOA"), QStringLiteral("820172"));
        EXPECT_EQ(text("cxRiv"), u8("1 республіканський"));
        EXPECT_TRUE(control<QRadioButton>("rbSumKop")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("rbVrospZved")->isChecked());
        // The budget has no control to show it, so it is kept apart until the caller asks;
        // savedSettings() still holds the old one.
        EXPECT_EQ(form->loadedBudget(), u8("9900000000-0-1-Державний бюджет"));
        EXPECT_EQ(form->savedSettings().NameR, u8("Школа № 5"));
        EXPECT_EQ(form->savedSettings().BUDG, u8("2510000000-12-2-Обласний бюджет"));
        EXPECT_EQ(readFile(ini), cp1251(kIni));
    }

    // A chosen file that is not there.
    messages.shown.clear();
    open();
    form->chooseSettingsFile = [this] { return folder.file(QStringLiteral("other/Missing.ini")); };
    form->archiveDocuments = [this] { return folder.file(QStringLiteral("ARH")); };
    click("bLoad");
    // Compares just the last message, so the requests shown before it are not fixed by this check.
    EXPECT_EQ(messages.shown.last(), u8("message: Вибраний файл НЕ існує !?!?"));
    EXPECT_EQ(text("NameR"), u8("Школа № 5"));
}

TEST_F(NastrTest, ShowNastrUpdatesTheSettingsAndHandsOverTheLoadedBudgetOnlyAfterSave)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = folder.file(QStringLiteral("other/VE2Vuv.ini"));
    // Both codes and the four-digit cxObl must be valid, otherwise Save would refuse the loaded
    // values and the bSave case could not succeed.
    writeFile(other,
              cp1251("[DBConnection]\r\nNameR=Інша школа\r\nEDRPOU=02125315\r\nEdrpouK=37977735\r\ncxObl=0703\r\n"
                     "BUDG=9900000000-0-1-Державний\r\n"));
    struct Case {
        const char *button;
        const char *nameR;
        std::optional<QString> budget;
    };
    const Case cases[] = {
        {"bCancel", "Школа № 5", std::nullopt},
        {"bSave", "Інша школа", u8("9900000000-0-1-Державний")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        Settings current = settings;
        // Runs inside the modal loop: loads the other file, then presses the button.
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<TfrmNastr *>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            window->chooseSettingsFile = [&other] { return other; };
            window->archiveDocuments = [this] { return folder.file(QStringLiteral("ARH")); };
            window->findChild<QPushButton *>(QStringLiteral("bLoad"))->click();
            window->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
            // If the button left the window open, this closes it, so the test fails on its checks
            // instead of hanging in the modal loop.
            if (window->isVisible())
                window->reject();
        });
        const std::optional<QString> budget = ShowNastr(current, folders);
        EXPECT_EQ(budget, c.budget);
        EXPECT_EQ(current.NameR, u8(c.nameR));
        // Even after Save the budget reaches the caller through the return value alone; the
        // settings keep the old one.
        EXPECT_EQ(current.BUDG, settings.BUDG);
    }
}
