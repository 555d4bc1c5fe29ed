#pragma once

namespace estimate_change_registers {

class ChangeRegister;

// What choosing a kind does to the tables: the register's year tables of the
// kind are made when missing (common::makeSureExists), in this order: the change table ("Zmin.Dbf"),
// in the ministry's register the annual ("Zdvdr.Dbf") and monthly
// ("Zdvdm.Dbf") notices, and for kind 1 in individual mode the other receipts
// ("Zzminf.Dbf"); for kinds 2 and 3 dm.dxMemR_ZPK takes the credit codes;
// the loaded tables are closed. The register takes the kind first, so that a
// template found missing leaves the kind chosen.
void chooseKind(ChangeRegister &reg, int kind);

} // namespace estimate_change_registers
