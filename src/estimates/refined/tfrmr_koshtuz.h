#pragma once

#include <QDialog>

#include <memory>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

struct RefinedPrints;

// The refined estimate register "Уточнений кошторис (з урахуванням змін)":
// the kind box cxNrgl, one tab of cxGrid1 with the grid tvZvdb over
// dm.dxMemZvdb_gg, and the tool bar (acExec, acSumAll, the print menu
// acPrintKoshtZmF Ctrl+P, acPrintPlanZmZf, acPrintPlanZmSf, acExcel,
// acHelp, acExit). The print items run the forms `prints` gives
// (printRefined) and stay disabled without them.
//
//     TfrmR_KoshtUz window(dm, gauge, prints);
//     window.exec();
class TfrmR_KoshtUz : public QDialog {
    Q_OBJECT
public:
    TfrmR_KoshtUz(common::Tdm &dm, common::GaugeService &gauge, const RefinedPrints &prints, QWidget *parent = nullptr);
    ~TfrmR_KoshtUz() override;

    // The kind chosen in cxNrgl, 1 to 3.
    int kind() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The workbook of the refined register: dm.dxMemZvdb_gg into sheet 1 of the
// template "Uzvdb.xlt"; what goes wrong is shown in the log captioned "Звіт
// на одному листі".
void Excel_Export_1(common::Tdm &dm, QWidget *window);

// Shows the refined register modally and frees it, also on error.
void ShowR_KoshtUz(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr);

} // namespace estimates
