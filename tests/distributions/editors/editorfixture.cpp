/*
 * Fills a distribution folder with a small matching set of dictionaries and supplies rows that the
 * editors' checks accept. The same codes run through everything: region 26, bank 820172, programme
 * 3501010, KEKV 2610 and unit 101. The constructor puts them into the dictionary files, the
 * in-memory tables, the settings and the register, and the accepted rows repeat them. A value
 * changed in one place therefore has to be changed in the others as well.
 */
#include "editorfixture.h"

#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "fixtures/identifiers.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"

#include <QFile>

namespace distributiontests {

using data::MemFieldKind;
using distributions::DistribFields;
using distributions::PaymentType;
using namespace Qt::StringLiterals;

// Initialised at program start in the order written here. Static objects of other source files
// must not use them in their own initialisation, as the order between files is not fixed.
const QString EditorFolder::kPayer = QStringLiteral("UA458201720343110001000000001");
const QString EditorFolder::kCode = fixtures::edrpouOf(QStringLiteral("1234567"));
const QString EditorFolder::kIban = fixtures::ibanOf(QStringLiteral("820172"), QStringLiteral("35412001000111"));
const QString EditorFolder::kOtherIban = fixtures::ibanOf(QStringLiteral("305299"), QStringLiteral("26001000111"));
const QString EditorFolder::kCreditIban =
    fixtures::ibanOf(QStringLiteral("820172"), QStringLiteral("351230010000000222"));

EditorFolder::EditorFolder()
{
    fixtures::FolderBuilder ndi(file(QStringLiteral("NDI")));
    // Utrv.dbf is there, empty: a second folder builder would keep it.
    QFile::remove(file(QStringLiteral("NDI/Utrv.dbf")));
    // Region 26 has an office 0 and a district office 3, the pair acceptedRow() names in nob and
    // nra. Region 14 has only its office 0.
    ndi.addTable(QStringLiteral("Utrv.dbf"), fixtures::UtrvFieldList(),
                 {{u"26"_s, u"0"_s, u"820172"_s, {}, {}, {}, u"ГУ ДКСУ 26"_s},
                  {u"26"_s, u"3"_s, u"820172"_s, {}, {}, {}, u"УДКСУ 3"_s},
                  {u"14"_s, u"0"_s, u"820172"_s, {}, {}, {}, u"ГУ ДКСУ 14"_s}},
                 dbf::kLanguageByte866);
    // Pairs kIban with kCode under bank 820172, the same three values that acceptedRow() carries.
    ndi.addTable(QStringLiteral("Otrim.dbf"), fixtures::OtrimFieldList(),
                 {{u"820172"_s, kIban, kCode, u"Школа"_s, u"Школа повна"_s, u"0"_s}}, dbf::kLanguageByte866);
    ndi.addTable(QStringLiteral("AccDisKr.dbf"), fixtures::AccDisKrFieldList(),
                 {{u"1"_s, u"26"_s, u"3"_s, u"820172"_s, kCreditIban, u"Лікарня"_s, u"3501010"_s, u"102"_s,
                   fixtures::edrpouOf(QStringLiteral("7654321")), u"0"_s}},
                 dbf::kLanguageByte866);
    // Removed for the same reason as Utrv.dbf: the empty table already there would be kept.
    QFile::remove(file(QStringLiteral("Fpo.dbf")));
    // The 5, 6, 7 and 101 of this row return as kobl, kraj, ksel and kpol in
    // acceptedLevelOneRow(), along with the name and kCode.
    fixtures::FolderBuilder(file(QString()))
        .addTable(QStringLiteral("Fpo.dbf"), common::FpoFieldList(),
                  {{{}, u"350"_s, u"5"_s, u"6"_s, u"7"_s, u"101"_s, u"26"_s, u"3"_s, u"3"_s, {}, u"Школа №1"_s, kCode}},
                  dbf::kLanguageByte1251);

    common::Tdm &d = dm();
    common::Settings &s = d.settings;
    // The own bank's code and name repeat the first row of dxMemR_ZPB below.
    s.MFOA = QStringLiteral("820172");
    s.NameA = QStringLiteral("Тарвель");
    s.Keru = QStringLiteral("Іван Іваненко");
    s.Buh = QStringLiteral("Ірина Петренко");
    s.PKeru = QStringLiteral("Директор");
    s.PBuh = QStringLiteral("Головний бухгалтер");

    // The in-memory tables are filled directly and not read from the files above, so names found
    // in both, such as "ГУ ДКСУ 26", have to be kept equal by hand.
    d.dxMemR_ZPBudg.replaceContent({{u"CODE"_s}, {u"KVK"_s, MemFieldKind::Integer}}, {{u"9900000000"_s, 350}});
    // The account is kPayer, which the register gets below, and its Sk of 1 is the digit the
    // register's fund begins with.
    d.dxMemAccD.replaceContent({{u"Sk"_s, MemFieldKind::Integer},
                                {u"Account"_s},
                                {u"Kpk"_s, MemFieldKind::Integer},
                                {u"Naz"_s},
                                {u"Tag"_s, MemFieldKind::Integer}},
                               {{1, kPayer, 3501010, u"Школа"_s, 0}});
    d.dxMemR_ZPP.replaceContent({{u"KPK"_s, MemFieldKind::Integer}, {u"Namek"_s}}, {{3501010, u"Освіта"_s}});
    d.dxMemR_ZPF.replaceContent({{u"KFK"_s, MemFieldKind::Integer}, {u"Namek"_s}}, {{3501010, u"Функція"_s}});
    // Holds the regional offices only; district office 3 is found just in Utrv.dbf.
    d.dxMemR_Utrv.replaceContent({{u"Utrv"_s, MemFieldKind::Integer}, {u"Namek"_s}},
                                 {{26, u"ГУ ДКСУ 26"_s}, {14, u"ГУ ДКСУ 14"_s}});
    // The second bank is the one kOtherIban is built with, so that account has a bank name of its
    // own to be found.
    d.dxMemR_ZPB.replaceContent({{u"MFO"_s, MemFieldKind::Integer}, {u"Naz"_s}},
                                {{820172, u"Тарвель"_s}, {305299, u"Другий банк"_s}});
    d.dxMemR_ZPK.replaceContent({{u"KEKV"_s, MemFieldKind::Integer}, {u"Namek"_s}}, {{2610, u"Субсидії"_s}});

    distributions::DistributionRegister &r = reg();
    r.number = 5;
    r.date = QDate(2025, 3, 1);
    r.account = kPayer;
    r.fund = QStringLiteral("1-Загальний фонд");
    r.budget = QStringLiteral("9900000000");
}

// A row that every check accepts: an invoice to a recipient of the own
// regional office 26.
DistribFields acceptedRow()
{
    // Every code here has its entry in the constructor's data: kpk, kekv, utrv and mfo in the
    // in-memory tables, vtrv in Utrv.dbf, account in Otrim.dbf and kpol in Fpo.dbf. The name polut
    // is the one in Fpo.dbf, "Школа №1", not the "Школа" of Otrim.dbf.
    DistribFields f;
    f.kpk = u"3501010"_s;
    f.kekv = u"2610"_s;
    f.paymentType = PaymentType::Invoices;
    f.utrv = u"26"_s;
    f.nob = u"ГУ ДКСУ 26"_s;
    f.vtrv = u"3"_s;
    f.nra = u"УДКСУ 3"_s;
    f.mfo = u"820172"_s;
    f.bankName = u"Тарвель"_s;
    f.account = EditorFolder::kIban;
    f.kpol = u"101"_s;
    f.code = EditorFolder::kCode;
    f.polut = u"Школа №1"_s;
    f.amount = data::Money::parse(u"125.50");
    f.naz = u"Іспит"_s;
    return f;
}

// A level-1 row every check accepts: network unit 101 of regional office 26.
DistribFields acceptedLevelOneRow()
{
    // Unlike acceptedRow() this one has no bank, account, district office or payment type set; the
    // recipient is identified by kobl, kraj, ksel and kpol, which must agree with the single
    // Fpo.dbf row.
    DistribFields f;
    f.kpk = u"3501010"_s;
    f.kekv = u"2610"_s;
    f.utrv = u"26"_s;
    f.nob = u"ГУ ДКСУ 26"_s;
    f.kpol = u"101"_s;
    f.code = EditorFolder::kCode;
    f.polut = u"Школа №1"_s;
    f.amount = data::Money::parse(u"125.50");
    f.naz = u"Іспит"_s;
    f.kobl = 5;
    f.kraj = 6;
    f.ksel = 7;
    return f;
}

// A transfer every check accepts: to budget 2610100000 of region 26.
DistribFields acceptedTransfer()
{
    // A transfer names no recipient, account or purpose, only kod and the budget mf. The budget
    // begins with 26, the same region as utrv, and neither kod nor mf has an entry in the
    // dictionaries filled above.
    DistribFields f;
    f.kpk = u"3501010"_s;
    f.kekv = u"2610"_s;
    f.utrv = u"26"_s;
    f.nob = u"ГУ ДКСУ 26"_s;
    f.kod = u"41020100"_s;
    f.mf = u"2610100000"_s;
    f.amount = data::Money::parse(u"300.00");
    return f;
}

} // namespace distributiontests
