/*
 * Lays out captioned fields in a grid, each caption in the cell left of its field; captionFields
 * and kvkStrip both place their captions through captionField.
 */
#include "documentwindows/captiongrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QString>

namespace documentwindows {

QLabel *captionField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, int span)
{
    auto *label = new QLabel(caption, field->parentWidget());
    // The name comes from the field's at this moment, so the field must be named first: "cxKpk"
    // gives "lacxKpk".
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

QGroupBox *kvkStrip(QWidget *parent, QWidget *kvk, QWidget *name)
{
    auto *strip = new QGroupBox(QStringLiteral("Розпорядник коштів"), parent);
    auto *grid = new QGridLayout(strip);
    // The label is renamed so that it is "laKvk" whatever the box is called.
    captionField(grid, 0, 0, QStringLiteral("КВК"), kvk)->setObjectName(QStringLiteral("laKvk"));
    grid->addWidget(name, 0, 2);
    grid->setColumnStretch(2, 1);
    return strip;
}

} // namespace documentwindows
