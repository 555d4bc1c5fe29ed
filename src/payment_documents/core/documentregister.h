#pragma once

#include "payment_documents/core/registerperiod.h"

#include <QDate>
#include <QString>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace payment_documents {

// The open register as the editors and the remainders window see it: the
// selection the window fills from its controls, the numbers it keeps for the
// payment-instruction editor, and the three writers over the working tables
// of the data module. No widgets: the register window owns one and fills it.
//
//     DocumentRegister reg(dm);
//     reg.account = QStringLiteral("UA...");     // pAccount
//     reg.fundCode = QStringLiteral("1");        // first character of pSK
//     reg.periodKind = PeriodKind::Month;
//     reg.stDa = ...; reg.FinDA = ...;
//     loadRegister(reg, gauge);                  // fills dm.dxMemR_ZU/ZF/ZP
//     reg.refreshNextNd();                       // before a new instruction
//     ...the editor fills dm.dxMemR_ZP's current row with OP 2...
//     reg.acSavePExecute();
class DocumentRegister {
public:
    explicit DocumentRegister(common::Tdm &dm);

    common::Tdm &dm() const { return *m_dm; }

    // The fund code as the register loads by it: the integer of fundCode.
    // Throws qz::Error when no fund is chosen.
    int fundNumber() const;

    // Sets NextNd for a new instruction of the account (right-aligned in 10).
    // Throws sql::SqlError when "QZ.dbf" cannot be read.
    void refreshNextNd();

    // Remembers the instruction of dm.dxMemR_ZP's current row as the one being
    // edited: EditedNd and EditedDa.
    void beginInstructionEdit();

    // The writers of the working rows (see registerwriters.h); the obligation
    // writers take the register date the row had when its editor opened and
    // the register number it proposed to a new row.
    void acSavePExecute();
    void acSaveUExecute(const QDate &daterBefore, qint64 proposedNree);
    void acSaveFExecute(const QDate &daterBefore, qint64 proposedNree);

    // Closes the working tables and forgets LastPurposeText, as the window's
    // close does.
    void close();

    QString account;  // payer IBAN, trimmed
    QString fundCode; // "" when no fund is chosen, else its code ("0", "1" ...)
    PeriodKind periodKind = PeriodKind::Day;
    QDate stDa;  // first day of the period
    QDate FinDA; // last day of the period, also the date of the remainders
    // The number proposed to a new instruction (right-aligned in 10); the
    // editor proposes the one after each instruction it stored.
    QString NextNd;
    // The instruction under edit as it was when its editor opened: its number
    // and its date (the row is found by both, so that a same-numbered
    // instruction of another year stays untouched).
    QString EditedNd;
    QDate EditedDa;
    // The purpose last typed in the payment-instruction editor; it outlives
    // the editor and is forgotten when the register closes.
    QString LastPurposeText;
    // Marks on the legal and payment sheets: the length of the deletion's bar.
    int MarkCount = 0;

private:
    common::Tdm *m_dm;
};

// The three stages of the register's load. Each replaces the fields and rows
// of its working table with those of its table for the register's period,
// account and fund, and sorts it as the sheet shows it. Each throws on a
// failure and then leaves its working table as it was.
void loadLegalObligations(DocumentRegister &reg);     // dm.dxMemR_ZU by NREE
void loadFinancialObligations(DocumentRegister &reg); // dm.dxMemR_ZF by NREE
// dm.dxMemR_ZP by ND, with the text field NAZ_12 (420) = NAZ + NAZ1 + NAZ2.
void loadPaymentInstructions(DocumentRegister &reg);

// The register's load: for a day FinDA := stDa, then the three stages with
// their lines in the progress window; MarkCount := 0. A failing stage shows
// its own text and stops there, keeping the sheets loaded before it; false
// then. The progress window is hidden in every case.
bool loadRegister(DocumentRegister &reg, common::GaugeService &gauge);

} // namespace payment_documents
