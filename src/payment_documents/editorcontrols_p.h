#pragma once

// Controls and value readers the document editors share; not public API.

#include <QString>

class QAbstractButton;
class QAction;
class QDate;
class QKeySequence;
class QDateEdit;
class QLineEdit;
class QVariant;
class QWidget;

namespace data {
class MemTable;
class Money;
} // namespace data

namespace payment_documents::editors {

// A field's value as the editors show it: a null as "", a number without
// decimals, a missing date as `otherwise`, a missing amount as 0.
QString textOf(const QVariant &value);
QString numberText(const QVariant &value);
QDate dateOr(const QVariant &value, const QDate &otherwise);
data::Money moneyOf(const QVariant &value);
// The amount typed in a money edit; 0 when it is none.
data::Money moneyOfText(const QString &text);

// An amount edit: up to 14 whole digits and 2 decimals, a sign allowed.
QLineEdit *moneyEdit(QWidget *parent, const char *name);
// A date picker with its calendar, dd.MM.yyyy.
QDateEdit *dateEdit(QWidget *parent, const char *name);

// An action of `window` named `name`, run by its shortcut and by `button`.
QAction *buttonAction(QWidget *window, const char *name, const QKeySequence &shortcut, QAbstractButton *button);

// A cache moved to its first row; a closed or empty one is left alone.
void moveFirst(data::MemTable &table);
// A cache locate as the editors make it: a closed cache or a miss changes
// nothing.
bool locateIn(data::MemTable &table, const QString &field, const QVariant &value);

} // namespace payment_documents::editors
