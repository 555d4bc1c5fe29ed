/*
 * Reads and writes the other receipts of one annual change line in a year table, incomes or
 * financing at a time. Loading fills the working rows and then records the kind, which decides the
 * code column, the refusals and the duplicate text, so kind and rows have to change together. The
 * writer works directly on the table, keyed by the line and the receipt's code, and keeps a search
 * and the write that depends on it inside one table change. Year sums are derived from the months,
 * and the largest stored one can raise the caller's total.
 */
#include "estimate_change_editors/receipts/changereceipts.h"

#include "estimate_change_registers/core/changeprofile.h"

#include "dictionaries/receiptrows.h"

#include "common/commonroutines.h"
#include "common/letterforms.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/messageservice.h"

namespace estimate_change_editors {

using dictionaries::ReceiptKind;
using dictionaries::RowValues;

namespace {

// Private hands this to its base class together with the real table name, so each statement below
// has to spell the name the same way.
const QString kPlaceholder = QStringLiteral("Zmnvf_gg.dbf");

// The statements name the year table by the placeholder line; the program
// folder's copies of the dictionaries give the names of loaded rows.
const char *const kSelectIncomes = R"( SELECT zr.Kvk, zr.Kfd as Kr, zr.Sutvf, zr.Sutvf1, zr.Sutvf2, zr.Sutvf3,
    zr.Sutvf4, zr.Sutvf5, zr.Sutvf6, zr.Sutvf7, zr.Sutvf8, zr.Sutvf9, zr.Sutvf10, zr.Sutvf11, zr.Sutvf12,
    (select kd.Namek from "kldoh.dbf" kd where zr.Kfd = kd.kfk) as N_kr
from
"Zmnvf_gg.dbf"
zr
 where Sk = :paSk and Nom = :paNom and Kpk = :paKpk and Kfk = :paKfk and Kfb = 0 and
 Kekv = :paKekv and Kpol = :paKpol)";
// The counterpart for financing: the code comes from Kfb under the same alias Kr, and Kfd = 0
// keeps incomes out. Equal column names let both kinds load into one working table.
const char *const kSelectFinancing = R"( SELECT zr.Kvk, zr.Kfb as Kr, zr.Sutvf, zr.Sutvf1, zr.Sutvf2, zr.Sutvf3,
    zr.Sutvf4, zr.Sutvf5, zr.Sutvf6, zr.Sutvf7, zr.Sutvf8, zr.Sutvf9, zr.Sutvf10, zr.Sutvf11, zr.Sutvf12,
    (select kb.Namek from "klfin.dbf" kb where zr.Kfb = kb.kfb) as N_kr
from
"Zmnvf_gg.dbf"
zr
 where Sk = :paSk and Nom = :paNom and Kpk = :paKpk and Kfk = :paKfk and Kfd = 0 and
 Kekv = :paKekv and Kpol = :paKpol)";
// Kvk is not tested here, so a row whose Kvk is 0 still counts as stored.
const char *const kIncomeStored = R"(SELECT Kfd
from
"Zmnvf_gg.dbf"
 where Sk = :paSk and Nom = :paNom and Kpk = :paKpk and Kfk = :paKfk and
 Kekv = :paKekv and Kfd = :paKfd and Kfb = 0 and Kpol = :paKpol)";
const char *const kFinancingStored = R"(SELECT Kfb
from
"Zmnvf_gg.dbf"
 where Sk = :paSk and Nom = :paNom and Kpk = :paKpk and Kfk = :paKfk and
 Kekv = :paKekv and Kfb = :paKfb and Kfd = 0 and Kpol = :paKpol)";
// The key of a stored receipt, as the changes and the removal find it.
const char *const kKey = "Sk = :SkS and Nom = :NomS and Kpk = :KpkS and Kfk = :KfkS and Kekv = :KekvS and "
                         "Kfd = :KfdS and Kfb = :KfbS and Kpol = :KpolS";
// %1 takes kKey. The condition on Kvk limits the mark to rows that do not carry it yet.
const char *const kMarkRemoved = R"(UPDATE
"Zmnvf_gg.dbf"
 SET Kvk = :kvk
 where %1 and Kvk <> 0)";
// Has no condition on Kvk: by the time it runs the mark has set Kvk to 0, and a test for Kvk <> 0
// would match nothing.
const char *const kDelete = R"(DELETE FROM
"Zmnvf_gg.dbf"
 where %1)";
// Neither Kfd nor Kfb is restricted, so both kinds compete for the maximum. An aggregate without
// GROUP BY returns one row even when nothing matches, holding null.
const char *const kLargest = R"(select max(sutvf) as sutvf from
"Zmnvf_gg.dbf"
 where sk = 10 and KPOL = :KPOL and KEKV = :KEKV and KPK = :KPK and KFK = :KFK and BUDGET = :BUDGET and
 NOM = :NOM)";

constexpr int kMonths = 12;

using Type = sql::Query::ParameterType;

// The one layout into which the rows of both selects are put. Tag is not among the selected
// columns: it exists in the working table alone.
std::vector<data::MemField> workingFields()
{
    std::vector<data::MemField> fields = {{QStringLiteral("Kvk"), data::MemFieldKind::Integer},
                                          {QStringLiteral("Kr"), data::MemFieldKind::Integer},
                                          {QStringLiteral("SUTVF"), data::MemFieldKind::Money}};
    for (const QString &month : receiptMonthFields())
        fields.push_back({month, data::MemFieldKind::Money});
    fields.push_back({QStringLiteral("N_kr"), data::MemFieldKind::Text, 254});
    fields.push_back({QStringLiteral("Tag"), data::MemFieldKind::Integer});
    return fields;
}

// The columns a stored receipt's cell writes: its code, its year sum and
// its months. Every other column stays as the insert wrote it.
const sql::RowFields &cellColumns()
{
    // Built once, on first use. cellColumn() returns references into this list, so it must stay
    // unchanged afterwards.
    static const sql::RowFields columns = [] {
        sql::RowFields fields = {sql::RowField::integer(u"KFD"), sql::RowField::integer(u"KFB"),
                                 sql::RowField::amount(u"SUTVF")};
        for (int month = 1; month <= kMonths; ++month)
            fields.push_back(sql::RowField::amount(QStringLiteral("SUTVF%1").arg(month)));
        return fields;
    }();
    return columns;
}

// Ignores case, so the window's "Sutvf3" finds SUTVF3. A name outside the list, such as N_kr,
// throws before an UPDATE is built, which keeps display columns out of the SQL.
const sql::RowField &cellColumn(const QString &name)
{
    for (const sql::RowField &field : cellColumns()) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    throw qz::Error(QStringLiteral("Поле %1 не записується з таблиці інших надходжень").arg(name));
}

} // namespace

ChangeReceiptLine ChangeReceiptLine::fromTexts(const QStringList &texts, const QDate &DAT)
{
    if (texts.size() != 11)
        throw qz::Error(QStringLiteral("Рядок змін кошторису задано не одинадцятьма значеннями"));
    ChangeReceiptLine line;
    line.BUDGET = texts[0].trimmed();
    line.NOM = texts[3].trimmed();
    line.DAT = DAT;
    // Pairs a position in the texts with the member it fills. Positions 0 and 3 are absent because
    // BUDGET and NOM stay text. A further code needs an entry here and a higher count in the size
    // check.
    const std::pair<int, qint64 *> codes[] = {{1, &line.SK},  {2, &line.NR},  {4, &line.UTRV},
                                              {5, &line.SRK}, {6, &line.KVK}, {7, &line.KPOL},
                                              {8, &line.KPK}, {9, &line.KFK}, {10, &line.KEKV}};
    for (const auto &[index, code] : codes) {
        const QString text = texts[index].trimmed();
        bool number = false;
        *code = text.toLongLong(&number);
        // An empty text fails the conversion too, so a code that does not apply has to arrive as
        // "0".
        if (!number)
            throw qz::Error(QStringLiteral("'%1' не є цілим числом").arg(text));
    }
    return line;
}

// A mode that is neither the insert nor the update mode of the main unit falls to the ministry's
// profile, whatever its value. The year in the table name is the one in the settings.
QString changeReceiptsTable(const common::Tdm &dm, int mode)
{
    const auto &mainUnit = estimate_change_registers::mainUnitProfile();
    const auto &profile = mode == mainUnit.insertMode || mode == mainUnit.updateMode
        ? mainUnit
        : estimate_change_registers::ministryProfile();
    return common::YearTableName(QLatin1String(profile.otherReceiptsPrefix), dm.settings.OnYear);
}

// These names also serve as keys of the row values, so window and writer take them from here and
// agree on spelling and order.
QStringList receiptMonthFields()
{
    QStringList fields;
    for (int month = 1; month <= kMonths; ++month)
        fields << QStringLiteral("Sutvf%1").arg(month);
    return fields;
}

// Joins the line to the table, kind and working rows of the base class. ChangeReceipts and its
// Writer share this one object, so a change of kind takes effect in both at once.
class ChangeReceipts::Private : public dictionaries::ReceiptRows {
public:
    Private(common::Tdm &dm, const QString &table, const ChangeReceiptLine &line)
        : ReceiptRows(dm, table, kPlaceholder),
          line(line)
    {
    }

    // The programme or functional code by the budget's classifier, 0 in the
    // other.
    qint64 kpk() const { return common::byFunction(dm) ? 0 : line.KPK; }
    // The reverse of kpk(): for a line with KPK 70 and KFK 80, a budget by function is keyed 0 and
    // 80, another budget 70 and 0.
    qint64 kfk() const { return common::byFunction(dm) ? line.KFK : 0; }

    // Fills the parameters that the list and search statements have in common. The search has one
    // more, the code, which stored() binds itself.
    void bindLine(sql::Query &query) const
    {
        query.setParameter(u"paSk", line.SK, Type::Integer);
        query.setParameter(u"paNom", line.NOM, Type::Text);
        query.setParameter(u"paKpk", kpk(), Type::Integer);
        query.setParameter(u"paKfk", kfk(), Type::Integer);
        query.setParameter(u"paKekv", line.KEKV, Type::Integer);
        query.setParameter(u"paKpol", line.KPOL, Type::Integer);
    }

    // The key of the receipt of `code` as the changes name it: "SkS"...
    void bindKey(sql::Query &query, qint64 code) const
    {
        // One of the two columns holds the code and the other 0: the income 11010100 gives KFD
        // 11010100 and KFB 0.
        const auto [kfd, kfb] = codeColumns(code);
        query.setParameter(u"SkS", line.SK, Type::Integer);
        query.setParameter(u"NomS", line.NOM, Type::Text);
        query.setParameter(u"KpkS", kpk(), Type::Integer);
        query.setParameter(u"KfkS", kfk(), Type::Integer);
        query.setParameter(u"KekvS", line.KEKV, Type::Integer);
        query.setParameter(u"KfdS", kfd, Type::Integer);
        query.setParameter(u"KfbS", kfb, Type::Integer);
        query.setParameter(u"KpolS", line.KPOL, Type::Integer);
    }

    // Asks the year table, not the working rows, and searches under the current kind. The answer
    // holds for a following write only while the caller keeps a sql::TableChange open, as insert()
    // and updateField() do.
    bool stored(qint64 code) const
    {
        const bool incomes = kind == ReceiptKind::Incomes;
        auto query = statement(incomes ? "qrChZmnvd" : "qrChZmnvf",
                               QString::fromUtf8(incomes ? kIncomeStored : kFinancingStored));
        bindLine(*query);
        query->setParameter(incomes ? u"paKfd" : u"paKfb", code, Type::Integer);
        query->open();
        return !query->isEmpty();
    }

    // The kind is an argument, not the member, so a caller can read the other kind and leave the
    // current one in force until the read has succeeded. Rows reach `into` only after the query
    // has been read in full, so a read error leaves it as it was.
    void loadList(ReceiptKind of, data::MemTable &into) const
    {
        const bool incomes = of == ReceiptKind::Incomes;
        auto query = statement(incomes ? "qrSelZmnvf" : "qrSelZmnvf1",
                               QString::fromUtf8(incomes ? kSelectIncomes : kSelectFinancing));
        bindLine(*query);
        data::MemTable loaded(QStringLiteral("qrSelZmnvf"));
        sql::loadMemTable(*query, loaded);
        query->close();
        sql::putRowsInFields(loaded, workingFields(), into);
        for (into.first(); !into.isEof(); into.next()) {
            into.edit();
            into.setFieldValue(u"N_kr", common::FixUkrLetters(into.fieldValue(u"N_kr").toString().trimmed()));
            into.post();
        }
        // The loop above ends past the last row, so the cursor is set back for the window.
        into.first();
    }

    // Constant because it is part of the key in the statements: changing it would detach the
    // loaded rows from their stored receipts.
    const ChangeReceiptLine line;
};

// Carries the window's edits to the year table. It holds references only, so the ChangeReceipts
// that made it has to outlive it, even though the writer is handed out as a shared pointer.
class ChangeReceipts::Writer : public dictionaries::RowWriter {
public:
    Writer(const ChangeReceipts &receipts, ChangeReceipts::Private &line)
        : m_receipts(receipts),
          m_line(line)
    {
    }

    void insert(const RowValues &row) override
    {
        const qint64 code = dictionaries::receiptCode(row.value(QStringLiteral("Kr")));
        // The code is looked for and stored under one lock of the table, so
        // that another program cannot store it in between.
        sql::TableChange change(m_line.dm.ADOConnection2, m_line.table);
        // Throwing here leaves before the INSERT is run and before commit(), so nothing is stored.
        if (m_line.stored(code))
            throw qz::Error(m_receipts.duplicateText());
        const ChangeReceiptLine &line = m_line.line;
        const auto [kfd, kfb] = m_line.codeColumns(code);
        // The year sum is computed from the row's months; a SUTVF that the row brings along is not
        // read.
        sql::RowFields fields = {
            sql::RowField::constant(u"BUDGET", line.BUDGET),
            sql::RowField::constant(u"SRK", line.SRK),
            sql::RowField::constant(u"NR", line.NR),
            sql::RowField::constant(u"NOM", line.NOM),
            sql::RowField::constant(u"DAT", line.DAT),
            sql::RowField::constant(u"KVK", line.KVK),
            sql::RowField::constant(u"KPOL", line.KPOL),
            sql::RowField::constant(u"UTRV", line.UTRV),
            sql::RowField::constant(u"VTRV", m_line.districtOffice(line.KPOL)),
            sql::RowField::constant(u"KPK", m_line.kpk()),
            sql::RowField::constant(u"KFK", m_line.kfk()),
            sql::RowField::constant(u"KEKV", line.KEKV),
            sql::RowField::constant(u"SK", line.SK),
            sql::RowField::constant(u"KFD", kfd),
            sql::RowField::constant(u"KFB", kfb),
            sql::RowField::constant(u"SUTVF", QVariant::fromValue(ChangeReceipts::yearSum(row))),
        };
        // "Sutvf1" becomes SUTVF1, spelled like the other columns. A month that is null is stored
        // as 0.
        for (const QString &month : receiptMonthFields())
            fields.push_back(
                sql::RowField::constant(month.toUpper(),
                                        QVariant::fromValue(dictionaries::receiptAmount(row.value(month)))));
        sql::Query query(&m_line.dm.ADOConnection2, QStringLiteral("qrInSutvf"));
        query.setSql(sql::insertSql(m_line.table, fields));
        // The values already sit in the fields as constants, so the callback has nothing to
        // supply.
        sql::bind(query, fields, [](size_t) { return QVariant(); });
        query.execute();
        change.commit();
    }

    // Writes a single cell of a stored receipt, found by the old code and not by what was just
    // typed. A month takes one statement and opens no table change; a new code needs one because a
    // search comes first.
    void updateField(const QString &field, const QVariant &value, const RowValues &oldKey) override
    {
        const qint64 oldCode = dictionaries::receiptCode(oldKey.value(QStringLiteral("Kr")));
        if (field.compare(u"Kr", Qt::CaseInsensitive) != 0) {
            // The month and the year sum in one statement: the table never
            // holds a year sum other than the sum of its months.
            RowValues months = currentMonths();
            // The new value takes the place of the one the window holds, so the sum counts it:
            // months of 100 and 50, with the second changed to 70, give 170.
            months.insert(field, value);
            update(oldCode, {cellColumn(field), cellColumn(QStringLiteral("SUTVF"))},
                   {QVariant::fromValue(dictionaries::receiptAmount(value)),
                    QVariant::fromValue(ChangeReceipts::yearSum(months))});
            return;
        }
        // The new code is looked for and written under one lock of the table.
        sql::TableChange change(m_line.dm.ADOConnection2, m_line.table);
        const qint64 code = dictionaries::receiptCode(value);
        if (m_line.stored(code))
            throw qz::Error(m_receipts.duplicateText());
        // Sets the kind's own code column and leaves the other at 0. KFD or KFB occurs twice in
        // this statement, with the new code in SET and the old one in the key, which is why the
        // key has parameter names of its own.
        update(oldCode,
               {cellColumn(m_line.kind == ReceiptKind::Incomes ? QStringLiteral("KFD") : QStringLiteral("KFB"))},
               {code});
        change.commit();
    }

    void remove(const RowValues &key) override
    {
        const qint64 code = dictionaries::receiptCode(key.value(QStringLiteral("Kr")));
        sql::TableChange change(m_line.dm.ADOConnection2, m_line.table);
        auto mark = m_line.statement("qrUpOp", QString::fromUtf8(kMarkRemoved).arg(QLatin1String(kKey)));
        m_line.bindKey(*mark, code);
        // The mark has to come first, since the deletion takes away the row it applies to. Both
        // belong to one change, so a failed deletion leaves no marked row behind.
        mark->setParameter(u"kvk", 0, Type::Integer);
        mark->execute();
        auto remove = m_line.statement("qrDelSutvf", QString::fromUtf8(kDelete).arg(QLatin1String(kKey)));
        m_line.bindKey(*remove, code);
        remove->execute();
        change.commit();
    }

private:
    // qrUpSutvf: the columns of the stored receipt of `code` set to the values.
    void update(qint64 code, const sql::RowFields &set, const std::vector<QVariant> &values) const
    {
        // arg() with two arguments replaces both markers in one pass, so text put in for %1 is not
        // searched again. The condition on Kvk leaves a row marked as removed unchanged.
        auto query = m_line.statement("qrUpSutvf",
                                      QStringLiteral("UPDATE\n\"Zmnvf_gg.dbf\"\n SET %1\n where %2 and Kvk <> 0")
                                          .arg(sql::assignmentList(set), QLatin1String(kKey)));
        // Values are matched to columns by position, so the list needs one value for each column,
        // in the same order.
        sql::bind(*query, set, [&values](size_t index) { return values[index]; });
        m_line.bindKey(*query, code);
        query->execute();
    }

    // The months of the row being edited, as the window holds them.
    RowValues currentMonths() const
    {
        // Relies on the edited row being the current one in rows(); the code given to
        // updateField() is not compared with it. On another row the year sum would be built from
        // the wrong months.
        const data::MemTable &rows = m_line.rows;
        RowValues months;
        for (const QString &month : receiptMonthFields())
            months.insert(month, rows.value(rows.currentRow(), month));
        return months;
    }

    const ChangeReceipts &m_receipts;
    ChangeReceipts::Private &m_line;
};

ChangeReceipts::ChangeReceipts(common::Tdm &dm, const QString &table, const ChangeReceiptLine &line)
    : d(std::make_unique<Private>(dm, table, line))
{
}

ChangeReceipts::~ChangeReceipts() = default;

common::Tdm &ChangeReceipts::dm() const
{
    return d->dm;
}

const ChangeReceiptLine &ChangeReceipts::line() const
{
    return d->line;
}

ReceiptKind ChangeReceipts::kind() const
{
    return d->kind;
}

QString ChangeReceipts::tableName() const
{
    return d->table;
}

data::MemTable &ChangeReceipts::rows() const
{
    return d->rows;
}

// The kind is set last, so a failed read leaves the old one. loadCodes() goes by this kind and
// therefore has to be called after it.
void ChangeReceipts::load(ReceiptKind kind)
{
    d->loadList(kind, d->rows);
    d->kind = kind;
}

void ChangeReceipts::loadCodes()
{
    d->loadCodes(d->kind);
}

void ChangeReceipts::switchTo(ReceiptKind kind)
{
    // The list is read into a table of its own because reading the codes can still fail after it.
    // Only when both have succeeded are the visible rows and the kind replaced.
    data::MemTable list(QStringLiteral("dxMemZvdbf_gg"));
    d->loadList(kind, list);
    d->loadCodes(kind);
    sql::putRowsInFields(list, workingFields(), d->rows);
    d->rows.first();
    d->kind = kind;
}

// Adds up the month columns and ignores SUTVF itself: 500 in Sutvf1, 250 in Sutvf2 and null
// elsewhere give 750.
data::Money ChangeReceipts::yearSum(const RowValues &row)
{
    data::Money sum;
    for (const QString &month : receiptMonthFields())
        sum = sum + dictionaries::receiptAmount(row.value(month));
    return sum;
}

// Judges the sum of the months, not the SUTVF cell. The codes in dxMemR_DF must be those of the
// current kind, or the check compares with the wrong list.
QString ChangeReceipts::rowRefusal(const RowValues &row) const
{
    return dictionaries::receiptRowRefusal(d->dm.dxMemR_DF, d->kind, row.value(QStringLiteral("Kr")), yearSum(row));
}

QString ChangeReceipts::codeRefusal(const QVariant &code) const
{
    return dictionaries::receiptCodeRefusal(d->dm.dxMemR_DF, d->kind, code);
}

QString ChangeReceipts::monthRefusal(const QVariant &amount)
{
    // A value that already is an amount is accepted as it stands. Others are parsed just for the
    // error this may raise; the parsed amount is dropped.
    if (amount.metaType() == QMetaType::fromType<data::Money>())
        return {};
    try {
        data::Money::parse(amount.toString().trimmed());
    } catch (const qz::Error &error) {
        return error.message();
    }
    return {};
}

// Depends on the kind at the moment of the call, so a copy kept elsewhere has to be renewed after
// a switch.
QString ChangeReceipts::duplicateText() const
{
    return d->kind == ReceiptKind::Incomes
        ? QStringLiteral("Цей код доходів вже внесено в базу змін інших надходжень!")
        : QStringLiteral("Цей код фінансування вже внесено в базу змін інших надходжень!");
}

QString ChangeReceipts::codeName(const QVariant &code) const
{
    return dictionaries::receiptCodeName(d->dm.dxMemR_DF, code);
}

std::shared_ptr<dictionaries::RowWriter> ChangeReceipts::writer() const
{
    return std::make_shared<Writer>(*this, *d);
}

data::Money ChangeReceipts::largestReceipt() const
{
    const ChangeReceiptLine &line = d->line;
    auto query = d->statement("qryTemp", QString::fromUtf8(kLargest));
    query->setParameter(u"KPOL", line.KPOL, Type::Integer);
    query->setParameter(u"KEKV", line.KEKV, Type::Integer);
    query->setParameter(u"KPK", line.KPK, Type::Integer);
    query->setParameter(u"KFK", line.KFK, Type::Integer);
    query->setParameter(u"BUDGET", line.BUDGET, Type::Text);
    query->setParameter(u"NOM", line.NOM, Type::Text);
    query->open();
    // Two cases end in 0: a result without a row, and the null that max() gives when no receipt
    // matches.
    return query->isEmpty() ? data::Money() : dictionaries::receiptAmount(query->value(0));
}

// Moves the total upward or not at all: with a largest receipt of 500, a total of 300 becomes 500
// and the warning is shown, while 500 or more stays without a message.
void ChangeReceipts::raiseTotal(dictionaries::ReceiptsTotal &total) const
{
    data::Money largest;
    try {
        largest = largestReceipt();
    } catch (const sql::SqlError &error) {
        // Errors of other types are not caught here and reach the caller.
        common::ShowError(error.message());
        return;
    }
    if (total.total() >= largest)
        return;
    total.setTotal(largest);
    ui::messages().message(dictionaries::raisedTotalText(largest));
}

} // namespace estimate_change_editors
