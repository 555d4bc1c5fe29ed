#pragma once

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace payment_documents::editors {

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

} // namespace payment_documents::editors
