#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

namespace ui {

// A date field that may hold no date: it then shows nothing. Delete empties
// it; picking or typing a date fills it again.
//
//     Note = ui::optionalDateEdit(this, "Note");
//     ui::setOptionalDate(Note, row.fieldValue(u"NOTE").toDate()); // null: empty
//     const QDate due = ui::optionalDate(Note);                      // null when empty
QDateEdit *optionalDateEdit(QWidget *parent, const char *name);
QDate optionalDate(const QDateEdit *edit);
void setOptionalDate(QDateEdit *edit, const QDate &date);

} // namespace ui
