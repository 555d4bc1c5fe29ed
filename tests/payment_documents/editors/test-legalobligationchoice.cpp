/*
 * Runs the lookups behind the choice of a legal obligation against folders built for each case:
 * LoadLegalObligationsOfKekv lists one economic code, LoadLegalObligations the whole account, and
 * FindLegalObligation returns one row or nothing. Small helpers build rows as field and value
 * lists, legal ones for URZB and financial ones for FINZB; a test inserts them, loads a MemTable
 * and compares it row by row through expectList. Both loaders need the table that addTemplate
 * creates, so it has to be in the folder before they run. The demo test uses a ready folder
 * instead and takes its account from a query.
 */
#include "payment_documents/registerfixture.h"

#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"

#include "common/tdm.h"
#include "payment_documents/editors/legalobligationchoice.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"

#include "support/tempfolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// Bound as a reference, so initialising it reads nothing from the fixture's constant; a copy would
// depend on that constant being constructed first.
const QString &kAccount = RegisterFolder::kAccount;
const QString kOtherAccount = u"UA628201720343180001000099999"_s;
const QDate kDay(2026, 3, 10);
// Later than kDay, so it both splits rows of one number into two obligations and shows the order
// by date.
const QDate kLaterDay(2026, 4, 2);

// Fields common to the rows of both tables. OP 0 stands for a live row, and the cases about
// deleted rows change it to 3. RRAX is fixed to kAccount, so a row of another account is made
// afterwards through with().
Values document(const QString &ndoc, int kekv, const QString &sum, const QString &prepayment, const QDate &date)
{
    return {
        {u"OP"_s, 0},      {u"RRAX"_s, kAccount}, {u"KEKV"_s, kekv},     {u"DATEDOC"_s, date},
        {u"NDOC"_s, ndoc}, {u"S"_s, sum},         {u"SO"_s, prepayment},
    };
}

// A URZB row is the common set as it stands, without NDOCF. The defaults let a case name just what
// it is about: no prepayment, dated kDay.
Values legal(const QString &ndoc, int kekv, const QString &sum, const QString &prepayment = u"0"_s,
             const QDate &date = kDay)
{
    return document(ndoc, kekv, sum, prepayment, date);
}

// NDOC repeats the number of the legal obligation being drawn on, which is how the two tables
// meet. The row's own number goes to NDOCF: ЮЗ-2 gives Рах-ЮЗ-2, so two invoices of one contract
// share it as well.
Values financial(const QString &ndoc, int kekv, const QString &sum, const QString &prepayment = u"0"_s,
                 const QDate &date = kDay)
{
    Values values = document(ndoc, kekv, sum, prepayment, date);
    values.push_back({u"NDOCF"_s, u"Рах-"_s + ndoc});
    return values;
}

// Works on its own copy, so the row passed in stays as it was. It replaces fields already present
// and adds none: a name missing from the row leaves the row unchanged without any notice.
Values with(Values values, const QString &name, const QVariant &value)
{
    for (auto &[field, old] : values) {
        if (field == name)
            old = value;
    }
    return values;
}

// Creates the empty table that both loaders depend on, next to URZB.DBF. The assertion returns
// from this helper alone, so a test goes on after a failure here and the loads then fail too.
void addTemplate(RegisterFolder &folder)
{
    fixtures::FolderBuilder builder(QFileInfo(folder.file(u"URZB.DBF"_s)).path());
    ASSERT_TRUE(builder.addTable(u"ZUrzbf.Dbf"_s, fixtures::UrzbTmpFieldList(), {}, dbf::kLanguageByte866));
}

// A row of either list; both name their columns alike but for the letter case.
struct Listed {
    QDate date;
    QString ndoc;
    qint64 kekv;
    // Sum and prepayment of the legal obligation, then what is left of each once the financial
    // ones are taken off: 150.00 and 30.00 less 30.00 and 5.00 leave 120.00 and 25.00.
    QString sr, sor, zs, zso;
};

// Compares as text with two decimals, so a zero remainder has to be written as 0.00 in the cases.
QString money(const data::MemTable &list, int row, QStringView field)
{
    return list.value(row, field).value<data::Money>().toString(2);
}

// Compares by position, so the order of the rows is checked along with their values. The row count
// is asserted first and ends the helper on a mismatch, which keeps the index inside `listed`. One
// spelling of each column serves both lists because the lookup disregards letter case.
void expectList(const data::MemTable &list, const std::vector<Listed> &listed)
{
    ASSERT_EQ(list.rowCount(), int(listed.size()));
    for (int i = 0; i < list.rowCount(); ++i) {
        SCOPED_TRACE(i);
        const Listed &want = listed[size_t(i)];
        EXPECT_EQ(list.value(i, u"DateDocr").toDate(), want.date);
        EXPECT_EQ(list.value(i, u"NDOC").toString(), want.ndoc);
        EXPECT_EQ(list.value(i, u"KEKV").toLongLong(), want.kekv);
        EXPECT_EQ(money(list, i, u"Sr"), want.sr);
        EXPECT_EQ(money(list, i, u"SOr"), want.sor);
        EXPECT_EQ(money(list, i, u"Zs"), want.zs);
        EXPECT_EQ(money(list, i, u"Zso"), want.zso);
    }
}

} // namespace

// The first list is asked for economic code 2210.
TEST(LegalObligationChoice, ListsEachLegalObligationWithWhatIsLeft)
{
    struct Case {
        const char *name;
        std::vector<Values> legal;
        std::vector<Values> financial;
        // Expected from the list of code 2210, which also shows financial obligations that have no
        // legal one.
        std::vector<Listed> ofKekv;
        // Expected from the list of the account, which covers every code but starts from the legal
        // obligations, so the unmatched financial ones are absent.
        std::vector<Listed> all;
    };
    // Number, date and code together make one obligation. In the third case the legal ЮЗ-1 of kDay
    // keeps its full 100.00, because the 25.00 drawn on that number carries kLaterDay. The list by
    // code shows that amount as a row of its own with 0.00 and -25.00, and ЮЗ-9 likewise with
    // -40.00.
    const Case cases[] = {
        {"two rows of one number are summed",
         {legal(u"ЮЗ-1"_s, 2210, u"100.00"_s, u"20.00"_s), legal(u"ЮЗ-1"_s, 2210, u"50.00"_s, u"10.00"_s)},
         {financial(u"ЮЗ-1"_s, 2210, u"30.00"_s, u"5.00"_s)},
         {{kDay, u"ЮЗ-1"_s, 2210, u"150.00"_s, u"30.00"_s, u"120.00"_s, u"25.00"_s}},
         {{kDay, u"ЮЗ-1"_s, 2210, u"150.00"_s, u"30.00"_s, u"120.00"_s, u"25.00"_s}}},
        {"fully covered leaves 0",
         {legal(u"ЮЗ-2"_s, 2210, u"80.00"_s)},
         {financial(u"ЮЗ-2"_s, 2210, u"50.00"_s), financial(u"ЮЗ-2"_s, 2210, u"30.00"_s)},
         {{kDay, u"ЮЗ-2"_s, 2210, u"80.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}},
         {{kDay, u"ЮЗ-2"_s, 2210, u"80.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}}},
        {"a financial obligation without its legal one",
         {legal(u"ЮЗ-1"_s, 2210, u"100.00"_s)},
         {financial(u"ЮЗ-9"_s, 2210, u"40.00"_s), financial(u"ЮЗ-1"_s, 2210, u"25.00"_s, u"0"_s, kLaterDay)},
         {{kDay, u"ЮЗ-1"_s, 2210, u"100.00"_s, u"0.00"_s, u"100.00"_s, u"0.00"_s},
          {kDay, u"ЮЗ-9"_s, 2210, u"0.00"_s, u"0.00"_s, u"-40.00"_s, u"0.00"_s},
          {kLaterDay, u"ЮЗ-1"_s, 2210, u"0.00"_s, u"0.00"_s, u"-25.00"_s, u"0.00"_s}},
         {{kDay, u"ЮЗ-1"_s, 2210, u"100.00"_s, u"0.00"_s, u"100.00"_s, u"0.00"_s}}},
        {"rows of other accounts and deleted ones are ignored",
         {legal(u"ЮЗ-1"_s, 2210, u"100.00"_s), with(legal(u"ЮЗ-1"_s, 2210, u"500.00"_s), u"RRAX"_s, kOtherAccount),
          with(legal(u"ЮЗ-1"_s, 2210, u"70.00"_s), u"OP"_s, 3)},
         {with(financial(u"ЮЗ-1"_s, 2210, u"20.00"_s), u"OP"_s, 3),
          with(financial(u"ЮЗ-1"_s, 2210, u"60.00"_s), u"RRAX"_s, kOtherAccount)},
         {{kDay, u"ЮЗ-1"_s, 2210, u"100.00"_s, u"0.00"_s, u"100.00"_s, u"0.00"_s}},
         {{kDay, u"ЮЗ-1"_s, 2210, u"100.00"_s, u"0.00"_s, u"100.00"_s, u"0.00"_s}}},
        {"other economic codes only in the list of the account, by date",
         {legal(u"ЮЗ-5"_s, 2240, u"60.00"_s, u"0"_s, kLaterDay), legal(u"ЮЗ-4"_s, 2210, u"90.00"_s),
          legal(u"ЮЗ-3"_s, 2240, u"10.00"_s)},
         {financial(u"ЮЗ-5"_s, 2240, u"15.00"_s, u"0"_s, kLaterDay)},
         {{kDay, u"ЮЗ-4"_s, 2210, u"90.00"_s, u"0.00"_s, u"90.00"_s, u"0.00"_s}},
         {{kDay, u"ЮЗ-3"_s, 2240, u"10.00"_s, u"0.00"_s, u"10.00"_s, u"0.00"_s},
          {kDay, u"ЮЗ-4"_s, 2210, u"90.00"_s, u"0.00"_s, u"90.00"_s, u"0.00"_s},
          {kLaterDay, u"ЮЗ-5"_s, 2240, u"60.00"_s, u"0.00"_s, u"45.00"_s, u"0.00"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        // Has to come before both loads, which throw without this table.
        addTemplate(folder);
        for (const Values &row : c.legal)
            folder.insert("URZB.dbf", row);
        for (const Values &row : c.financial)
            folder.insert("FINZB.dbf", row);
        // One list takes both loads in turn, so the second also shows that earlier rows are
        // replaced and not added to.
        data::MemTable list(u"dxMemR_ZU"_s);

        {
            SCOPED_TRACE("of the economic code");
            // The code is passed with a leading blank and still has to match the rows stored under
            // 2210.
            LoadLegalObligationsOfKekv(folder.dm(), kAccount, u" 2210"_s, list);
            expectList(list, c.ofKekv);
        }
        {
            SCOPED_TRACE("of the account");
            LoadLegalObligations(folder.dm(), kAccount, list);
            expectList(list, c.all);
        }
    }
}

TEST(LegalObligationChoice, AMissingTemplateThrowsAndKeepsTheList)
{
    using Load = std::function<void(common::Tdm &, data::MemTable &)>;
    // Brings both loaders to one signature so that the same checks run on each; the first has its
    // economic code bound in the lambda.
    const std::pair<const char *, Load> loads[] = {
        {"of the economic code",
         [](common::Tdm &dm, data::MemTable &list) { LoadLegalObligationsOfKekv(dm, kAccount, u"2210"_s, list); }},
        {"of the account", [](common::Tdm &dm, data::MemTable &list) { LoadLegalObligations(dm, kAccount, list); }},
    };
    for (const auto &[name, load] : loads) {
        SCOPED_TRACE(name);
        RegisterFolder folder;
        // This row would match both loads, and addTemplate is not called, so the absent table is
        // what makes them throw.
        folder.insert("URZB.dbf", legal(u"ЮЗ-1"_s, 2210, u"100.00"_s));
        data::MemTable list(u"dxMemR_ZU"_s);
        // One column and two rows, a shape neither loader produces. Clearing the list or giving it
        // new columns before the failure would change one of the two counts checked below.
        list.replaceContent({{u"Kekv"_s, data::MemFieldKind::Integer}}, {{2210}, {2240}});

        EXPECT_THROW(load(folder.dm(), list), qz::Error);

        EXPECT_EQ(list.rowCount(), 2);
        EXPECT_EQ(list.fieldCount(), 1);
    }
}

TEST(LegalObligationChoice, FindsTheStoredLegalObligation)
{
    // The row behind `full`. The codes go in as numbers and are expected back as texts, 2011350 as
    // "2011350".
    const Values stored = [] {
        Values v = legal(u"ЮЗ-1"_s, 2210, u"150.00"_s, u"30.00"_s);
        v.insert(v.end(),
                 {{u"NP"_s, 7},
                  {u"EDRPOUK"_s, u"87654321"_s},
                  {u"POLUT"_s, u"ТОВ Постачальник"_s},
                  {u"KPK"_s, 2011350},
                  {u"KFK"_s, 110150},
                  {u"KVK"_s, 201},
                  {u"KPOL"_s, 12345},
                  {u"BUDGET"_s, u"2600000000"_s}});
        return v;
    }();
    LegalObligation full;
    full.nDoc = u"ЮЗ-1"_s;
    full.dateDoc = kDay;
    full.kekv = u"2210"_s;
    full.amount = data::Money::parse(u"150");
    full.prepayment = data::Money::parse(u"30");
    full.creditorCode = u"87654321"_s;
    full.creditorName = u"ТОВ Постачальник"_s;
    full.kpk = u"2011350"_s;
    full.kfk = u"110150"_s;
    full.kvk = u"201"_s;
    full.kpol = u"12345"_s;
    full.budget = u"2600000000"_s;
    full.np = 7;
    // Expected for a row with just its five key fields filled: the numeric codes read as "0" and
    // not as empty texts, and the members not set here keep their defaults.
    LegalObligation bare;
    bare.nDoc = u"ЮЗ-2"_s;
    bare.dateDoc = kDay;
    bare.kekv = u"2210"_s;
    bare.kpk = bare.kfk = bare.kvk = bare.kpol = u"0"_s;

    struct Case {
        const char *name;
        QString kekv, nDoc;
        QDate date;
        // Without a value the lookup has to find nothing.
        std::optional<LegalObligation> found;
    };
    // The second case asks for the number with a trailing blank and still expects the stored one,
    // without the blank, in the result.
    const Case cases[] = {
        {"by its keys", u"2210"_s, u"ЮЗ-1"_s, kDay, full},
        {"blank fields read as empty texts and zeros", u"2210"_s, u"ЮЗ-2 "_s, kDay, bare},
        {"another date", u"2210"_s, u"ЮЗ-1"_s, kLaterDay, std::nullopt},
        {"another economic code", u"2240"_s, u"ЮЗ-1"_s, kDay, std::nullopt},
        {"deleted", u"2210"_s, u"ЮЗ-3"_s, kDay, std::nullopt},
        {"of another account", u"2210"_s, u"ЮЗ-4"_s, kDay, std::nullopt},
    };
    // One folder serves all cases, so each lookup has to pick its row among four.
    RegisterFolder folder;
    folder.insert("URZB.dbf", stored);
    folder.insert(
        "URZB.dbf",
        {{u"OP"_s, 0}, {u"RRAX"_s, kAccount}, {u"KEKV"_s, 2210}, {u"NDOC"_s, u"ЮЗ-2"_s}, {u"DATEDOC"_s, kDay}});
    // Code, number and date of this row and the next match their lookups, so OP alone rules out
    // ЮЗ-3 and RRAX alone rules out ЮЗ-4.
    folder.insert("URZB.dbf", with(legal(u"ЮЗ-3"_s, 2210, u"10.00"_s), u"OP"_s, 3));
    folder.insert("URZB.dbf", with(legal(u"ЮЗ-4"_s, 2210, u"10.00"_s), u"RRAX"_s, kOtherAccount));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);

        const std::optional<LegalObligation> got = FindLegalObligation(folder.dm(), kAccount, c.kekv, c.nDoc, c.date);

        // Past this assertion both sides hold a value or neither does, so leaving the round when
        // `got` is empty makes the dereference of c.found valid.
        ASSERT_EQ(got.has_value(), c.found.has_value());
        if (!got)
            continue;
        const LegalObligation &want = *c.found;
        EXPECT_EQ(got->nDoc, want.nDoc);
        EXPECT_EQ(got->dateDoc, want.dateDoc);
        EXPECT_EQ(got->kekv, want.kekv);
        EXPECT_EQ(got->amount, want.amount);
        EXPECT_EQ(got->prepayment, want.prepayment);
        EXPECT_EQ(got->creditorCode, want.creditorCode);
        EXPECT_EQ(got->creditorName, want.creditorName);
        EXPECT_EQ(got->kpk, want.kpk);
        EXPECT_EQ(got->kfk, want.kfk);
        EXPECT_EQ(got->kvk, want.kvk);
        EXPECT_EQ(got->kpol, want.kpol);
        EXPECT_EQ(got->budget, want.budget);
        EXPECT_EQ(got->np, want.np);
    }
}

// The demo's general-fund contracts: one covered by its invoice, one stored in
// two rows (30000.00 and an added 12000.00) with an invoice of 8000.00.
TEST(LegalObligationChoice, TheDemoContracts)
{
    testsupport::TempFolder root;
    fixtures::buildDemoFolder(root.path());
    common::Tdm dm(common::ProgramFolders{root.path(), root.file(u"NDI"_s)});
    // The query below runs on this connection, so it is opened first.
    dm.ADOConnection2.open();
    sql::Query query(&dm.ADOConnection2);
    // The account is looked up through one contract and then used for both cases, so the two
    // contracts have to belong to the same account.
    query.setSql(u"SELECT RRAX FROM \"URZB.dbf\" WHERE NDOC = 'Д-14'"_s);
    query.open();
    ASSERT_FALSE(query.isEmpty());
    const QString account = query.value(u"RRAX").toString();

    struct Case {
        QString kekv, ndoc, sr, zs;
    };
    // The two rows of ТП-9 add up to 42000.00, and its invoice leaves 34000.00. The invoice of
    // Д-14 equals the contract, and the contract stays listed at 0.00.
    const Case cases[] = {
        {u"2240"_s, u"Д-14"_s, u"7500.00"_s, u"0.00"_s},
        {u"2271"_s, u"ТП-9"_s, u"42000.00"_s, u"34000.00"_s},
    };
    data::MemTable list(u"dxMemR_ZU"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ndoc.toStdString());

        // No template is added here, so the demo folder has to bring that table itself.
        LoadLegalObligationsOfKekv(dm, account, c.kekv, list);
        ASSERT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.value(0, u"NDOC").toString(), c.ndoc);
        EXPECT_EQ(money(list, 0, u"Sr"), c.sr);
        EXPECT_EQ(money(list, 0, u"zS"), c.zs);

        LoadLegalObligations(dm, account, list);
        // The account's list can hold other contracts too, so the row is found by its number and
        // not taken by position.
        const int row = list.find({u"NDOC"_s}, {c.ndoc});
        ASSERT_GE(row, 0);
        EXPECT_EQ(money(list, row, u"Sr"), c.sr);
        EXPECT_EQ(money(list, row, u"Zs"), c.zs);
    }
}
