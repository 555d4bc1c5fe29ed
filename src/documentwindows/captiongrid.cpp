#include "documentwindows/captiongrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QString>

namespace documentwindows {

QLabel *captionField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, int span)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setObjectName(QStringLiteral("la") + field->objectName());
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

void captionFields(QGridLayout *grid, std::initializer_list<CaptionCell> cells)
{
    for (const CaptionCell &cell : cells)
        captionField(grid, cell.row, cell.column, cell.caption, cell.field, cell.span);
}

} // namespace documentwindows
