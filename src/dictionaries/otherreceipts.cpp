/*
 * Reads and writes the other receipts of one estimate line in the table of the working year, as
 * incomes or as financing. The object keeps the line, the current kind and the loaded rows; the
 * codes to choose from sit in a table of `dm`. A window loads a kind, refreshes its codes, asks
 * for refusals as the user types and stores through the writer, which goes to the database row by
 * row. Switching the kind replaces codes and rows together. The total is compared with the stored
 * receipts, so that check belongs after the writes.
 */
#include "dictionaries/otherreceipts.h"

#include "dictionaries/receiptrows.h"

#include "common/dataaccess.h"
#include "common/letterforms.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/messageservice.h"

namespace dictionaries {

namespace {

// Each statement on the year table keeps this name alone on a line of its own. A new statement has
// to do the same for the real table name to take its place.
const QString kReceiptsPlaceholder = QStringLiteral("Zvdbf_gg.dbf");

// The statements of the receipts, each naming the year table by the
// placeholder line. Changes and removals find a receipt by the line's fund
// manager and budget too, so that the same code under another line's
// KPOL is never touched; the state of a receipt is kept in the window, so
// they do not read KVK.
const char *const kSelectIncomes = R"( SELECT zr.Kvk, zr.Kfd as Kr, zr.Sutvf,
    (select kd.Namep from "kldoh.dbf" kd where Zr.Kfd = kd.kfk) as N_kr
from 
"Zvdbf_gg.dbf"
zr
 where Sk = :paSk and Kpk = :paKpk and Kfk = :paKfk and Kfb =0 and
 Kekv = :paKekv and Kpol =:paKpol)";
// Both selects return their code as Kr, here from Kfb and above from Kfd, so that one working
// table serves both kinds. The column of the other kind must be 0.
const char *const kSelectFinancing = R"( SELECT zr.Kvk, zr.Kfb as Kr, zr.Sutvf,
    (select kb.Namep from "klfin.dbf" kb where Zr.kfb = kb.kfb ) as N_kr
from 
"Zvdbf_gg.dbf"
zr
 where Sk = :paSk and Kpk = :paKpk and Kfk = :paKfk and Kfd =0 and
 Kekv = :paKekv and Kpol =:paKpol)";
const char *const kIncomeStored = R"(SELECT Kfd
from 
"Zvdbf_gg.dbf"
 where Sk = :paSk and Kpk = :paKpk and Kfk = :paKfk and
 Kekv = :paKekv and Kfd =:paKfd and Kfb =0 and Kpol =:paKpol )";
const char *const kFinancingStored = R"(SELECT Kfb
from 
"Zvdbf_gg.dbf"
 where Sk = :paSk and Kpk = :paKpk and Kfk = :paKfk and
 Kekv = :paKekv and Kfb =:paKfb and Kfd =0 and Kpol =:paKpol)";
const char *const kInsert = R"( INSERT into 
"Zvdbf_gg.dbf"

( BUDGET, SRK, KVK, KPOL, UTRV, VTRV, KPK, KFK, KEKV, SK, 
  KFD, KFB, SUTVF)

  VALUES 
( :BUDGET, :SRK, :KVK, :KPOL, :UTRV, :VTRV, :KPK, :KFK, :KEKV, :SK,
   :KFD, :KFB, :SUTVF ))";
const char *const kUpdate = R"(UPDATE
"Zvdbf_gg.dbf"

SET

where Sk = :SkS and Kpk = :KpkS and Kfk = :KfkS and Kekv = :KekvS and
   Kfd = :KfdS and Kfb = :KfbS and Kpol = :KpolS and BUDGET = :BudgetS)";
constexpr int kUpdateSetLine = 4;
// The same statement sets and takes back the mark, depending on the value bound to :kvk. Its key
// leaves KVK out, so a row already marked is still found.
const char *const kMarkRemoved = R"(UPDATE 
"Zvdbf_gg.dbf"
 SET
 Kvk=:kvk
where Sk = :paSk and Kpk = :paKpk and Kfk = :paKfk and Kekv = :paKekv and
   Kfd = :paKfd and Kfb = :paKfb and Kpol = :paKpol and BUDGET = :paBudget)";
const char *const kDelete = R"(DELETE FROM
"Zvdbf_gg.dbf"
where Sk = :paSk and Kpk = :paKpk and Kfk = :paKfk and Kekv = :paKekv and
   Kfd = :paKfd and Kfb = :paKfb and Kpol = :paKpol and BUDGET = :paBudget)";
// The query names neither Kfd nor Kfb, so incomes and financing of the line count alike.
const char *const kLargest = R"(select max(sutvf) as sutvf from 
"Zvdbf_gg.dbf"
 where sk=10 and KPOL=:KPOL and KEKV=:KEKV and KPK=:KPK and KFK=:KFK and  BUDGET=:BUDGET)";
const char *const kIncomeCodes = " SELECT Kfk as Kr, Namep\n from \"Kldoh.dbf\"";
const char *const kFinancingCodes = " SELECT Kfb as Kr, Namep\n from \"Klfin.dbf\"";

// Every statement of the window but the insert selects the annual rows.
constexpr qint64 kAnnualSk = 10;

using Type = sql::Query::ParameterType;

struct KindTexts {
    const char *noCode;
    const char *badCode;
    const char *noAmount;
};

const KindTexts &textsOf(ReceiptKind kind)
{
    static const KindTexts incomes{"Не вказано код класифікації доходів!", "Не вірний код класифікації доходів!",
                                   "Відсутня сума доходу!"};
    static const KindTexts financing{"Не вказано код класифікації фінансування!",
                                     "Не вірний код класифікації фінансування!", "Відсутня сума фінансування!"};
    return kind == ReceiptKind::Incomes ? incomes : financing;
}

// The working table: the list's columns and the state of each row (null:
// stored).
std::vector<data::MemField> workingFields()
{
    // Kr stands for Kfd or Kfb depending on the kind. Neither select returns Tag, so freshly
    // loaded rows have it null, which means stored.
    return {{QStringLiteral("Kvk"), data::MemFieldKind::Integer},
            {QStringLiteral("Kr"), data::MemFieldKind::Integer},
            {QStringLiteral("SUTVF"), data::MemFieldKind::Money},
            {QStringLiteral("N_kr"), data::MemFieldKind::Text, 254},
            {QStringLiteral("Tag"), data::MemFieldKind::Integer}};
}

} // namespace

// Empty, null, non-numeric and overflowing input all give 0, which the refusals below read as no
// code: " 120 " gives 120, "12a" gives 0.
qint64 receiptCode(const QVariant &value)
{
    return value.toString().trimmed().toLongLong();
}

// A Money value is taken as it is, without a detour through text. Anything else is parsed from its
// text, and what does not parse becomes zero, so a mistyped amount is later refused as a missing
// one.
data::Money receiptAmount(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return value.value<data::Money>();
    return data::Money::tryParse(value.toString().trimmed()).value_or(data::Money());
}

// A null result means the code is acceptable. The zero test comes first so that an empty field is
// reported as missing and not as wrong.
QString receiptCodeRefusal(const data::MemTable &codes, ReceiptKind kind, const QVariant &code)
{
    const KindTexts &texts = textsOf(kind);
    if (receiptCode(code) == 0)
        return QString::fromUtf8(texts.noCode);
    // The lookup gives a null string for an unknown code and also when the table of codes is not
    // open, so without loaded codes every nonzero code is refused.
    if (receiptCodeName(codes, code).isNull())
        return receiptBadCodeText(kind);
    return {};
}

// The amount matters only once the code has passed: a row with neither gets the message about the
// code. Only a zero amount is refused, so a negative one passes.
QString receiptRowRefusal(const data::MemTable &codes, ReceiptKind kind, const QVariant &code,
                          const data::Money &amount)
{
    const QString refusal = receiptCodeRefusal(codes, kind, code);
    if (!refusal.isEmpty() || !amount.isZero())
        return refusal;
    return QString::fromUtf8(textsOf(kind).noAmount);
}

QString receiptAmountRefusal(ReceiptKind kind, const QVariant &amount)
{
    return receiptAmount(amount).isZero() ? QString::fromUtf8(textsOf(kind).noAmount) : QString();
}

QString receiptBadCodeText(ReceiptKind kind)
{
    return QString::fromUtf8(textsOf(kind).badCode);
}

QString receiptCodeName(const data::MemTable &codes, const QVariant &code)
{
    const int row = codes.isActive() ? codes.find({QStringLiteral("Kr")}, {receiptCode(code)}) : -1;
    if (row < 0)
        return {};
    return common::FixUkrLetters(codes.value(row, u"Namep").toString().trimmed());
}

// The query is returned unopened and belongs to the caller. It uses a connection inside `dm`,
// which must therefore outlive it.
std::unique_ptr<sql::Query> receiptCodeQuery(common::Tdm &dm, ReceiptKind kind)
{
    auto query = std::make_unique<sql::Query>(&dm.ADOConnection1,
                                              kind == ReceiptKind::Incomes ? QStringLiteral("qrSelDoh")
                                                                           : QStringLiteral("qrSelFin"));
    query->setSql(QString::fromUtf8(kind == ReceiptKind::Incomes ? kIncomeCodes : kFinancingCodes));
    return query;
}

ReceiptLine ReceiptLine::fromTexts(const QStringList &texts)
{
    if (texts.size() != 9)
        throw qz::Error(QStringLiteral("Рядок кошторису задано не дев'ятьма значеннями"));
    ReceiptLine line;
    line.BUDGET = texts[0].trimmed();
    // The order of these pointers is the order of the texts after BUDGET: texts[1] goes to SK,
    // texts[2] to UTRV, and so on to texts[8] for KEKV. A caller that builds the list must keep to
    // it.
    qint64 *const codes[] = {&line.SK, &line.UTRV, &line.SRK, &line.KVK, &line.KPOL, &line.KPK, &line.KFK, &line.KEKV};
    for (int i = 0; i < 8; ++i) {
        const QString text = texts[i + 1].trimmed();
        bool number = false;
        *codes[i] = text.toLongLong(&number);
        // An empty text fails the conversion too, so a code that does not apply has to be passed
        // as "0".
        if (!number)
            throw qz::Error(QStringLiteral("'%1' не є цілим числом").arg(text));
    }
    return line;
}

QString raisedTotalText(const data::Money &largest)
{
    return QStringLiteral("УВАГА!!! Сума інші надходження менша за ") + largest.toExactString();
}

class OtherReceipts::Private : public ReceiptRows {
public:
    // The table name is worked out once from the working year, so an object made before a change
    // of year goes on with the table of the old one.
    Private(common::Tdm &dm, const ReceiptLine &line)
        : ReceiptRows(dm, common::YearTableName(QLatin1String(common::kOtherReceiptsPrefix), dm.settings.OnYear),
                      kReceiptsPlaceholder),
          line(line)
    {
    }

    // The line's key as the list and the duplicate search bind it, the
    // programme or functional code by the budget's classifier and 0 in the
    // other.
    void bindLine(sql::Query &query) const
    {
        const bool byFunction = common::byFunction(dm);
        query.setParameter(u"paSk", kAnnualSk, Type::Integer);
        query.setParameter(u"paKpk", byFunction ? 0 : line.KPK, Type::Integer);
        query.setParameter(u"paKfk", byFunction ? line.KFK : 0, Type::Integer);
        query.setParameter(u"paKekv", line.KEKV, Type::Integer);
        query.setParameter(u"paKpol", line.KPOL, Type::Integer);
        if (query.hasParameter(u"paBudget"))
            query.setParameter(u"paBudget", line.BUDGET, Type::Text);
    }

    bool stored(qint64 code) const
    {
        auto query = statement(kind == ReceiptKind::Incomes ? "qrChZvdbd" : "qrChZvdbf",
                               kind == ReceiptKind::Incomes ? kIncomeStored : kFinancingStored);
        bindLine(*query);
        query->setParameter(kind == ReceiptKind::Incomes ? u"paKfd" : u"paKfb", code, Type::Integer);
        query->open();
        return !query->isEmpty();
    }

    // The kind's receipts, loaded into a table of the working table's fields.
    void loadList(ReceiptKind of, data::MemTable &into) const
    {
        auto query = statement(of == ReceiptKind::Incomes ? "qrSelZvdbf" : "qrSelZvdbf1",
                               of == ReceiptKind::Incomes ? kSelectIncomes : kSelectFinancing);
        bindLine(*query);
        data::MemTable loaded(QStringLiteral("qrSelZvdbf"));
        sql::loadMemTable(*query, loaded);
        query->close();
        sql::putRowsInFields(loaded, workingFields(), into);
    }

    // The line is constant because its codes are the key of each read and write; a change halfway
    // would make the loaded rows unreachable.
    const ReceiptLine line;
};

// The writes of the receipts of one line.
class OtherReceipts::Writer : public RowWriter {
public:
    Writer(const OtherReceipts &receipts, OtherReceipts::Private &line)
        : m_receipts(receipts),
          m_line(line)
    {
    }

    void insert(const RowValues &row) override
    {
        const qint64 code = receiptCode(row.value(QStringLiteral("Kr")));
        // The code is looked for and stored under one lock of the table, so
        // that another program cannot store it in between.
        sql::TableChange change(m_line.dm.ADOConnection2, m_line.table);
        if (m_line.stored(code))
            throw qz::Error(m_receipts.duplicateText());
        const ReceiptLine &line = m_line.line;
        const bool byFunction = common::byFunction(m_line.dm);
        // The code is split over the two columns. The incomes list wants Kfb = 0 and the financing
        // list Kfd = 0, so the unused column has to be stored as 0 and not left empty.
        const auto [kfd, kfb] = m_line.codeColumns(code);
        auto query = m_line.statement("qrInSutvf", kInsert);
        query->setParameter(u"BUDGET", line.BUDGET, Type::Text);
        query->setParameter(u"SRK", line.SRK, Type::Integer);
        query->setParameter(u"KVK", line.KVK, Type::Integer);
        query->setParameter(u"KPOL", line.KPOL, Type::Integer);
        query->setParameter(u"UTRV", line.UTRV, Type::Integer);
        query->setParameter(u"VTRV", m_line.districtOffice(line.KPOL), Type::Integer);
        // The programme and functional codes follow the same rule as in bindLine; otherwise the
        // list and the duplicate search would not find the new row.
        query->setParameter(u"KPK", byFunction ? 0 : line.KPK, Type::Integer);
        query->setParameter(u"KFK", byFunction ? line.KFK : 0, Type::Integer);
        query->setParameter(u"KEKV", line.KEKV, Type::Integer);
        // The line's own SK is stored here, while the lists and the other writes look for
        // kAnnualSk. A receipt thus shows up in them only when the line's SK is 10.
        query->setParameter(u"SK", line.SK, Type::Integer);
        query->setParameter(u"KFD", kfd, Type::Integer);
        query->setParameter(u"KFB", kfb, Type::Integer);
        query->setParameter(u"SUTVF", QVariant::fromValue(receiptAmount(row.value(QStringLiteral("SUTVF")))));
        query->execute();
        change.commit();
    }

    // Stores one changed cell. Kr goes to the code column of the current kind, and any other field
    // name is taken as the amount. `oldKey` must hold the code as it is stored, not the one just
    // typed.
    void updateField(const QString &field, const QVariant &value, const RowValues &oldKey) override
    {
        const bool code = field.compare(u"Kr", Qt::CaseInsensitive) == 0;
        sql::TableChange change(m_line.dm.ADOConnection2, m_line.table);
        // The search does not leave out the row being changed, so passing its present code again
        // counts as a duplicate. Callers should hand in real changes only.
        if (code && m_line.stored(receiptCode(value)))
            throw qz::Error(m_receipts.duplicateText());
        const QString column = code
            ? (m_line.kind == ReceiptKind::Incomes ? QStringLiteral("Kfd") : QStringLiteral("Kfb"))
            : QStringLiteral("SUTVF");
        auto query = m_line.statement("qrUpSutvf", kUpdate);
        // For a new income code the empty line becomes "Kfd=:Kfd". Changing 10 to 20 binds Kfd to
        // 20 and KfdS to 10; the suffix S keeps the old key apart from the new value.
        query->setSqlLine(kUpdateSetLine, column + QStringLiteral("=:") + column);
        if (code)
            query->setParameter(column, receiptCode(value), Type::Integer);
        else
            query->setParameter(column, QVariant::fromValue(receiptAmount(value)));
        bindKey(*query, receiptCode(oldKey.value(QStringLiteral("Kr"))), u"S");
        query->execute();
        change.commit();
    }

    // Removal takes two steps: KVK is set to 0 as a mark, then the row is deleted. If the marking
    // fails, the exception leaves before the delete is tried.
    void remove(const RowValues &key) override
    {
        const qint64 code = receiptCode(key.value(QStringLiteral("Kr")));
        auto mark = m_line.statement("qrUpOp", kMarkRemoved);
        bindKeyByName(*mark, code);
        mark->setParameter(u"kvk", 0, Type::Integer);
        mark->execute();
        auto remove = m_line.statement("qrDelSutvf", kDelete);
        bindKeyByName(*remove, code);
        try {
            remove->execute();
        } catch (...) {
            try {
                // The delete failed, so the mark is taken back by writing the line's KVK, the
                // value insert stores. The key was bound above and only this parameter changes.
                mark->setParameter(u"kvk", m_line.line.KVK, Type::Integer);
                mark->execute();
            } catch (...) {
                // The delete's own failure is the one to report.
            }
            // By now the inner handler has ended, so this rethrows the failure of the delete even
            // if the restoring failed as well.
            throw;
        }
    }

private:
    // The key of a receipt as the update names it: "SkS", "KpkS"...
    void bindKey(sql::Query &query, qint64 code, QStringView suffix) const
    {
        // `name` joins field and suffix, so "Kpk" with "S" gives "KpkS", as the update's WHERE
        // clause spells it.
        const ReceiptLine &line = m_line.line;
        const auto [kfd, kfb] = m_line.codeColumns(code);
        const auto name = [suffix](const char *field) { return QString::fromLatin1(field) + suffix.toString(); };
        query.setParameter(name("Sk"), kAnnualSk, Type::Integer);
        query.setParameter(name("Kpk"), line.KPK, Type::Integer);
        query.setParameter(name("Kfk"), line.KFK, Type::Integer);
        query.setParameter(name("Kekv"), line.KEKV, Type::Integer);
        query.setParameter(name("Kfd"), kfd, Type::Integer);
        query.setParameter(name("Kfb"), kfb, Type::Integer);
        query.setParameter(name("Kpol"), line.KPOL, Type::Integer);
        query.setParameter(name("Budget"), line.BUDGET, Type::Text);
    }

    // The key as the removal names it: "paSk", "paKpk"...
    void bindKeyByName(sql::Query &query, qint64 code) const
    {
        const ReceiptLine &line = m_line.line;
        const auto [kfd, kfb] = m_line.codeColumns(code);
        query.setParameter(u"paSk", kAnnualSk, Type::Integer);
        query.setParameter(u"paKpk", line.KPK, Type::Integer);
        query.setParameter(u"paKfk", line.KFK, Type::Integer);
        query.setParameter(u"paKekv", line.KEKV, Type::Integer);
        query.setParameter(u"paKfd", kfd, Type::Integer);
        query.setParameter(u"paKfb", kfb, Type::Integer);
        query.setParameter(u"paKpol", line.KPOL, Type::Integer);
        query.setParameter(u"paBudget", line.BUDGET, Type::Text);
    }

    // Both references point into the OtherReceipts that made the writer.
    const OtherReceipts &m_receipts;
    OtherReceipts::Private &m_line;
};

OtherReceipts::OtherReceipts(common::Tdm &dm, const ReceiptLine &line)
    : d(std::make_unique<Private>(dm, line))
{
}

// Defined here because the unique_ptr can destroy Private only where that type is complete.
OtherReceipts::~OtherReceipts() = default;

common::Tdm &OtherReceipts::dm() const
{
    return d->dm;
}

const ReceiptLine &OtherReceipts::line() const
{
    return d->line;
}

ReceiptKind OtherReceipts::kind() const
{
    return d->kind;
}

QString OtherReceipts::tableName() const
{
    return d->table;
}

data::MemTable &OtherReceipts::rows() const
{
    return d->rows;
}

// The kind is set after the rows have loaded, so a failed load leaves the old kind with the old
// rows. The codes are not touched: refreshCodes has to follow, as it goes by the kind set here.
void OtherReceipts::load(ReceiptKind kind)
{
    d->loadList(kind, d->rows);
    d->kind = kind;
}

// The codes go into a table of `dm`, not into this object, so whatever else refills that table
// changes what the refusals and codeName see.
void OtherReceipts::refreshCodes()
{
    auto codes = receiptCodeQuery(d->dm, d->kind);
    common::RefreshMem(*codes, d->dm.dxMemR_DF);
}

// The new list is read into a side table and the codes are loaded before the visible rows change.
// If either read fails, the rows and the kind still belong together.
void OtherReceipts::switchTo(ReceiptKind kind)
{
    data::MemTable list(QStringLiteral("dxMemZvdbf_gg"));
    d->loadList(kind, list);
    d->loadCodes(kind);
    sql::putRowsInFields(list, workingFields(), d->rows);
    d->kind = kind;
}

QString OtherReceipts::rowRefusal(const RowValues &row) const
{
    return receiptRowRefusal(d->dm.dxMemR_DF, d->kind, row.value(QStringLiteral("Kr")),
                             receiptAmount(row.value(QStringLiteral("SUTVF"))));
}

QString OtherReceipts::codeRefusal(const QVariant &code) const
{
    return receiptCodeRefusal(d->dm.dxMemR_DF, d->kind, code);
}

QString OtherReceipts::amountRefusal(const QVariant &amount) const
{
    return receiptAmountRefusal(d->kind, amount);
}

QString OtherReceipts::duplicateText() const
{
    return d->kind == ReceiptKind::Incomes
        ? QStringLiteral("Цей код доходів вже внесено в базу інших надходжень!")
        : QStringLiteral("Цей код фінансування вже внесено в базу інших надходжень!");
}

QString OtherReceipts::codeName(const QVariant &code) const
{
    return receiptCodeName(d->dm.dxMemR_DF, code);
}

// The writer shares no ownership of this object, so it must not be used after the object is gone.
std::shared_ptr<RowWriter> OtherReceipts::writer() const
{
    return std::make_shared<Writer>(*this, *d);
}

data::Money OtherReceipts::largestReceipt() const
{
    const ReceiptLine &line = d->line;
    auto query = d->statement("qryTemp", kLargest);
    query->setParameter(u"KPOL", line.KPOL, Type::Integer);
    query->setParameter(u"KEKV", line.KEKV, Type::Integer);
    query->setParameter(u"KPK", line.KPK, Type::Integer);
    query->setParameter(u"KFK", line.KFK, Type::Integer);
    query->setParameter(u"BUDGET", line.BUDGET, Type::Text);
    query->open();
    // A max over no rows still returns one row holding null, which receiptAmount turns into zero.
    // The isEmpty test covers a result without a row.
    return query->isEmpty() ? data::Money() : receiptAmount(query->value(0));
}

// The total is raised but never lowered. With a largest receipt of 700, a total of 500 becomes 700
// and the user is told, while 700 or more stays silently as it is.
void OtherReceipts::raiseTotal(ReceiptsTotal &total) const
{
    const data::Money largest = largestReceipt();
    if (total.total() >= largest)
        return;
    total.setTotal(largest);
    ui::messages().message(raisedTotalText(largest));
}

} // namespace dictionaries
