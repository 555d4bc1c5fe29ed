/*
 * Builds the controls that a row editor dialog is put together from, and carries amounts between
 * those boxes and data::Money. A derived window makes its boxes with codeBox() and amountBox(),
 * lays them out, and then calls finishBuilding(), which reads the tab order from the layout. The
 * base holds no amounts itself: showAmount() writes one into a box as text and amountOf() reads it
 * back from there. The kopecks setting is looked up in dm at each use.
 */
#include "documentwindows/planroweditor.h"

#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/dbf/fielddef.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/taborder.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <algorithm>

namespace documentwindows {

namespace {

bool inKopecks(const common::Tdm &dm)
{
    // The match is exact, the final dot included; any other setting means whole amounts.
    return dm.settings.SumK == u"коп.";
}

// An amount with kopecks keeps them also in whole-amount boxes, so that an
// edit never rounds a stored amount away.
bool withKopecks(const common::Tdm &dm, const data::Money &amount)
{
    // With whole amounts set, 10.50 differs from its rounded value and so keeps two decimals,
    // while 10.00 equals it and shows as 10.
    return inKopecks(dm) || amount.rounded(0) != amount;
}

} // namespace

// Only the address of `dm` is kept, so it must outlive the editor.
PlanRowEditor::PlanRowEditor(common::Tdm &dm, int mode, QWidget *parent)
    : QDialog(parent),
      m_dm(&dm),
      m_mode(mode)
{
    bSave = ui::pushButton(this, "bSave", QStringLiteral("&Зберегти"));
    bClear = ui::pushButton(this, "bClear", QStringLiteral("Очистити"));
    bCancel = ui::pushButton(this, "bCancel", QStringLiteral("Закрити"));
    // QDialog makes its push buttons auto-default, and Enter would then press one instead of
    // moving to the next field.
    for (QPushButton *button : {bSave, bClear, bCancel})
        button->setAutoDefault(false);
    // An exception must not escape from a Qt slot, so saving and clearing run inside
    // ui::runGuarded().
    const auto guarded = [](const std::function<void()> &handler) { return [handler] { ui::runGuarded(handler); }; };
    connect(ui::buttonAction(this, "acSave", QKeySequence(Qt::Key_F4), bSave), &QAction::triggered, this,
            guarded([this] { acSaveExecute(); }));
    connect(ui::buttonAction(this, "acClear", QKeySequence(), bClear), &QAction::triggered, this,
            guarded([this] { acClearExecute(); }));
    connect(ui::buttonAction(this, "acCancel", QKeySequence(Qt::Key_Escape), bCancel), &QAction::triggered, this,
            [this] { bCancelClick(); });
}

PlanRowEditor::~PlanRowEditor()
{
    // Hiding the window while it is destroyed takes the focus from its box,
    // which must then no longer reach this editor's own members.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        disconnect(box, &QLineEdit::editingFinished, this, nullptr);
}

void PlanRowEditor::bCancelClick()
{
    reject();
}

ui::EllipsisEdit *PlanRowEditor::codeBox(const char *name, std::function<QString(const QString &)> pick,
                                         ui::LeaveCheck check)
{
    auto *box = ui::named(new ui::EllipsisEdit(this), name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text is replaced only after the pick has returned, so a pick that throws leaves the
    // typed code as it was.
    connect(box, &ui::EllipsisEdit::ellipsisClicked, this,
            [box, pick = std::move(pick)] { ui::runGuarded([&] { box->setText(pick(box->text())); }); });
    ui::setLeaveCheck(box, std::move(check));
    // Clicking the button takes the focus from the box; without the exemption a half-typed code
    // would be checked before the pick could replace it.
    ui::exemptFromLeaveCheck(box, box->button());
    return box;
}

QLineEdit *PlanRowEditor::amountBox(const char *name, int wholeDigits, AmountEntry entry)
{
    QLineEdit *box = nullptr;
    if (entry == AmountEntry::Typed) {
        box = ui::moneyEdit(this, name, {.wholeDigits = wholeDigits, .decimals = inKopecks(dm()) ? 2 : 0});
        formatWhenLeft(box);
    } else {
        box = ui::lineEdit(this, name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Has to follow setReadOnly(), because showAmount() chooses its format by that flag.
    showAmount(box, data::Money());
    return box;
}

QLineEdit *PlanRowEditor::amountBox(const char *name, const dbf::FieldDef &field)
{
    // The width of a number field counts the decimal point: width 15 with 2 decimals leaves 15 - 2
    // - 1 = 12 whole digits, and width 15 with none leaves all 15.
    QLineEdit *box = ui::moneyEdit(this, name,
                                   {.wholeDigits = field.width - field.decimals - (field.decimals > 0 ? 1 : 0),
                                    .decimals = inKopecks(dm()) ? std::min(field.decimals, 2) : 0,
                                    .signTakesADigit = true});
    formatWhenLeft(box);
    showAmount(box, data::Money());
    return box;
}

void PlanRowEditor::formatWhenLeft(QLineEdit *box)
{
    // Text that cannot be read as an amount turns into 0 here. Setting the text from code does not
    // emit editingFinished, so the rewrite does not trigger itself.
    connect(box, &QLineEdit::editingFinished, this, [this, box] { showAmount(box, amountOf(box)); });
}

void PlanRowEditor::showAmount(QLineEdit *box, const data::Money &amount) const
{
    if (box->isReadOnly())
        box->setText(amountText(amount));
    else
        box->setText(amount.toString(withKopecks(dm(), amount) ? 2 : 0));
}

QString PlanRowEditor::amountText(const data::Money &amount) const
{
    // Both formats are parsed once, on the first call; which one applies is decided for each
    // amount, so neighbouring boxes may differ in decimals.
    static const data::NumberFormat whole = data::NumberFormat::parse(u",0;-,0");
    static const data::NumberFormat decimal = data::NumberFormat::parse(u",0.00;-,0.00");
    return (withKopecks(dm(), amount) ? decimal : whole).apply(amount);
}

data::Money PlanRowEditor::amountOf(const QLineEdit *box)
{
    // A caller cannot tell an empty or unreadable box from one holding a real 0.
    return data::NumberFormat::readBack(box->text()).value_or(data::Money());
}

QHBoxLayout *PlanRowEditor::buttonRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : {bSave, bClear, bCancel})
        row->addWidget(button);
    return row;
}

void PlanRowEditor::finishBuilding()
{
    ui::orderTabsByLayout(this);
    ui::installEnterAsTab(this);
    ui::installFocusColour(this);
    // Otherwise moving to the button from a box with a wrong code would run that box's check and
    // hinder closing.
    ui::exemptFromLeaveChecks(bCancel);
}

QStatusBar *PlanRowEditor::hintBar()
{
    m_hints = ui::named(new QStatusBar(this), "StatusBar1");
    return m_hints;
}

bool PlanRowEditor::event(QEvent *event)
{
    // Without a call of hintBar() there is no bar, and the tip goes on to QDialog. Qt sends an
    // empty tip when the mouse leaves a control, which clears the bar.
    if (m_hints && event->type() == QEvent::StatusTip) {
        m_hints->showMessage(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

} // namespace documentwindows
