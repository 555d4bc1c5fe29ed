/*
 * Describes the three dBase files as data, so the writer in common/documents needs no knowledge of
 * payments. A field list fixes the record of a file, and a source list says where the value of a
 * field comes from: a column of the working row, a constant or a small function. The two are
 * paired by field name, since their orders may differ, and exchangeLayout joins them with a
 * function that names the document in an error. The remaining functions build file and folder
 * names and hold the rules on classification codes and flags, which the register's own statements
 * share.
 */
#include "payment_documents/core/exchangefiles.h"

#include "common/documents/exchangerow.h"
#include "common/identifierchecks.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include <memory>
#include <utility>

namespace payment_documents {

namespace {

// The letters-converted texts are the names, the purposes and the
// additional requisites; every other field is written as it stands.
constexpr bool kConverted = true;

// The order here is the order of the columns in the record. An entry gives name, type, width and
// decimals, and the width of a number counts the point and the decimals: 17 with 2 leaves 14
// places before the point. Several fields, such as NPD, S1 to S4 and NLSA, have no entry in
// instructionSources; they stay in the list because dropping one would shift the columns after it.
const std::vector<ExchangeField> kInstructionFields = {
    {{"OP", 'N', 1, 0}},
    {{"KPOL", 'N', 6, 0}},
    {{"NDOCU", 'C', 32, 0}},
    {{"DATEDOCU", 'D', 8, 0}},
    {{"NDOC", 'C', 32, 0}},
    {{"DATEDOC", 'D', 8, 0}},
    {{"ND", 'C', 10, 0}},
    {{"DA", 'D', 8, 0}},
    {{"KOKPOR", 'C', 35, 0}},
    {{"NAMER", 'C', 140, 0}, kConverted},
    {{"IBANA", 'C', 29, 0}},
    {{"UID_A", 'C', 35, 0}},
    {{"UNAM_A", 'C', 140, 0}},
    {{"KOKPO", 'C', 35, 0}},
    {{"POLUT", 'C', 140, 0}, kConverted},
    {{"NAZB", 'C', 38, 0}},
    {{"IBANK", 'C', 29, 0}},
    {{"UID_B", 'C', 35, 0}},
    {{"UNAM_B", 'C', 140, 0}},
    {{"S", 'N', 17, 2}},
    {{"NAZ", 'C', 140, 0}, kConverted},
    {{"NAZ1", 'C', 140, 0}, kConverted},
    {{"NAZ2", 'C', 140, 0}, kConverted},
    {{"KVK", 'N', 3, 0}},
    {{"KPK", 'N', 7, 0}},
    {{"KEKV", 'N', 4, 0}},
    {{"SK", 'N', 1, 0}},
    {{"PRM1", 'C', 15, 0}, kConverted},
    {{"PRM2", 'C', 1, 0}, kConverted},
    {{"ADMZNE", 'C', 35, 0}},
    {{"REFNB", 'C', 140, 0}},
    {{"TP", 'C', 35, 0}},
    {{"CTGY", 'C', 140, 0}},
    {{"CTGYDTLS", 'C', 29, 0}},
    {{"CERTID", 'C', 35, 0}},
    {{"TAXAMT", 'N', 17, 2}},
    {{"ADDTLINF", 'C', 140, 0}},
    {{"NPD", 'C', 10, 0}},
    {{"NREE", 'N', 4, 0}},
    {{"DATERZ", 'D', 8, 0}},
    {{"NPRZ", 'N', 9, 0}},
    {{"S1", 'N', 17, 2}},
    {{"NPRZ1", 'N', 9, 0}},
    {{"KEKV1", 'N', 4, 0}},
    {{"S2", 'N', 17, 2}},
    {{"NPRZ2", 'N', 9, 0}},
    {{"KEKV2", 'N', 4, 0}},
    {{"S3", 'N', 17, 2}},
    {{"NPRZ3", 'N', 9, 0}},
    {{"KEKV3", 'N', 4, 0}},
    {{"S4", 'N', 17, 2}},
    {{"NLSA", 'C', 19, 0}},
    {{"RRAX", 'C', 12, 0}},
    {{"MFOP", 'N', 9, 0}},
    {{"KV", 'N', 1, 0}},
    {{"KOBL", 'N', 2, 0}},
    {{"KRAJ", 'N', 2, 0}},
    {{"KSEL", 'N', 2, 0}},
    {{"KFK", 'N', 6, 0}},
    {{"PRM", 'C', 1, 0}},
    {{"MFO", 'N', 9, 0}},
    {{"NLSK", 'C', 19, 0}},
    {{"SKD", 'N', 2, 0}},
    {{"VZK", 'N', 2, 0}},
    {{"KEKD", 'N', 8, 0}},
};

// RRAX is 29 wide here but 30 in kLegalFields and 12 in kInstructionFields, and NOTE is a date
// here but a text there. The same name does not mean the same column, so a width or type must not
// be carried from one list to another.
const std::vector<ExchangeField> kFinancialFields = {
    {{"OP", 'N', 1, 0}},
    {{"NP", 'N', 9, 0}},
    {{"DATER", 'D', 8, 0}},
    {{"EDRPOUR", 'C', 14, 0}},
    {{"RRAX", 'C', 29, 0}},
    {{"KPK", 'N', 7, 0}},
    {{"KPOL", 'N', 6, 0}},
    {{"KVK", 'N', 3, 0}},
    {{"KFK", 'N', 6, 0}},
    {{"KEKV", 'N', 4, 0}},
    {{"DATEDOC", 'D', 8, 0}},
    {{"NDOC", 'C', 32, 0}},
    {{"DATEDOCF", 'D', 8, 0}},
    {{"NDOCF", 'C', 32, 0}},
    {{"S", 'N', 15, 2}},
    {{"EDRPOUK", 'C', 14, 0}},
    {{"POLUT", 'C', 38, 0}, kConverted},
    {{"NAZB", 'C', 38, 0}},
    {{"MFOK", 'N', 9, 0}},
    {{"NLSK", 'C', 19, 0}},
    {{"SK", 'N', 1, 0}},
    {{"DATERZ", 'D', 8, 0}},
    {{"NPRZ", 'N', 9, 0}},
    {{"NAMER", 'C', 38, 0}, kConverted},
    {{"SO", 'N', 15, 2}},
    {{"BUDGET", 'C', 10, 0}},
    {{"NREE", 'N', 5, 0}},
    {{"NOTE", 'D', 8, 0}},
    {{"FLAGS", 'C', 10, 0}},
    {{"IBANK", 'C', 29, 0}},
};

// Field for field (names, types, widths, order) the layout of URZB.dbf today,
// yet written apart: the authority's programs read this file, so a change to
// the program's own table, which the structure upgrade applies, must never
// change it.
const std::vector<ExchangeField> kLegalFields = {
    {{"OP", 'N', 1, 0}},
    {{"NP", 'N', 9, 0}},
    {{"DATER", 'D', 8, 0}},
    {{"EDRPOUR", 'C', 14, 0}},
    {{"RRAX", 'C', 30, 0}},
    {{"KPK", 'N', 7, 0}},
    {{"KPOL", 'N', 6, 0}},
    {{"KVK", 'N', 3, 0}},
    {{"KFK", 'N', 6, 0}},
    {{"KEKV", 'N', 4, 0}},
    {{"DATEDOC", 'D', 8, 0}},
    {{"NDOC", 'C', 32, 0}},
    {{"S", 'N', 15, 2}},
    {{"EDRPOUK", 'C', 14, 0}},
    {{"POLUT", 'C', 38, 0}, kConverted},
    {{"DATETERM", 'D', 8, 0}},
    {{"SK", 'N', 1, 0}},
    {{"NAMER", 'C', 38, 0}, kConverted},
    {{"SO", 'N', 15, 2}},
    {{"NOTE", 'C', 150, 0}, kConverted},
    {{"BUDGET", 'C', 10, 0}},
    {{"NREE", 'N', 5, 0}},
    {{"DATEPOCH", 'D', 8, 0}},
    {{"OZNTN", 'C', 30, 0}},
};

using RowValues = documents::ExchangeRow;
using documents::ExchangeSource;
using Sources = std::vector<ExchangeSource>;

// The file's own rule for NDOC and NDOCU (not that of the table writer):
// fund 0 gives empty numbers, kind 5 the marker "mt".
QString instructionDocumentNumber(const RowValues &r, const char *field)
{
    // Fund 0 is tested first and wins over the kind: a row with SK 0 and VZK 5 gets an empty
    // number, not "mt". The row's own number is used when SK is not 0 and VZK is not 5.
    if (r.integer("SK") == 0)
        return {};
    if (r.integer("VZK") == 5)
        return QStringLiteral("mt");
    return r.text(field);
}

// A single name means that the field and the column of the working row are called alike. With two
// names the first is the field of the file and the second the column read: IBANA is filled from
// NLSA and IBANK from NLSK. The file's own NLSA and NLSK fields get no source, so the accounts
// travel in the IBAN fields alone.
Sources instructionSources()
{
    return {
        ExchangeSource::constant("OP", qint64(0)),
        ExchangeSource::copy("KPOL"),
        ExchangeSource::computed("NDOCU", [](const RowValues &r) { return instructionDocumentNumber(r, "NDOCU"); }),
        ExchangeSource::copy("DATEDOCU"),
        ExchangeSource::computed("NDOC", [](const RowValues &r) { return instructionDocumentNumber(r, "NDOC"); }),
        ExchangeSource::copy("DATEDOC"),
        ExchangeSource::copy("ND"),
        ExchangeSource::copy("DA"),
        ExchangeSource::copy("KOKPOR"),
        ExchangeSource::copy("NAMER"),
        ExchangeSource::copy("IBANA", "NLSA"),
        ExchangeSource::copy("UID_A"),
        ExchangeSource::copy("UNAM_A"),
        ExchangeSource::copy("KOKPO"),
        ExchangeSource::copy("POLUT"),
        ExchangeSource::copy("NAZB"),
        ExchangeSource::copy("IBANK", "NLSK"),
        ExchangeSource::copy("UID_B"),
        ExchangeSource::copy("UNAM_B"),
        ExchangeSource::copy("S"),
        ExchangeSource::copy("NAZ"),
        ExchangeSource::copy("NAZ1"),
        ExchangeSource::copy("NAZ2"),
        ExchangeSource::copy("KVK"),
        ExchangeSource::copy("KPK"),
        ExchangeSource::copy("KEKV"),
        ExchangeSource::copy("SK"),
        ExchangeSource::copy("PRM1"),
        ExchangeSource::copy("PRM2"),
        ExchangeSource::copy("ADMZNE"),
        ExchangeSource::copy("REFNB"),
        ExchangeSource::copy("TP"),
        ExchangeSource::copy("CTGY"),
        ExchangeSource::copy("CTGYDTLS"),
        ExchangeSource::copy("CERTID"),
        ExchangeSource::copy("TAXAMT"),
        ExchangeSource::copy("ADDTLINF"),
        ExchangeSource::copy("DATERZ"),
        ExchangeSource::constant("MFOP", qint64(0)),
        ExchangeSource::constant("KFK", qint64(0)),
        ExchangeSource::constant("MFO", qint64(0)),
        ExchangeSource::copy("VZK"),
    };
}

// KPK and KFK of an obligation by the classification kind of the budget.
ExchangeSource obligationKpk(const QString &budgetVidB)
{
    // The constant hides whatever KPK the working row still holds, so a code left from another
    // kind of budget does not reach the file.
    return obligationHasKpk(budgetVidB) ? ExchangeSource::copy("KPK") : ExchangeSource::constant("KPK", qint64(0));
}

// Works apart from obligationKpk because a budget may carry both codes: "ПКВМБ" copies both, "ДБ"
// sends KFK as 0 and "ТКВМБ" sends KPK as 0.
ExchangeSource obligationKfk(const QString &budgetVidB)
{
    return obligationHasKfk(budgetVidB) ? ExchangeSource::copy("KFK") : ExchangeSource::constant("KFK", qint64(0));
}

// The recipient's account of a financial obligation goes to NLSK, or to
// IBANK (with MFOK 0) when it is an IBAN.
const documents::ExchangeCondition kRecipientOld{"NLSK", common::IsNotIban};
// Both conditions test the NLSK column of the working row, not the field being filled. That is why
// IBANK, which is copied from NLSK, can be governed by the same column as MFOK and NLSK.
const documents::ExchangeCondition kRecipientIban{"NLSK", common::IsIban};

// The kind of budget is looked at while the list is built, whereas the recipient conditions and
// FLAGS are worked out from the row being written. MFOK and NLSK share one condition, so a bank
// code is not sent without the account it belongs to.
Sources financialSources(const QString &budgetVidB)
{
    return {
        ExchangeSource::constant("OP", qint64(0)),
        ExchangeSource::copy("NP"),
        ExchangeSource::copy("DATER"),
        ExchangeSource::copy("EDRPOUR"),
        ExchangeSource::copy("RRAX"),
        obligationKpk(budgetVidB),
        ExchangeSource::copy("KPOL"),
        ExchangeSource::copy("KVK"),
        obligationKfk(budgetVidB),
        ExchangeSource::copy("KEKV"),
        ExchangeSource::copy("DATEDOC"),
        ExchangeSource::copy("NDOC"),
        ExchangeSource::copy("DATEDOCF"),
        ExchangeSource::copy("NDOCF"),
        ExchangeSource::copy("S"),
        ExchangeSource::copy("EDRPOUK"),
        ExchangeSource::copy("POLUT"),
        ExchangeSource::copy("NAZB"),
        ExchangeSource::copy("MFOK").onlyWhen(kRecipientOld),
        ExchangeSource::copy("NLSK").onlyWhen(kRecipientOld),
        ExchangeSource::copy("SK"),
        ExchangeSource::copy("DATERZ"),
        ExchangeSource::copy("NPRZ"),
        ExchangeSource::copy("NAMER"),
        ExchangeSource::copy("SO"),
        ExchangeSource::copy("BUDGET"),
        ExchangeSource::copy("NREE"),
        ExchangeSource::copy("NOTE"),
        ExchangeSource::computed("FLAGS", [](const RowValues &r) { return obligationFlags(r.text("FLAGS")); }),
        ExchangeSource::copy("IBANK", "NLSK").onlyWhen(kRecipientIban),
    };
}

// The order differs from kLegalFields (KVK stands before KPK here, after it there), which does no
// harm because a source carries the name of its field. A field added to the list needs an entry
// here too, or it stays unfilled.
Sources legalSources(const QString &budgetVidB)
{
    return {
        ExchangeSource::constant("OP", qint64(0)),
        ExchangeSource::copy("NP"),
        ExchangeSource::copy("DATER"),
        ExchangeSource::copy("EDRPOUR"),
        ExchangeSource::copy("RRAX"),
        ExchangeSource::copy("KVK"),
        obligationKpk(budgetVidB),
        obligationKfk(budgetVidB),
        ExchangeSource::copy("KPOL"),
        ExchangeSource::copy("S"),
        ExchangeSource::copy("KEKV"),
        ExchangeSource::copy("SO"),
        ExchangeSource::copy("DATEDOC"),
        ExchangeSource::copy("NDOC"),
        ExchangeSource::copy("NOTE"),
        ExchangeSource::copy("EDRPOUK"),
        ExchangeSource::copy("POLUT"),
        ExchangeSource::copy("SK"),
        ExchangeSource::copy("NAMER"),
        ExchangeSource::copy("DATEPOCH"),
        ExchangeSource::copy("DATETERM"),
        ExchangeSource::copy("BUDGET"),
        ExchangeSource::copy("NREE"),
        ExchangeSource::copy("OZNTN"),
    };
}

// How an error names the document it could not write.
QString documentName(ExchangeKind kind, const RowValues &r)
{
    // ND is stored with blanks on its left, so it is trimmed for the message. An obligation is
    // named by two numbers because NP counts within a register and repeats from one register to
    // the next.
    switch (kind) {
    case ExchangeKind::Instructions:
        return QStringLiteral("Платіжна інструкція № %1").arg(r.text("ND").trimmed());
    case ExchangeKind::Financial:
        return QStringLiteral("Фінансове зобов\"язання № %1 реєстру № %2").arg(r.integer("NP")).arg(r.integer("NREE"));
    case ExchangeKind::Legal:
        return QStringLiteral("Юридичне зобов\"язання № %1 реєстру № %2").arg(r.integer("NP")).arg(r.integer("NREE"));
    }
    return QString();
}

} // namespace

// The reference points to a list that lives as long as the program, so callers may keep it. The
// lists are filled during start-up, so a static object of another source file must not call this
// from its initialiser: the list may still be empty then.
const std::vector<ExchangeField> &ExchangeFields(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::Financial:
        return kFinancialFields;
    case ExchangeKind::Legal:
        return kLegalFields;
    case ExchangeKind::Instructions:
        break;
    }
    return kInstructionFields;
}

// Takes the bare column definitions for creating the table and leaves the letter rules behind;
// those matter when a record is written. Both uses start from ExchangeFields, so the table created
// and the layout written have the same columns.
dbf::FieldList ExchangeFieldList(ExchangeKind kind)
{
    dbf::FieldList list{{}, 201};
    for (const ExchangeField &field : ExchangeFields(kind))
        list.fields.push_back(field.def);
    return list;
}

// The comparison is exact, with no trimming or change of case, so any other text counts as a kind
// without KPK. The statements of the register ask this function too and bind no value where the
// file gets 0; a change here alters both the stored rows and the files.
bool obligationHasKpk(const QString &budgetVidB)
{
    return budgetVidB == u"ДБ" || budgetVidB == u"ПКВМБ";
}

bool obligationHasKfk(const QString &budgetVidB)
{
    return budgetVidB == u"ПКВМБ" || budgetVidB == u"ТКВМБ";
}

QString obligationFlags(const QString &flags)
{
    // Trimming serves the test alone. A value with any visible character is returned as it came,
    // blanks included, because positions in the text would shift otherwise: " 1" stays " 1", while
    // "  " becomes "00".
    return flags.trimmed().isEmpty() ? QStringLiteral("00") : flags;
}

InstructionVariant VariantOfKind(int vzk)
{
    if (vzk == 11)
        return InstructionVariant::RemainderSent;
    if (vzk == 12)
        return InstructionVariant::RemainderReceived;
    return InstructionVariant::Payments;
}

QString InstructionWorkingName(InstructionVariant variant)
{
    switch (variant) {
    case InstructionVariant::RemainderSent:
        return QStringLiteral("fplat11.dbf");
    case InstructionVariant::RemainderReceived:
        return QStringLiteral("fplat12.dbf");
    case InstructionVariant::Payments:
        break;
    }
    return QStringLiteral("fplat00.dbf");
}

// mid counts from 0, so mid(5, 3) takes characters 6 to 8: the account "UA12345678" gives
// "f456f.dbf", or "f456u.dbf" for legal obligations. Accounts that agree in these three characters
// share one name. An account of five characters or fewer adds nothing and gives "ff.dbf".
QString ObligationWorkingName(ExchangeKind kind, const QString &account)
{
    const QChar letter = kind == ExchangeKind::Legal ? u'u' : u'f';
    return u'f' + account.trimmed().mid(5, 3) + letter + QStringLiteral(".dbf");
}

// The variant counts for instructions alone; for obligations it is ignored. The code is padded but
// not trimmed, so blanks in `kpol` would take places of the six: "1234" gives "001234", and a code
// of seven characters stays whole and makes the name longer. An invalid date turns into an empty
// text and leaves the name without its date part.
QString ExchangeFileName(ExchangeKind kind, InstructionVariant variant, const QString &kpol, const QDate &date)
{
    QString prefix = QStringLiteral("Fp");
    if (kind == ExchangeKind::Financial)
        prefix = QStringLiteral("Ff");
    else if (kind == ExchangeKind::Legal)
        prefix = QStringLiteral("Fu");
    else if (variant == InstructionVariant::RemainderSent)
        prefix = QStringLiteral("Fp_zal_P_");
    else if (variant == InstructionVariant::RemainderReceived)
        prefix = QStringLiteral("Fp_zal_O_");
    return prefix + kpol.rightJustified(6, u'0') + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".dbf");
}

// The time goes down to milliseconds, so repeated exports of the same documents on one day get
// different folders. `loadedAt` supplies both the date and the time, which keeps them from falling
// on different sides of midnight.
QString ExportFolderSuffix(const QDate &documentDate, const QDateTime &loadedAt)
{
    return u'_' + documentDate.toString(QStringLiteral("yyyyMMdd")) + u'_'
        + loadedAt.date().toString(QStringLiteral("yyyyMMdd")) + u'_'
        + loadedAt.time().toString(QStringLiteral("hhmmsszzz"));
}

QString ExportFolderPath(const QString &chosenFolder, const QString &account, const QString &suffix)
{
    // The suffix already begins with "_", so nothing is put between it and the account. The
    // account is not trimmed here, and its blanks would become part of the folder name.
    return qz::joinPath(chosenFolder, account + suffix);
}

documents::ExchangeLayout exchangeLayout(ExchangeKind kind, const QString &budgetVidB)
{
    // The name function is kept in the layout and runs after this function has returned, so it
    // holds the index object through a shared pointer; a reference to a local one would dangle.
    // Copies of the layout go on sharing that object.
    const auto indexes = std::make_shared<documents::ExchangeFieldIndexes>();
    documents::ExchangeLayout layout;
    layout.fields = ExchangeFields(kind);
    layout.documentName = [kind, indexes](const data::MemTable &table, int row) {
        return documentName(kind, RowValues(table, row, *indexes));
    };
    // The sources are chosen once, here. A layout built for one kind of budget keeps its KPK and
    // KFK rules, so a change of `budgetVidB` calls for a new layout.
    switch (kind) {
    case ExchangeKind::Financial:
        layout.sources = financialSources(budgetVidB);
        break;
    case ExchangeKind::Legal:
        layout.sources = legalSources(budgetVidB);
        break;
    case ExchangeKind::Instructions:
        layout.sources = instructionSources();
        break;
    }
    return layout;
}

} // namespace payment_documents
