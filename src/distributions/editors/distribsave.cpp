/*
 * Turns what a row editor has entered into a stored distribution row. Each editor is described by
 * a variant: its checks, a fill function, a store function and the texts to verify. SaveDistrib
 * hands these to documents::saveWorkingRow as callbacks; the fill callback first sets the fields
 * common to all rows and then lets the variant overwrite or add its own. The fill functions work
 * on the current row of dm.dxMemR_DR, so that row must already be the one being saved.
 */
#include "distributions/editors/distribsave.h"

#include "common/documents/workingrow.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/core/distributiontables.h"
#include "distributions/core/rowinsert.h"
#include "platform/data/memtable.h"

#include <QVariant>

namespace distributions {

namespace {

// A code field: its number, or 0 when it is empty.
qint64 codeOr0(const QString &text)
{
    // Blanks around the number are dropped, and text that is not a whole number also gives 0: " 12
    // " becomes 12, "12a" becomes 0.
    return text.trimmed().toLongLong();
}

QString budgetKvk(const common::Tdm &dm, const QString &budget)
{
    // An inactive cache or an unknown budget gives an empty text, which FillDistribRow stores as
    // Kvk 0.
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    const int row = budgets.isActive() ? budgets.find({QStringLiteral("CODE")}, {budget}) : -1;
    return row < 0 ? QString() : budgets.value(row, u"KVK").toString().trimmed();
}

// Used directly for network levels 2 and 3, and as the first step of fillLevelOneRow, which then
// replaces some of these values.
void fillNetworkRow(const DistributionRegister &reg, const DistribFields &f)
{
    data::MemTable &row = reg.dm().dxMemR_DR;
    row.setFieldValue(u"Utrv", codeOr0(f.utrv));
    row.setFieldValue(u"Nob", f.nob);
    row.setFieldValue(u"Vtrv", codeOr0(f.vtrv));
    row.setFieldValue(u"Nra", f.nra);
    row.setFieldValue(u"Dk", 0);
    row.setFieldValue(u"Kobl", f.kobl);
    row.setFieldValue(u"Kraj", f.kraj);
    row.setFieldValue(u"Ksel", f.ksel);
    row.setFieldValue(u"Kter", 0);
    row.setFieldValue(u"KOD", codeOr0(f.kod));
}

// The district office of the network unit `kpol` of the regional office
// loaded last; 0 when the network lacks it.
qint64 networkUnitOffice(const common::Tdm &dm, const QString &kpol)
{
    const data::MemTable &network = dm.dxMemR_FPO;
    // An empty code is not looked up at all.
    const int row = network.isActive() && !kpol.isEmpty() ? network.find({QStringLiteral("Kpol")}, {kpol}) : -1;
    return row < 0 ? 0 : network.value(row, u"Vtrv").toLongLong();
}

// fillNetworkRow has to come first, because it writes Vtrv and Nra from the entered fields and
// would undo the values set here. Kpk is set and Kfk zeroed whatever the classifier, so under
// "ТКВМБ" the Kfk that FillDistribRow stored is replaced by 0.
void fillLevelOneRow(const DistributionRegister &reg, const DistribFields &f)
{
    fillNetworkRow(reg, f);
    data::MemTable &row = reg.dm().dxMemR_DR;
    row.setFieldValue(u"Vtrv", networkUnitOffice(reg.dm(), f.kpol));
    row.setFieldValue(u"Nra", QString());
    row.setFieldValue(u"Kpk", codeOr0(f.kpk));
    row.setFieldValue(u"Kfk", 0);
}

// Overrides several values of FillDistribRow: Sk takes the fund of the transfer instead of the
// register's, Kpol the own budget's code, and Nlsk the receiving budget's code instead of an
// account. The regional office also serves as the region, so an office of 26 gives Utrv 26 and
// Kobl 26. A budget that findMinistryBudget does not know leaves Vtrv 0.
void fillTransferRow(const DistributionRegister &reg, const DistribFields &f)
{
    const common::Tdm &dm = reg.dm();
    data::MemTable &row = reg.dm().dxMemR_DR;
    const std::optional<MinistryBudget> budget = findMinistryBudget(dm, f.mf);
    row.setFieldValue(u"Utrv", codeOr0(f.utrv));
    row.setFieldValue(u"Nob", f.nob);
    row.setFieldValue(u"Vtrv", budget ? budget->rvtrv : 0);
    row.setFieldValue(u"Nra", QString());
    row.setFieldValue(u"Dk", 30);
    row.setFieldValue(u"Kobl", codeOr0(f.utrv));
    row.setFieldValue(u"Kraj", 0);
    row.setFieldValue(u"Ksel", 0);
    row.setFieldValue(u"Kter", 0);
    row.setFieldValue(u"Sk", f.specialFund ? 6 : 0);
    row.setFieldValue(u"Kpk", codeOr0(f.kpk));
    row.setFieldValue(u"Kfk", 0);
    row.setFieldValue(u"KOD", codeOr0(f.kod));
    row.setFieldValue(u"Kpol", codeOr0(dm.OwnKpol));
    row.setFieldValue(u"Nlsk", f.mf);
}

// The texts of a row as the editors show them.
const DistribText kOffice{u"Назва ГУТРВ", u"NOB", &DistribFields::nob};
// Listed only by the variant of levels 2 and 3; the other two store an empty Nra.
const DistribText kDistrictOffice{u"Назва УТРВ", u"NRA", &DistribFields::nra};
const DistribText kBank{u"Назва банку", u"NAZB", &DistribFields::bankName};
const DistribText kRecipient{u"Назва одержувача", u"POLUT", &DistribFields::polut};
const DistribText kNote{u"Примітка", u"NAZ", &DistribFields::naz};

} // namespace

DistribVariant networkLevelVariant()
{
    // The variant keeps its checks by reference, so the object behind them must outlive it.
    return {networkLevelChecks(),
            fillNetworkRow,
            insertDistributionRow,
            {kOffice, kDistrictOffice, kBank, kRecipient, kNote}};
}

DistribVariant levelOneVariant()
{
    return {levelOneChecks(), fillLevelOneRow, insertDistributionRow, {kOffice, kRecipient, kNote}};
}

DistribVariant transferVariant()
{
    return {transferChecks(), fillTransferRow, insertDistributionRow, {kOffice, kNote}};
}

void FillDistribRow(const DistributionRegister &reg, const DistribFields &f)
{
    const common::Tdm &dm = reg.dm();
    data::MemTable &row = reg.dm().dxMemR_DR;
    const common::Settings &settings = dm.settings;
    row.setFieldValue(u"Dagl", reg.date);
    row.setFieldValue(u"Nrgl", reg.number);
    row.setFieldValue(u"Nlsa", reg.account);
    row.setFieldValue(u"Budget", reg.budget);
    row.setFieldValue(u"Sk", reg.fundCode());
    row.setFieldValue(u"Kvk", codeOr0(budgetKvk(dm, reg.budget)));
    row.setFieldValue(u"Kokpo", f.code);
    // With no network code the field is left untouched rather than set to 0.
    if (!f.kpol.isEmpty())
        row.setFieldValue(u"Kpol", codeOr0(f.kpol));
    row.setFieldValue(u"Polut", f.polut);
    row.setFieldValue(u"Nazb", f.bankName);
    row.setFieldValue(u"Mfo", codeOr0(f.mfo));
    row.setFieldValue(u"Nlsk", f.account);
    row.setFieldValue(u"Kekv", codeOr0(f.kekv));
    row.setFieldValue(u"Kekvd", 0);
    // Only one of the two classification fields is written here; a variant that needs the other
    // must set it itself.
    if (settings.BudgetVidB == u"ТКВМБ")
        row.setFieldValue(u"Kfk", codeOr0(f.kfk));
    else
        row.setFieldValue(u"Kpk", codeOr0(f.kpk));
    row.setFieldValue(u"Kfkd", 0);
    // S0 holds the whole amount, and S1 or S2 repeats it by payment type. For 150.00, financing
    // gives S1 150.00 and S2 zero; any other type gives S1 zero and S2 150.00.
    const bool financing = f.paymentType == PaymentType::Financing;
    row.setFieldValue(u"S0", QVariant::fromValue(f.amount));
    row.setFieldValue(u"S1", QVariant::fromValue(financing ? f.amount : data::Money()));
    row.setFieldValue(u"S2", QVariant::fromValue(financing ? data::Money() : f.amount));
    row.setFieldValue(u"Fn", settings.Keru);
    row.setFieldValue(u"Fb", settings.Buh);
    row.setFieldValue(u"Pon", settings.PKeru);
    row.setFieldValue(u"Pob", settings.PBuh);
    row.setFieldValue(u"Riv", codeOr0(settings.cxRiv));
    row.setFieldValue(u"Naz", f.naz);
}

bool SaveDistrib(DistributionRegister &reg, const DistribFields &fields, const DistribVariant &variant)
{
    common::Tdm &dm = reg.dm();
    std::vector<documents::TypedText> texts;
    // The member pointer picks the typed value out of the fields: for kBank it reads
    // fields.bankName.
    for (const DistribText &text : variant.texts)
        texts.push_back({QString::fromUtf16(text.caption), QString::fromUtf16(text.field), fields.*text.typed});
    return documents::saveWorkingRow({
        .table = dm.dxMemR_DR,
        .statusField = QStringLiteral("Kvkd"),
        .numberField = QStringLiteral("RecId"),
        .isNew = true,
        .check = [&] { return collectErrors(variant.checks, dm, fields); },
        .fill =
            [&] {
                // The common values go in first; in the reverse order they would overwrite the
                // variant's Sk, Nlsk, Kpol and Kfk.
                FillDistribRow(reg, fields);
                variant.fill(reg, fields);
            },
        .write = [&] { variant.store(reg); },
        .texts = texts,
        .connection = &dm.ADOConnection2,
        .file = QLatin1String(kWorkingFile),
    });
}

} // namespace distributions
