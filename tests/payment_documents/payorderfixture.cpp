/*
 * Builds what the pay order tests start from: the editor's fields in two states, an obligation to
 * pay, and the empty table of the obligation choice. The valid instruction is the empty one with
 * the payee, sum, codes and document numbers set over it, so payer and dates are given in one
 * place. An obligation built with "ФЗ-1" and 2210 agrees with that instruction.
 */
#include "payorderfixture.h"

#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"

#include "platform/core/clock.h"
#include "platform/dbf/languagebyte.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace Qt::StringLiterals;

namespace payordertests {

const QString kPayeeAccount = u"UA223052990000026001234567890"_s;

PayOrderFields nothingEntered()
{
    PayOrderFields f;
    f.kind = kKindExpenditure;
    f.isNew = true;
    f.number = 5;
    // One reading of the clock fills all four dates, so they are equal even if midnight passes
    // meanwhile.
    f.baseDate = f.operDate = f.dateDoc = f.legalDocDate = qz::today();
    f.aName = u"Установа"_s;
    f.aCode = u"12345678"_s;
    f.aAccount = registertests::RegisterFolder::kAccount;
    f.kpk = u"0"_s;
    f.kvk = u"0"_s;
    return f;
}

PayOrderFields validInstruction()
{
    PayOrderFields f = nothingEntered();
    f.bName = u"ТОВ Постачальник"_s;
    f.bCode = u"87654321"_s;
    f.bAccount = kPayeeAccount;
    f.sum = data::Money::parse(u"100.00");
    f.kpk = u"2011350"_s;
    // The value agrees with the programme code above, whose first three digits are 201.
    f.kvk = u"201"_s;
    f.kpol = u"12345"_s;
    f.kekv = u"2210"_s;
    f.purpose = u"Оплата за КПКВК 2011350"_s;
    f.nDoc = u"ФЗ-1"_s;
    f.legalDocNo = u"ЮЗ-1"_s;
    return f;
}

registertests::Values obligation(const QString &ndocf, int kekv, const QString &sum)
{
    const QDate today = qz::today();
    return {
        {u"OP"_s, 0},
        {u"DATER"_s, today},
        {u"RRAX"_s, registertests::RegisterFolder::kAccount},
        {u"SK"_s, 1},
        {u"KEKV"_s, kekv},
        {u"DATEDOC"_s, today},
        {u"NDOC"_s, u"ЮЗ-1"_s},
        {u"DATEDOCF"_s, today},
        {u"NDOCF"_s, ndocf},
        {u"S"_s, sum},
        {u"EDRPOUK"_s, u"87654321"_s},
        {u"POLUT"_s, u"ТОВ Постачальник"_s},
        {u"NLSK"_s, kPayeeAccount},
    };
}

void addChoiceTemplate(registertests::RegisterFolder &folder)
{
    fixtures::FolderBuilder builder(QFileInfo(folder.file(u"QZ.DBF"_s)).path());
    // A failed ASSERT leaves only this helper: the test is marked failed, but its caller goes on.
    ASSERT_TRUE(builder.addTable(u"ZfinzbP1.Dbf"_s, fixtures::FinzbTmpFieldList(), {}, dbf::kLanguageByte866));
}

} // namespace payordertests
