#pragma once

class QString;

namespace payment_documents {

class DocumentRegister;

// The temporary tables of the remainders in the job folder, and the empty
// templates of the program folder copied over them at every computation.
inline constexpr const char *kLegalRemaindersTable = "UrzbTmp1.Dbf";
inline constexpr const char *kLegalRemaindersTemplate = "ZUrzbf1.Dbf";
inline constexpr const char *kFinancialRemaindersTable = "FinQzTmp.Dbf";
inline constexpr const char *kFinancialRemaindersTemplate = "ZfinzbP.Dbf";

enum class RemainderSheet { Legal, Financial };

enum class RemainderOutcome {
    NoKekv,      // told; nothing touched
    Computed,    // the sheet's temporary table holds the rows
    NotComputed, // told: no obligation, or the table could not be written
};

// The remainders of the register's account and one economic code on the
// register's FinDA, written row by row into the sheet's temporary table
// (copied anew from its template first): each obligation with the documents
// that cover it and the running remainder after each row. For fund 4 the
// obligations are those of the twin account; for funds 4 and 7 the
// instructions of both accounts count. Documents with OP 3 never count.
// Every outcome but Computed has been told through ui::messages(). Queries
// of the caller on the temporary table are to be closed before the call.
RemainderOutcome acZalZExecute(const DocumentRegister &reg, RemainderSheet sheet, const QString &kekv);

} // namespace payment_documents
