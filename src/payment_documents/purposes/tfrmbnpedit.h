#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace payment_documents {

// "Редагування": one text of the purposes dictionary in a memo of 420
// characters with its counter; "Зберегти" accepts, "Відмінити" and Esc
// reject.
class TfrmBnpEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBnpEdit(const QString &text, QWidget *parent = nullptr);

    // The memo's text, tidied as leaving the memo tidies it.
    QString text() const;

private:
    QPlainTextEdit *m_memo = nullptr;
};

// Edits `text` (shown trimmed); true, with the new text in `text`, when
// "Зберегти" closed the dialog.
bool EditBnpText(QString &text, QWidget *parent = nullptr);

} // namespace payment_documents
