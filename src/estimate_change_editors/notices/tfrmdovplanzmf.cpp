/*
 * Edits one fund's twelve months of a notice line and derives the year from them. A change in a
 * month's box runs showYear, which rebuilds the list in amounts() and shows its last entry, alone
 * and added to the stored total. The save takes the same list, so screen and table share one
 * computation. Choosing the other fund changes the SK and runs the notice's totals afresh.
 */
#include "estimate_change_editors/notices/tfrmdovplanzmf.h"

#include "estimate_change_registers/core/changeregister.h"

#include "documentwindows/yearrowcheck.h"

#include "common/tdm.h"
#include "platform/ui/controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace estimate_change_editors {

namespace {

// The whole digits of a month's amount (N15.3).
constexpr int kMonthWholeDigits = 10;

} // namespace

TfrmDovplanZmf::TfrmDovplanZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent)
    : NoticeEditor(reg, reg.monthlyNoticeTable(), monthlyNoticeTotals(), parent)
{
    setObjectName(QStringLiteral("frmDovplanZmf"));
    setWindowTitle(QStringLiteral("Довідка про зміни помісячного розпису "));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(headerGrid());
    // The callback ends up writing cxCurrencyEdit12, which buildAmounts creates further down, so
    // no choice may be reported before that call is done.
    layout->addWidget(buildFundGroup(this, [this] { cxRadioGroup1PropertiesChange(); }));
    layout->addLayout(codeGrid());
    layout->addLayout(buildAmounts());
    layout->addLayout(buttonRow());
    finishNoticeForm();
}

TfrmDovplanZmf::~TfrmDovplanZmf() = default;

QLayout *TfrmDovplanZmf::buildAmounts()
{
    const char *const months[] = {"Січень", "Лютий",   "Березень", "Квітень", "Травень",  "Червень",
                                  "Липень", "Серпень", "Вересень", "Жовтень", "Листопад", "Грудень"};
    auto *columns = new QHBoxLayout;
    for (int column = 0; column < 2; ++column) {
        auto *grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("(тис.грн.)"), this), 0, 1);
        for (int line = 0; line < 6; ++line) {
            const int month = column * 6 + line;
            const QByteArray name = "cxSUTV" + QByteArray::number(month + 1);
            cxSUTV[std::size_t(month)] = thousandsBox(name.constData(), kMonthWholeDigits);
            grid->addWidget(new QLabel(QString::fromUtf8(months[month]), this), line + 1, 0);
            grid->addWidget(cxSUTV[std::size_t(month)], line + 1, 1);
            // showYear reads all twelve boxes and writes two that are created after this loop, so
            // no month's text may be set until buildAmounts has finished.
            connect(cxSUTV[std::size_t(month)], &QLineEdit::textChanged, this, [this] { showYear(); });
        }
        columns->addLayout(grid);
    }
    cxSUTVR = totalBox("cxSUTVR");
    cxCurrencyEdit12 = totalBox("cxCurrencyEdit12");
    auto *totals = new QGridLayout;
    totals->addWidget(ui::named(new QLabel(QStringLiteral("за рік:"), this), "laSUTVR"), 0, 0);
    totals->addWidget(cxSUTVR, 0, 1);
    totals->addWidget(ui::named(new QLabel(QStringLiteral("Всього по довідці "), this), "laTotal"), 1, 0);
    totals->addWidget(cxCurrencyEdit12, 1, 1);
    auto *amounts = new QVBoxLayout;
    amounts->addLayout(columns);
    amounts->addLayout(totals);
    return amounts;
}

void TfrmDovplanZmf::fill()
{
    const int kind = noticeRegister().kind();
    fillNew(monthlyNoticeSk(kind, false), monthlyNoticeCaption(kind));
}

std::vector<std::pair<QString, data::Money>> TfrmDovplanZmf::amounts() const
{
    std::vector<std::pair<QString, data::Money>> typed;
    for (int month = 0; month < 12; ++month)
        typed.emplace_back(QStringLiteral("SUTV%1").arg(month + 1), amountOf(cxSUTV[std::size_t(month)]));
    // The year is worked out while the list holds just the twelve months, so it does not count
    // itself: 1.5 in each month gives 18. showYear relies on it being the last entry.
    typed.emplace_back(QStringLiteral("SUTVR"), documentwindows::planYearTotal(typed));
    return typed;
}

void TfrmDovplanZmf::showYear()
{
    const data::Money year = amounts().back().second;
    showThousands(cxSUTVR, year);
    showThousands(cxCurrencyEdit12, totalWith(0, year));
}

void TfrmDovplanZmf::cxRadioGroup1PropertiesChange()
{
    // The SK goes first because the stored total is taken for one SK. If runTotals throws, the new
    // SK is already shown while the total keeps its old text.
    cxSk->setText(QString::number(monthlyNoticeSk(noticeRegister().kind(), special->isChecked())));
    runTotals();
    showStoredTotals();
}

void TfrmDovplanZmf::showStoredTotals()
{
    showThousands(cxCurrencyEdit12, totalWith(0, data::Money()));
}

// Each month that held an amount runs showYear as it turns to zero; the chosen fund is not
// touched.
void TfrmDovplanZmf::clearAmounts()
{
    for (QLineEdit *month : cxSUTV)
        showThousands(month, data::Money());
}

void TfrmDovplanZmf::acSaveExecute()
{
    estimate_change_registers::ChangeRegister &reg = noticeRegister();
    saveNotice(dm().dxMemDvdmv_gg, amounts(),
               [&reg](documents::WorkingRowSave save) { return reg.saveMonthlyNotice(std::move(save)); });
}

void ShowDovplanZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent)
{
    showNoticeEditor<TfrmDovplanZmf>(reg, parent);
}

} // namespace estimate_change_editors
