#pragma once

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace app {

// The version notes window "Зміни в версіях": the text of Versions.txt in a
// read-only memo with both scroll bars, closed by OK.
class TfrmVersions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVersions(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QPushButton *bOk;
};

// The window filled with programDir/Versions.txt (found without regard to
// case, read as CP1251). When the file is missing or unreadable the error box
// names it and its folder, and there is no window (nullptr).
std::unique_ptr<TfrmVersions> CreateVersionsWindow(const QString &programDir, QWidget *parent = nullptr);

// CreateVersionsWindow, then runs the window modally and frees it.
void ShowVersions(const QString &programDir, QWidget *parent = nullptr);

} // namespace app
