/*
 * Lays the fields out left to right in the order given, each non-empty caption becoming a label
 * just before its field and an empty one adding nothing.
 */
#include "payment_documents/editors/headerrow.h"

#include <QHBoxLayout>
#include <QLabel>

namespace payment_documents::editors {

QHBoxLayout *headerRow(QWidget *parent, std::initializer_list<HeaderField> fields)
{
    auto *row = new QHBoxLayout;
    for (const HeaderField &field : fields) {
        if (!field.caption.isEmpty())
            row->addWidget(new QLabel(field.caption, parent));
        row->addWidget(field.field);
    }
    return row;
}

} // namespace payment_documents::editors
