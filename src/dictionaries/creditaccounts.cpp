// The credit accounts (AccDisKr.dbf), edited in the grid. One account may be
// stored for several recipients, so a row is known by its account and its
// network code (KPOL) together: the duplicate search, the cell writes, the
// Tag update and the delete all go by both.

#include "dictionaries/creditaccounts.h"
#include "common/commonroutines.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/creditaccountchecks.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messageservice.h"

namespace dictionaries {

namespace {

const QString kTable = QStringLiteral("AccDisKr.dbf");

// The same two levels as districtsChecked in the checks. The two must stay in step, or the
// district column could be open to changes that no check looks at.
bool districtLevel(const common::Tdm &dm)
{
    return dm.settings.cxRiv == u"2" || dm.settings.cxRiv == u"3";
}

// Each "_" stands for one character and "%" for any further ones: "31" becomes "31", sixteen "_"
// and "%", which needs at least 18 characters.
QString olderPattern(const QString &prefix)
{
    return common::PadRight(prefix, 18, u'_') + u'%';
}

// dm.dxMemR_Vtrv from dm.qrSelVtrv: the district offices of one regional
// office. Throws sql::SqlError.
void loadDistricts(common::Tdm &dm, qint64 utrv)
{
    // Closed first, so that a query still open from an earlier call runs again with the new
    // office.
    dm.qrSelVtrv.close();
    dm.qrSelVtrv.setParameterType(u"paUtrv", sql::Query::ParameterType::Integer);
    dm.qrSelVtrv.setParameter(u"paUtrv", utrv);
    dm.qrSelVtrv.open();
    sql::fillMemTable(dm.qrSelVtrv, dm.dxMemR_Vtrv);
    dm.dxMemR_Vtrv.first();
    dm.qrSelVtrv.close();
}

// The search gives a row index, so 0 is a hit as well and only a negative result means absent.
bool holds(data::MemTable &table, const char *field, qint64 value)
{
    return table.find({QString::fromLatin1(field)}, {value}) >= 0;
}

// The functions keep a reference to dm and read its caches when they are called, so dm must
// outlive them. The network level is copied when the lookups are made.
CreditAccountLookups lookups(common::Tdm &dm)
{
    return {
        .networkLevel = dm.settings.cxRiv,
        .regionalOffice = [&dm](qint64 utrv) { return holds(dm.dxMemR_Utrv, "Utrv", utrv); },
        // Judged against the district offices of the row's own regional
        // office, loaded for the question.
        .districtOffice =
            [&dm](qint64 utrv, qint64 vtrv) {
                // Each question refills dm.dxMemR_Vtrv, so afterwards the cache holds the
                // districts of the office asked about, not those loaded when the window opened.
                loadDistricts(dm, utrv);
                return holds(dm.dxMemR_Vtrv, "Vtrv", vtrv);
            },
        .bank = [&dm](qint64 mfo) { return holds(dm.dxMemR_ZPB, "Mfo", mfo); },
    };
}

// The written fields, in the insert's order.
const char *const kFieldNames[] = {"Sk", "Utrv", "Vtrv", "Mfop", "Account", "Naz", "Kpk", "Kpol", "Kokpo"};

// Takes the values of the cache's current row. A field the checks read must be named in
// kFieldNames, or it would look like one that was not given.
RowValues currentRow(const data::MemTable &cache)
{
    RowValues row;
    for (const char *name : kFieldNames)
        row.insert(QString::fromLatin1(name), cache.fieldValue(QString::fromLatin1(name)));
    return row;
}

// The bank code of a new row: MFOA, or 0 while MFOA is not a number (not set up yet).
QVariant newRowBank(const common::Tdm &dm)
{
    bool number = false;
    const qint64 mfo = dm.settings.MFOA.trimmed().toLongLong(&number);
    return number ? mfo : 0;
}

// An empty text gives a value that is null, which is not the same as std::nullopt, the answer of
// an editor that made no pick.
std::optional<QVariant> pickedNumber(const QString &picked)
{
    return picked.isEmpty() ? QVariant() : QVariant(picked.toLongLong());
}

// The programme code pick of the classification kind; nothing for another kind.
std::optional<QVariant> pickCreditProgramme(common::Tdm &dm, const QString &text)
{
    // The budget kind decides which classification is opened: state programmes, functional codes
    // or local programmes. Whichever it is, the code lands in the same field Kpk.
    const QString kind = dm.settings.BudgetVidB;
    if (kind == u"ДБ")
        return pickedNumber(PickKpk(dm, text));
    if (kind == u"ТКВМБ")
        return pickedNumber(PickKfk(dm, text));
    if (kind == u"ПКВМБ")
        return pickedNumber(PickKpkMb(dm, text));
    return std::nullopt;
}

// An emptied cell opens its pick on "0".
QString numberText(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
}

ui::GridEditor ellipsis(std::function<std::optional<QVariant>(const QString &text)> pick)
{
    return {.kind = ui::GridEditor::Kind::Ellipsis, .pick = std::move(pick)};
}

} // namespace

// With a six-digit MFOA the shortest match has 4 + 6 + 1 + 18 = 29 characters, the length from
// which accountLength accepts an IBAN. The two "_" after "UA" let the check digits be anything.
QString creditAccountIbanPattern(const QString &mfoa, const QString &prefix)
{
    return QStringLiteral("UA__") + mfoa + u'0' + olderPattern(prefix);
}

QStringList creditAccountMasks(const common::Settings &settings)
{
    const QString own = settings.BudgetVidB == u"ДБ" ? QStringLiteral("901") : QStringLiteral("344");
    const QString &mfoa = settings.MFOA;
    return {
        olderPattern(own),
        creditAccountIbanPattern(mfoa, own),
        olderPattern(QStringLiteral("31")),
        creditAccountIbanPattern(mfoa, QStringLiteral("31")),
        olderPattern(QStringLiteral("32")),
        creditAccountIbanPattern(mfoa, QStringLiteral("32")),
    };
}

void setCreditAccountMasks(sql::Query &query, const common::Settings &settings)
{
    // Masks and names are paired by position, six of each. A further mask needs a name here and a
    // condition in creditAccountSelect, or the loop would run past this array. The conditions are
    // joined by "or", so the order does not change which rows are listed.
    static const char16_t *const names[] = {u"pa1NLSA", u"pa2NLSA", u"pa3NLSA", u"pa4NLSA", u"pa5NLSA", u"pa11NLSA"};
    const QStringList masks = creditAccountMasks(settings);
    for (int i = 0; i < masks.size(); ++i) {
        query.setParameterType(QStringView(names[i]), sql::Query::ParameterType::Text);
        query.setParameter(QStringView(names[i]), masks[i]);
    }
}

QString creditAccountSelect()
{
    return QStringLiteral(R"(SELECT Sk, Utrv, Vtrv, Mfop, Account, Naz, Kpk, Kpol, Kokpo,Tag from "AccDisKr.dbf" )"
                          R"(where Account like :pa1NLSA or Account like :pa2NLSA or Account like :pa3NLSA or )"
                          R"(Account like :pa4NLSA or Account like :pa5NLSA or Account like :pa11NLSA)");
}

bool loadCreditAccountOffices(common::Tdm &dm)
{
    // The inner function turns an error into false, so the message is shown after the handler has
    // ended. Loading then goes on, since the window can open without the regional offices.
    if (![&dm] {
            try {
                dm.qrSelUtrv.close();
                dm.qrSelUtrv.open();
                sql::fillMemTable(dm.qrSelUtrv, dm.dxMemR_Utrv);
                dm.dxMemR_Utrv.first();
                dm.qrSelUtrv.close();
                return true;
            } catch (const qz::Error &) {
                // An error skips the close above, and the query belongs to the data module, so it
                // is closed here too.
                dm.qrSelUtrv.close();
                return false;
            }
        }())
        ui::messages().message(missingNdiFileText(QStringLiteral("Utrv.dbf")));
    if (!districtLevel(dm))
        return true;
    try {
        const QString code = common::RegionalOfficeCode(dm.settings.cxObl);
        bool number = false;
        const qint64 utrv = code.toLongLong(&number);
        // A regional code that is not a number is thrown into the handler below, so a bad setting
        // ends just as a failed load does: query closed, error shown, false returned.
        if (!number)
            throw qz::Error(QStringLiteral("'%1' is not a valid integer value").arg(code));
        loadDistricts(dm, utrv);
    } catch (const qz::Error &error) {
        dm.qrSelVtrv.close();
        common::ShowError(error.message());
        return false;
    }
    return true;
}

DictionarySpec AccKrDictionary(common::Tdm &dm, sql::Query *select)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmAccKr");
    spec.caption = QStringLiteral("Рахунки ( розподіл-кредит )");
    spec.kind = DictionaryKind::GridEdited;
    spec.table = kTable;
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemAccKr;
    spec.tagField = QStringLiteral("Tag");
    // The statements test Tag besides the key: a change and a Tag update find only rows with Tag
    // 0, the delete only rows with Tag 3, so a row has to be tagged before it can be deleted. The
    // SET part of the update is empty and has to be filled before it can run. Its key parameters
    // have names of their own, which leaves :Account free for a new value when the key itself
    // changes.
    spec.statements = {
        .insert =
            QStringLiteral(R"(INSERT into "AccDisKr.dbf" ( SK, UTRV, VTRV, MFOP, ACCOUNT, NAZ, KPK, KPOL, KOKPO,TAG ) )"
                           R"(VALUES ( :Sk, :Utrv, :Vtrv, :Mfop, :Account, :Naz, :Kpk, :Kpol,:Kokpo, :Tag ))"),
        .update =
            QStringLiteral("UPDATE  \"AccDisKr.dbf\"\n\nSET\n\n\nWHERE Account =:AccountS and Kpol =:KpolS and Tag =0"),
        .remove = QStringLiteral(R"(DELETE FROM "AccDisKr.dbf" WHERE Account=:Account and Kpol=:Kpol and Tag =3)"),
        .updateTag =
            QStringLiteral(R"(UPDATE "AccDisKr.dbf" SET TAG=:TAG WHERE Account=:Account and Kpol=:Kpol and Tag =0)"),
    };
    spec.keyFields = {QStringLiteral("Account"), QStringLiteral("Kpol")};
    // A new row left as it is cannot pass the row check: Mfop counts as given even at 0, but
    // Account has 0 characters, so the answer is the message for an incomplete account.
    const QVariantMap newRow = {
        {QStringLiteral("Sk"), 0},
        {QStringLiteral("Utrv"), 0},
        {QStringLiteral("Vtrv"), 0},
        {QStringLiteral("Mfop"), newRowBank(dm)},
        {QStringLiteral("Account"), QStringLiteral("")},
        {QStringLiteral("Naz"), QVariant()},
        {QStringLiteral("Kpk"), 0},
        {QStringLiteral("Kpol"), 0},
        {QStringLiteral("Kokpo"), QStringLiteral("")},
    };
    // A field named in kFieldNames but absent from newRow would start as null.
    for (const char *name : kFieldNames) {
        const QString field = QString::fromLatin1(name);
        spec.fields.push_back({.name = field, .newRowValue = newRow.value(field)});
    }
    // The value checks read the row being changed, the cache's current one.
    data::MemTable *cache = spec.cache;
    for (DictionaryField &field : spec.fields) {
        // The name and the cache pointer are captured by value because the description is returned
        // from here; a reference to this loop's field or to a local would dangle.
        field.check = [&dm, cache, name = field.name](const QVariant &value) {
            return checkCreditAccountField(name, value, currentRow(*cache), lookups(dm));
        };
    }
    // The lookups are made anew for each check, so a changed network level counts from the next
    // one.
    spec.rowCheck = [&dm](const RowValues &row) { return checkCreditAccountRow(row, lookups(dm)); };
    spec.addShowsFailures = true;

    const bool districts = districtLevel(dm);
    ui::GridColumn utrv = fieldColumn("Utrv", QStringLiteral("Код ГУТРВ"), 70, Qt::AlignCenter);
    utrv.editor = ellipsis([&dm](const QString &text) { return pickedNumber(PickUtrv(dm, numberText(text))); });
    ui::GridColumn vtrv = fieldColumn("Vtrv", QStringLiteral("Код УТРВ"), 70, Qt::AlignCenter);
    // Below the district level the district office is never changed.
    vtrv.readOnly = !districts;
    // Emptying this cell puts back the district it had, whereas an emptied programme code becomes
    // 0.
    vtrv.normalise = currentWhenEmpty;
    vtrv.editor = ellipsis([&dm, cache](const QString &text) -> std::optional<QVariant> {
        // A row marked as deleted gets no pick, and its districts are not loaded.
        if (cache->fieldValue(u"Tag").toInt() == rowtag::Deleted)
            return std::nullopt;
        // The cache may still hold the districts of another row's office from an earlier check or
        // pick, so it is loaded for this row before the list opens.
        loadDistricts(dm, cache->fieldValue(u"Utrv").toLongLong());
        return pickedNumber(PickVtrv(dm, numberText(text)));
    });
    ui::GridColumn kpk = fieldColumn("Kpk", QStringLiteral("КПК/КФК"), 80);
    kpk.editor = ellipsis([&dm](const QString &text) { return pickCreditProgramme(dm, numberText(text)); });
    kpk.normalise = zeroWhenEmpty;
    ui::GridColumn sk = fieldColumn("Sk", QStringLiteral("Код кошт."), 60);
    sk.editor = ellipsis([&dm](const QString &text) { return pickedNumber(PickRsk(dm, numberText(text))); });
    sk.editor.inputMask = QStringLiteral("0");
    ui::GridColumn account = fieldColumn("Account", QStringLiteral("Рахунок"), 200);
    // The select's IBAN patterns begin with "UA" in capitals, so a typed prefix is brought to that
    // spelling.
    account.normalise = ibanCapitals;
    ui::GridColumn naz = fieldColumn("Naz", QStringLiteral("Назва одержувача"), 300);
    spec.columns = {
        deletionImageColumn(spec.tagField, dm.ilFormButtons),
        utrv,
        vtrv,
        fieldColumn("Mfop", QStringLiteral("МФО"), 60, Qt::AlignCenter),
        account,
        kpk,
        fieldColumn("Kpol", QStringLiteral("КПОЛ"), 60),
        fieldColumn("Kokpo", QStringLiteral("ЄДРПОУ"), 90),
        sk,
        naz,
    };
    spec.canDelete = true;
    // The description keeps only a pointer to the query, so the query must live until the window
    // has closed.
    spec.reload = {.query = select,
                   .onShow = true,
                   .onPick = true,
                   .showOnFailure = true,
                   .failureText = missingNdiFileText(kTable)};
    spec.messages = {
        .duplicate = QStringLiteral("Рахунок раніше вже внесено в довідник рахунків !"),
        .stored = QStringLiteral("Рахунок внесено в довідник рахунків!"),
        .deleteQuestion = QStringLiteral("Ви бажаєте вилучити запис \n з довідника ?"),
    };
    spec.pick.field = QStringLiteral("Account");
    return spec;
}

namespace {

// The window's own select, its masks set from the settings.
struct AccountSelect {
    // Made afresh for each window, so the masks follow the settings at the moment of opening.
    explicit AccountSelect(common::Tdm &dm)
        : query(&dm.ADOConnection1, QStringLiteral("qrSelAcc"))
    {
        query.setSql(creditAccountSelect());
        setCreditAccountMasks(query, dm.settings);
    }
    sql::Query query;
};

} // namespace

void ShowAccKr(common::Tdm &dm)
{
    // The reason has already been shown by then, so the window simply does not open.
    if (!loadCreditAccountOffices(dm))
        return;
    // Declared before the window is shown and destroyed after it has closed, as the description
    // points into it.
    AccountSelect select(dm);
    showDictionary(dm, AccKrDictionary(dm, &select.query));
}

QString PickAccKr(common::Tdm &dm, const QString &current)
{
    // The offices are not loaded here as in ShowAccKr; their checks and picks work with what dm
    // holds already.
    AccountSelect select(dm);
    return confirmedPickText(dm, AccKrDictionary(dm, &select.query), current);
}

DictionarySpec AccKrKpolDictionary(common::Tdm &dm)
{
    // Without a query nothing is reloaded, so the caller's rows in dm.dxMemAccKr stay. The changes
    // below touch only this copy of the description.
    DictionarySpec spec = AccKrDictionary(dm, nullptr);
    spec.caption = QStringLiteral("Головні розпорядники коштів");
    spec.popup = false;
    spec.pick.field = QStringLiteral("Kpol");
    // The columns are hidden on the opened window, since there is no grid before that. The
    // offices, programme, KPOL, fund and name stay in view.
    spec.hooks.opened = [](DictionaryWindow &window) {
        for (const char16_t *name : {u"Mfop", u"Account", u"Kokpo"})
            window.grid()->setColumnVisible(QStringView(name), false);
    };
    return spec;
}

QString PickAccKrKpol(common::Tdm &dm, const QString &current)
{
    return pickText(dm, AccKrKpolDictionary(dm), current);
}

} // namespace dictionaries
