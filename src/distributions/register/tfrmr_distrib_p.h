#pragma once

// The register window's parts, shared by the window and the building of its
// controls; not public API.

#include "distributions/core/distributionregister.h"
#include "distributions/core/workingtable.h"
#include "distributions/register/distributionwindows.h"
#include "distributions/register/registerparameters.h"
#include "distributions/register/tfrmr_distrib.h"
#include "platform/data/memtable.h"

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QBoxLayout;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ui {
class DataGrid;
class EllipsisEdit;
} // namespace ui

namespace distributions {

class TfrmR_Distrib::Private {
public:
    Private(TfrmR_Distrib *window, common::Tdm &dm, DistributionWindows windows)
        : q(window),
          dm(dm),
          windows(std::move(windows)),
          reg(dm),
          working(dm),
          correction(dm, this->windows.picks)
    {
    }

    TfrmR_Distrib *q;
    common::Tdm &dm;
    DistributionWindows windows;
    DistributionRegister reg;
    WorkingTable working;                                  // taken from New or Edit until Save or Cancel
    DistributionRowCorrection correction;                  // of the rows in cxGrid1
    data::MemTable list{QStringLiteral("qrSelR_Distrib")}; // the saved distributions
    // The header as it was when the parameters state was entered.
    DistributionParameters remembered;

    ui::DataGrid *DBGrid1 = nullptr;
    ui::DataGrid *cxGrid1 = nullptr;
    QLineEdit *cxNrgl = nullptr;
    QDateEdit *cxDagl = nullptr;
    QToolButton *cxDaglToday = nullptr;
    ui::EllipsisEdit *cxAccount = nullptr;
    QLineEdit *stSK = nullptr;
    QLineEdit *stBudget = nullptr;
    QGroupBox *cxDk = nullptr;
    QButtonGroup *kinds = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The buttons by what enables them (registerControls).
    std::vector<QToolButton *> listButtons; // New, Edit, Delete, Print
    QToolButton *tbHelp = nullptr;
    std::vector<QToolButton *> rowButtons; // Save ... export
    QToolButton *tbAddRecord = nullptr;
    std::vector<QToolButton *> parameterButtons;

    void buildListPanel(QBoxLayout *layout);
    void buildRowsPanel(QBoxLayout *layout);
    void buildHeader(QBoxLayout *layout);
    void buildPopupMenu();

    // Runs a step of an operation that shows its failure as the register's
    // "problems" message, followed by the failure's own text.
    bool runStep(const std::function<void()> &step);

    // Takes the working table for a New or an Edit: a table another program
    // has is refused with its message, another failure shown as a problem.
    bool takeWorkingTable();
    void setState(RegisterState state);
    void resetHeader();
    void fillRegister();
    void showRegister();
    void reopenList(qint64 number);
    bool hasCurrentDistribution() const;
    qint64 currentNumber() const;

    void acNewExecute();
    void acEditExecute();
    void acDeleteExecute();
    void acSaveExecute();
    void acCancelExecute();
    void acAddRecordExecute();
    void acImportRecordsExecute();
    void acChangeParametersExecute();
    void acApplyChangeParametersExecute();
    void acCancelChangeParametersExecute();
    void cxAccountPropertiesButtonClick();
    void acReplaceSignersExecute();
    void acDeleteRecordExecute();
    // Exports the marked rows (exportDistribution) with the grid's display
    // frozen.
    void acExportMarkedRecordsExecute();
    // Prints a distribution exchange file by the classifier and the kind
    // chosen in the group, in any state.
    void acPrintExecute();
    // Runs a change of the rows' marks with the grid's display frozen.
    void changeMarks(const std::function<void()> &change);
};

} // namespace distributions
