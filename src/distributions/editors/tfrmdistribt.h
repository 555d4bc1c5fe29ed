#pragma once

#include "distributions/editors/distribtwin.h"

class QRadioButton;

namespace distributions {

// "Введення розподілу міжбюджетних трансфертів": rows of a distribution of
// transfers, each to a receiving budget of the finance ministry's list
// (cxMF) under an income code (cxKOD), from the general or the special
// fund. At network levels "2" and "3" the regional office of the organ code
// is filled in at opening.
//
//     TfrmDistribT window(reg);
//     window.prepare(1);
//     window.exec();
class TfrmDistribT : public DistribTwin {
    Q_OBJECT
public:
    explicit TfrmDistribT(DistributionRegister &reg, QWidget *parent = nullptr,
                          TwinPicks picks = dictionaryTwinPicks());

    DistribFields fields() const override;
    void acClearExecute() override;

    ui::EllipsisEdit *cxKOD, *cxMF;
    QLabel *pnlKKDName, *pnlNameMF;
    QRadioButton *rbZF, *rbSF;

protected:
    DistribVariant variant() const override;
    void prepareOwn() override;
    bool loadsDistrictOffices() const override;

private:
    bool atLevelOne() const;
    QString incomeCodeLeft();
    void showBudgetName();
    void pickBudget();
};

// Shows the editor modally with dm.EditMode = `mode` and frees it on
// return, also when an error escapes.
void ShowDistribT(DistributionRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace distributions
