/*
 * Makes a date field hold "no date" by giving its minimum date that meaning. The three functions
 * share this marker, so a field made here should be read and set through the other two.
 */
#include "platform/ui/optionaldate.h"

#include "platform/ui/controls.h"

#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>

namespace ui {

namespace {

// The earliest date of the field stands for no date.
const QDate kNone(1900, 1, 1);

// Goes on date fields alone, since the watched object is cast unchecked.
class DeleteEmpties : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            static_cast<QDateEdit *>(watched)->setDate(kNone);
            // The key is consumed, or the field would go on to edit its text.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QDateEdit *optionalDateEdit(QWidget *parent, const char *name)
{
    QDateEdit *edit = dateEdit(parent, name);
    edit->setMinimumDate(kNone);
    // Qt shows this text at the minimum date; an empty one would switch the feature off, hence the
    // space.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(kNone);
    edit->installEventFilter(new DeleteEmpties(edit));
    return edit;
}

QDate optionalDate(const QDateEdit *edit)
{
    return edit->date() == kNone ? QDate() : edit->date();
}

void setOptionalDate(QDateEdit *edit, const QDate &date)
{
    // Null dates and those up to 1 January 1900 empty the field; 2 January 1900 is the first it
    // can hold.
    edit->setDate(date.isValid() && date > kNone ? date : kNone);
}

} // namespace ui
