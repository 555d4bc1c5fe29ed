/*
 * Builds a program folder for the receipts tests and drives the receipts list the way its window
 * does. Rows put into `stored` reach the year table at the first open(), which then loads the
 * incomes and builds the description and the engine over them. add(), type(), goTo() and
 * switchTo() work on what open() created, so it has to be called before them. live() and deleted()
 * read the table file back rather than the rows in memory, which lets a test compare what was
 * written with what is shown.
 */
#include "receiptsfolder.h"

#include "estimate_change_editors/receipts/tfrmsutvfzm.h"

#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbfreadback.h"

namespace receipttests {

namespace {

// Trimming drops the padding of fixed-width dbf fields, so a test can compare with "12" directly.
// Latin-1 is enough for codes and amounts; Cyrillic text would not survive it.
std::vector<Fields> fieldsOf(const std::vector<testsupport::RawRecord> &records)
{
    std::vector<Fields> result;
    for (const testsupport::RawRecord &record : records) {
        Fields fields;
        for (const auto &[name, bytes] : record)
            fields[name] = QString::fromLatin1(bytes).trimmed();
        result.push_back(fields);
    }
    return result;
}

} // namespace

fixtures::Row storedReceipt(const Fields &values)
{
    Fields row = {{u"BUDGET"_qs, u"9900000000"_qs},
                  {u"SRK"_qs, u"2"_qs},
                  {u"NR"_qs, u"1"_qs},
                  {u"NOM"_qs, u"12"_qs},
                  {u"DAT"_qs, u"20260302"_qs},
                  {u"KVK"_qs, u"350"_qs},
                  {u"KPOL"_qs, u"350021"_qs},
                  {u"UTRV"_qs, u"26"_qs},
                  {u"VTRV"_qs, u"7"_qs},
                  {u"KPK"_qs, u"3501010"_qs},
                  {u"KFK"_qs, u"0"_qs},
                  {u"KEKV"_qs, u"2240"_qs},
                  {u"SK"_qs, u"10"_qs},
                  {u"KFD"_qs, u"0"_qs},
                  {u"KFB"_qs, u"0"_qs}};
    for (const auto &[name, value] : values)
        row[name] = value;
    fixtures::Row result;
    // The row follows the layout's field order, and a name the layout lacks is dropped without
    // notice. Fields set neither above nor in `values` become "0" when numeric and empty
    // otherwise.
    for (const dbf::FieldDef &field : fixtures::ChangeOtherReceiptsFieldList().fields)
        result.push_back(row.count(field.name) ? row.at(field.name) : (field.type == 'N' ? u"0"_qs : QString()));
    return result;
}

ReceiptsFolder::ReceiptsFolder()
{
    // 208100 stands among both incomes and financing, so tests can tell a duplicate within one
    // kind from the same code in the other.
    const std::vector<fixtures::Row> incomes = {{u"11010100"_qs, u"1"_qs, u"ПДФО"_qs, u"Податок на доходи"_qs},
                                                {u"208100"_qs, u"2"_qs, u"Інші"_qs, u"Інші надходження"_qs}};
    const std::vector<fixtures::Row> financing = {{u"208100"_qs, u"Позики"_qs, u"Позики банків"_qs, u"1"_qs},
                                                  {u"602100"_qs, u"Залишки"_qs, u"Залишки на рахунках"_qs, u"1"_qs}};
    for (const char *at : {"", "NDI/"}) {
        folder.builder().addTable(QLatin1String(at) + u"Kldoh.dbf"_qs, fixtures::KldohFieldList(), incomes,
                                  dbf::kLanguageByte866);
        folder.builder().addTable(QLatin1String(at) + u"Klfin.dbf"_qs, fixtures::KlfinFieldList(), financing,
                                  dbf::kLanguageByte866);
    }
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.settings.cxRiv = u"2"_qs;
    dm.settings.SumK = u"грн."_qs;
    // The two recipients have different Vtrv, 7 and 5. With 350000 left current, a value taken
    // from the current row would come out as 5 instead of the 7 that belongs to 350021.
    dm.dxMemR_FPO.replaceContent({{u"Kpol"_qs, data::MemFieldKind::Integer}, {u"Vtrv"_qs, data::MemFieldKind::Integer}},
                                 {{350021, 7}, {350000, 5}});
    dm.dxMemR_FPO.last(); // another recipient's row is current
}

void ReceiptsFolder::open(qint64 kvk)
{
    // A later open() reads the table as the operations left it; rows added to `stored` after the
    // first one have no effect.
    if (!m_written) {
        folder.builder().addTable(kReceipts, fixtures::ChangeOtherReceiptsFieldList(), stored, dbf::kLanguageByte866);
        m_written = true;
    }
    // The engine goes first because it was built over `spec`, which is replaced below together
    // with `receipts`.
    engine.reset();
    // These values equal the defaults of storedReceipt() while `kvk` is 350; for another KVK the
    // stored rows need the same KVK to belong to the line.
    const QStringList texts = {u"9900000000"_qs,     u"10"_qs,     u"1"_qs,       u"12"_qs, u"26"_qs,  u"2"_qs,
                               QString::number(kvk), u"350021"_qs, u"3501010"_qs, u"0"_qs,  u"2240"_qs};
    receipts = std::make_unique<estimate_change_editors::ChangeReceipts>(
        dm(), kReceipts, estimate_change_editors::ChangeReceiptLine::fromTexts(texts, QDate(2026, 3, 2)));
    receipts->load(dictionaries::ReceiptKind::Incomes);
    receipts->loadCodes();
    spec = estimate_change_editors::SutvfZmDictionary(*receipts, total);
    engine = std::make_unique<dictionaries::GridEngine>(spec);
}

void ReceiptsFolder::switchTo(dictionaries::ReceiptKind kind)
{
    estimate_change_editors::switchChangeReceiptKind(*receipts, spec, kind);
}

void ReceiptsFolder::add(qint64 code, const std::map<int, const char *> &months)
{
    data::MemTable &rows = receipts->rows();
    // The first add() opens the pending row; the second, after typing, makes the engine write it.
    // A refusal shows up in `messages`, not as a return value.
    engine->add();
    rows.edit();
    rows.setFieldValue(u"Kr", code);
    for (const auto &[month, amount] : months)
        rows.setFieldValue(QStringLiteral("Sutvf%1").arg(month),
                           QVariant::fromValue(data::Money::parse(QString::fromLatin1(amount))));
    rows.post();
    engine->add();
}

bool ReceiptsFolder::type(const QString &field, const QVariant &value)
{
    data::MemTable &rows = receipts->rows();
    rows.edit();
    try {
        // The check runs before the value enters the row and refuses by throwing, so cancel()
        // leaves the old value in place.
        engine->beforeCellWrite(rows.currentRow(), field, value);
    } catch (const qz::Error &error) {
        messages.error(error.message(), {});
        rows.cancel();
        return false;
    }
    rows.setFieldValue(field, value);
    rows.post();
    return true;
}

void ReceiptsFolder::goTo(qint64 code)
{
    data::MemTable &rows = receipts->rows();
    // Stops at the first match. Without one the table is left at its end and nothing reports it.
    for (rows.first(); !rows.isEof(); rows.next()) {
        if (rows.fieldValue(u"Kr").toLongLong() == code)
            return;
    }
}

std::vector<Fields> ReceiptsFolder::live() const
{
    return fieldsOf(testsupport::readBack(folder.file(kReceipts)).live);
}

std::vector<Fields> ReceiptsFolder::deleted() const
{
    // Deleting in a dbf only marks the record, so its last contents can still be read here.
    return fieldsOf(testsupport::readBack(folder.file(kReceipts)).deleted);
}

} // namespace receipttests
