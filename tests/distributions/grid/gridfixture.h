#pragma once

#include "distributions/distributionfixture.h"

#include "distributions/grid/rowcorrection.h"
#include "support/recordingmessages.h"

#include <QVariant>

#include <memory>

namespace ui {
class DataGrid;
}

namespace distributiontests {

// The bank, accounts and tax id the rows of the tests carry.
inline constexpr char kBank[] = "322313";
inline constexpr char kAccount[] = "26005233566001";
inline constexpr char kIban[] = "UA213223130000026007233566001";
inline constexpr char kTaxId[] = "14360570";

// A distribution row stored through the row insert.
struct GridRow {
    int utrv = 26;
    int kpol = 100;
    const char *kokpo = kTaxId;
    int kekv = 2210;
    int kpk = 3501010;
    int kfk = 0;
    int mfo = 322313;
    const char *nlsk = kAccount;
    const char *s1 = "5.00";
    const char *s2 = "0";
};

// Appends the rows to dm.dxMemR_DR under the register's number, each stored
// through the row insert.
void storeRows(distributions::DistributionRegister &reg, const std::vector<GridRow> &rows);

// The register's folder with the dictionaries a correction reads (offices
// 26 and 30, district office 5 of 26, bank 322313, programme codes 3501010
// and 3501020, economic codes 2210 and 2240, recipients 100 and 200 of the
// payer account), the rows stored in "Vdd.dbf" and shown in dm.dxMemR_DR,
// and a grid over them with the hooked columns of the register.
class GridFolder : public DistributionFolder {
public:
    explicit GridFolder(const std::vector<GridRow> &rows, distributions::RowPicks picks = {});
    ~GridFolder();

    // Types `value` into the cell as the grid's editor would; false when
    // refused.
    bool type(int row, const char *column, const QVariant &value);
    // The field of the row's record of "Vdd.dbf" as read back, trimmed; the
    // records before it must be live.
    QString stored(int row, const char *field);

    testsupport::RecordingMessages messages;
    std::unique_ptr<distributions::DistributionRowCorrection> correction;
    std::unique_ptr<ui::DataGrid> grid;
};

} // namespace distributiontests
