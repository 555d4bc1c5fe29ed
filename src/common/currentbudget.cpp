#include "common/currentbudget.h"

#include "common/commonroutines.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbferror.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>
#include <QVariant>

namespace common {

namespace {

const QString kStateBudgetCode = QStringLiteral("9900000000");

// The field of the budget row as trimmed text; a null reads as "".
QString textOf(const data::MemTable &budgets, int row, const char *field)
{
    const QVariant value = budgets.value(row, QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString().trimmed();
}

bool isLocalKind(const QString &vidB)
{
    return vidB == QStringLiteral("ТКВМБ") || vidB == QStringLiteral("ПКВМБ");
}

void reopenClassifier(sql::Query &query, const char *fileName)
{
    try {
        query.close();
        query.open();
    } catch (const qz::Error &) {
        query.close();
        ui::messages().message(QStringLiteral("Файл %1 не знайдено!\rПеревірте його існування в папці ...\\NDI")
                                   .arg(QLatin1String(fileName)));
    }
}

// The first field the current budget is taken from that the budgets cache
// lacks; empty when it has them all.
QStringView missingBudgetField(const Tdm &dm)
{
    for (const QStringView field : {u"CODE", u"NAME", u"KVK", u"KPOL", u"VIDB"}) {
        if (dm.dxMemR_ZPBudg.fieldIndex(field) < 0)
            return field;
    }
    return {};
}

// Refuses a budgets dictionary without a field the current budget is taken
// from, naming NDI's Budget.dbf: the cache it was loaded into is no table the
// user knows.
void checkBudgetFields(const Tdm &dm)
{
    const QStringView field = missingBudgetField(dm);
    if (!field.isEmpty())
        throw dbf::missingFieldError(qz::resolvePath(dm.folders.ndiDir, QStringLiteral("Budget.dbf")), field);
}

// The values the current budget sets, from the current row of the cache.
void takeCurrentRow(Tdm &dm)
{
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    const int row = budgets.currentRow();
    const QString code = textOf(budgets, row, "CODE");
    const QString vidB = textOf(budgets, row, "VIDB");
    dm.settings.BUDG = QStringList{code, textOf(budgets, row, "KVK"), vidB, textOf(budgets, row, "NAME")}.join(u'-');
    dm.settings.BudgetKind = code == kStateBudgetCode ? QStringLiteral("ДБ") : QStringLiteral("МБ");
    dm.settings.BudgetVidB = vidB;
    dm.OwnKpol = textOf(budgets, row, "KPOL");
}

// The first row with the code and the departmental code; -1 when none.
int findBudget(const data::MemTable &budgets, const QString &code, qint64 kvk)
{
    for (int row = 0; row < budgets.rowCount(); ++row) {
        const QVariant rowKvk = budgets.value(row, u"KVK");
        if (rowKvk.isNull())
            continue;
        if (rowKvk.toLongLong() == kvk && textOf(budgets, row, "CODE") == code)
            return row;
    }
    return -1;
}

} // namespace

QString CurrentBudgetLabel(const Tdm &dm)
{
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    const int row = budgets.currentRow();
    if (row < 0)
        return QStringLiteral("Заповніть довідник бюджетів");
    // No budget is taken from such a dictionary (its refusal was told).
    if (!missingBudgetField(dm).isEmpty())
        return QString();
    return QStringList{textOf(budgets, row, "CODE"), textOf(budgets, row, "KVK"), textOf(budgets, row, "NAME")}.join(
        u'-');
}

void ReopenLocalClassifiers(Tdm &dm)
{
    if (dm.settings.BudgetKind == QStringLiteral("МБ")
        && QFileInfo::exists(qz::resolvePath(dm.folders.ndiDir, QStringLiteral("Kvk_mb.dbf"))))
        reopenClassifier(dm.qrSelKVK_MB, "Kvk_mb.dbf");
    if (isLocalKind(dm.settings.BudgetVidB))
        reopenClassifier(dm.qrSelTPklvkmb, "TPklvkmb.dbf");
}

void ApplyCurrentBudget(Tdm &dm, bool writeToFile)
{
    if (dm.dxMemR_ZPBudg.currentRow() < 0)
        return;
    checkBudgetFields(dm);
    takeCurrentRow(dm);
    if (dm.settings.BudgetKind == QStringLiteral("ДБ"))
        dm.ReloadBudgetKpk();
    ReopenLocalClassifiers(dm);
    if (!writeToFile || dm.dxMemR_ZPBudg.isEof())
        return;
    try {
        WriteBudget(dm.IniFileName, dm.settings.BUDG);
    } catch (const qz::Error &e) {
        ui::messages().error(e.message());
    }
}

bool ChooseBudgetFromSettings(Tdm &dm)
{
    data::MemTable &budgets = dm.dxMemR_ZPBudg;
    if (budgets.rowCount() == 0)
        return false;
    checkBudgetFields(dm);
    const QString &budg = dm.settings.BUDG;
    int row = 0;
    if (budg != QString::fromUtf8(Settings::kUndefined)) {
        bool isNumber = false;
        const qint64 kvk = SecondDashPart(budg).toLongLong(&isNumber);
        row = isNumber ? findBudget(budgets, FirstDashPart(budg), kvk) : -1;
        if (row < 0) {
            ui::messages().message(QStringLiteral("В довіднику бюджетів НЕ знайдено збережені в файлі\r\n"
                                                  " налаштувань VE2Vuv.ini код бюджета та КВК"));
            row = 0;
        }
    }
    budgets.setCurrentRow(row);
    takeCurrentRow(dm);
    dm.ReloadBudgetKpk();
    return true;
}

} // namespace common
