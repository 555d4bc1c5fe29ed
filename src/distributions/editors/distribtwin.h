#pragma once

#include "distributions/editors/distribform.h"
#include "distributions/editors/distribsave.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace distributions {

class DistributionRegister;

// The picks of the level-1 and transfer editors; the dictionaries' own
// unless a caller gives others.
struct TwinPicks {
    CodePick utrv{}, kpk{}, kpkMb{}, kekv{}, fpo{}, kkd{};
    // (data module, the field's text, the region) → the chosen budget.
    std::function<QString(common::Tdm &, const QString &, const QString &)> budMf{};
};
TwinPicks dictionaryTwinPicks();

// What the level-1 editor (TfrmDistribR) and the transfer editor
// (TfrmDistribT) share: the panel "Реєстраційні дані", the programme code
// of the payer account (editable, checked against the classifier's codes),
// the economic code, the regional office, the amount, the note and the
// buttons; the save through the editor's DistribVariant, after which the
// editor clears itself for the next row. A variant builds its own controls,
// lays the form out with assemble() and gives its fields and row.
class DistribTwin : public QDialog {
    Q_OBJECT
public:
    // The opening of a new row (mode 1): the caches on their first rows,
    // the register's number and date, today's date, the payer account's
    // programme and its name, then the variant's own opening.
    void prepare(int mode);

    // The controls' values, trimmed.
    virtual DistribFields fields() const = 0;

    void acSaveExecute();
    virtual void acClearExecute() = 0;

    QLineEdit *cxNrgl, *cxDagl, *OperDate;
    ui::EllipsisEdit *cxKpk, *cxKekv, *cxUtrv;
    QLabel *Panel3, *Panel4;
    QLineEdit *cxNob, *cxS, *cxNaz;
    QPushButton *bSave = nullptr, *bClear = nullptr, *bClose = nullptr;

protected:
    DistribTwin(DistributionRegister &reg, QWidget *parent, TwinPicks picks, const char *name, const QString &title);

    // Lays out the registration panel, `body` and the buttons, sets the tab
    // chain to the order of the layout and installs the window's ways with
    // the fields' checks. Called once by the variant's constructor, after its
    // own controls exist.
    void assemble(QWidget *body);

    virtual DistribVariant variant() const = 0;
    // The values of the shared controls: programme, economic code, regional
    // office and its name, amount and note.
    DistribFields twinFields() const;
    // The end of every clearing: the note emptied, the amount 0.00 and the
    // focus on the economic code.
    void clearNoteAndAmount();
    virtual void prepareOwn() { }
    // True when the regional office's district offices are loaded with its
    // network on leaving cxUtrv.
    virtual bool loadsDistrictOffices() const { return false; }

    // The regional office whose network dm.dxMemR_FPO holds since cxUtrv
    // last accepted it; empty before.
    QString networkOffice() const { return m_networkOffice; }

    common::Tdm &dm() const;

    DistributionRegister &m_reg;
    TwinPicks m_picks;

private:
    QString programmeLeft();
    QString kekvLeft();
    QString officeLeft();
    void connectPicks();

    QString m_networkOffice;
};

} // namespace distributions
