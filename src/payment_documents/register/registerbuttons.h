#pragma once

#include <QString>

#include <array>

namespace payment_documents {

// What the register's enabling looks at.
struct RegisterSelection {
    QString account{};         // the payer account box
    QString fund{};            // the fund box: the code, " - ", the name
    bool paymentSheet = false; // the payment sheet is active
    bool sheetHasRows = false; // the active sheet's working table is open with a row
    bool selChanged = true;    // the selection changed since the last load
};

// The state of the register's buttons and of the seven kind items of its add
// menu, each true when enabled.
struct RegisterButtons {
    bool tbExec = false;
    bool tbAdd = false;
    bool tbEdit = false;
    bool tbDelete = false;
    bool tbZalyshky = false;
    bool tbCheck = false;
    bool tbUncheck = false;
    bool tbUncheckAll = false;
    bool tbExcel = false;
    bool tbPrint = false;
    bool addDropsDown = false; // tbAdd opens the kind menu instead of acting
    // By the kind of payment (VZK) 2, 5, 6, 7, 9, 11 and 12; false for others.
    std::array<bool, 13> kinds{};

    bool kindEnabled(int kind) const { return kind >= 0 && kind < int(kinds.size()) && kinds[kind]; }
};

// The register's enabling rule (UpdateR_DocumButtons) over its selection.
RegisterButtons registerButtons(const RegisterSelection &selection);

} // namespace payment_documents
