/*
 * Takes a notice line by line, as two fund amounts in thousands, and keeps running sums beside
 * them through textChanged connections. An edit of a fund recomputes the line's sum and that
 * fund's notice total, and a changed fund total in turn recomputes the joint total. NoticeEditor
 * supplies the shared grids, the stored part behind totalWith and the saving; the overrides here
 * name the boxes to show, clear and store.
 */
#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"

#include "estimate_change_registers/core/changeregister.h"

#include "common/tdm.h"
#include "platform/ui/controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace estimate_change_editors {

namespace {

// The whole digits of an annual notice amount (N17.3).
constexpr int kWholeDigits = 12;

} // namespace

TfrmDovKoshtZmf::TfrmDovKoshtZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent)
    : NoticeEditor(reg, reg.annualNoticeTable(), annualNoticeTotals(), parent)
{
    setObjectName(QStringLiteral("frmDovKoshtZmf"));
    setWindowTitle(QStringLiteral("Довідка про зміни річного розпису "));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(headerGrid());
    layout->addLayout(codeGrid());
    // Gives the six box pointers their values, which they lack until then, so it has to run before
    // any code that shows, clears or reads an amount.
    layout->addLayout(buildAmounts());
    layout->addLayout(buttonRow());
    finishNoticeForm();
}

TfrmDovKoshtZmf::~TfrmDovKoshtZmf() = default;

QLayout *TfrmDovKoshtZmf::buildAmounts()
{
    cxSUTVG = thousandsBox("cxSUTVG", kWholeDigits);
    cxSUTVSG = thousandsBox("cxSUTVSG", kWholeDigits);
    cxCurrencyEdit13 = totalBox("cxCurrencyEdit13");
    cxCurrencyEdit10 = totalBox("cxCurrencyEdit10");
    cxCurrencyEdit11 = totalBox("cxCurrencyEdit11");
    cxCurrencyEdit12 = totalBox("cxCurrencyEdit12");
    auto *grid = new QGridLayout;
    const char *const captions[] = {"Загальний фонд", "Спеціальний фонд", "Разом"};
    for (int column = 0; column < 3; ++column)
        grid->addWidget(new QLabel(QString::fromUtf8(captions[column]), this), 0, column + 1);
    grid->addWidget(ui::named(new QLabel(QStringLiteral("(тис.грн.)"), this), "laThousands"), 1, 0);
    grid->addWidget(cxSUTVG, 1, 1);
    grid->addWidget(cxSUTVSG, 1, 2);
    grid->addWidget(cxCurrencyEdit13, 1, 3);
    grid->addWidget(ui::named(new QLabel(QStringLiteral("Всього по довідці "), this), "laTotals"), 2, 0);
    grid->addWidget(cxCurrencyEdit10, 2, 1);
    grid->addWidget(cxCurrencyEdit11, 2, 2);
    grid->addWidget(cxCurrencyEdit12, 2, 3);

    // The index picks the fund, 0 for the general and 1 for the special one, as in
    // showStoredTotals. With 100 and 50 stored, typing 10 and 2.5 shows 110 and 52.5, and 12.5 for
    // the line.
    connect(cxSUTVG, &QLineEdit::textChanged, this, [this] {
        showThousands(cxCurrencyEdit10, totalWith(0, amountOf(cxSUTVG)));
        showLineSum();
    });
    connect(cxSUTVSG, &QLineEdit::textChanged, this, [this] {
        showThousands(cxCurrencyEdit11, totalWith(1, amountOf(cxSUTVSG)));
        showLineSum();
    });
    // The joint total listens to the fund totals, not to the typed amounts. As textChanged also
    // fires for text set by code, it follows showStoredTotals too: 110 and 52.5 give 162.5.
    for (QLineEdit *total : {cxCurrencyEdit10, cxCurrencyEdit11}) {
        connect(total, &QLineEdit::textChanged, this,
                [this] { showThousands(cxCurrencyEdit12, amountOf(cxCurrencyEdit10) + amountOf(cxCurrencyEdit11)); });
    }
    return grid;
}

void TfrmDovKoshtZmf::showLineSum()
{
    showThousands(cxCurrencyEdit13, amountOf(cxSUTVG) + amountOf(cxSUTVSG));
}

void TfrmDovKoshtZmf::fill()
{
    const int kind = noticeRegister().kind();
    fillNew(annualNoticeSk(kind), annualNoticeCaption(kind));
}

void TfrmDovKoshtZmf::showStoredTotals()
{
    showThousands(cxCurrencyEdit10, totalWith(0, data::Money()));
    showThousands(cxCurrencyEdit11, totalWith(1, data::Money()));
}

// Zero changes the text of a box that held an amount, so the connections from buildAmounts bring
// the sums along.
void TfrmDovKoshtZmf::clearAmounts()
{
    showThousands(cxSUTVG, data::Money());
    showThousands(cxSUTVSG, data::Money());
}

void TfrmDovKoshtZmf::acSaveExecute()
{
    estimate_change_registers::ChangeRegister &reg = noticeRegister();
    saveNotice(dm().dxMemDvdrv_gg,
               {{QStringLiteral("SUTVG"), amountOf(cxSUTVG)}, {QStringLiteral("SUTVSG"), amountOf(cxSUTVSG)}},
               [&reg](documents::WorkingRowSave save) { return reg.saveAnnualNotice(std::move(save)); });
}

void ShowDovKoshtZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent)
{
    showNoticeEditor<TfrmDovKoshtZmf>(reg, parent);
}

} // namespace estimate_change_editors
