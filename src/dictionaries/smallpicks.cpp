// The read-only pick lists of offices, of the network, of financing, income
// and ministry-budget codes, and the picks over a caller's rows (legal
// obligations, fund managers).

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messageservice.h"

#include <utility>
#include <vector>

namespace dictionaries {

namespace {

// The line of dm.qrBudMF that holds its condition.
constexpr int kBudMfConditionLine = 2;

// The common start of the pick lists here. The cache is kept by pointer, so it must outlive the
// description; `field` is the column whose value the pick gives.
DictionarySpec pickList(const char *name, const QString &caption, data::MemTable &cache, const char *field)
{
    DictionarySpec spec;
    spec.name = QString::fromLatin1(name);
    spec.caption = caption;
    spec.kind = DictionaryKind::PickList;
    spec.cache = &cache;
    spec.pick.field = QString::fromLatin1(field);
    return spec;
}

// A code list the user only picks from: its popup holds the edit items,
// which do nothing.
DictionarySpec codeList(const char *name, const QString &caption, data::MemTable &cache, const char *field,
                        std::vector<ui::GridColumn> columns)
{
    DictionarySpec spec = pickList(name, caption, cache, field);
    spec.columns = std::move(columns);
    giveInertEditItems(spec);
    return spec;
}

// The whole network, as the network window reads it from the program folder.
const QString kFpoSelect =
    QStringLiteral(R"(Select  rm, ips, kvk, kobl, kraj, ksel, kpol, utrv, vtrv, srk, npo, npop, kokpo from "Fpo.dbf")");

// Sorted by KPOL, on its first row.
void sortByKpol(data::MemTable &network)
{
    // Sorting reorders the cache itself, which other code reaches through dm, so the callers
    // restore the load order when their window closes.
    network.sortBy({QStringLiteral("KPOL")});
    network.first();
}

} // namespace

DictionarySpec UtrvDictionary(common::Tdm &dm)
{
    DictionarySpec spec = pickList("TfrmUtrv", QStringLiteral("Довідник ГУТРВ"), dm.dxMemR_Utrv, "Utrv");
    spec.columns = {
        fieldColumn("Utrv", QStringLiteral("Код ГУТРВ"), 70),
        fieldColumn("Namek", QStringLiteral("Назва ГУТРВ"), 380),
        fieldColumn("kokpo", QStringLiteral("ЄДРПОУ"), 100),
    };
    return spec;
}

DictionarySpec VtrvDictionary(common::Tdm &dm)
{
    DictionarySpec spec = pickList("TfrmVtrv", QStringLiteral("Довідник УТРВ"), dm.dxMemR_Vtrv, "Vtrv");
    spec.columns = {
        fieldColumn("Utrv", QStringLiteral("Код ГУТРВ"), 70),
        fieldColumn("Vtrv", QStringLiteral("Код УТРВ"), 70),
        fieldColumn("Namek", QStringLiteral("Назва УТРВ"), 340),
        fieldColumn("kokpo", QStringLiteral("ЄДРПОУ"), 100),
    };
    return spec;
}

// Shared by the network window and the network pick. It sets no query: ShowFpo adds one, while
// PickFpo works on the rows already in the cache.
DictionarySpec FpoDictionary(common::Tdm &dm)
{
    DictionarySpec spec = pickList("TfrmFpo", QStringLiteral("Довідник мережі"), dm.dxMemR_FPO, "Kpol");
    spec.table = QStringLiteral("Fpo.dbf");
    spec.connection = &dm.ADOConnection2;
    spec.pick.nullText = QStringLiteral("0");
    spec.columns = {
        // A unit taken out of the network (Ips 3) shows the removed-row picture.
        deletionImageColumn(QStringLiteral("Ips"), dm.ilFormButtons),
        {.kind = ui::GridColumn::Kind::RunningNumber, .caption = QStringLiteral("№ з/п"), .width = 45},
        fieldColumn("Kvk", QStringLiteral("КВК"), 45),
        fieldColumn("Kpol", QStringLiteral("КПОЛ"), 60),
        fieldColumn("Npo", QStringLiteral("Назва"), 260),
        fieldColumn("Utrv", QStringLiteral("Код ГУТРВ"), 65),
        fieldColumn("Vtrv", QStringLiteral("Код УТРВ"), 65),
        fieldColumn("Srk", QStringLiteral("Рів.розп."), 60),
        fieldColumn("Kokpo", QStringLiteral("ЄДРПОУ"), 90),
    };
    spec.reload.failureText = QStringLiteral("Файл Fpo.dbf не знайдено!");
    // ShowFpo and PickFpo replace this hook with one that calls it first, so it has to stay set.
    spec.hooks.opened = [](DictionaryWindow &window) { window.grid()->setHeaderSorting(true); };
    return spec;
}

DictionarySpec KfbDictionary(common::Tdm &dm)
{
    return codeList("TfrmKLFIN", QStringLiteral("Класифікація фінансування (КФБЗ)"), dm.dxMemR_KFB, "KFB",
                    {
                        fieldColumn("Kfb", QStringLiteral("КФБ"), 80),
                        fieldColumn("Namek", QStringLiteral("Коротка назва програми"), 380),
                        fieldColumn("TIP", QStringLiteral("Вид фінансуваня"), 110),
                    });
}

DictionarySpec KkdDictionary(common::Tdm &dm)
{
    // The income code is kept in the field KFK, though its column is headed ККД.
    return codeList("TfrmKKD", QStringLiteral("Класифікація ДОХОДІВ (ККД)"), dm.tbKKDAll, "KFK",
                    {
                        fieldColumn("Kfk", QStringLiteral("ККД"), 80),
                        fieldColumn("SIM1", QStringLiteral("Символ"), 60),
                        fieldColumn("Namek", QStringLiteral("Коротка назва доходів"), 420),
                    });
}

DictionarySpec BudMfDictionary(common::Tdm &dm)
{
    return codeList("TfrmBudMFn", QStringLiteral("Довідник бюджетів МФУ"), dm.tbBudMF, "MF",
                    {
                        fieldColumn("mf", QStringLiteral("Код бюджету"), 100),
                        fieldColumn("Namek", QStringLiteral("Коротка назва видатків"), 400),
                    });
}

// Describes a pick over rows the caller owns; `obligations` must live until the pick ends. The
// account appears in the caption only and does not filter the rows.
DictionarySpec LegalObligationPick(data::MemTable &obligations, const QString &account)
{
    DictionarySpec spec =
        pickList("TfrmDoc", QStringLiteral("Юридичні зобов\"язання по рахунку ") + account, obligations, "NDOC");
    const ui::GridSummary sum{.kind = ui::GridSummary::Kind::Sum, .format = QStringLiteral(",0.00;-,0.00")};
    spec.columns = {
        fieldColumn("Datedocr", QStringLiteral("Дата док-та"), 80),
        fieldColumn("Ndoc", QStringLiteral("№ док-та"), 90),
        fieldColumn("Kekv", QStringLiteral("КЕКВ"), 50),
        fieldColumn("SOr", QStringLiteral("Сума поп.оплати"), 100),
        fieldColumn("Zso", QStringLiteral("Зал.поп.опл."), 100),
        fieldColumn("Sr", QStringLiteral("Сума зобов\"язання."), 110),
        fieldColumn("Zs", QStringLiteral("Зал. зобов\"язання"), 110),
    };
    // The indexes count from 0, so 5 is Sr and 6 is Zs. A column added or moved before them shifts
    // the totals to the wrong columns unless these numbers change too.
    spec.columns[5].summary = sum;
    spec.columns[6].summary = sum;
    // There is no earlier value to fall back on, so a cancel gives an empty text in place of the
    // argument.
    spec.pick.cancelGivesArgument = false;
    spec.pick.cancelValue = QString();
    return spec;
}

// Describes a pick over the caller's fund managers, which must stay alive until the pick ends. The
// chosen value is Kpol.
DictionarySpec KpolPick(data::MemTable &managers)
{
    DictionarySpec spec = pickList("TfrmKpol", QStringLiteral("Вибір розпорядника коштів "), managers, "Kpol");
    spec.hint = QStringLiteral("Формування індивідуального кошторису із зведеного");
    spec.columns = {
        fieldColumn("Kpol", QStringLiteral("Код розп."), 70),
        fieldColumn("Npopr", QStringLiteral("Найменування розпорядника"), 330),
        fieldColumn("Kvk", QStringLiteral("КВК"), 50),
        fieldColumn("Utrv", QStringLiteral("Код ГУТРВ"), 70),
        fieldColumn("Vtrv", QStringLiteral("Код УТРВ"), 70),
    };
    return spec;
}

QString PickUtrv(common::Tdm &dm, const QString &current)
{
    return confirmedPickText(dm, UtrvDictionary(dm), current);
}

QString PickVtrv(common::Tdm &dm, const QString &current)
{
    return confirmedPickText(dm, VtrvDictionary(dm), current);
}

void ShowFpo(common::Tdm &dm)
{
    // Declared before the description that points to it, and so still alive while the window
    // reloads through it.
    sql::Query qrSelFpo(&dm.ADOConnection2, QStringLiteral("qrSelFpo"));
    qrSelFpo.setSql(kFpoSelect);
    DictionarySpec spec = FpoDictionary(dm);
    spec.reload.query = &qrSelFpo;
    spec.reload.onShow = true;
    // The capture copies the earlier hook before the assignment replaces it. Header sorting is
    // thus switched on first, then the rows are sorted by KPOL.
    spec.hooks.opened = [opened = spec.hooks.opened, &dm](DictionaryWindow &window) {
        opened(window);
        sortByKpol(dm.dxMemR_FPO);
    };
    // The cache outlives the window, so its loaded order and first row are put back for whoever
    // reads it next.
    spec.hooks.closed = [&dm](DictionaryWindow &) {
        dm.dxMemR_FPO.restoreLoadOrder();
        dm.dxMemR_FPO.first();
    };
    // Whatever qz::Error the window lets through, the user sees the one message about Fpo.dbf.
    try {
        showDictionary(dm, spec);
    } catch (const qz::Error &) {
        ui::messages().message(spec.reload.failureText);
    }
}

QString PickFpo(common::Tdm &dm, const QString &current)
{
    DictionarySpec spec = FpoDictionary(dm);
    // The trimmed code serves only to find the row; the pick itself gets `current` as it was
    // passed.
    const QString code = current.trimmed();
    spec.hooks.opened = [opened = spec.hooks.opened, &dm, code](DictionaryWindow &window) {
        opened(window);
        sortByKpol(dm.dxMemR_FPO);
        // Without a code the cursor stays on the first row in KPOL order, where sortByKpol left
        // it.
        if (!code.isEmpty())
            dm.dxMemR_FPO.locate({QStringLiteral("Kpol")}, {code});
    };
    // Unlike the closing hook of ShowFpo, this one does not send the cursor to the first row.
    spec.hooks.closed = [&dm](DictionaryWindow &) { dm.dxMemR_FPO.restoreLoadOrder(); };
    try {
        return pickText(dm, spec, current);
    } catch (const qz::Error &) {
        ui::messages().message(spec.reload.failureText);
        // A failed pick leaves the caller's value unchanged.
        return current;
    }
}

QString PickKfb(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KfbDictionary(dm), current);
}

QString PickKkd(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KkdDictionary(dm), current);
}

QString PickBudMf(common::Tdm &dm, const QString &current, const QString &regionCode)
{
    // Pads the region to two characters: "5" becomes "005" and then "05", "12" stays "12", and an
    // empty code gives "00". A longer code keeps its last two characters.
    const QString region = (QStringLiteral("00") + regionCode).right(2);
    sql::Query &query = dm.qrBudMF;
    // The region is bound, never written into the statement or the filter.
    query.setSqlLine(kBudMfConditionLine, QStringLiteral("where obl =:paObl and mf is not null"));
    // dm.qrBudMF is shared, so its usual condition must come back however this function ends. The
    // destructor does that on a return and on an exception alike; without it the next user would
    // meet a statement still asking for paObl.
    struct RestoreCondition {
        sql::Query &query;
        ~RestoreCondition() { query.setSqlLine(kBudMfConditionLine, QStringLiteral("where mf is not null")); }
    } restore{query};
    // The load must follow the changed condition line, which is where the parameter paObl comes
    // from.
    common::LoadQueryToMem(query, dm.tbBudMF, QStringLiteral("paObl"), region);
    // The same padded region is used here as in the query, so the filter agrees with the rows just
    // loaded.
    dm.tbBudMF.setFilter(u"obl", region);
    return pickText(dm, BudMfDictionary(dm), current);
}

QString PickLegalObligation(common::Tdm &dm, const QString &account, data::MemTable &obligations)
{
    // The empty text stands for the current value, as the caller has none to offer.
    return pickText(dm, LegalObligationPick(obligations, account), QString());
}

int PickKpol(common::Tdm &dm, data::MemTable &managers)
{
    const PickResult result = pickFromDictionary(dm, KpolPick(managers));
    // 0 tells the caller that no manager was chosen; a chosen value that is not a number also ends
    // up as 0.
    return result.confirmed ? result.value.toInt() : 0;
}

} // namespace dictionaries
