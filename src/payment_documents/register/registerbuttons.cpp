#include "payment_documents/register/registerbuttons.h"

namespace payment_documents {

namespace {

// Kinds 11 and 12 move a remainder between the accounts of one institution:
// they need an account part (characters 11 to 29 without leading zeros) of the
// balance accounts 3431 or 3442 with the sixth and tenth characters below.
bool remainderKindsAllowed(const QString &account)
{
    QString part = account.trimmed().mid(10, 19);
    qsizetype zeros = 0;
    while (zeros < part.size() && part.at(zeros) == u'0')
        ++zeros;
    part.remove(0, zeros);
    if (part.size() < 10)
        return false;
    return QStringLiteral("3431/3442").contains(part.left(4)) && part.at(5) == u'1'
        && QStringLiteral("2/3/6").contains(part.at(9));
}

} // namespace

RegisterButtons registerButtons(const RegisterSelection &selection)
{
    RegisterButtons buttons;
    const bool hasAccount = !selection.account.isEmpty();
    buttons.tbExec = hasAccount;
    buttons.tbAdd = hasAccount;
    buttons.tbEdit = hasAccount;
    buttons.tbDelete = hasAccount;
    buttons.tbZalyshky = hasAccount;

    buttons.addDropsDown = selection.paymentSheet;
    buttons.tbCheck = selection.sheetHasRows;
    buttons.tbPrint = selection.paymentSheet && selection.sheetHasRows;
    buttons.tbUncheck = buttons.tbCheck;
    buttons.tbUncheckAll = buttons.tbCheck;
    buttons.tbExcel = buttons.tbCheck;

    if (!selection.fund.isEmpty()) {
        const QChar fund = selection.fund.front();
        buttons.kinds[6] = fund != u'0';
        buttons.kinds[5] = fund != u'0';
        buttons.kinds[9] = fund != u'0';
        buttons.kinds[2] = true;
        buttons.kinds[7] = fund != u'0' && fund != u'6';
    }
    if (hasAccount) {
        buttons.kinds[11] = remainderKindsAllowed(selection.account);
        buttons.kinds[12] = buttons.kinds[11];
    }

    if (selection.selChanged) {
        buttons.kinds.fill(false);
        buttons.tbAdd = false;
        buttons.tbEdit = false;
    }
    return buttons;
}

} // namespace payment_documents
