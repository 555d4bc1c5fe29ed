#pragma once

#include "distributions/editors/distribtwin.h"

#include <memory>

namespace distributions {

// "Введення розподілу" at network level "1": rows of allocations to the
// spending units of the network a regional office serves, with no district
// office, bank or payment type; the amount always pays invoices. The
// recipient comes from the network row of its KPOL, which is looked up
// among the units of the regional office entered in the window.
//
//     TfrmDistribR window(reg);
//     window.prepare(1);
//     window.exec();
class TfrmDistribR : public DistribTwin {
    Q_OBJECT
public:
    explicit TfrmDistribR(DistributionRegister &reg, QWidget *parent = nullptr,
                          TwinPicks picks = dictionaryTwinPicks());

    DistribFields fields() const override;
    void acClearExecute() override;

    std::unique_ptr<SourceOfFinancing> source;
    ui::EllipsisEdit *cxKpol;
    QLineEdit *cxCode, *cxPolut;

    // The codes of the recipient's network row (0 until one is chosen).
    int Kobl = 0, Kraj = 0, Ksel = 0;

protected:
    DistribVariant variant() const override;
    void prepareOwn() override;

private:
    QString networkUnitLeft();
};

// Shows the editor modally with dm.EditMode = `mode` and frees it on
// return, also when an error escapes.
void ShowDistribR(DistributionRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace distributions
