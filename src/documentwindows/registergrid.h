#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <initializer_list>
#include <vector>

namespace documentwindows {

// The columns the registers' grids share.

ui::GridColumn column(const char *field, const QString &caption, const char *band = "", int width = 80);

// An amount with its sum in the footer.
ui::GridColumn sumColumn(const char *field, const QString &caption, const char *band = "");

// The "*" column of a document table over its status (`OP` unless another
// field is given): the removed-row picture for a deleted document, the select
// picture for a marked one.
ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages,
                                 const QString &statusField = QStringLiteral("OP"));

// The "*" column of a year table over `KVK`: the removed-row picture
// (picture 2 of the form buttons) for a row with KVK 0, none else.
ui::GridColumn removedRowColumn(const QList<QIcon> &formButtonImages);

// Puts `summary` in the footer of each of `columns` over one of `fields`.
void sumUnder(std::vector<ui::GridColumn> &columns, std::initializer_list<const char *> fields,
              const ui::GridSummary &summary);

} // namespace documentwindows
