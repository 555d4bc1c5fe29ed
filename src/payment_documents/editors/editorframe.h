#pragma once

#include "platform/ui/formbehaviour.h"

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace payment_documents::editors {

// What frames the fields of every payment editor: the row at its head, the
// buttons at its foot and the keys of its fields.

// A field of a header row and the caption before it; a field without a
// caption stands alone.
struct HeaderField {
    QString caption;
    QWidget *field;
};

// The row of captioned fields at the head of a payment editor, in their order,
// each caption a label of `parent`; the caller adds what ends the row.
//
//     QHBoxLayout *head = headerRow(this, {{QStringLiteral("№"), BaseNum}, {QStringLiteral("від"), BaseDate}});
//     head->addStretch();
QHBoxLayout *headerRow(QWidget *parent, std::initializer_list<HeaderField> fields);

// The editor's buttons ("Зберегти", "Очистити", "Закрити") at the right of
// the row at its foot.
QHBoxLayout *footRow(std::initializer_list<QWidget *> buttons);

// Enter in a field of `window` moves on (in a memo as `memos` says) and never
// presses a button; the field with the focus shows it by its colour.
void installFieldKeys(QWidget *window, ui::MemoEnter memos = ui::MemoEnter::LineBreak);

} // namespace payment_documents::editors
