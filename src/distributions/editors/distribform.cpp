/*
 * Supplies the parts the row editor windows are put together from: edit fields with their input
 * rules, directory lookups, the source of financing controls and the row of buttons. Widgets are
 * created with the window or a given parent, which owns them. The lookups read the directories
 * loaded in the data module and pass names through FixUkrLetters before they are shown.
 * SourceOfFinancing keeps the chosen kind of code in step with its radio buttons and its single
 * code field.
 */
#include "distributions/editors/distribform.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace distributions {

QLineEdit *shownOnly(QWidget *parent, const char *name)
{
    QLineEdit *edit = ui::lineEdit(parent, name);
    edit->setReadOnly(true);
    // Without focus the field is skipped by the Tab key and by clicks, so entry moves only between
    // the editable fields.
    edit->setFocusPolicy(Qt::NoFocus);
    ui::showTextFromStart(edit);
    return edit;
}

QLabel *namePanel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAutoFillBackground(true);
    return label;
}

ui::EllipsisEdit *codeEdit(QWidget *parent, const char *name, int digits)
{
    auto *edit = ui::named(new ui::EllipsisEdit(parent), name);
    // A count of 0 or less leaves the field open to any text.
    if (digits > 0)
        ui::takeOnly(edit, ui::digitsRule(digits));
    return edit;
}

ui::FieldRule accountRule()
{
    // The rule accepts an empty or half-typed account, so that typing is possible; whether it is
    // complete is for accountRefusal to decide.
    return {QStringLiteral("[0-9A-Za-z ]{0,29}"), QStringLiteral("Рахунок: до 29 цифр і латинських літер")};
}

QString pickText(const QLineEdit *edit)
{
    // An empty field becomes a null value, which NullTo turns into "0", so a picker is given "0"
    // and not an empty text.
    return common::NullTo(edit->text().isEmpty() ? QVariant() : QVariant(edit->text()), QStringLiteral("0")).toString();
}

void trimField(QLineEdit *edit)
{
    edit->setText(edit->text().trimmed());
}

QString nameIn(const data::MemTable &cache, const QString &field, const QVariant &code, const char16_t *nameField)
{
    // An unloaded cache and an unknown code both give row -1 and so an empty name.
    const int row = cache.isActive() ? cache.find({field}, {code}) : -1;
    return row < 0 ? QString() : common::FixUkrLetters(cache.value(row, nameField).toString().trimmed());
}

data::MemTable &programmeCodes(common::Tdm &dm)
{
    // Only "ПКВМБ" has its own directory here; every other budget kind uses dxMemR_ZPP.
    return dm.settings.BudgetVidB == u"ПКВМБ" ? dm.dxMemR_ZppMb : dm.dxMemR_ZPP;
}

QString regionalOfficeRefusal(common::Tdm &dm, QLineEdit *code, QLineEdit *name)
{
    // The trimmed text is written back to the field, so later reads of it see the code that was
    // checked.
    trimField(code);
    if (code->text().isEmpty())
        return QStringLiteral("Відсутній код ГУТРВ");
    // Finding the code also makes its row current, and the name below is read from that current
    // row. On a refusal the name field keeps its earlier text.
    if (!data::locateIn(dm.dxMemR_Utrv, QStringLiteral("Utrv"), code->text().toLongLong()))
        return QStringLiteral("Код ГУТРВ відсутній в довіднику!");
    name->setText(common::FixUkrLetters(documents::textOf(dm.dxMemR_Utrv.fieldValue(u"Namek")).trimmed()));
    return {};
}

SourceOfFinancing::SourceOfFinancing(QDialog *window, common::Tdm &dm)
    : row(new QHBoxLayout),
      lbl1(ui::named(new QLabel(QStringLiteral("Джерело фінансування"), window), "lbl1")),
      rbKPK(ui::named(new QRadioButton(QStringLiteral("КПКК"), window), "rbKPK")),
      rbKKD(ui::named(new QRadioButton(QStringLiteral("ККД"), window), "rbKKD")),
      rbKFB(ui::named(new QRadioButton(QStringLiteral("КФБЗ"), window), "rbKFB")),
      cxKOD(codeEdit(window, "cxKOD", 8)),
      m_kinds(new QButtonGroup(window))
{
    // The ids are the values of kind that the picker below tests. They do not follow the order on
    // screen, where КФБЗ stands last but has id 2.
    m_kinds->addButton(rbKPK, 1);
    m_kinds->addButton(rbKFB, 2);
    m_kinds->addButton(rbKKD, 3);
    for (QWidget *control : std::initializer_list<QWidget *>{lbl1, rbKPK, rbKKD, rbKFB, cxKOD})
        row->addWidget(control);
    // The handlers keep a pointer to this object and use the window as context, so the object must
    // stay at its address while the window lives. idClicked does not fire when code merely checks
    // a button, so such code must also call choose().
    QObject::connect(m_kinds, &QButtonGroup::idClicked, window, [this](int chosen) { choose(chosen); });
    QObject::connect(cxKOD, &ui::EllipsisEdit::ellipsisClicked, window, [this, &dm] {
        if (kind == 1)
            cxKOD->setText(dictionaries::PickKpk(dm, pickText(cxKOD)));
        else if (kind == 2)
            cxKOD->setText(dictionaries::PickKfb(dm, pickText(cxKOD)));
        else if (kind == 3)
            cxKOD->setText(dictionaries::PickKkd(dm, pickText(cxKOD)));
    });
}

void SourceOfFinancing::setShown(bool shown)
{
    for (QWidget *control : std::initializer_list<QWidget *>{lbl1, rbKPK, rbKKD, rbKFB, cxKOD})
        control->setVisible(shown);
}

bool SourceOfFinancing::isShown() const
{
    // isHidden() is used because a child of a window not yet shown is not visible either, though
    // nobody hid it; isVisible() would lose the code at that time.
    return !cxKOD->isHidden();
}

QString SourceOfFinancing::shownCode() const
{
    return isShown() ? cxKOD->text().trimmed() : QString();
}

void SourceOfFinancing::choose(int chosen)
{
    // Clicking the button already chosen reports its id again; returning here keeps the code
    // entered. A change from kind 1 to 3 clears it, as a code of one directory means nothing in
    // another.
    if (chosen == kind)
        return;
    cxKOD->clear();
    kind = chosen;
}

EditorButtons buildEditorButtons(QDialog *window, const std::function<void()> &save, const std::function<void()> &clear)
{
    // The layout is handed back unattached: the caller must add it to the window's own layout.
    EditorButtons buttons{ui::pushButton(window, "bSave", QStringLiteral("&Зберегти")),
                          ui::pushButton(window, "bClear", QStringLiteral("Очистити")),
                          ui::pushButton(window, "bClose", QStringLiteral("Закрити")), new QHBoxLayout};
    buttons.row->addStretch();
    for (QPushButton *button : {buttons.bSave, buttons.bClear, buttons.bClose}) {
        // In a dialog, push buttons are auto-default, and Enter in a field would press one; this
        // turns that off.
        button->setAutoDefault(false);
        buttons.row->addWidget(button);
    }
    // Save and clear are connected to the actions, so the F4 key and the button run the same
    // function.
    QObject::connect(ui::buttonAction(window, "acSave", QKeySequence(Qt::Key_F4), buttons.bSave), &QAction::triggered,
                     window, save);
    QObject::connect(ui::buttonAction(window, "acClear", QKeySequence(), buttons.bClear), &QAction::triggered, window,
                     clear);
    QObject::connect(buttons.bClose, &QPushButton::clicked, window, &QDialog::reject);
    ui::exemptFromLeaveChecks(buttons.bClose);
    return buttons;
}

} // namespace distributions
