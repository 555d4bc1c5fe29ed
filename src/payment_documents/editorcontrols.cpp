#include "payment_documents/editorcontrols_p.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace payment_documents::editors {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QDate dateOr(const QVariant &value, const QDate &otherwise)
{
    return value.isNull() ? otherwise : value.toDate();
}

data::Money moneyOf(const QVariant &value)
{
    return value.isNull() ? data::Money() : value.value<data::Money>();
}

data::Money moneyOfText(const QString &text)
{
    return data::Money::tryParse(text).value_or(data::Money());
}

QLineEdit *moneyEdit(QWidget *parent, const char *name)
{
    QLineEdit *edit = ui::lineEdit(parent, name, 20);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,14}(\\.\\d{0,2})?")), edit));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = ui::named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return edit;
}

QAction *buttonAction(QWidget *window, const char *name, const QKeySequence &shortcut, QAbstractButton *button)
{
    auto *action = new QAction(button->text(), window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    window->addAction(action);
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    return action;
}

void moveFirst(data::MemTable &table)
{
    if (table.isActive() && table.rowCount() > 0)
        table.first();
}

bool locateIn(data::MemTable &table, const QString &field, const QVariant &value)
{
    return table.isActive() && table.locate({field}, {value});
}

} // namespace payment_documents::editors
