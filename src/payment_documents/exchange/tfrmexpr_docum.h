#pragma once

#include <QDialog>

#include <memory>

namespace common {
class Tdm;
}

namespace payment_documents {

// "Експорт документів": the documents of one date and payer account, a page
// for each kind, marked and written into exchange files (ExportMarked).
//
//     TfrmExpR_Docum window(dm);
//     window.findChild<QAction *>(u"acExec"_s)->trigger();
//
// The actions are named after the window's own (acExec, acEnable,
// acEnableAll, acRecallAll, acSaveFplat, acHelp, acExit). Closing the window
// in any way closes the three working tables.
class TfrmExpR_Docum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExpR_Docum(common::Tdm &dm, QWidget *parent = nullptr);
    ~TfrmExpR_Docum() override;

    // The suffix of the export folder, fixed at the last loading; empty
    // before the first.
    QString folderSuffix() const;

    void done(int result) override;

private:
    void acExec();
    void acEnable();
    void acEnableAll();
    void acRecallAll();
    void acSaveFplat();

    class Private;
    std::unique_ptr<Private> d;
};

// Creates the window, shows it modally and frees it.
void ShowExpR_Docum(common::Tdm &dm, QWidget *parent = nullptr);
// The window's help, modally.
void ShowExpR_ZPHlp(QWidget *parent = nullptr);

} // namespace payment_documents
