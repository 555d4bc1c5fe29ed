/*
 * Builds the column lists of the register's three grids, giving field name, caption and width in
 * display order, with the status picture in front. Plain columns come from column(), and money
 * columns with a total come from amount(), whose summary leaves deleted rows out. Nothing is kept
 * between calls: each list is a new vector, and the fields are given only by name.
 */
#include "payment_documents/register/registercolumns.h"

#include "common/documents/recordstatus.h"
#include "documentwindows/registergrid.h"
#include "platform/ui/gridcolumn.h"

namespace payment_documents {

namespace {

// The field name is read as Latin-1 and the caption as UTF-8, so Cyrillic text belongs only in the
// caption. A column given no width gets 80, as "BUDGET" does.
ui::GridColumn column(const char *field, const char *caption, int width = 80)
{
    return {.field = QString::fromLatin1(field), .caption = QString::fromUtf8(caption), .width = width};
}

// A deleted document stays on its sheet with its picture but no longer adds
// to the totals under it.
ui::GridColumn amount(const char *field, const char *caption)
{
    // Starts from the common money column at a fixed width of 125 and changes only which rows its
    // total counts. Inside this body the variable hides the function column().
    ui::GridColumn column = ui::moneyColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 125);
    // The status is read by row number, so the total does not depend on which row is current. Of
    // two rows with 100.00 and 40.00, the second one deleted, the total counts 100.00.
    column.summary.counts = [](const data::MemTable &table, int row) {
        return documents::statusAt(table, row, u"OP") != documents::op::Deleted;
    };
    return column;
}

} // namespace

std::vector<ui::GridColumn> legalColumns(const QList<QIcon> &images)
{
    return {documentwindows::statusImageColumn(images),
            column("Nree", "№ реєстру", 75),
            column("Dater", "Дата реєстру", 90),
            column("Np", "№ з/п", 50),
            column("Kekv", "КЕКВ", 50),
            column("DateDoc", "Дата док-та", 85),
            column("Ndoc", "№ док-та", 100),
            amount("S", "Сума зобов\"язання"),
            amount("So", "Сума поп. оплати"),
            ui::hiddenColumn(column("Edrpouk", "ЄДРПОУ_К")),
            ui::hiddenColumn(column("Polut", "Назва організації одержувача", 200)),
            column("DATEPOCH", "Дата поч. дії договору", 155),
            column("DateTerm", "Дата закінч. дії договору", 170),
            column("OZNTN", "Проц.закуп.", 85),
            column("NOTE", "Інші суттєві умови", 200),
            column("BUDGET", "Бюджет"),
            column("Kvk", "КВК", 50),
            column("Kpk", "КПК", 70),
            column("Kfk", "КФК", 50),
            column("Kpol", "КПОЛ", 80)};
}

// NOTE is a repayment date on this sheet but free text on the legal one. The writers keep the same
// split, storing it as a date for financial obligations and as text for legal ones.
std::vector<ui::GridColumn> financialColumns(const QList<QIcon> &images)
{
    return {documentwindows::statusImageColumn(images),
            column("Nree", "№ реєстру", 75),
            column("Np", "№ з/п", 50),
            column("Dater", "Дата реєстру", 90),
            column("Kekv", "КЕКВ", 50),
            column("DateDoc", "Дата док-та", 85),
            column("Ndoc", "№ док-та", 100),
            column("DATEDOCF", "Дата док.фінзобов.", 125),
            column("NdocF", "№ док.фінзобов.", 110),
            amount("S", "Сума зобов\"язання"),
            amount("So", "Сума поп.оплати"),
            column("NOTE", "Дата погашення", 110),
            column("DATERZ", "Дата прийняття", 110),
            column("Edrpouk", "Код отримувача", 105),
            column("POLUT", "Отримувач", 200),
            column("Nazb", "Назва банку", 150),
            column("MFOK", "МФО_К", 60),
            column("NLSK", "Рахунок отримувача", 235),
            column("NPRZ", "№ з/п у реєстрі", 100),
            column("BUDGET", "Бюджет"),
            column("KVK", "КВК", 50),
            column("KPK", "КПК", 70),
            column("KFK", "КФК", 50),
            column("Kpol", "КПОЛ", 80)};
}

std::vector<ui::GridColumn> paymentColumns(const QList<QIcon> &images)
{
    // The number and the prepayment are built as variables first, because they need settings that
    // column() does not take; the list then copies them.
    ui::GridColumn number = column("Nd", "№ док-та", 80);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn prepayment = column("PRM2", "Поп.оплата", 75);
    prepayment.alignment = Qt::AlignCenter;
    // Changes only the text shown. The value is trimmed first, so "1" and "1 " give the ticked
    // box, and anything else, null included, gives the empty one.
    prepayment.display = [](const QVariant &value) {
        return value.toString().trimmed() == u"1" ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
    };
    return {documentwindows::statusImageColumn(images),
            number,
            column("Da", "Дата док-та", 85),
            column("Daterz", "Дата введення", 95),
            column("Kvk", "КВК", 50),
            column("Kpk", "КПК", 70),
            column("Kekv", "КЕКВ", 50),
            amount("S", "Сума"),
            prepayment,
            column("Kokpo", "Код отримувача", 105),
            column("Polut", "Отримувач", 200),
            column("Nlsk", "Рахунок отримувача", 235),
            column("NAZ_12", "Призначення платежу", 300),
            column("Datedocu", "Дата зобов'язання", 115),
            column("Ndocu", "№ зобов'язання", 100),
            column("DateDoc", "Дата ФЗ", 85),
            column("Ndoc", "№ ФЗ", 100),
            column("Kokpor", "Код платника", 95)};
}

} // namespace payment_documents
