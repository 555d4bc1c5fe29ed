#pragma once

class QString;

namespace data {
class MemTable;
}

namespace payment_documents {

class DocumentRegister;

// The financial obligations an instruction of the register's account may
// pay, each with what is left of it, for the pick list: "ZfinzbP1.Dbf" of
// the program folder is copied over "FinzbTmp.Dbf", which receives the
// obligations of the account and the instructions paying them (of the payer
// account and, for funds 4 and 7, of its twin too); `list` then gets one row
// per obligation and economic code, ordered by the obligation's date: Kekv,
// Datedoc, Ndoc (the legal obligation), Datedocr, NdocF (the financial one),
// Nlsk, Edrpoukr_ (the creditor), Sf_, SOf_ and Zs, the remainder. An
// instruction reduces the obligation it pays by economic code, number and
// payee account, whatever its payee code; one without a number reduces
// nothing. Returns the account the obligations are kept on: the twin for
// fund 4, else the payer account. Throws (qz::Error, sql::SqlError) when the
// template is missing or a table cannot be read; `list` then keeps its rows.
QString LoadObligationChoice(DocumentRegister &reg, data::MemTable &list);

} // namespace payment_documents
