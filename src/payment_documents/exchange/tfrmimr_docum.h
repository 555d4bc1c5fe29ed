#pragma once

#include <QDialog>

#include <memory>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace payment_documents {

// "Документи на магнітному носієві": one exchange file of each kind, a page
// each (0 legal obligations, 1 financial, 2 instructions), read in place;
// records are marked deleted in the file and its documents and registers
// printed.
//
//     TfrmImR_Docum window(dm);
//     window.findChild<QAction *>(u"Action1"_s)->trigger();   // open on the active page
//
// The actions are named after the window's own (Action1, acDelete,
// acPrintReeUF, acPrintPD2, acPrintPD1, acPrintReePD, acSave, acHelp,
// acExit). The window reads into tables of its own: the data module's
// working tables are left alone.
class TfrmImR_Docum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImR_Docum(common::Tdm &dm, QWidget *parent = nullptr);
    ~TfrmImR_Docum() override;

    // The rows of the file opened on the page, and its path (empty before).
    data::MemTable &pageTable(int page) const;
    QString pagePath(int page) const;

private:
    void Action1();
    void acDelete();
    void acPrintReeUF();
    void printInstructions(bool twoCopies);
    void acPrintReePD();
    void pageChanged(int page);

    class Private;
    std::unique_ptr<Private> d;
};

// Creates the window, shows it modally and frees it.
void ShowImR_Docum(common::Tdm &dm, QWidget *parent = nullptr);
// The help of each page, modally.
void ShowImR_ZUHlp(QWidget *parent = nullptr);
void ShowImR_ZFHlp(QWidget *parent = nullptr);
void ShowImR_ZPHlp(QWidget *parent = nullptr);

} // namespace payment_documents
