#pragma once

#include "excel_reports/tfrmgrid.h"

#include <memory>

namespace excel_reports {

class TLogMem;

// The list window of a log: the messages coloured by their kind.
class TFrmMesLog : public TFrmGrid {
    Q_OBJECT
public:
    // Without a table the window makes an empty one of its own.
    TFrmMesLog(QWidget *owner, TLogMem *table, const QString &description);
    ~TFrmMesLog() override;

    // Modal, and only when the table has rows.
    void ShowList();

private:
    std::unique_ptr<TLogMem> m_ownTable;
};

} // namespace excel_reports
