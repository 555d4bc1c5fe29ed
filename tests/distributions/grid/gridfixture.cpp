/*
 * Builds a register's working folder for the grid tests, edits it through the grid's model and
 * reads back what reached the disk. The constructor fills the dictionaries, puts the rows into
 * dxMemR_DR and the file, then creates the correction, hooks it into the columns and lays the grid
 * over the same table. An accepted edit made with type() can therefore be compared in two places:
 * in that table, and in "Vdd.dbf", where stored() finds the record by the row's RecNo.
 */
#include "gridfixture.h"

#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/core/registercolumns.h"
#include "distributions/core/rowinsert.h"
#include "platform/core/codepage.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/datagrid.h"
#include "support/dbfreadback.h"

#include <QTableView>

namespace distributiontests {

namespace {

using data::MemFieldKind;

// District offices are listed as pairs with their regional office, so 26 with 5 is known and 26
// with 9 is not. The names are spelt with a Latin i, the letter the tests expect in the file,
// because CP866 has no Ukrainian one.
void fillDictionaries(common::Tdm &dm)
{
    dm.dxMemR_Utrv.replaceContent({{"Utrv", MemFieldKind::Integer},
                                   {"Vtrv", MemFieldKind::Integer},
                                   {"Namek", MemFieldKind::Text}},
                                  {{26, 0, QStringLiteral("ГУ Iвано-Франкiвськ")}, {30, 0, QStringLiteral("ГУ Київ")}});
    dm.dxMemR_Vtrv.replaceContent({{"Utrv", MemFieldKind::Integer},
                                   {"Vtrv", MemFieldKind::Integer},
                                   {"Namek", MemFieldKind::Text}},
                                  {{26, 5, QStringLiteral("УДКС Коломия")}});
    dm.dxMemR_ZPB.replaceContent({{"Mfo", MemFieldKind::Integer}, {"Naz", MemFieldKind::Text}},
                                 {{322313, QStringLiteral("Банк Iнвест")}});
    dm.dxMemR_ZPP.replaceContent({{"Kpk", MemFieldKind::Integer}}, {{3501010}, {3501020}});
    dm.dxMemR_ZPK.replaceContent({{"Kekv", MemFieldKind::Integer}}, {{2210}, {2240}});
    dm.dxMemAccKr.replaceContent({{"Kpol", MemFieldKind::Integer},
                                  {"Naz", MemFieldKind::Text},
                                  {"Kokpo", MemFieldKind::Text}},
                                 {{100, QStringLiteral("Школа 1"), QStringLiteral("14360570")},
                                  {200, QStringLiteral("Лiкарня 2"), QStringLiteral("00032129")}});
}

} // namespace

void storeRows(distributions::DistributionRegister &reg, const std::vector<GridRow> &rows)
{
    data::MemTable &table = reg.dm().dxMemR_DR;
    for (const GridRow &row : rows) {
        table.append();
        table.setFieldValue(u"Nrgl", reg.number);
        table.setFieldValue(u"Utrv", row.utrv);
        table.setFieldValue(u"Kpol", row.kpol);
        table.setFieldValue(u"Kokpo", QString::fromUtf8(row.kokpo));
        table.setFieldValue(u"Polut", QStringLiteral("Отримувач %1").arg(row.kpol));
        table.setFieldValue(u"Kekv", row.kekv);
        table.setFieldValue(u"Kpk", row.kpk);
        table.setFieldValue(u"Kfk", row.kfk);
        table.setFieldValue(u"Mfo", row.mfo);
        table.setFieldValue(u"Nlsk", QString::fromUtf8(row.nlsk));
        table.setFieldValue(u"S1", QVariant::fromValue(data::Money::parse(QString::fromUtf8(row.s1))));
        table.setFieldValue(u"S2", QVariant::fromValue(data::Money::parse(QString::fromUtf8(row.s2))));
        table.setFieldValue(u"RecId", table.rowCount() + 1);
        table.post();
        // The insert is handed the register and no row, so the row must already be posted to the
        // register's table.
        distributions::insertDistributionRow(reg);
    }
}

GridFolder::GridFolder(const std::vector<GridRow> &rows, distributions::RowPicks picks)
{
    common::Tdm &dm = this->dm();
    fillDictionaries(dm);
    // Must precede storeRows(), which copies the number into Nrgl.
    reg().number = 7;
    data::MemTable &table = dm.dxMemR_DR;
    storeRows(reg(), rows);
    // Drops whatever storing the rows reported, so a test sees the messages of its own edits.
    messages.shown.clear();
    // The Utrv pick decides for the whole set: picks given without it are replaced entirely by the
    // dictionary ones.
    if (!picks.utrv)
        picks = distributions::dictionaryRowPicks();
    correction = std::make_unique<distributions::DistributionRowCorrection>(dm, picks);
    std::vector<ui::GridColumn> columns =
        distributions::distributionRowColumns(dm.ilFormButtons, dm.settings.BudgetVidB);
    // Hooking works on the column list, so it comes before the grid receives that list.
    correction->hookColumns(columns);
    grid = std::make_unique<ui::DataGrid>();
    grid->setColumns(columns);
    grid->setRowReadOnly(distributions::DistributionRowCorrection::isReadOnly);
    grid->setTable(&table);
}

// Defined here because the header just forward declares ui::DataGrid, and its unique_ptr needs the
// complete type to delete it.
GridFolder::~GridFolder() = default;

bool GridFolder::type(int row, const char *column, const QVariant &value)
{
    QAbstractItemModel *model = grid->view()->model();
    return model->setData(model->index(row, grid->columnIndex(QString::fromLatin1(column))), value, Qt::EditRole);
}

QString GridFolder::stored(int row, const char *field)
{
    const testsupport::ReadBack back = testsupport::readBack(file(QStringLiteral("Vdd.dbf")));
    const auto recNo = std::size_t(dm().dxMemR_DR.value(row, u"RecNo").toLongLong());
    // RecNo counts from 1, so RecNo 2 reads live.at(1). A row without a number gives 0 and a
    // negative number becomes a huge unsigned one; both are caught here before they are used as an
    // index.
    if (recNo < 1 || recNo > back.live.size())
        return QStringLiteral("<no live record>");
    return qz::decode(qz::CodePage::Cp866, back.live.at(recNo - 1).at(QString::fromLatin1(field))).trimmed();
}

} // namespace distributiontests
