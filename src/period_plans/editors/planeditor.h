#pragma once

#include "period_plans/editors/planrowcheck.h"

#include "documentwindows/yearroweditor.h"

#include <QVariant>

#include <functional>
#include <optional>
#include <span>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QVBoxLayout;

namespace period_plans {

class PlanRegister;

// What the row editors of the period plans add to the year-table row
// editor: the KEKVB of the row (the register's box for a new row, the row's
// own for a changed one; never typed), the names of the plan windows'
// panels, and the save through the register (saveThrough, which
// PlanRegister::writeRow ends) with the plans' row check.
class PlanEditor : public documentwindows::YearRowEditor {
    Q_OBJECT
public:
    PlanEditor(PlanRegister &reg, int mode, QWidget *parent = nullptr);
    ~PlanEditor() override;

    QLineEdit *cxKekvb;
    QLabel *laKekvbName;              // the name of the KEKVB among its choices
    QStatusBar *StatusBar1 = nullptr; // the hints

protected:
    PlanRegister &planRegister() const { return m_register; }

    // The code grid of the base with the KEKVB line below it.
    QGridLayout *planCodeGrid();

    // Below what `layout` holds: `amounts`, the button row and the hint bar
    // StatusBar1; then the editor is finished (finishBuilding).
    void finishPlanLayout(QVBoxLayout *layout, QWidget *amounts);

    // Hides the row code's box and its caption, for the yearly rows, which
    // are of SK 10 only.
    void hideRowCode();

    // Fills the codes as the base does, with the KEKVB of the mode: the
    // working row's (mode 0, which the save then changes) or the register's
    // (mode 1, a new row of `sk`).
    void fillPlanCodesForEditing();
    void fillPlanCodesForAdding(int sk);

    // The box of a yearly row's amounts: the general (cxSUTVG) and special
    // (cxSUTVSG) fund's boxes, captioned, on its first line, and below them
    // the totals panel `totals` makes in it, whose `values` are named
    // cxCurrencyEdit10 on. A fund's box, changed, runs `fundChanged` (true for
    // the general fund).
    QWidget *yearlyAmountsBox(QLineEdit *&general, QLineEdit *&special,
                              const std::function<QGroupBox *(QWidget *box)> &totals, std::span<QLabel *> values,
                              std::function<void(bool general)> fundChanged);
    // What a yearly row writes: the two funds the boxes show, the year and
    // the months 0.
    static std::vector<std::pair<QString, data::Money>> yearlyAmounts(const QLineEdit *general,
                                                                      const QLineEdit *special);
    // Holds the working row's general (SUTVG) and special (SUTVSG) fund in
    // `storedG` and `storedSG`, what a changed row had, then shows them in
    // `general` and `special`.
    void showStoredFunds(QLineEdit *general, QLineEdit *special, std::optional<data::Money> &storedG,
                         std::optional<data::Money> &storedSG);
    // Empties the KEKV and shows 0 in both funds' boxes, for the next row.
    void clearFunds(QLineEdit *general, QLineEdit *special);

    // The save (saveThrough) of the row with `sk` and KEKVB: its check
    // CheckPlanRow with a change row's `certificate`, whose number (trimmed)
    // and date the row then holds, the number a typed text.
    void savePlanRow(qint64 sk, const std::optional<ShownCertificate> &certificate = std::nullopt);

private:
    // VTRV of the recipient `kpol` in the network loaded at levels "2" and
    // "3", else 0; a changed row whose recipient the network lacks keeps
    // its own, `own`.
    QVariant storedVtrv(const QString &kpol, const QVariant &own) const override;

    PlanRegister &m_register;
};

} // namespace period_plans
