#pragma once

#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/certificatepick.h"

#include "support/recordingmessages.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace changetests {

// The ministry's change table of assignments of the working year 2026.
inline const QString kAssignmentChanges = QStringLiteral("Zminv_26.dbf");

// A change row of certificate `nom` (NR 1, of 1 March 2026) of the demo
// department's unit 350011: the codes and amounts named, the others 0.
fixtures::Row registerRow(const QString &nom, qint64 kpk, qint64 kfk, int kekv, const char *sutvg,
                          const char *sutvsg = "0.00", std::map<QString, QString> more = {});

// The rows of ZminrTmp as "KPKR KFKR KEKVR UTRVR SUTVGR SUTVSGR", ordered by
// those numbers.
QStringList registerRows(common::Tdm &dm);

// A monthly change row as registerRow() makes one, of row code `sk`, whose
// year change `sutvr` is all January's.
fixtures::Row planRow(const QString &nom, qint64 kpk, qint64 kfk, int kekv, int sk, const char *sutvr,
                      std::map<QString, QString> more = {});

// The rows of ZminmTmp as "KPKR KFKR KEKVR SKR SUTVRR SUTV1R", ordered by
// those numbers, or in the table's order.
QStringList planRegisterRows(common::Tdm &dm);
QStringList planRegisterRowsInOrder(common::Tdm &dm);

// A program folder with the register's templates (Zzminr.Dbf, Zzminm.Dbf,
// NDI's ZKpk.Dbf), the register of `profile` and scripted certificate picks.
class RegisterFormingTest : public ::testing::Test {
protected:
    RegisterFormingTest();
    ~RegisterFormingTest() override;

    ChangeFolder folder;
    testsupport::RecordingMessages messages;
    std::unique_ptr<estimate_change_registers::ChangeRegister> reg;

    common::Tdm &dm() { return folder.dm(); }
    // The change table `name` with the rows, made anew.
    void setChanges(const QString &name, const std::vector<fixtures::Row> &rows);
    // The register of the main spending unit instead of the ministry's.
    void useMainUnitRegister();
    // The picks: the first line of number `nom` (confirmed), and a list
    // closed without a choice. Each records the numbers it was offered.
    estimate_change_registers::CertificatePicker pick(const QString &nom);
    estimate_change_registers::CertificatePicker cancel();
    // The line of number `nom` and row code `sk`.
    estimate_change_registers::CertificatePicker pick(const QString &nom, int sk);
    QStringList offered;

    QStringList registerRows() { return changetests::registerRows(dm()); }
    // The rows of ZminrTmp in the prints' order (KPKR, KFKR, KEKVR), table
    // order within, as "KPKR KFKR KEKVR SUTVGR".
    QStringList printOrder();
};

} // namespace changetests
