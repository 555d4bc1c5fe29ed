/*
 * Searches one of three tables by period, fund, the institution's own accounts and optional
 * criteria, and loads the rows found into the working table of that sheet. sheetTable describes
 * where each table keeps these things; selectionOf turns the description and the criteria into one
 * WHERE text with its parameters. SearchDocuments runs that selection twice, for the count and sum
 * and then for the rows, so both speak of the same documents. RunDocumentSearch adds the gauge and
 * replaces a qz::Error by a message. Criteria, their forms and the columns are matched purely by
 * position.
 */
#include "payment_documents/search/documentsearch.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <array>
#include <utility>
#include <vector>

namespace payment_documents {

namespace {

// The criteria in the order their conditions follow the fixed ones.
enum Criterion {
    // The values index kCriteria and SheetTable::columns, so a new or moved criterion means the
    // same change in kCriteria and in the columns of each table.
    PayerAccount,
    PayeeAccount,
    PayeeBank,
    PayeeCode,
    Number,
    RequestNumber,
    Amount,
    EconomicCode,
    // Not a criterion but their number, which sizes both arrays; it has to stay last.
    CriterionCount
};

// How a criterion's text becomes the value it is compared with.
enum class ValueKind {
    Text,    // as typed
    Trimmed, // without blanks on either side, the column trimmed the same
    Integer,
    Amount, // exact, in ten-thousandths
};

struct CriterionForm {
    // Without the colon that marks it in the SQL; wholeNumber also quotes it in its error.
    const char *parameter;
    ValueKind kind;
    // A pointer to the member, which lets one loop read the criteria whatever they are called.
    QString SearchCriteria::*text;
};

const std::array<CriterionForm, CriterionCount> kCriteria{{
    {"aAccount", ValueKind::Text, &SearchCriteria::payerAccount},
    {"bAccount", ValueKind::Text, &SearchCriteria::payeeAccount},
    {"bMfo", ValueKind::Integer, &SearchCriteria::payeeBank},
    {"bCode", ValueKind::Text, &SearchCriteria::payeeCode},
    {"nDoc", ValueKind::Trimmed, &SearchCriteria::number},
    {"nZp", ValueKind::Trimmed, &SearchCriteria::requestNumber},
    {"Sum", ValueKind::Amount, &SearchCriteria::amount},
    {"pKekv", ValueKind::Integer, &SearchCriteria::economicCode},
}};

// One searched table: where its period, fund and payer account are, and the
// column each criterion compares (nullptr where the table has none).
struct SheetTable {
    const char *file;
    const char *dateField;
    const char *accountField;
    // In the order of accountPatterns(), whose values they receive by index.
    std::array<const char *, 8> patternParameters;
    std::array<const char *, CriterionCount> columns;
    // A pointer to the member, since the descriptions are static while the Tdm comes with each
    // call.
    data::MemTable common::Tdm::*workingTable;
    QString progress;
};

// The descriptions are built at the first call and live as long as the program, so the reference
// may be kept.
const SheetTable &sheetTable(SearchSheet sheet)
{
    static const std::array<const char *, 8> obligationPatterns{"pa1NLSA",  "pa2NLSA",  "pa3NLSA",  "pa4NLSA",
                                                                "pa11NLSA", "pa12NLSA", "pa13NLSA", "pa14NLSA"};
    // With no column for the payee's account, the payee's bank or the request number, those three
    // criteria have no effect on this sheet.
    static const SheetTable legal{"URZB.dbf",
                                  "DATER",
                                  "RRAX",
                                  obligationPatterns,
                                  {"RRAX", nullptr, nullptr, "EDRPOUK", "NDOC", nullptr, "S", "KEKV"},
                                  &common::Tdm::dxMemR_ZU,
                                  QStringLiteral("Виконується завантаження юридичних зобов\"язань")};
    // The number is the legal obligation's NDOC, not the financial one's NDOCF.
    static const SheetTable financial{"FINZB.dbf",
                                      "DATER",
                                      "RRAX",
                                      obligationPatterns,
                                      {"RRAX", "NLSK", "MFOK", "EDRPOUK", "NDOC", nullptr, "S", "KEKV"},
                                      &common::Tdm::dxMemR_ZF,
                                      QStringLiteral("Виконується завантаження фінансових зобов\"язань")};
    // The one table with a request number, and the one without an economic code.
    static const SheetTable instructions{"QZ.dbf",
                                         "DA",
                                         "NLSA",
                                         {"pa1NLSA", "pa2NLSA", "pa3NLSA", "pa4NLSA", "pa5NLSA", "pa6NLSA", "pa7NLSA",
                                          "pa8NLSA"},
                                         {"NLSA", "NLSK", "MFO", "KOKPO", "ND", "NPD", "S", nullptr},
                                         &common::Tdm::dxMemR_ZP,
                                         QStringLiteral("Виконується завантаження платіжних документів")};
    // Instructions leave the switch for the return below, which gives the function a result on
    // every path.
    switch (sheet) {
    case SearchSheet::LegalObligations:
        return legal;
    case SearchSheet::FinancialObligations:
        return financial;
    case SearchSheet::PaymentInstructions:
        break;
    }
    return instructions;
}

// The institution's accounts: IBANs at its bank with one of these digit
// groups, or at the central bank with 0355; the same for every kind of budget.
std::array<QString, 8> accountPatterns(const common::Settings &settings)
{
    // In LIKE each underscore stands for one character, here the two check digits of the IBAN, and
    // % for any run. With an MFOA of 123456 the first pattern is "UA__123456%0343%": the digit
    // group may stand anywhere after the bank.
    const QString bank = QStringLiteral("UA__") + settings.MFOA;
    return {bank + QStringLiteral("%0343%"), bank + QStringLiteral("%0355%"),
            bank + QStringLiteral("%031%"),  bank + QStringLiteral("%032%"),
            bank + QStringLiteral("%034%"),  bank + QStringLiteral("%041%"),
            bank + QStringLiteral("%042%"),  QStringLiteral("UA__") + settings.MFOCA + QStringLiteral("%0355%")};
}

// Blanks around the number are accepted and leading zeros lost, so " 0012" gives 12; "12a" or an
// empty text throws. The error quotes the text as typed.
qint64 wholeNumber(const QString &text, const char *what)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw qz::Error(QStringLiteral("%1 \"%2\" не є числом").arg(QLatin1String(what), text));
    return value;
}

// The conditions after WHERE and the values of their parameters.
struct SearchSelection {
    QString where;
    std::vector<std::pair<QString, QVariant>> parameters;

    // The value travels apart from the condition, so typed text is bound as a parameter and does
    // not become part of the SQL.
    void add(const QString &condition, const char *parameter, const QVariant &value)
    {
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition;
        parameters.emplace_back(QString::fromLatin1(parameter), value);
    }
};

// The condition of one criterion, or nothing when it does not apply.
void addCriterion(SearchSelection &selection, const CriterionForm &form, const QString &column, const QString &text)
{
    // The SQL wants the name with a colon, setParameter the bare one.
    const QString parameter = QLatin1Char(':') + QLatin1String(form.parameter);
    switch (form.kind) {
    // Only an empty text drops this criterion: blanks count as typed and are compared.
    case ValueKind::Text:
        if (!text.isEmpty())
            selection.add(column + QStringLiteral(" = ") + parameter, form.parameter, text);
        break;
    case ValueKind::Trimmed:
        // Both sides fully trimmed: a right-aligned number is found by its digits.
        if (!text.trimmed().isEmpty())
            selection.add(QStringLiteral("trim(%1) = %2").arg(column, parameter), form.parameter, text.trimmed());
        break;
    case ValueKind::Integer:
        // Blank means not given and is sorted out first, as wholeNumber would throw on it.
        if (!text.trimmed().isEmpty())
            selection.add(column + QStringLiteral(" = ") + parameter, form.parameter,
                          wholeNumber(text, form.parameter));
        break;
    case ValueKind::Amount: {
        if (text.trimmed().isEmpty())
            break;
        // A typed 12.34 becomes 123400 units, which the rounded column must equal. Zero counts as
        // not given, and unreadable text stops the search instead of quietly widening it.
        const std::optional<data::Money> amount = data::Money::tryParse(text);
        if (!amount)
            throw qz::Error(QStringLiteral("Сума \"%1\" не є числом").arg(text));
        // The table gives the amount as a floating number; in ten-thousandths
        // it compares exactly with the amount typed.
        if (!amount->isZero())
            selection.add(QStringLiteral("round(%1 * 10000) = %2").arg(column, parameter), form.parameter,
                          amount->units());
        break;
    }
    }
}

SearchSelection selectionOf(const SheetTable &table, const common::Settings &settings, const SearchCriteria &criteria)
{
    SearchSelection selection;
    const QString date = QLatin1String(table.dateField);
    // Both ends of the period belong to it.
    selection.add(date + QStringLiteral(" >= :stDA"), "stDA", criteria.first);
    selection.add(date + QStringLiteral(" <= :finDA"), "finDA", criteria.last);
    // Only the first character counts, so text may follow the digit. An empty fund gives the null
    // character, which lies below '0' and fails the same test as a letter.
    const QChar fund = criteria.fund.isEmpty() ? QChar() : criteria.fund.at(0);
    if (fund < u'0' || fund > u'9')
        throw qz::Error(QStringLiteral("Фонд \"%1\" не починається з цифри").arg(criteria.fund));
    selection.add(QStringLiteral("SK = :cbSK"), "cbSK", fund.digitValue());

    const std::array<QString, 8> patterns = accountPatterns(settings);
    QStringList anyAccount;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const char *parameter = table.patternParameters[i];
        anyAccount << QStringLiteral("%1 LIKE :%2").arg(QLatin1String(table.accountField), QLatin1String(parameter));
        // Stored directly, because add() would join the alternatives with AND.
        selection.parameters.emplace_back(QString::fromLatin1(parameter), patterns[i]);
    }
    // The brackets are essential: AND binds tighter than OR, and without them seven of the eight
    // patterns would match regardless of the period and the fund.
    selection.where += QStringLiteral(" AND (") + anyAccount.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    for (int c = 0; c < CriterionCount; ++c) {
        // A criterion without a column in this table is passed over, even when the user has filled
        // it in.
        if (table.columns[c])
            addCriterion(selection, kCriteria[c], QLatin1String(table.columns[c]), criteria.*kCriteria[c].text);
    }
    return selection;
}

// Both queries of a search go through here and differ only in `columns`.
void prepare(sql::Query &query, const QString &columns, const SheetTable &table, const SearchSelection &selection)
{
    query.setReadOnly(true);
    query.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                     .arg(columns, sql::quoteTableName(QLatin1String(table.file)), selection.where));
    for (const auto &[name, value] : selection.parameters)
        query.setParameter(name, value);
}

QString numberText(const QVariant &value)
{
    // SUM over no rows is null in SQL; the line then reads 0.
    if (value.isNull())
        return QStringLiteral("0");
    // A whole number, such as a count, prints its digits directly; anything else is treated as an
    // amount.
    if (value.typeId() == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    return data::Money::fromDouble(value.toDouble()).toExactString();
}

} // namespace

QString emptyResultHint(const SearchCriteria &criteria, int found)
{
    // Speaks up only when nothing was found and the fund starts with 0; otherwise the empty text
    // means there is nothing to say.
    if (found > 0 || !criteria.fund.startsWith(u'0'))
        return QString();
    return QStringLiteral("Документів фонду \"%1\" за цими параметрами не знайдено.\r"
                          "Виберіть фонд документів у полі \"Фонд\".")
        .arg(criteria.fund);
}

QString searchProgressText(SearchSheet sheet)
{
    return sheetTable(sheet).progress;
}

QString SearchDocuments(common::Tdm &dm, SearchSheet sheet, const SearchCriteria &criteria)
{
    const SheetTable &table = sheetTable(sheet);
    // Built before any query runs, so a criterion that cannot be read throws while the working
    // table still holds its former rows.
    const SearchSelection selection = selectionOf(table, dm.settings, criteria);

    sql::Query sum(&dm.ADOConnection2, QStringLiteral("qrSum"));
    prepare(sum, QStringLiteral("SUM(S) AS vSum, COUNT(*) AS vCnt"), table, selection);
    sum.open();
    const QString line = QStringLiteral("Кількість документів- %1 на суму- %2")
                             .arg(numberText(sum.value(u"vCnt")), numberText(sum.value(u"vSum")));

    sql::Query list(&dm.ADOConnection2, QStringLiteral("qrSelR"));
    prepare(list, QStringLiteral("*"), table, selection);
    // The dot in table.workingTable binds tighter than .*, so this is the member of `dm` that the
    // description points to.
    sql::loadMemTable(list, dm.*table.workingTable);
    return line;
}

std::optional<QString> RunDocumentSearch(common::Tdm &dm, common::GaugeService &gauge, SearchSheet sheet,
                                         const SearchCriteria &criteria)
{
    // Shown before the work starts and hidden on both paths below, in the failing one ahead of the
    // message.
    gauge.ShowGauge(0, 0, 0, searchProgressText(sheet));
    try {
        QString line = SearchDocuments(dm, sheet, criteria);
        gauge.HideGauge();
        return line;
    } catch (const qz::Error &) {
        // The error ends here: its own text is not passed on, and the caller learns of the failure
        // from the empty result.
        gauge.HideGauge();
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        return std::nullopt;
    }
}

} // namespace payment_documents
