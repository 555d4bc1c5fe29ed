/*
 * Turns an exchange DBF file of budget obligations into a printed register, financial or legal.
 * The file is queried, checked and copied into an in-memory table, which then feeds a report of
 * title, grouped column header, detail rows and signatures. Bands are first declared with empty
 * named elements; callbacks attached to them fill in the texts by name while the layout runs, so a
 * name has to agree between declaration and callback. Both registers share the title, the header
 * builder and the common cells, and differ in columns, margins and summary. Load errors end in an
 * error box, and a file without rows shows nothing.
 */
#include "payment_documents/prints/obligationregisters.h"

#include "common/codenames.h"
#include "common/documents/printtexts.h"
#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "payment_documents/prints/printrows_p.h"
#include "platform/core/error.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/data/numberformat.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"

#include <QDate>
#include <QStringList>

namespace payment_documents {

namespace {

using report::Element;

// The financial file is read with SELECT *, so the query itself does not notice a missing column.
// layOutObligationRegister compares the loaded table with this list instead; a field newly printed
// by the financial register belongs here too.
const QStringList kFinancialFields = {
    QStringLiteral("DATER"),  QStringLiteral("NREE"),     QStringLiteral("EDRPOUR"), QStringLiteral("NAMER"),
    QStringLiteral("BUDGET"), QStringLiteral("KVK"),      QStringLiteral("KPOL"),    QStringLiteral("KPK"),
    QStringLiteral("KFK"),    QStringLiteral("SK"),       QStringLiteral("KEKV"),    QStringLiteral("DATEDOC"),
    QStringLiteral("NDOC"),   QStringLiteral("DATEDOCF"), QStringLiteral("NDOCF"),   QStringLiteral("S"),
    QStringLiteral("SO"),     QStringLiteral("EDRPOUK"),  QStringLiteral("MFOK"),    QStringLiteral("NLSK"),
    QStringLiteral("IBANK"),  QStringLiteral("FLAGS"),    QStringLiteral("NOTE"),    QStringLiteral("DATERZ"),
};

// Names the legal file's query lists: a file without one of them fails.
const QString kLegalSelect = QStringLiteral("SELECT NP, DATER, EDRPOUR, RRAX, KVK, KPK, KPOL,\n"
                                            "     S, KFK, KEKV, SO, DATEDOC, NDOC, NOTE,\n"
                                            "     SK, NAMER, DateTerm, BUDGET, NREE, DatePoch, Ozntn\n"
                                            "from");
// The same names as in kLegalSelect, split into a list for the check of the stored values. The two
// have to change together: a column added only to the query would be loaded without being named to
// that check.
const QStringList kLegalFields = QStringLiteral("NP DATER EDRPOUR RRAX KVK KPK KPOL S KFK KEKV SO DATEDOC NDOC NOTE SK "
                                                "NAMER DateTerm BUDGET NREE DatePoch Ozntn")
                                     .split(u' ');

// Codes are padded and tested for emptiness after this, and surrounding spaces would spoil both:
// they would count towards the width of a zero-padded code and make a blank field look filled.
QString trimmedField(const report::Row &row, QStringView field)
{
    return row.value(field).toString().trimmed();
}

// The financial note relies on an empty result to mean that there is no date to print.
QString dateText(const report::Row &row, QStringView field)
{
    return data::dottedDate(row.value(field).toDate());
}

// Adds zeros on the left up to `width`; longer text comes back uncut. "123" at width 6 gives
// "000123", and an empty text becomes all zeros, so a missing BUDGET prints as ten zeros.
QString padded(const QString &textValue, int width)
{
    return textValue.rightJustified(width, QLatin1Char('0'));
}

// Goes through an integer, so leading zeros are lost ("007" gives "7") and an empty or non-numeric
// value gives "0". Callers that need a fixed width pad the result again; the account cell compares
// it with "0".
QString number(const report::Row &row, QStringView field)
{
    return QString::number(row.value(field).toLongLong());
}

// Chooses the seven-character code for the KPK boxes. KPK wins when it is not zero; otherwise KFK
// stands in, so a KFK of 10116 becomes "010116" and finally "0010116".
QString programmeCode(const report::Row &row, const QString &budgetVidB)
{
    // Zero also covers an empty field, so rows without a KPK fall back to KFK.
    const qint64 kpk = row.value(u"KPK").toLongLong();
    QString code;
    if (kpk == 0) {
        code = padded(number(row, u"KFK"), 6);
    } else {
        // Padding comes before the test below because that test reads the third character: a KPK
        // of 150 must already be "0000150" for at(2) to be in range. With the "ПКВМБ" setting and
        // a zero in third place, only the four characters from the fourth on are kept: "2100150"
        // gives "0150".
        code = padded(QString::number(kpk), 7);
        if (budgetVidB == QStringLiteral("ПКВМБ") && code.at(2) == QLatin1Char('0'))
            code = code.mid(3, 4);
    }
    // Brings the shortened forms back to seven characters, one for each box: "0150" ends as
    // "0000150". A code that already has seven is unchanged.
    return padded(code, 7);
}

// Maps SK to the two printed digits: 1 becomes "00", 7 becomes "01", and other values keep their
// number, so 3 gives "03" and an empty field "00".
QString fundCode(const report::Row &row)
{
    const qint64 sk = row.value(u"SK").toLongLong();
    return padded(QString::number(sk == 1 ? 0 : sk == 7 ? 1 : sk), 2);
}

// Returns a formatter that takes the raw field value, so amounts are passed on as stored and not
// first turned into text.
report::Formatter amountMask()
{
    return report::numberText(data::NumberFormat::parse(u"#,##0.00"));
}

// Each cell is 5 mm square, so the width follows from the count: ten cells from 62 mm end at 112
// mm. The text may be shorter than the row of boxes, as with EDRPOUR, which is padded to 8
// characters in ten cells.
Element boxes(const char *name, double left, double top, int cells)
{
    Element e = Element::codeBoxes(QString::fromLatin1(name), {left, top, cells * 5.0, 5}, cells);
    e.font.pointSize = 9;
    e.align = report::HAlign::Center;
    return e;
}

// The title: the same lines in both registers but for a few words.
report::Band titleBand(common::Tdm &dm, ObligationRegister kind, double width)
{
    const bool financial = kind == ObligationRegister::Financial;
    // Elements stand at fixed millimetre positions within these 150 mm. The lowest, the data
    // heading, ends at 141 mm, so lines added below it need a greater height.
    report::Band title(u"title", 150);
    Element annex =
        Element::label(u"lAnnex", {width - 85, 0, 85, 20},
                       QStringLiteral("%1\r\nдо Порядку реєстрації та обліку бюджетних зобов'язань розпорядників "
                                      "бюджетних коштів та одержувачів бюджетних коштів в органах Тарвель\r\n%2")
                           .arg(financial ? QStringLiteral("Додаток 2") : QStringLiteral("Додаток 1"),
                                financial ? QStringLiteral("(пункт 2.4)") : QStringLiteral("(пункт 2.2)")))
            .points(7);
    title.add(annex);
    title.add(
        Element::label(u"lReceived", {0, 20, 90, 4}, QStringLiteral("Одержано Тарвель (органом Тарвель)")).points(8));
    title.add(Element::label(u"lReceivedDate", {0, 24, 90, 4}, QStringLiteral("\"_____\"_________________20___ року"))
                  .points(8));
    title.add(
        Element::label(u"lReceivedSign", {0, 28, 90, 4}, QStringLiteral("(підпис відповідальної особи)")).points(7));
    Element heading =
        Element::label(u"lHeading", {0, 34, width, 5},
                       financial ? QStringLiteral("Реєстр бюджетних фінансових зобов'язань розпорядників "
                                                  "(одержувачів) бюджетних коштів")
                                 : QStringLiteral("Реєстр бюджетних зобов'язань розпорядників (одержувачів) "
                                                  "бюджетних коштів"));
    heading.font.bold = true;
    heading.align = report::HAlign::Center;
    title.add(heading);
    // Declared without text, like the other value elements of this band; the callback at the end
    // of the function fills it from the row and the settings.
    Element date = Element::label(u"DateLine", {40, 44, 80, 5}, {}).points(9);
    date.align = report::HAlign::Right;
    title.add(date);
    title.add(Element::label(u"lNree", {125, 44, 6, 5}, QStringLiteral("№")).points(9));
    title.add(Element::label(u"NREE", {131, 44, 30, 5}, {}).points(9));
    Element section = Element::label(u"lSection", {0, 50, width, 5},
                                     financial ? QStringLiteral("Дані розпорядника (одержувача) бюджетних коштів")
                                               : QStringLiteral("Дані розпорядника (одержувача) бюджетних коштів)"))
                          .points(9);
    section.font.bold = true;
    title.add(section);

    title.add(Element::label(u"lCode", {0, 56, 60, 4}, QStringLiteral("Код за ЄДРПОУ клієнта")).points(8));
    title.add(
        Element::label(u"lCodeNote", {0, 60, 60, 4}, QStringLiteral("(розпорядника (одержувача) бюджетних коштів)"))
            .points(6));
    title.add(boxes("EDRPOUR", 62, 56, 10));
    title.add(Element::label(u"lClient", {0, 66, 60, 4}, QStringLiteral("Клієнт")).points(8));
    title.add(Element::label(u"lClientNote", {0, 70, 60, 4},
                             QStringLiteral("(найменування розпорядника (одержувача) бюджетних коштів)"))
                  .points(6));
    title.add(Element::label(u"NAMER", {62, 66, width - 62, 5}, {}).points(8));

    // Rows of a code with its boxes and a name.
    struct CodeRow {
        const char *caption;
        const char *boxes;
        int cells;
        const char *name;
        double top;
    };
    // The tops advance in steps of 7 mm, but 99, 113 and 127 are left out: the KPOL boxes, the
    // level and the registration number are placed there after the loop. Moving a row means
    // checking those three as well.
    static const CodeRow rows[] = {
        {"ОТРВ", "cxObl", 4, "NameK", 78},  {"Бюджет", "BUDGET", 10, "BudgetName", 85},
        {"КВК", "KVK", 3, "KvkName", 92},   {"КПКВК", "KPK", 7, "ClassificationName", 106},
        {"Фонд", "SK", 2, "FundName", 120},
    };
    // `boxes` names the value element and, with the prefixes "l", "lCode" and "lName", its three
    // labels too. It must therefore be unique within the table and match the name that the
    // callback sets.
    for (const CodeRow &r : rows) {
        // Element names are plain ASCII, while the captions are Cyrillic and have to be decoded as
        // UTF-8.
        title.add(Element::label(QString::fromLatin1((QByteArray("l") + r.boxes).constData()), {0, r.top, 40, 5},
                                 QString::fromUtf8(r.caption))
                      .points(8));
        title.add(Element::label(QString::fromLatin1((QByteArray("lCode") + r.boxes).constData()), {42, r.top, 12, 5},
                                 QStringLiteral("Код"))
                      .points(8));
        title.add(boxes(r.boxes, 55, r.top, r.cells));
        title.add(Element::label(QString::fromLatin1((QByteArray("lName") + r.boxes).constData()), {110, r.top, 12, 5},
                                 QStringLiteral("Назва"))
                      .points(8));
        title.add(Element::label(QString::fromLatin1(r.name), {122, r.top, width - 122, 5}, {}).points(8));
    }
    title.add(Element::label(u"lKpolCode", {0, 99, 8, 5}, QStringLiteral("Код")).points(8));
    title.add(Element::label(u"lKpol", {8, 99, 46, 6},
                             QStringLiteral("розпорядника (одержувача) бюджетних коштів відповідно до Єдиного реєстру"))
                  .points(6));
    title.add(boxes("KPOL", 55, 99, 6));
    title.add(
        Element::label(u"lLevel", {0, 113, 90, 5}, QStringLiteral("Рівень розпорядника (одержувача) бюджетних коштів"))
            .points(8));
    title.add(Element::label(u"cxSrk", {92, 113, 20, 5}, {}).points(8));
    title.add(Element::label(u"lRegNumber", {0, 127, 40, 5}, QStringLiteral("Реєстраційний номер")).points(8));
    title.add(Element::label(u"lRegNumberValue", {42, 127, 40, 5}, QStringLiteral("XXXXXXXXXX")).points(8));
    title.add(Element::label(u"lAccepted", {90, 127, 40, 5}, QStringLiteral("Дата прийняття")).points(8));
    Element data = Element::label(u"lData", {0, 136, width, 5},
                                  financial ? QStringLiteral("Дані бюджетних фінансових зобов'язань")
                                            : QStringLiteral("Дані бюджетних зобов'язань"))
                       .points(9);
    data.font.bold = true;
    title.add(data);

    // The callback runs during layout, after this function has returned. It therefore keeps its
    // own settings and name caches and holds no reference to `dm` or to locals.
    const common::Settings settings = dm.settings;
    const common::NameCaches caches = dm.nameCaches();
    // Fills the title from the context's row, which is why a file without rows is turned away
    // before layout. Widths differ by field: cxObl is cut to four characters and filled with zeros
    // on the right, so "12" gives "1200", while a KVK of 7 gives "007" when BudgetVidB is "ДБ" and
    // "07" otherwise.
    title.beforePrint = [settings, caches, financial](report::PrintContext &context) {
        const report::Row &row = context.row();
        // Elements are looked up by text, so the compiler does not catch a name that differs from
        // the one declared above.
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        const QString budget = trimmedField(row, u"BUDGET");
        // The KVK and classification lookups get "0" in place of an empty budget; the boxes and
        // the budget's own name use the field's text.
        const QString budgetCode = budget.isEmpty() ? QStringLiteral("0") : budget;
        const qint64 kpk = row.value(u"KPK").toLongLong();
        const qint64 kfk = row.value(u"KFK").toLongLong();
        set(u"DateLine",
            documents::dateLine(row.value(u"DATER").toDate(), QStringLiteral("від "), QStringLiteral(" року")));
        set(u"NREE", trimmedField(row, u"NREE"));
        set(u"EDRPOUR", padded(trimmedField(row, u"EDRPOUR"), 8));
        set(u"NAMER", trimmedField(row, u"NAMER"));
        set(u"cxObl", settings.cxObl.trimmed().left(4).leftJustified(4, QLatin1Char('0')));
        set(u"NameK", financial ? settings.NameK.trimmed() : settings.NameK);
        set(u"BUDGET", padded(budget, 10));
        // Looked up with the unpadded code; the ten-digit form is only for the boxes.
        const QString budgetName = common::BudgetName(caches, budget);
        set(u"BudgetName", financial ? budgetName.trimmed() : budgetName);
        set(u"KVK", padded(number(row, u"KVK"), settings.BudgetVidB == QStringLiteral("ДБ") ? 3 : 2));
        set(u"KvkName", common::KvkName(caches, row.value(u"KVK").toLongLong(), budgetCode));
        set(u"KPOL", padded(number(row, u"KPOL"), 6));
        // Only the levels 1, 2, 3 and 9 are printed; any other setting leaves the place blank.
        const QString level = settings.cxSrk.trimmed();
        set(u"cxSrk", QStringList({"1", "2", "3", "9"}).contains(level) ? level : QString());
        set(u"KPK", programmeCode(row, settings.BudgetVidB));
        set(u"ClassificationName", common::ClassificationName(caches, kpk, kfk, budgetCode).trimmed());
        set(u"SK", fundCode(row));
        // The name depends on the stored SK and not on the printed code: 0 and 1 are the general
        // fund, everything else the special one. An SK of 7 thus prints "01" with the special
        // fund's name.
        const qint64 sk = row.value(u"SK").toLongLong();
        set(u"FundName", sk == 0 || sk == 1 ? QStringLiteral("загальний") : QStringLiteral("спеціальний"));
    };
    return title;
}

// One column of the table. `name` is given both to the caption in the header and to the value cell
// in the detail band, and the detail callbacks find the cell by it. Widths are in millimetres, and
// the columns stand side by side in list order.
struct Column {
    const char *name;
    double width;
    const char *caption;
    int group; // 0 none, 1 the obligation, 2 the financial obligation
    // Puts the caption on a third level, beneath the creditor frame, which itself lies below the
    // group frame; so it goes with a group other than 0.
    bool creditor = false;
    bool right = false;
};

// The grouped header and the detail of the columns.
void declareColumns(report::Report &r, const std::vector<Column> &columns, double height)
{
    // `height` covers all levels of the header: each caption starts at its level and reaches down
    // to the bottom. At 34 mm, a creditor caption starting at 12 is 22 mm high.
    report::Band header(u"columnHeader", height);
    report::Band detail(u"detail", 5);
    double left = 0;
    const QString groups[] = {{},
                              QStringLiteral("Дані бюджетного зобов'язання"),
                              QStringLiteral("Дані бюджетного фінансового зобов'язання")};
    // Indexed by Column::group. A width of 0 means that no column of the group has been met yet,
    // so entry 0 stays unused.
    double groupLeft[3] = {0, 0, 0};
    double groupWidth[3] = {0, 0, 0};
    double creditorLeft = 0, creditorWidth = 0;
    for (const Column &c : columns) {
        // Each frame above a caption takes 6 mm: none for a plain column, one for a grouped
        // column, two for a creditor column.
        const double top = c.creditor ? 12 : c.group > 0 ? 6 : 0;
        Element caption = Element::label(QString::fromLatin1(c.name), {left, top, c.width, height - top},
                                         QString::fromUtf8(c.caption))
                              .points(6);
        caption.hasFrame = true;
        caption.align = report::HAlign::Center;
        header.add(caption);
        if (c.group > 0) {
            // The first column of a group fixes its left edge and the later ones only add width,
            // so a group's columns must be neighbours. In the financial register group 1 starts at
            // 7 + 8 = 15 mm and is 13.5 + 14 = 27.5 mm wide; group 2 follows at 42.5 mm.
            if (groupWidth[c.group] == 0)
                groupLeft[c.group] = left;
            groupWidth[c.group] += c.width;
        }
        if (c.creditor) {
            // The same running sum for the creditor frame, with the same need for adjacent
            // columns: in the financial register it starts at 109 mm and is 17 + 39.5 = 56.5 mm
            // wide.
            if (creditorWidth == 0)
                creditorLeft = left;
            creditorWidth += c.width;
        }
        Element value = Element::label(QString::fromLatin1(c.name), {left, 0, c.width, 5}, {}).points(7);
        value.hasFrame = true;
        // Cell texts can take several lines; this carries each frame down to the bottom of the
        // band, so the frames of a row end level.
        value.toBandBottom = true;
        if (c.right)
            value.align = report::HAlign::Right;
        detail.add(value);
        left += c.width;
    }
    // Group frames are added once the widths are complete. A group without columns gets none, as
    // with group 2 in the legal register.
    for (int g = 1; g <= 2; ++g) {
        if (groupWidth[g] == 0)
            continue;
        Element e = Element::label(QString::fromLatin1(g == 1 ? "gObligation" : "gFinancial"),
                                   {groupLeft[g], 0, groupWidth[g], 6}, groups[g])
                        .points(6);
        e.hasFrame = true;
        e.align = report::HAlign::Center;
        header.add(e);
    }
    // The creditor frame fills the second level, from 6 to 12 mm, directly above the captions that
    // start at 12. The legal register has no such columns and skips it.
    if (creditorWidth > 0) {
        Element e =
            Element::label(u"gCreditor", {creditorLeft, 6, creditorWidth, 6}, QStringLiteral("реквізити кредитора"))
                .points(6);
        e.hasFrame = true;
        e.align = report::HAlign::Center;
        header.add(e);
    }
    r.columnHeader = std::move(header);
    r.detail = std::move(detail);
}

// The block takes 20 mm from `top`, and the summary band must be high enough for it: 3 + 20 in the
// financial band of 24 mm, 13 + 20 in the legal one of 36 mm. The names are taken from the
// settings when the report is declared, not during layout.
void signatures(report::Band &summary, const common::Settings &settings, double top)
{
    summary.add(Element::label(u"PBuh", {0, top, 90, 5}, settings.PBuh.trimmed()).points(8));
    summary.add(Element::label(u"Buh", {130, top, 60, 5}, settings.Buh.trimmed()).points(8));
    summary.add(Element::label(u"lBuhSign", {95, top + 5, 30, 4}, QStringLiteral("(підпис)")).points(7));
    summary.add(Element::label(u"lVik", {0, top + 11, 90, 5}, QStringLiteral("Виконавець")).points(8));
    summary.add(Element::label(u"Vik", {130, top + 11, 60, 5}, settings.Vik.trimmed()).points(8));
    summary.add(Element::label(u"lVikSign", {95, top + 16, 30, 4}, QStringLiteral("(підпис)")).points(7));
}

// An A4 page `left` mm from the edge, under the title of `kind`; returns the
// width between the margins in mm.
double setUpPage(report::Report &r, common::Tdm &dm, ObligationRegister kind, double left)
{
    r.page.margins = {left, 10, 5, 10};
    // 210 mm is the A4 width and 5 the right margin. The column widths have to fit into the rest:
    // the financial columns take 196.5 of 197 mm, the legal ones exactly 193 of 193, so widening
    // one there means narrowing another.
    const double width = 210 - left - 5;
    r.titleBand = titleBand(dm, kind, width);
    return width;
}

// The cells of a detail row both registers fill alike; the document number
// breaks after `numberWidth` characters.
void setObligationCells(report::PrintContext &context, int numberWidth)
{
    // Runs at the start of both detail callbacks, so both column lists must contain the six names
    // set here. The row number is the zero-based record number plus one.
    const report::Row &row = context.row();
    const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
    set(u"RecNo", QString::number(row.record() + 1));
    set(u"KEKV", trimmedField(row, u"KEKV"));
    set(u"DATEDOC", dateText(row, u"DATEDOC"));
    set(u"NDOC", printing::breakLongWord(trimmedField(row, u"NDOC"), numberWidth, 40));
    set(u"S", amountMask()(row.value(u"S")));
    set(u"SO", amountMask()(row.value(u"SO")));
}

// Declares the financial register on `r`: page and title, columns, the callback that fills each
// row, and the signatures. The caller still sets the rows and the page footer.
void declareFinancial(report::Report &r, common::Tdm &dm)
{
    // The returned width is not needed here, since no element of this register's own spans the
    // page.
    setUpPage(r, dm, ObligationRegister::Financial, 8);
    declareColumns(r,
                   {{"RecNo", 7, "№ з/п", 0},
                    {"KEKV", 8, "КЕКВ / ККК", 0},
                    {"DATEDOC", 13.5, "дата доку-мента", 1},
                    {"NDOC", 14, "номер документа", 1},
                    {"DATEDOCF", 13.5, "дата доку-мента", 2},
                    {"NDOCF", 14, "номер документа", 2},
                    {"S", 19.5, "сума (грн)", 2, false, true},
                    {"SO", 19.5, "у т.ч. попередня оплата", 2, false, true},
                    {"EDRPOUK", 17,
                     "код за ЄДРПОУ кредитора або реєстраційний номер облікової картки платника податків кредитора", 2,
                     true},
                    {"Account", 39.5, "номер рахунку в банку", 2, true},
                    {"FLAGS", 17, "Інфор-мація про обме-ження опри-люд-нення", 0},
                    {"Note", 14, "При-мітка", 0}},
                   34);
    r.detail.beforePrint = [](report::PrintContext &context) {
        const report::Row &row = context.row();
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        // Fills the cells common to both registers; the ones below exist only in the financial
        // one. Document numbers break after 22 characters here and after 28 in the wider legal
        // column.
        setObligationCells(context, 22);
        set(u"DATEDOCF", dateText(row, u"DATEDOCF"));
        set(u"NDOCF", printing::breakLongWord(trimmedField(row, u"NDOCF"), 22, 40));
        set(u"EDRPOUK", trimmedField(row, u"EDRPOUK"));
        // A non-zero MFOK decides for the pair of MFOK and NLSK, even if IBANK is filled: 123456
        // and 2600 print as "123456 2600". With MFOK zero or empty the IBAN is printed if it
        // passes IsIban, otherwise the cell stays blank.
        const QString mfok = number(row, u"MFOK");
        const QString ibank = trimmedField(row, u"IBANK");
        set(u"Account",
            mfok != QStringLiteral("0") ? mfok + QLatin1Char(' ') + trimmedField(row, u"NLSK")
                : common::IsIban(ibank) ? ibank
                                        : QString());
        // The second character is tested before the first, so "11" and "01" both print "ПД", "10"
        // prints "НО" and "00" nothing. mid() past the end gives an empty text, so a short or
        // empty field is no special case.
        const QString flags = trimmedField(row, u"FLAGS");
        set(u"FLAGS",
            flags.mid(1, 1) == QStringLiteral("1")       ? QStringLiteral("ПД")
                : flags.mid(0, 1) == QStringLiteral("1") ? QStringLiteral("НО")
                                                         : QString());
        // NOTE is read as a date here, while the legal register prints it as text. The cell joins
        // it with DATERZ; the comma appears only when both dates are there.
        QString note = dateText(row, u"NOTE");
        const QString daterz = dateText(row, u"DATERZ");
        if (!daterz.isEmpty())
            note += (note.isEmpty() ? QString() : QStringLiteral(", ")) + daterz;
        set(u"Note", note);
    };
    report::Band summary(u"summary", 24);
    signatures(summary, dm.settings, 3);
    r.summary = std::move(summary);
}

// Declares the legal register in the same steps as declareFinancial, with its own columns and a
// footnote above the signatures.
void declareLegal(report::Report &r, common::Tdm &dm)
{
    // Kept for the footnote, which runs across the whole width between the margins.
    const double width = setUpPage(r, dm, ObligationRegister::Legal, 12);
    declareColumns(r,
                   {{"RecNo", 7, "№ з/п", 0},
                    {"KEKV", 10, "КЕКВ / ККК", 0},
                    {"DATEDOC", 16, "дата документа", 1},
                    {"NDOC", 30, "номер документа", 1},
                    {"Term", 20, "строк дії договору", 1},
                    {"S", 22, "сума (грн.)  *", 1, false, true},
                    {"SO", 20, "попередня оплата (грн.)", 1, false, true},
                    {"OZNTN", 30, "інформація про закупівлі", 1},
                    {"NOTE", 38, "Примітка\r\nінші суттєві умови", 0}},
                   24);
    // Beyond the common cells this fills the term as three lines, DATEPOCH, a dash and DATETERM,
    // then the procurement text and the note.
    r.detail.beforePrint = [](report::PrintContext &context) {
        const report::Row &row = context.row();
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        setObligationCells(context, 28);
        set(u"Term", dateText(row, u"DATEPOCH") + QStringLiteral("\r\n-\r\n") + dateText(row, u"DATETERM"));
        set(u"OZNTN", trimmedField(row, u"OZNTN"));
        const QString note = trimmedField(row, u"NOTE");
        QString pieces;
        // Cuts the note into pieces of 25 characters with a space after each, so that even a long
        // unbroken word can wrap in the 38 mm column; the cut may fall inside a word. Sixty
        // characters give pieces of 25, 25 and 10, and an empty note gives an empty cell.
        for (qsizetype from = 0; from < note.size(); from += 25)
            pieces += note.mid(from, 25) + QLatin1Char(' ');
        set(u"NOTE", pieces);
    };
    // The footnote takes 1 to 9 mm and the signatures 13 to 33 mm of this band.
    report::Band summary(u"summary", 36);
    summary.add(
        Element::label(u"lFootnote", {0, 1, width, 8},
                       QStringLiteral("* Заповнюється розпорядниками (одержувачами) бюджетних коштів, якщо сума "
                                      "проставлена в договорі, за відсутності - сума проставляється розрахункова."))
            .points(7));
    signatures(summary, dm.settings, 13);
    r.summary = std::move(summary);
}

// Keeps load errors away from the callers: both kinds caught here end in a message and an early
// return, and no preview opens. Exceptions of other types pass through.
void printRegister(common::Tdm &dm, const QString &path, ObligationRegister kind, QWidget *parent)
{
    report::LaidOutDocument document;
    try {
        document = layOutObligationRegister(dm, path, kind);
    } catch (const dbf::DbfError &e) {
        // Only this branch adds the error's own text, which can tell the user what is wrong with
        // the DBF file.
        ui::messages().error(QStringLiteral("Неможливо загрузити файл\n помилкова структура або відсутній драйвер\n")
                             + e.message());
        return;
    } catch (const qz::Error &) {
        // Other errors, such as one for a missing required field, show the general text alone.
        ui::messages().error(QStringLiteral("Неможливо загрузити файл\n помилкова структура або відсутній драйвер"));
        return;
    }
    // An empty file yields a document without pages and opens nothing. The preview stands outside
    // the try block, so an error raised there is not reported as a failed load.
    if (!document.pages.empty())
        ui::showReportPreview(document, parent);
}

} // namespace

// Works in a fixed order: query the file, check its stored values, copy the rows into memory,
// check the fields, then declare and lay out the report. Errors are thrown to the caller.
report::LaidOutDocument layOutObligationRegister(common::Tdm &dm, const QString &path, ObligationRegister kind)
{
    const bool financial = kind == ObligationRegister::Financial;
    sql::Connection connection(QString(), sql::Connection::Access::ReadOnly);
    sql::Query query(&connection, financial ? QStringLiteral("qrSelR_FU1") : QStringLiteral("qrSelR_ZU1"));
    // Both statements end in "from", leaving the table to openFileQuery, which gets the path. The
    // legal query names its columns and so fails on a missing one; the financial query takes
    // whatever the file holds.
    documents::openFileQuery(connection, query, path,
                             financial ? QStringLiteral("SELECT *\n \n \n \nfrom") : kLegalSelect);
    // Opens the file a second time, directly as a DBF table, and checks it before any row is
    // copied.
    dbf::checkValuesReadable(dbf::DbfTable(path), financial ? QStringList() : kLegalFields);
    data::MemTable rows(query.name());
    sql::loadMemTable(query, rows);
    // Comes before the field check, so an empty financial file gives no pages even when it lacks
    // columns. It also spares the title callback from running without a row.
    if (rows.rowCount() == 0)
        return {};
    // Makes up for SELECT *: a missing column is reported here and does not end up as blank cells
    // in the print.
    if (financial)
        documents::requireFields(rows, kFinancialFields);

    report::Report r;
    r.title = financial ? QStringLiteral("Реєстр фінансових зобов\"язань") : QStringLiteral("Реєстр зобов\"язань");
    // `rows` is a local that lives until layOut below has returned, so the source can be read
    // throughout the layout.
    r.setRows(sql::rowSourceOf(rows));
    if (financial)
        declareFinancial(r, dm);
    else
        declareLegal(r, dm);
    // The page number ends at 190 mm, inside the narrower legal width of 193 mm, so one position
    // serves both registers.
    r.pageFooter = report::pageNumberFooter(u"Page", {150, 0, 40, 5}, report::HAlign::Right);
    // The title and detail callbacks run within this call; until then the value elements have no
    // text.
    return report::layOut(r);
}

// Entry point for the financial register; PrintR_Z below is its legal counterpart. They differ
// only in the kind passed on, which selects query, checks, columns and wording.
void PrintR_F(common::Tdm &dm, const QString &path, QWidget *parent)
{
    printRegister(dm, path, ObligationRegister::Financial, parent);
}

void PrintR_Z(common::Tdm &dm, const QString &path, QWidget *parent)
{
    printRegister(dm, path, ObligationRegister::Legal, parent);
}

} // namespace payment_documents
