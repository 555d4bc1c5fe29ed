#pragma once

#include "documentwindows/editortotals.h"
#include "documentwindows/planroweditor.h"
#include "documentwindows/yearrowcheck.h"

#include "common/documents/workingrow.h"

#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace dbf {
struct FieldDef;
}

class QGridLayout;
class QGroupBox;
class QLabel;
class QShowEvent;
class QLineEdit;

namespace documentwindows {

class YearTableRegister;

// The code part the year-table row editors share (the annual estimate's
// TfrmKosht, the monthly plan's TfrmPlan, the change lines, the period
// plans): SK, the budget, KPK or KFK by the classifier, the office, the
// recipient and its level, KEKV and the departmental code, with their names,
// picks and checks on leaving; the filling of a stored or a new row; the save
// through the register (saveThrough). The editors add their amounts, totals
// and what their rows carry beside the codes.
class YearRowEditor : public PlanRowEditor {
    Q_OBJECT
public:
    YearRowEditor(YearTableRegister &reg, int mode, QWidget *parent = nullptr);
    ~YearRowEditor() override;

    // Fills the window by its mode (1 a new row, 0 the working table's
    // current row, any other nothing). Throws what it cannot read.
    virtual void fill() = 0;

    ui::EllipsisEdit *cxKpk, *cxKfk, *cxUtrv, *cxKpol, *cxKekv;
    QLineEdit *cxSk, *cxBudget, *cxSrk, *cxkvk;
    QLabel *cxNob, *laKpkName, *laBudgetName, *laKekvName, *laKvkName;

protected:
    // The code fields in a grid, captions on the left: KPK (or KFK), UTRV,
    // KPOL, KEKV take the focus in turn.
    QGridLayout *codeGrid();
    // FormShow: the field of the classifier shown, the other hidden; by
    // function, the captions of the programme totals (laqrZvZS_kpk,
    // laqrZvSS_kpk) name KFK for KPK.
    void showEvent(QShowEvent *event) override;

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

    // How the month boxes are laid out: under their captions in two lines of
    // six, or beside them in two columns, January to June on the left and
    // July to December on the right, Tab going down the left one first.
    enum class MonthLayout { TwoLines, TwoColumns };
    // The twelve month boxes of a plan row, `months` (cxSUTV1..cxSUTV12),
    // each taking what the table's month field `month` (SUTV1) holds,
    // captioned "Січень" .. "Грудень" as `layout` places them, and on the last
    // line the computed year total `year` (cxSUTVR, "за рік:") in the last two
    // columns, in a grid of `box`; leaving a month shows the months' sum in
    // `year`.
    QGridLayout *monthGrid(QWidget *box, std::array<QLineEdit *, 12> &months, QLineEdit *&year,
                           const dbf::FieldDef &month, MonthLayout layout = MonthLayout::TwoLines);
    // SUTV1..SUTV12 as `months` show them, then SUTVR, their sum.
    static std::vector<std::pair<QString, data::Money>> monthAmounts(const std::array<QLineEdit *, 12> &months);
    // Shows SUTV1..SUTV12 of the working table's current row in `months`.
    void showMonths(const std::array<QLineEdit *, 12> &months) const;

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

    // What an editor adds to its save: its check of `input` (the codes it
    // tidies there are put back; none: CheckRow with the duplicate
    // wording), what it fills after the codes and amounts, and its typed
    // texts after the budget code.
    struct OwnSave {
        std::function<QString()> check{};
        std::function<void(data::MemTable &table)> fill{};
        std::vector<documents::TypedText> texts{};
    };
    // The save of every year-table row editor, of the codes and amounts
    // `input` shows: the check, the working row filled (fillRow, then the
    // editor's fill) and written by the register in one change of its year
    // table (saveYearTableRow) by the mode the editor was opened with, its
    // text shown; a new row then clears the window, an edited one closes it.
    void saveThrough(YearRowInput &input, const OwnSave &own);
    // The same with the codes and amounts as the window shows them.
    void saveThrough();
    // The codes as the window shows them, with the editor's amounts.
    YearRowInput shownInput() const;
    // Puts the codes a check tidied (trimmed, KPOL without blanks) back.
    void showCheckedCodes(const YearRowInput &input);
    // Sets the codes and the amounts of the working table's current row:
    // SK, BUDGET, SRK, KVK, UTRV, VTRV (storedVtrv), KPOL, KEKV, KPK and KFK
    // by the classifier.
    void fillRow(data::MemTable &table, const YearRowInput &input) const;
    // The VTRV a row of recipient `kpol` is stored with, `own` the one it
    // holds: the recipient's in the network loaded.
    virtual QVariant storedVtrv(const QString &kpol, const QVariant &own) const;

    // The stored key and record number of the row edited.
    std::optional<EditedRow> m_edited;

private:
    // The fund, months and totals of the monthly plan editors build on the
    // pieces above.
    friend class MonthlyPlanPart;

    void installCodeChecks();
    QString programmeRefusal(ui::EllipsisEdit *field);
    QString officeRefusal();
    // Loads the office's network; with one recipient, KPOL and SRK from it,
    // else, when adding, empty. False when the network cannot be read.
    bool reloadNetwork(qint64 utrv);
    void showProgrammeName();

    YearTableRegister &m_rows;
};

// Fills the editor and shows it modally; a failure while filling it is shown
// and nothing opens.
void showFilled(YearRowEditor &editor);

} // namespace documentwindows
