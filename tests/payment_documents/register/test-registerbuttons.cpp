/*
 * Checks the rules that turn a register selection into enabled buttons and document kinds, without
 * opening a window. The tests pass tables of cases to registerButtons, which takes the selection
 * as a value and returns the button states. Account, fund and a changed selection decide the kinds
 * and editing; the sheet and its rows decide marking, export and printing.
 */
#include "payment_documents/register/registerbuttons.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using payment_documents::RegisterButtons;
using payment_documents::RegisterSelection;

// The enabled kinds of the add menu, as "2 5 6 7 9".
std::string enabledKinds(const RegisterButtons &buttons)
{
    QStringList kinds;
    // The position in kinds is the kind number itself, so the resulting text lists the enabled
    // kinds in ascending order.
    for (int kind = 0; kind < int(buttons.kinds.size()); ++kind) {
        if (buttons.kindEnabled(kind))
            kinds << QString::number(kind);
    }
    return kinds.join(u' ').toStdString();
}

// The account part of the IBAN (characters 11 to 29) follows five zeros.
const QString Ordinary = QStringLiteral("UA218201720000031420103000043");
// The account part is 34310100020001: it begins with 3431 and has 1 sixth and 2 tenth, which
// qualifies it for kinds 11 and 12.
const QString Remainder = QStringLiteral("UA128201720000034310100020001");
// Differs from Remainder only in the tenth character, 5 instead of 2, so this one position decides
// the case.
const QString RemainderOtherTenth = QStringLiteral("UA128201720000034310100050001");

// Adding and editing depend on having an account and an unchanged selection, not on the fund: with
// no fund the add button is enabled though no kind is. Without an account the reverse holds, with
// kinds enabled and the button disabled.
TEST(RegisterButtons, KindsFollowTheFundTheAccountAndTheLoad)
{
    struct Case {
        const char *name;
        QString account;
        QString fund;
        bool selChanged;
        const char *kinds;
        bool add;
    };
    const Case cases[] = {
        {"no fund chosen enables no kind", Ordinary, QString(), false, "", true},
        {"fund 0 enables only kind 2", Ordinary, QStringLiteral("0 - Загальний"), false, "2", true},
        {"fund 6 disables the cash kind 7", Ordinary, QStringLiteral("6 - Кошти"), false, "2 5 6 9", true},
        {"another fund enables the five", Ordinary, QStringLiteral("1 - Спеціальний"), false, "2 5 6 7 9", true},
        {"a remainder account enables kinds 11 and 12", Remainder, QStringLiteral("1 - Спеціальний"), false,
         "2 5 6 7 9 11 12", true},
        {"another tenth character keeps them disabled", RemainderOtherTenth, QStringLiteral("1 - Спеціальний"), false,
         "2 5 6 7 9", true},
        {"a changed selection disables adding until the load", Remainder, QStringLiteral("1 - Спеціальний"), true, "",
         false},
        {"without an account the fund still decides the kinds", QString(), QStringLiteral("2 - Інший"), false,
         "2 5 6 7 9", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RegisterButtons buttons =
            payment_documents::registerButtons({.account = c.account, .fund = c.fund, .selChanged = c.selChanged});
        EXPECT_EQ(enabledKinds(buttons), c.kinds);
        EXPECT_EQ(buttons.tbAdd, c.add);
        EXPECT_EQ(buttons.tbEdit, c.add);
        // Executing and deleting need only an account, so they stay enabled after the selection
        // has changed, when adding does not.
        EXPECT_EQ(buttons.tbExec, !c.account.isEmpty());
        EXPECT_EQ(buttons.tbDelete, !c.account.isEmpty());
    }
}

// Marking, unmarking and the Excel button need rows on either kind of sheet, while printing needs
// both rows and the payment sheet. The add button's drop-down follows the sheet alone and is there
// even when the payment sheet is empty.
TEST(RegisterButtons, MarkingAndPrintingNeedRowsOfTheSheet)
{
    struct Case {
        const char *name;
        bool paymentSheet;
        bool rows;
        bool check;
        bool print;
    };
    const Case cases[] = {
        {"an empty obligation sheet", false, false, false, false},
        {"an obligation sheet with rows prints nothing", false, true, true, false},
        {"an empty payment sheet", true, false, false, false},
        {"a payment sheet with rows", true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The account is set and the selection unchanged in each case, so only the sheet and its
        // rows can make a difference.
        const RegisterButtons buttons = payment_documents::registerButtons(
            {.account = Ordinary, .paymentSheet = c.paymentSheet, .sheetHasRows = c.rows, .selChanged = false});
        EXPECT_EQ(buttons.tbCheck, c.check);
        EXPECT_EQ(buttons.tbUncheck, c.check);
        EXPECT_EQ(buttons.tbUncheckAll, c.check);
        EXPECT_EQ(buttons.tbExcel, c.check);
        EXPECT_EQ(buttons.tbPrint, c.print);
        EXPECT_EQ(buttons.addDropsDown, c.paymentSheet);
    }
}

} // namespace
