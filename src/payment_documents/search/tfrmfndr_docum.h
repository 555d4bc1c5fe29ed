#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common
namespace ui {
class CardView;
class EllipsisEdit;
} // namespace ui

namespace payment_documents {

// The search window "Пошук документів": the period, the fund and the other
// criteria over three sheets of record cards, one per document table. "Завантажити"
// searches the table of the active sheet (RunDocumentSearch) into its working
// table of the data module and shows the count and sum in the status bar;
// "Вихід" closes the three working tables and the window. It only reads.
class TfrmFndR_Docum : public QDialog {
    Q_OBJECT
public:
    TfrmFndR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr);
    ~TfrmFndR_Docum() override;

    // The first and last day of the period.
    void SetPeriod(const QDate &first, const QDate &last);

    QComboBox *cbPeriod;
    QLabel *lbSel;
    QComboBox *cbSel;
    QLabel *lbSD;
    QDateEdit *stDa;
    QLabel *lbFD;
    QDateEdit *FinDA;
    ui::EllipsisEdit *cbSK;
    ui::EllipsisEdit *aAccount;
    QLineEdit *Ndoc;
    QLineEdit *Nzp;
    QLineEdit *Sum;
    QLineEdit *pKekv;
    QLineEdit *bMfo;
    QLineEdit *bAccount;
    QLineEdit *bCode;
    QTabWidget *PageControl1;
    ui::CardView *cvZU;
    ui::CardView *cvZF;
    ui::CardView *cvZP;
    QStatusBar *sb;
    QLabel *sbHint;   // the first panel: the hint of the control under the mouse
    QLabel *sbResult; // the second panel: the count and sum of the last search
    QAction *acExec;
    QAction *acHelp;
    QAction *acExit;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// Runs the window modally and frees it.
void ShowFndR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr);

// The help of the search window, modal, with "Закрити".
void ShowFndHlp(QWidget *parent = nullptr);

} // namespace payment_documents
