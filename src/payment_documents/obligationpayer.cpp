/*
 * Fills the payer panels shared by the obligation editors and keeps the code caches of the data
 * module on matching rows. The kind of budget decides throughout whether KFK or KPK is in use, and
 * with it the cache searched and the panel shown. The caches are shared tables, so moving their
 * current rows affects whatever else reads them.
 */
#include "payment_documents/obligationpayer_p.h"

#include "payment_documents/commitursave.h"
#include "payment_documents/documentregister.h"
#include "payment_documents/editorcontrols_p.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/ui/controls.h"
#include "platform/ui/messageservice.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <exception>

namespace payment_documents::editors {

namespace {

// With a budget by function this is dxMemR_ZPF, otherwise dxMemR_ZppMb for kind "ПКВМБ" and
// dxMemR_ZPP for the rest. A reference is returned so that callers move the shared table itself.
data::MemTable &programmeCache(common::Tdm &dm)
{
    return byFunction(dm) ? dm.dxMemR_ZPF : dm.settings.BudgetVidB == u"ПКВМБ" ? dm.dxMemR_ZppMb : dm.dxMemR_ZPP;
}

} // namespace

QLabel *panel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

bool byFunction(const common::Tdm &dm)
{
    return dm.settings.BudgetVidB == u"ТКВМБ";
}

void showCodeOfKind(const common::Tdm &dm, QWidget *window, const PayerPanels &payer)
{
    const bool functional = byFunction(dm);
    for (QLabel *code : {payer.KFK, payer.KPK}) {
        // For a functional budget KFK gives true == true and is shown, KPK gives false == true and
        // is hidden; otherwise the reverse. One of the two is visible at a time.
        const bool shown = (code == payer.KFK) == functional;
        code->setVisible(shown);
        if (auto *caption = window->findChild<QLabel *>(QStringLiteral("la") + code->objectName()))
            caption->setVisible(shown);
    }
}

void moveCachesFirst(common::Tdm &dm)
{
    moveFirst(dm.dxMemR_ZPK);
    moveFirst(programmeCache(dm));
    moveFirst(dm.dxMemR_ACC);
}

void locateCaches(common::Tdm &dm, const data::MemTable &row)
{
    locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), row.fieldValue(u"KEKV"));
    const QString code = byFunction(dm) ? QStringLiteral("KFK") : QStringLiteral("KPK");
    locateIn(programmeCache(dm), code, row.fieldValue(code));
}

QDate openNewObligation(DocumentRegister &reg, const char *table, const PayerPanels &payer)
{
    common::Tdm &dm = reg.dm();
    moveCachesFirst(dm);
    payer.aAccount->setText(reg.account);
    const QDate date = reg.periodKind == PeriodKind::Day && reg.stDa.isValid() ? reg.stDa : qz::today();
    payer.BaseDate->setDate(date);
    payer.BaseDate->setEnabled(false);
    try {
        // A failure to get the number is shown, and the rest of the panels are still filled.
        payer.BaseNum->setValue(int(ObligationRegisterNumber(reg, table, date)));
    } catch (const std::exception &e) {
        ui::messages().error(QString::fromUtf8(e.what()));
    }
    payer.aName->setText(dm.settings.NameR);
    payer.aCode->setText(dm.settings.EDRPOU);
    // The part before the first hyphen; the whole text when there is none.
    payer.Budget->setText(dm.settings.BUDG.section(u'-', 0, 0));
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // Without an open budget table and a current row KVK and KPOL are left empty.
    const bool current = budget.isActive() && budget.currentRow() >= 0;
    payer.kvk->setText(current ? numberText(budget.fieldValue(u"KVK")) : QString());
    payer.Kpol->setText(current ? numberText(budget.fieldValue(u"KPOL")) : QString());
    // Must follow moveCachesFirst, which would otherwise take the accounts cache off the account
    // found here.
    showCodesOfAccount(dm, reg.account, payer);
    payer.Amount->setText(QStringLiteral("0.00"));
    payer.cS1->setText(QStringLiteral("0.00"));
    return date;
}

bool showCodesOfAccount(common::Tdm &dm, const QString &account, const PayerPanels &payer)
{
    if (!locateIn(dm.dxMemR_ACC, QStringLiteral("Account"), account))
        return false;
    const QString code = numberText(dm.dxMemR_ACC.fieldValue(u"KPK"));
    const bool functional = byFunction(dm);
    payer.KFK->setText(functional ? code : QStringLiteral("0"));
    payer.KPK->setText(functional ? QStringLiteral("0") : code);
    return true;
}

void showRemainder(QLabel *label, const data::Money &remainder)
{
    label->setText(data::NumberFormat::parse(u",0.00").apply(remainder));
    // The empty style clears a red left by an earlier negative value.
    label->setStyleSheet(remainder.isNegative() ? QStringLiteral("color: red") : QString());
}

} // namespace payment_documents::editors
