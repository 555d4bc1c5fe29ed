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
using Values = documents::ExchangeValues;

// The file's own rule for NDOC and NDOCU (not that of the table writer):
// fund 0 gives empty numbers, kind 5 the marker "mt".
std::pair<QString, QString> instructionDocumentNumbers(const RowValues &r)
{
    if (r.integer("SK") == 0)
        return {};
    if (r.integer("VZK") == 5)
        return {QStringLiteral("mt"), QStringLiteral("mt")};
    return {r.text("NDOC"), r.text("NDOCU")};
}

Values instructionValues(const RowValues &r)
{
    const auto [ndoc, ndocu] = instructionDocumentNumbers(r);
    return {
        {"OP", qint64(0)},
        {"KPOL", r.number("KPOL")},
        {"NDOCU", ndocu},
        {"DATEDOCU", r.date("DATEDOCU")},
        {"NDOC", ndoc},
        {"DATEDOC", r.date("DATEDOC")},
        {"ND", r.text("ND")},
        {"DA", r.date("DA")},
        {"KOKPOR", r.text("KOKPOR")},
        {"NAMER", r.text("NAMER")},
        {"IBANA", r.text("NLSA")},
        {"UID_A", r.text("UID_A")},
        {"UNAM_A", r.text("UNAM_A")},
        {"KOKPO", r.text("KOKPO")},
        {"POLUT", r.text("POLUT")},
        {"NAZB", r.text("NAZB")},
        {"IBANK", r.text("NLSK")},
        {"UID_B", r.text("UID_B")},
        {"UNAM_B", r.text("UNAM_B")},
        {"S", r.number("S")},
        {"NAZ", r.text("NAZ")},
        {"NAZ1", r.text("NAZ1")},
        {"NAZ2", r.text("NAZ2")},
        {"KVK", r.number("KVK")},
        {"KPK", r.number("KPK")},
        {"KEKV", r.number("KEKV")},
        {"SK", r.number("SK")},
        {"PRM1", r.text("PRM1")},
        {"PRM2", r.text("PRM2")},
        {"ADMZNE", r.text("ADMZNE")},
        {"REFNB", r.text("REFNB")},
        {"TP", r.text("TP")},
        {"CTGY", r.text("CTGY")},
        {"CTGYDTLS", r.text("CTGYDTLS")},
        {"CERTID", r.text("CERTID")},
        {"TAXAMT", r.number("TAXAMT")},
        {"ADDTLINF", r.text("ADDTLINF")},
        {"DATERZ", r.date("DATERZ")},
        {"MFOP", qint64(0)},
        {"KFK", qint64(0)},
        {"MFO", qint64(0)},
        {"VZK", r.number("VZK")},
    };
}

// KPK and KFK of an obligation by the classification kind of the budget.
std::pair<QVariant, QVariant> obligationProgramme(const RowValues &r, const QString &budgetVidB)
{
    return {obligationHasKpk(budgetVidB) ? r.number("KPK") : QVariant(qint64(0)),
            obligationHasKfk(budgetVidB) ? r.number("KFK") : QVariant(qint64(0))};
}

Values financialValues(const RowValues &r, const QString &budgetVidB)
{
    const auto [kpk, kfk] = obligationProgramme(r, budgetVidB);
    const QString nlsk = r.text("NLSK");
    const bool iban = common::IsIban(nlsk.trimmed());
    return {
        {"OP", qint64(0)},
        {"NP", r.number("NP")},
        {"DATER", r.date("DATER")},
        {"EDRPOUR", r.text("EDRPOUR")},
        {"RRAX", r.text("RRAX")},
        {"KPK", kpk},
        {"KPOL", r.number("KPOL")},
        {"KVK", r.number("KVK")},
        {"KFK", kfk},
        {"KEKV", r.number("KEKV")},
        {"DATEDOC", r.date("DATEDOC")},
        {"NDOC", r.text("NDOC")},
        {"DATEDOCF", r.date("DATEDOCF")},
        {"NDOCF", r.text("NDOCF")},
        {"S", r.number("S")},
        {"EDRPOUK", r.text("EDRPOUK")},
        {"POLUT", r.text("POLUT")},
        {"NAZB", r.text("NAZB")},
        {"MFOK", iban ? QVariant(qint64(0)) : r.number("MFOK")},
        {"NLSK", iban ? QString() : nlsk},
        {"SK", r.number("SK")},
        {"DATERZ", r.date("DATERZ")},
        {"NPRZ", r.number("NPRZ")},
        {"NAMER", r.text("NAMER")},
        {"SO", r.number("SO")},
        {"BUDGET", r.text("BUDGET")},
        {"NREE", r.number("NREE")},
        {"NOTE", r.date("NOTE")},
        {"FLAGS", obligationFlags(r.text("FLAGS"))},
        {"IBANK", iban ? nlsk : QString()},
    };
}

Values legalValues(const RowValues &r, const QString &budgetVidB)
{
    const auto [kpk, kfk] = obligationProgramme(r, budgetVidB);
    return {
        {"OP", qint64(0)},
        {"NP", r.number("NP")},
        {"DATER", r.date("DATER")},
        {"EDRPOUR", r.text("EDRPOUR")},
        {"RRAX", r.text("RRAX")},
        {"KVK", r.number("KVK")},
        {"KPK", kpk},
        {"KFK", kfk},
        {"KPOL", r.number("KPOL")},
        {"S", r.number("S")},
        {"KEKV", r.number("KEKV")},
        {"SO", r.number("SO")},
        {"DATEDOC", r.date("DATEDOC")},
        {"NDOC", r.text("NDOC")},
        {"NOTE", r.text("NOTE")},
        {"EDRPOUK", r.text("EDRPOUK")},
        {"POLUT", r.text("POLUT")},
        {"SK", r.number("SK")},
        {"NAMER", r.text("NAMER")},
        {"DATEPOCH", r.date("DATEPOCH")},
        {"DATETERM", r.date("DATETERM")},
        {"BUDGET", r.text("BUDGET")},
        {"NREE", r.number("NREE")},
        {"OZNTN", r.text("OZNTN")},
    };
}

// How an error names the document it could not write.
QString documentName(ExchangeKind kind, const RowValues &r)
{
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

dbf::FieldList ExchangeFieldList(ExchangeKind kind)
{
    dbf::FieldList list{{}, 201};
    for (const ExchangeField &field : ExchangeFields(kind))
        list.fields.push_back(field.def);
    return list;
}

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

QString ObligationWorkingName(ExchangeKind kind, const QString &account)
{
    const QChar letter = kind == ExchangeKind::Legal ? u'u' : u'f';
    return u'f' + account.trimmed().mid(5, 3) + letter + QStringLiteral(".dbf");
}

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

QString ExportFolderSuffix(const QDate &documentDate, const QDateTime &loadedAt)
{
    return u'_' + documentDate.toString(QStringLiteral("yyyyMMdd")) + u'_'
        + loadedAt.date().toString(QStringLiteral("yyyyMMdd")) + u'_'
        + loadedAt.time().toString(QStringLiteral("hhmmsszzz"));
}

QString ExportFolderPath(const QString &chosenFolder, const QString &account, const QString &suffix)
{
    return qz::joinPath(chosenFolder, account + suffix);
}

documents::ExchangeLayout exchangeLayout(ExchangeKind kind, const QString &budgetVidB)
{
    const auto indexes = std::make_shared<documents::ExchangeFieldIndexes>();
    documents::ExchangeLayout layout;
    layout.fields = ExchangeFields(kind);
    layout.documentName = [kind, indexes](const data::MemTable &table, int row) {
        return documentName(kind, RowValues(table, row, *indexes));
    };
    layout.values = [kind, budgetVidB, indexes](const data::MemTable &table, int row) {
        const RowValues r(table, row, *indexes);
        switch (kind) {
        case ExchangeKind::Financial:
            return financialValues(r, budgetVidB);
        case ExchangeKind::Legal:
            return legalValues(r, budgetVidB);
        case ExchangeKind::Instructions:
            break;
        }
        return instructionValues(r);
    };
    return layout;
}

} // namespace payment_documents
