/*
 * Lets the user edit one purpose text in a modal dialog and hands the result back only on
 * acceptance. EditBnpText passes the caller's string to the constructor, which fills the memo and
 * wires the buttons, then reads the tidied text back while the dialog still exists.
 */
#include "payment_documents/purposes/tfrmbnpedit.h"

#include "payment_documents/purposes/purposememo.h"
#include "payment_documents/purposes/purposetexts.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace payment_documents {

TfrmBnpEdit::TfrmBnpEdit(const QString &text, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmBnpEdit"));
    setWindowTitle(QStringLiteral("Редагування"));
    auto *caption = ui::named(new QLabel(QStringLiteral("Призначення платежу"), this), "Label1");
    m_memo = ui::named(new QPlainTextEdit(this), "Memo1");
    // Trimming before the cut keeps outer blanks from using up the limit: five leading spaces
    // before 420 characters cost none of them.
    m_memo->setPlainText(LimitPurpose(text.trimmed()));
    auto *counter = ui::named(new QLabel(this), "Label2");
    QPushButton *save = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
    QPushButton *cancel = ui::pushButton(this, "bCancel", QStringLiteral("Відмінити"));
    ui::exemptFromLeaveChecks(cancel);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bindPurposeMemo(m_memo, counter);
    ui::installEnterAsTab(this, ui::MemoEnter::MovesOn);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(counter);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    resize(560, 220);
}

QString TfrmBnpEdit::text() const
{
    return TidyPurpose(m_memo->toPlainText());
}

bool EditBnpText(QString &text, QWidget *parent)
{
    TfrmBnpEdit dialog(text, parent);
    // A rejected dialog leaves the caller's string untouched, so callers can simply return.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}

} // namespace payment_documents
