// The expenditure accounts (Accounts.dbf), edited in the grid.

#include "common/tdm.h"
#include "dictionaries/accountchecks.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <optional>

namespace dictionaries {

namespace {

// One WHERE joins the twelve LIKE tests with OR, so a row that fits several masks still comes back
// once. The parameter names jump from pa6NLSA to pa11NLSA. ShowAcc lists them in this same
// sequence, and a name changed here has to change there too, or its mask goes unbound.
const QString kSelect = QStringLiteral(
    R"(SELECT Sk, Account, Naz, Kpk,Tag from "Accounts.dbf" where Account like :pa1NLSA or Account like :pa2NLSA )"
    R"(or Account like :pa3NLSA or Account like :pa4NLSA or Account like :pa5NLSA or Account like :pa6NLSA )"
    R"(or Account like :pa11NLSA or Account like :pa12NLSA or Account like :pa13NLSA or Account like :pa14NLSA )"
    R"(or Account like :pa15NLSA or Account like :pa16NLSA)");

// A hit is any index from zero up, so a code found in the first row (index 0) counts as present; a
// negative index means no match.
bool holds(const data::MemTable &cache, const QString &field, qint64 code)
{
    return cache.find({field}, {code}) >= 0;
}

// The three settings are copied into the context when it is built, while the lookups keep a
// reference to dm and search its caches at the moment they are called. The context must therefore
// not outlive dm. The caches searched for ДБ and ТКВМБ are the ones KpkDictionary and
// KfkDictionary edit, so a code added there becomes acceptable here.
AccountCheckContext checkContext(common::Tdm &dm)
{
    return {.mfoa = dm.settings.MFOA,
            .mfoca = dm.settings.MFOCA,
            .budgetKind = dm.settings.BudgetVidB,
            .hasStateProgramme = [&dm](qint64 code) { return holds(dm.dxMemR_ZPP, QStringLiteral("KPK"), code); },
            .hasFunction = [&dm](qint64 code) { return holds(dm.dxMemR_ZPF, QStringLiteral("KFK"), code); },
            .hasLocalProgramme = [&dm](qint64 code) { return holds(dm.dxMemR_ZppMb, QStringLiteral("KPK"), code); }};
}

// The field name is captured by value because the returned check outlives the argument. The
// account comes from the row and not from the edited value, so a check of Sk or Kpk can be judged
// against the account it belongs to.
CellCheck fieldCheck(const QString &field)
{
    return [field](const QVariant &value, const RowValues &row) {
        return checkAccountField(field, value, row.value(QStringLiteral("Account")).toString());
    };
}

// The programme code picked by the classification of the budget kind;
// nothing for another kind.
std::optional<QVariant> pickProgramme(common::Tdm &dm, const QString &text)
{
    // The kind is compared exactly, with no trimming or case folding. Under ТКВМБ the value picked
    // for the Kpk column is a functional code, which is why that column is captioned with both
    // codes.
    const QString &kind = dm.settings.BudgetVidB;
    if (kind == u"ДБ")
        return PickKpk(dm, text);
    if (kind == u"ТКВМБ")
        return PickKfk(dm, text);
    if (kind == u"ПКВМБ")
        return PickKpkMb(dm, text);
    return std::nullopt;
}

} // namespace

// Builds the LIKE patterns for kSelect in the order of its parameters: the first seven use MFOA,
// the last five use the second prefix. Both the count and the order matter, since ShowAcc binds
// them by position.
QStringList accountMasks(const common::Settings &settings)
{
    // With MFOA 111111 and MFOCA 222222, ДБ gives UA__111111%0343% as the first mask and
    // UA__222222%0355% as the eighth. Another kind gives UA__111111%0344% first, and its eighth
    // mask equals the second because both prefixes are then the same. Each underscore stands for
    // exactly one character, here the two IBAN check digits.
    const bool state = settings.BudgetVidB == u"ДБ";
    const QString local = QStringLiteral("UA__") + settings.MFOA;
    const QString second = state ? QStringLiteral("UA__") + settings.MFOCA : local;
    return {local + (state ? QStringLiteral("%0343%") : QStringLiteral("%0344%")),
            local + QStringLiteral("%0355%"),
            local + QStringLiteral("%031%"),
            local + QStringLiteral("%032%"),
            local + QStringLiteral("%034%"),
            local + QStringLiteral("%041%"),
            local + QStringLiteral("%042%"),
            second + QStringLiteral("%0355%"),
            second + QStringLiteral("%0099%"),
            second + QStringLiteral("%0099%"),
            second + QStringLiteral("%0099%"),
            second + QStringLiteral("%0099%")};
}

// Describes the dictionary for both ShowAcc and PickAccount. The description points into dm and
// its callbacks hold a reference to it, so dm has to outlive every copy.
DictionarySpec AccountsDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmAcc");
    spec.caption = QStringLiteral("Рахунки ( видатки )");
    spec.kind = DictionaryKind::GridEdited;
    spec.table = QStringLiteral("Accounts.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ACC;
    // The statements depend on this column: the update and the tag update reach a row only while
    // its Tag is 0, the delete only when it is 3. A delete run on a row still tagged 0 would
    // remove nothing.
    spec.tagField = QStringLiteral("Tag");
    // The tag update and the delete touch only the user's own row, never a
    // read-only row of the same account.
    spec.statements = {
        .insert = QStringLiteral(
            R"(INSERT into "Accounts.dbf" ( SK, ACCOUNT, NAZ, KPK,TAG ) VALUES ( :SK, :ACCOUNT, :NAZ, :KPK, :TAG ))"),
        .update = QStringLiteral("UPDATE  \"Accounts.dbf\"\n\nSET\n\n\nWHERE Account =:AccountS and Tag =0"),
        .remove = QStringLiteral(R"(DELETE FROM "Accounts.dbf" WHERE Account=:Account and Tag =3)"),
        .updateTag = QStringLiteral(R"(UPDATE "Accounts.dbf" SET TAG=:TAG WHERE Account=:Account and Tag =0)"),
    };
    spec.keyFields = {QStringLiteral("Account")};
    // Each name is given twice because checkAccountField chooses its rule by the name handed to
    // fieldCheck; the two must agree.
    spec.fields = {
        {.name = QStringLiteral("Sk"), .newRowValue = 0, .cellCheck = fieldCheck(QStringLiteral("Sk"))},
        {.name = QStringLiteral("Account"),
         .newRowValue = QStringLiteral(""),
         .cellCheck = fieldCheck(QStringLiteral("Account"))},
        {.name = QStringLiteral("Naz"),
         .onInsert = Letters::Oem,
         .onCell = Letters::Oem,
         .cellCheck = fieldCheck(QStringLiteral("Naz"))},
        {.name = QStringLiteral("Kpk"), .newRowValue = 0, .cellCheck = fieldCheck(QStringLiteral("Kpk"))},
    };
    // The context is built anew on each call, so a changed setting or a refreshed classification
    // takes effect without rebuilding the description. An Sk or Kpk that is null or not a number
    // reaches the check as 0.
    spec.rowCheck = [&dm](const RowValues &row) {
        return checkAccountRow(row.value(QStringLiteral("Account")).toString(),
                               row.value(QStringLiteral("Sk")).toLongLong(),
                               row.value(QStringLiteral("Kpk")).toLongLong(), checkContext(dm));
    };
    spec.addShowsFailures = true;
    ui::GridColumn sk{.field = QStringLiteral("Sk"), .caption = QStringLiteral("Код кошт."), .width = 70};
    sk.editor = {.kind = ui::GridEditor::Kind::Ellipsis,
                 .pick = [&dm](const QString &text) -> std::optional<QVariant> { return PickRsk(dm, text); },
                 .inputMask = QStringLiteral("0")};
    ui::GridColumn kpk{.field = QStringLiteral("Kpk"), .caption = QStringLiteral("КПК/КФК"), .width = 80};
    kpk.editor = {.kind = ui::GridEditor::Kind::Ellipsis,
                  .pick = [&dm](const QString &text) { return pickProgramme(dm, text); }};
    kpk.normalise = zeroWhenEmpty;
    ui::GridColumn account{.field = QStringLiteral("Account"), .caption = QStringLiteral("Рахунок"), .width = 200};
    account.normalise = ibanCapitals;
    spec.columns = {
        deletionImageColumn(spec.tagField, dm.ilFormButtons),
        account,
        sk,
        kpk,
        {.field = QStringLiteral("Naz"), .caption = QStringLiteral("Назва"), .width = 300},
    };
    spec.canDelete = true;
    // Only the failure text is set here. The query is left to ShowAcc, since it needs the masks
    // bound first.
    spec.reload = {.failureText = missingNdiFileText(spec.table)};
    spec.messages = {
        .duplicate = QStringLiteral("Рахунок раніше вже внесено в довідник рахунків !"),
        .stored = QStringLiteral("Рахунок внесено в довідник рахунків!"),
        .deleteQuestion = QStringLiteral("Ви бажаєте вилучити рахунок \n з довідника рахунків ?"),
    };
    spec.pick.field = QStringLiteral("Account");
    return spec;
}

void ShowAcc(common::Tdm &dm)
{
    // The query lives on this function's stack and the description merely points to it, so it has
    // to be declared before the window is shown and stay in scope until showDictionary returns.
    sql::Query qrSelACC(&dm.ADOConnection1, QStringLiteral("qrSelACC"));
    qrSelACC.setSql(kSelect);
    const QStringList masks = accountMasks(dm.settings);
    const char *const names[] = {"pa1NLSA",  "pa2NLSA",  "pa3NLSA",  "pa4NLSA",  "pa5NLSA",  "pa6NLSA",
                                 "pa11NLSA", "pa12NLSA", "pa13NLSA", "pa14NLSA", "pa15NLSA", "pa16NLSA"};
    // Binding is by position: masks[5] goes to pa6NLSA and masks[6] to pa11NLSA. The loop runs to
    // the number of masks, so a mask added without a matching name would read past the end of the
    // array.
    for (int i = 0; i < masks.size(); ++i)
        qrSelACC.setParameter(QString::fromLatin1(names[i]), masks[i]);
    DictionarySpec spec = AccountsDictionary(dm);
    spec.reload.query = &qrSelACC;
    spec.reload.onShow = true;
    showDictionary(dm, spec);
}

// Uses the description as AccountsDictionary builds it, without the masked query that ShowAcc
// attaches.
QString PickAccount(common::Tdm &dm, const QString &current)
{
    return pickText(dm, AccountsDictionary(dm), current);
}

} // namespace dictionaries
