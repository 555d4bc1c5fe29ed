/*
 * Builds the column descriptions of the register's two grids, the list of saved distributions and
 * the rows of one distribution. Plain columns come from rowColumn; those needing a format, a
 * footer sum, a visibility rule or a read-only mark are prepared first and then placed in the
 * returned list. Each call builds new columns, so a change of images or budget kind shows only in
 * columns built after it.
 */
#include "distributions/core/registercolumns.h"

#include "documentwindows/registergrid.h"

#include <QString>

namespace distributions {

namespace {

const QString kFooterFormat = QStringLiteral(",0.00;-,0.00");

// The field name is read as Latin-1 but the caption as UTF-8, because the captions are Cyrillic
// and would be garbled as Latin-1. Members not named here keep their defaults.
ui::GridColumn rowColumn(const char *field, const char *caption, int width)
{
    return {.field = QLatin1String(field), .caption = QString::fromUtf8(caption), .width = width};
}

} // namespace

ui::GridColumn rowStatusColumn(const QList<QIcon> &formButtonImages)
{
    // The shared builder ties the pictures to Kvkd; only the name and the width are set for this
    // register.
    ui::GridColumn status = documentwindows::statusImageColumn(formButtonImages, QStringLiteral("Kvkd"));
    status.name = QStringLiteral("cxKvkd");
    status.width = 24;
    return status;
}

std::vector<ui::GridColumn> distributionListColumns()
{
    // The field names are those selected by loadDistributionList, so a column renamed in that
    // query must be renamed here too.
    return {
        {.field = QStringLiteral("Nrgl"),
         .caption = QStringLiteral("№"),
         .width = 50,
         .format = QStringLiteral("#####")},
        {.field = QStringLiteral("Dagl"), .caption = QStringLiteral("Дата"), .width = 80},
        {.field = QStringLiteral("S0"),
         .caption = QStringLiteral("Сума"),
         .width = 110,
         .format = QStringLiteral("#,##0.00")},
    };
}

std::vector<ui::GridColumn> distributionRowColumns(const QList<QIcon> &formButtonImages, const QString &budgetVidB)
{
    ui::GridColumn s1 = rowColumn("S1", "Сума на перерах.", 100);
    s1.format = QStringLiteral("#0.00;-#0.00");
    s1.nullText = QStringLiteral("0");
    s1.summary = {.kind = ui::GridSummary::Kind::Sum, .format = kFooterFormat};
    ui::GridColumn s2 = rowColumn("S2", "Сума на оплату рах.", 100);
    s2.format = kFooterFormat;
    s2.summary = {.kind = ui::GridSummary::Kind::Sum, .format = kFooterFormat};
    ui::GridColumn kfk = rowColumn("Kfk", "КФК", 60);
    // Under "ДБ" only КПК shows, under "ТКВМБ" only КФК, and under another kind, such as "ПКВМБ",
    // both. A hidden column stays in the list, so the positions of the others do not depend on the
    // budget kind.
    kfk.visible = budgetVidB != u"ДБ";
    ui::GridColumn kpk = rowColumn("Kpk", "КПК", 70);
    kpk.visible = budgetVidB != u"ТКВМБ";
    ui::GridColumn nob = rowColumn("Nob", "Назва ГУТРВ", 150);
    nob.readOnly = true;
    ui::GridColumn nra = rowColumn("Nra", "Назва УТРВ", 150);
    nra.readOnly = true;
    ui::GridColumn kod = rowColumn("KOD", "Код надходжень СФ", 90);
    kod.editor.maxLength = 8; // at most 99999999

    return {
        rowStatusColumn(formButtonImages),
        rowColumn("RecId", "№ з/п", 45),
        rowColumn("Utrv", "Код ГУТРВ", 50),
        nob,
        rowColumn("Vtrv", "Код УТРВ", 50),
        nra,
        rowColumn("Kpol", "КПОЛ", 60),
        rowColumn("Kokpo", "Код за ЕДРПОУ", 80),
        rowColumn("Polut", "Назва організації одержувача", 200),
        rowColumn("Mfo", "МФО", 60),
        rowColumn("Nazb", "Назва банку", 150),
        rowColumn("Nlsk", "№ рахунку", 200),
        kpk,
        kfk,
        rowColumn("Kekv", "КЕКВ", 50),
        s1,
        s2,
        rowColumn("Naz", "Примітка", 200),
        kod,
    };
}

} // namespace distributions
