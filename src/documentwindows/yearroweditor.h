#pragma once

#include "documentwindows/editortotals.h"
#include "documentwindows/planroweditor.h"
#include "documentwindows/yearrowcheck.h"

#include <optional>
#include <span>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace documentwindows {

class YearTableRegister;

// The code part the year-table row editors share (the annual estimate's
// TfrmKosht, the monthly plan's TfrmPlan, the change lines, the period
// plans): SK, the budget, KPK or KFK by the classifier, the office, the
// recipient and its level, KEKV and the departmental code, with their names,
// picks and checks on leaving; the filling of a stored or a new row; the save
// through the register (YearTableRegister). The editors add their amounts
// and totals.
class YearRowEditor : public PlanRowEditor {
    Q_OBJECT
public:
    YearRowEditor(YearTableRegister &reg, int mode, QWidget *parent = nullptr);
    ~YearRowEditor() override;

    // Fills the window by its mode (1 a new row, 0 the working table's
    // current row, any other nothing). Throws what it cannot read.
    virtual void fill() = 0;

    void acSaveExecute() override;

    ui::EllipsisEdit *cxKpk, *cxKfk, *cxUtrv, *cxKpol, *cxKekv;
    QLineEdit *cxSk, *cxBudget, *cxSrk, *cxkvk;
    QLabel *cxNob, *laKpkName, *laBudgetName, *laKekvName, *laKvkName;

protected:
    // The code fields in a grid, captions on the left: KPK (or KFK), UTRV,
    // KPOL, KEKV take the focus in turn.
    QGridLayout *codeGrid();
    // FormShow: the field of the classifier shown, the other hidden.
    void showClassifierFields();

    // Fills the codes of the working table's current row (mode 0), or of a
    // new row from the current budget and the settings with `sk` (mode 1).
    // Throws what a lookup cannot read.
    void fillCodesForEditing();
    void fillCodesForAdding(int sk);

    // The panel "Всього (підсумкові дані)" of the running totals in `rows`
    // rows, column by column: each total's caption, named "la" and its query's
    // name, then its value (into `values`), named as the query.
    static QGroupBox *totalsPanel(QWidget *parent, const EditorTotals &totals, std::span<const char *const> captions,
                                  int rows, std::span<QLabel *> values);

    // The field the classifier uses: cxKfk for "ТКВМБ", else cxKpk.
    ui::EllipsisEdit *programmeField() const;
    qint64 code(const QLineEdit *field) const;
    // The codes the editor's running totals select by, as the window shows them.
    EditorTotals::Key totalKey() const;

    // What the editor writes: its amounts by field name, the annual or plan
    // totals recomputed from their parts.
    virtual std::vector<std::pair<QString, data::Money>> amounts() const = 0;
    virtual const char16_t *duplicateWording() const = 0;
    // After a programme code or the recipient was left (their totals), after
    // a save of a new row (the window cleared).
    virtual void programmeLeft() = 0;
    virtual void recipientLeft() = 0;

    // The stored SK, key and record number of the row edited.
    std::optional<EditedRow> m_edited;

private:
    void installCodeChecks();
    QString programmeRefusal(ui::EllipsisEdit *field);
    QString officeRefusal();
    // Loads the office's network; with one recipient, KPOL and SRK from it,
    // else, when adding, empty. False when the network cannot be read.
    bool reloadNetwork(qint64 utrv);
    void showProgrammeName();

    YearTableRegister &m_reg;
};

// Fills the editor and shows it modally; a failure while filling it is shown
// and nothing opens.
void showFilled(YearRowEditor &editor);

} // namespace documentwindows
