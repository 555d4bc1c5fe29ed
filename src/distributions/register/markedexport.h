#pragma once

class QString;
class QWidget;

namespace distributions {

class DistributionRegister;

// The register's "Експортувати позначені записи": the marked rows of
// dm.dxMemR_DR into the exchange file of their layout (layoutOfMarkedRows),
// named after the register's account, offered as the budget's file
// (dm.OwnKpol) and copied as documentwindows::exportMarkedRows does into the
// chosen folder, or into its subfolder named after the account unless the
// folder bears that name (in any letter case). True when the file was copied.
bool exportDistribution(DistributionRegister &reg, QWidget *parent = nullptr);

} // namespace distributions
