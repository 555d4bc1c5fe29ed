#pragma once

class QWidget;

namespace payment_documents {

// The help windows of the register's sheets ("Допомога"): a fixed guide to
// the register and to the sheet, and "Закрити". Each is shown modally.
void ShowR_ZUHlp(QWidget *parent = nullptr); // legal obligations
void ShowR_ZFHlp(QWidget *parent = nullptr); // financial obligations
void ShowR_ZPHlp(QWidget *parent = nullptr); // payment instructions

} // namespace payment_documents
