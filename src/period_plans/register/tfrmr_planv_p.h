#pragma once

// The register window's parts, shared by the window and the building of its
// controls; not public API.

#include "period_plans/core/planregister.h"
#include "period_plans/register/planregisterparts.h"
#include "period_plans/register/tfrmr_planv.h"

#include <memory>

#include <utility>

class QAction;
class QHBoxLayout;
class QVBoxLayout;

namespace ui {
class DataGrid;
}

namespace period_plans {

class TfrmR_PlanV::Private {
public:
    Private(TfrmR_PlanV *window, common::Tdm &dm, common::GaugeService &gauge, PlanRegisterWindows windows);

    TfrmR_PlanV *q;
    common::Tdm &dm;
    common::GaugeService &gauge;
    PlanRegisterWindows windows;
    PlanRegister reg;

    std::unique_ptr<KekvbHeader> head;
    ui::DataGrid *cxGrid1 = nullptr;

    void buildHeader(QVBoxLayout *layout);
    void buildToolBar(QHBoxLayout *row);
    void buildGrid(QVBoxLayout *layout);
    // Enables what the windows given allow.
    void updateActions();
    QAction *action(const char *name) const;

    void FormShow();
    void acExecExecute();
    // Adds a yearly (1) or monthly (2) row.
    void addRow(int kind);
    void acUpdateItemExecute();
    void acExitExecute();
};

} // namespace period_plans
