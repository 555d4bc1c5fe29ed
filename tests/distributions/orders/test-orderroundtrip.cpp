// An order row goes the way the user takes it: a new order in the register,
// the row typed into the editor the register opens and saved, every row
// marked and written to a file. The exchange file is read back by
// python3-dbfread against the values as entered.

#include "orderfixture.h"

#include "support/roundtrip.h"

#include "common/tdm.h"
#include "distributions/orders/tfrmorder.h"
#include "distributions/orders/tfrmr_order.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::GoldenField;

namespace {

const QString kAccount = u"32410001000001"_s;

void trigger(QWidget &window, const char *action)
{
    QAction *found = window.findChild<QAction *>(QLatin1String(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// Fills the editor the register has opened modally, saves the row and
// closes the editor.
void enterRowIntoTheOpenedEditor()
{
    auto *editor = qobject_cast<distributions::TfrmOrder *>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    const auto set = [editor](const char *name, const QString &text) {
        if (auto *edit = editor->findChild<QLineEdit *>(QLatin1String(name)))
            edit->setText(text);
        else
            editor->findChild<QLabel *>(QLatin1String(name))->setText(text);
    };
    set("cxKvk", u"350"_s);
    set("cxKpol", u"12345"_s);
    set("cxCode", u"14360570"_s);
    set("cxPolut", u"Управління освіти"_s);
    set("cxKekv", u"2610"_s);
    set("cxKfk", u"3511010"_s);
    set("cxNlsk", ordertests::ibanOf(u"0344100000000000001"_s));
    set("cxS", u"1250.05"_s);
    set("cxNaz", u"Фінансування шкіл"_s);
    editor->saveRow();
    editor->reject();
}

// The order file, in code page 866: beside what was typed, the new order's
// number 1 and day, the payer account, the budget and the office of the
// settings, the bank of the recipient's IBAN. Code page 866 has no і: it
// comes out as the Latin i.
const std::vector<GoldenField> kOrderFile = {
    {"KVK", 'N', 3, 0, "350"},
    {"DAGL", 'D', 8, 0, "20250305"},
    {"NRGL", 'C', 5, 0, "1"},
    {"UTRV", 'N', 2, 0, "0"},
    {"VTRV", 'N', 2, 0, "0"},
    {"NOB", 'C', 38, 0, "м. Київ"},
    {"DK", 'N', 4, 0, "10"},
    {"NRA", 'C', 38, 0, ""},
    {"NLSA", 'C', 29, 0, "32410001000001"},
    {"KOKPO", 'C', 14, 0, "14360570"},
    {"KPOL", 'N', 6, 0, "12345"},
    {"POLUT", 'C', 38, 0, "Управлiння освiти"},
    {"NAZB", 'C', 38, 0, ""},
    {"MFO", 'N', 9, 0, "820172"},
    {"NLSK", 'C', 29, 0, "UA918201720344100000000000001"},
    {"KEKV", 'N', 4, 0, "2610"},
    {"TPKVKMB", 'C', 4, 0, "1010"},
    {"KPK", 'N', 7, 0, "3511010"},
    {"S0", 'N', 15, 2, "1250.05"},
    {"NAZ", 'C', 160, 0, "Фiнансування шкiл"},
    {"FN", 'C', 25, 0, "Iваненко I.I."},
    {"PON", 'C', 30, 0, ""},
    {"FB", 'C', 25, 0, ""},
    {"POB", 'C', 30, 0, ""},
    {"RIV", 'N', 2, 0, "2"},
    {"SK", 'N', 2, 0, "1"},
    {"BUDGET", 'C', 10, 0, "2655000000"},
    {"NAMER", 'C', 38, 0, "Департамент фiнансiв"},
    {"KOKPOR", 'N', 6, 0, "0"},
};

} // namespace

TEST(OrderRoundTrip, TheRowComesOutOfTheExchangeFileAsEntered)
{
    testsupport::RoundTrip trip(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    ordertests::OrderFolder folder;
    const QString file = trip.answerSaveDialog(kAccount + u"/fr050325.dbf"_s);
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    trigger(window, "acNew");
    window.findChild<QLineEdit *>(u"cxAccount"_s)->setText(kAccount);
    QTimer::singleShot(0, &window, enterRowIntoTheOpenedEditor);
    trigger(window, "acInsert");
    ASSERT_EQ(trip.shown(), "message: Запис внесено в базу розпоряджень !");
    trigger(window, "acEnableAll");
    trigger(window, "acSaveVdd");

    const testsupport::DbfRead read = testsupport::readDbf(file);
    EXPECT_EQ(read.languageByte, 0x65);
    EXPECT_EQ(read.encoding, u"cp866"_s);
    ASSERT_EQ(read.records.size(), 1u) << trip.shown();
    testsupport::expectRecord(read, 0, kOrderFile);
}
