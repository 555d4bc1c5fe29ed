#pragma once

#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace payment_documents {

// What a purpose memo does when it is left: runs on the tidied text and gives
// the message refusing it, or "".
using PurposeLeft = std::function<QString(const QString &text)>;

// Makes `memo` a purpose field (the editor's Notes, the memo of TfrmBnpEdit):
// a text longer than 420 characters is cut to its first 420 on every change,
// `counter` shows the length + " / 420", and leaving the memo puts TidyPurpose of its text into it; `left`, when
// given, then runs, and its refusal is shown with the focus given back.
void bindPurposeMemo(QPlainTextEdit *memo, QLabel *counter, PurposeLeft left = {});

} // namespace payment_documents
