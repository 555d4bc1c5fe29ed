/*
 * Holds a memo's text to its limit on each change and tidies it on leaving, while the counter
 * follows.
 */
#include "payment_documents/purposes/purposememo.h"

#include "payment_documents/purposes/purposetexts.h"
#include "platform/ui/formbehaviour.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace payment_documents {

namespace {

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    // Setting the text puts the cursor at the start, so it is moved to the end for typing to go
    // on.
    memo->setPlainText(text);
    memo->moveCursor(QTextCursor::End);
}

} // namespace

void bindPurposeMemo(QPlainTextEdit *memo, QLabel *counter, PurposeLeft left)
{
    counter->setText(PurposeCounter(memo->toPlainText()));
    QObject::connect(memo, &QPlainTextEdit::textChanged, counter, [memo, counter] {
        const QString text = memo->toPlainText();
        if (text.size() > kPurposeLength) {
            setMemoText(memo, LimitPurpose(text)); // comes back here with the cut text
            return;
        }
        counter->setText(PurposeCounter(text));
    });
    ui::setLeaveCheck(memo, [memo, left = std::move(left)] {
        const QString tidy = TidyPurpose(memo->toPlainText());
        // Writing only a changed text keeps the cursor and undo history when there was nothing to
        // tidy.
        if (tidy != memo->toPlainText())
            setMemoText(memo, tidy);
        return left ? left(tidy) : QString();
    });
}

} // namespace payment_documents
