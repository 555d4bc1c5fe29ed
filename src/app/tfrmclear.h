#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;

namespace common {
struct ProgramFolders;
} // namespace common

namespace app {

// The clear-database window "Виберіть базу для очищення": a check box for
// each document table; OK empties the checked ones (ClearDocumentTables),
// "Закрити" closes the window.
class TfrmClear : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClear(const common::ProgramFolders &folders, QWidget *parent = nullptr);
    ~TfrmClear() override;

    QCheckBox *cbUrzb;
    QCheckBox *cbFinzb;
    QCheckBox *cbQz;
    QCheckBox *cbVdd;
    QCheckBox *cbOrder;
    QCheckBox *cbVddArh;
    QPushButton *bOk;
    QPushButton *bClose;

private:
    void clearChecked();

    class Private;
    std::unique_ptr<Private> d;
};

// Runs the window modally and frees it.
void ShowClear(const common::ProgramFolders &folders, QWidget *parent = nullptr);

} // namespace app
