#pragma once

#include <QString>

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace documentwindows {

// Puts `field` at (row, column + 1) of `grid`, spanning `span` columns, and
// its caption at (row, column): a label of the field's window, named "la" +
// the field's name, the field its buddy. Returns the caption.
//
//     captionField(grid, 0, 0, QStringLiteral("КПК"), cxKpk);
//     captionField(grid, 0, 2, QStringLiteral("Назва"), Panel3, 3);
QLabel *captionField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, int span = 1);

// A field of a caption grid, as captionField places it.
struct CaptionCell {
    int row;
    int column;
    QString caption;
    QWidget *field;
    int span = 1;
};

// captionField for each cell, in their order: the block of captioned fields
// of a form as one table.
//
//     captionFields(grid, {{0, 0, QStringLiteral("КПК"), cxKpk}, {0, 2, QStringLiteral("Назва"), Panel3, 3}});
void captionFields(QGridLayout *grid, std::initializer_list<CaptionCell> cells);

// The group "Розпорядник коштів" of `parent`: the KVK box `kvk` captioned
// "КВК" (laKvk), its name `name` beside it taking the width left.
QGroupBox *kvkStrip(QWidget *parent, QWidget *kvk, QWidget *name);

} // namespace documentwindows
