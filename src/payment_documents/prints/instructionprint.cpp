/*
 * Lays out payment instructions as a report and shows the preview. Rows come from the stored
 * QZ.dbf or from an exchange file, are loaded into a memory table and go through layOutRows, which
 * checks the fields and builds one or two copies per row. Names of payee banks are looked up in
 * BNK over the data module's first connection, whichever source the rows have. The form, one copy
 * or two, also decides which account fields are read. The Print functions show a qz::Error as a
 * message, while the layOut functions let it through to their caller.
 */
#include "payment_documents/prints/instructionprint.h"

#include "common/amounts.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "platform/core/error.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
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

#include <optional>

namespace payment_documents {

namespace {

using report::Element;

// Printed as the payer's bank on every copy, and as the payee's bank for the two codes singled out
// in bankName.
const QString kAuthority = QStringLiteral("Тарвель");
constexpr int kWordsLineLength = 70;
// The purpose parts are C140: the SQL layer gives them right-trimmed, so a
// blank at the end of a part is put back before the parts are joined.
constexpr int kPurposePartWidth = 140;
constexpr double kWidth = 190; // mm between the margins
// Labels take 68 mm on the left, which leaves 190 - 68 = 122 mm for the values.
constexpr double kLabelWidth = 68;

// The fields every form prints; the accounts come on top of these.
const QStringList kPrintedFields = {
    QStringLiteral("ND"),     QStringLiteral("DA"),       QStringLiteral("NAMER"),    QStringLiteral("KOKPOR"),
    QStringLiteral("UNAM_A"), QStringLiteral("UID_A"),    QStringLiteral("S"),        QStringLiteral("POLUT"),
    QStringLiteral("KOKPO"),  QStringLiteral("UNAM_B"),   QStringLiteral("UID_B"),    QStringLiteral("MFO"),
    QStringLiteral("NAZ"),    QStringLiteral("NAZ1"),     QStringLiteral("NAZ2"),     QStringLiteral("ADMZNE"),
    QStringLiteral("CERTID"), QStringLiteral("ADDTLINF"), QStringLiteral("CTGYDTLS"), QStringLiteral("TAXAMT"),
    QStringLiteral("PRM1"),
};

// The text is returned untrimmed; callers trim where blanks would matter.
QString text(const report::Row &row, QStringView field)
{
    return row.value(field).toString();
}

// The payee bank's code: MFO when above 0, else characters 5 to 10 of the
// payee account; none when they are no number.
std::optional<qint64> bankCode(const report::Row &row, InstructionForm form)
{
    const qint64 mfo = row.value(u"MFO").toLongLong();
    // A missing or non-numeric MFO converts to 0 and so falls through to the account.
    if (mfo > 0)
        return mfo;
    const auto codeIn = [](const QString &account) -> std::optional<qint64> {
        bool ok = false;
        // mid(4, 6) skips four characters: "UA123456780000" gives "345678". An account that is too
        // short or holds letters there fails the conversion and yields no code.
        const qint64 code = account.mid(4, 6).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(code) : std::nullopt;
    };
    // The one-copy form tries IBANK and goes on to NLSK when no number is found in it. The
    // two-copy form below reads just one field, IBANK if the row has it, else NLSK.
    if (form == InstructionForm::OneCopy) {
        if (row.has(u"IBANK")) {
            if (const std::optional<qint64> code = codeIn(text(row, u"IBANK")))
                return code;
        }
        return codeIn(text(row, u"NLSK"));
    }
    return codeIn(text(row, row.has(u"IBANK") ? u"IBANK" : u"NLSK"));
}

// Gives the name to print for a bank code. No code, or a code absent from BNK, yields 38 blanks.
// The one query is reused for every row with a new parameter.
QString bankName(sql::Query &qrSelR_BNK, std::optional<qint64> code)
{
    const QString none(38, QLatin1Char(' '));
    if (!code)
        return none;
    qrSelR_BNK.setParameter(u"MFO", *code);
    qrSelR_BNK.open();
    if (qrSelR_BNK.isEmpty())
        return none;
    const qint64 found = qrSelR_BNK.value(u"MFO").toLongLong();
    // For these two codes the fixed name is printed instead of the one stored in BNK.
    if (found == 820172 || found == 899998)
        return kAuthority;
    return common::FixUkrLetters(qrSelR_BNK.value(u"NAZ").toString());
}

// Cuts the sum in words every 70 characters, even inside a word: 150 characters become lines of
// 70, 70 and 10. The "Words" element has wrapping switched off and relies on these breaks.
QString wordsOf(data::Money sum)
{
    const QString words = common::MoneyToWords(sum);
    QStringList lines;
    for (qsizetype from = 0; from < words.size(); from += kWordsLineLength)
        lines << words.mid(from, kWordsLineLength);
    return lines.join(QStringLiteral("\r\n"));
}

// Joins the three purpose parts and, when there is any structured detail, adds a block below them.
QString purposeOf(const report::Row &row)
{
    // If NAZ ended in a blank at position 140, it arrives with 139 characters; padding restores
    // the blank, and the last word does not run into NAZ1. The last part needs no padding, and the
    // final trim removes what is left over at the ends.
    QString purpose = (text(row, u"NAZ").leftJustified(kPurposePartWidth)
                       + text(row, u"NAZ1").leftJustified(kPurposePartWidth) + text(row, u"NAZ2"))
                          .trimmed();
    const QString admzne = text(row, u"ADMZNE").trimmed();
    const QString certid = text(row, u"CERTID").trimmed();
    const QString addtlinf = text(row, u"ADDTLINF").trimmed();
    const QString ctgydtls = text(row, u"CTGYDTLS").trimmed();
    const data::Money tax = documents::moneyOf(row.value(u"TAXAMT"));
    // The block is left out when all four texts are blank and the tax is zero. One filled detail
    // is enough to print it whole, with the other labels standing without a value.
    if (admzne.isEmpty() && certid.isEmpty() && addtlinf.isEmpty() && ctgydtls.isEmpty() && tax.isZero())
        return purpose;
    const QStringList block = {
        QStringLiteral("Структуроване призначення:"),
        QStringLiteral(" Адміністративно-територіальна зона: ") + admzne,
        QStringLiteral(" Код виду сплати: ") + certid,
        QStringLiteral(" Додаткова інформація запису: ") + addtlinf,
        QStringLiteral(" Номер рахунку: ") + ctgydtls,
        QStringLiteral(" Сума податку: ") + data::NumberFormat::parse(u"#,##0.00").apply(tax),
    };
    return purpose + QStringLiteral("\r\n") + block.join(QStringLiteral("\r\n"));
}

// The name a saved copy is offered under: the form's with the number and
// date of its instruction, or of its first and its last.
QString fileNameOf(const data::MemTable &rows)
{
    // Needs a row to exist; layOutRows returns before this point when there are none.
    const auto numbered = [&rows](int row) {
        return QStringLiteral("№ %1 від %2")
            .arg(rows.value(row, u"ND").toString().trimmed(), data::dottedDate(rows.value(row, u"DA").toDate()));
    };
    QString name = QStringLiteral("Платіжна інструкція ") + numbered(0);
    // Numbers 12 to 15 give "№ 12 від ... - № 15 від ...", while a single instruction has no
    // second part. First and last mean the order of the rows, not the smallest and largest number.
    if (rows.rowCount() > 1)
        name += QStringLiteral(" - ") + numbered(rows.rowCount() - 1);
    return name;
}

// One copy: the heading (labels left, values right, each line under the
// value above it), purpose, signatures and separator bands.
struct CopyBands {
    report::Band heading, purpose, signatures, separator;
};

// Builds the bands of one copy without any row data. The suffix goes into the band names,
// "purpose" and "purpose2", because the elements inside carry the same names in both copies and
// can be told apart just by their band.
CopyBands copyBands(const QString &suffix)
{
    CopyBands copy{report::Band(QStringLiteral("heading") + suffix, 30),
                   report::Band(QStringLiteral("purpose") + suffix, 6),
                   report::Band(QStringLiteral("signatures") + suffix, 14),
                   report::Band(QStringLiteral("separator") + suffix, 4)};
    report::Band &h = copy.heading;
    // The heading and the number read as one line: no room kept between them.
    Element title = Element::label(u"lTitle", {30, 0, 95, 6}, QStringLiteral("ПЛАТІЖНА ІНСТРУКЦІЯ №")).points(11);
    title.font.bold = true;
    title.align = report::HAlign::Right;
    title.padding = 0;
    h.add(title);
    Element nd = Element::label(u"ND", {127, 0, 50, 6}, {}).points(11);
    nd.font.bold = true;
    nd.padding = 0;
    h.add(nd);
    Element date = Element::label(u"DateLine", {30, 6, 130, 5}, {}).points(9);
    date.align = report::HAlign::Center;
    h.add(date);
    Element made = Element::label(u"lDateMade", {30, 11, 130, 4}, QStringLiteral("(дата складання)")).points(7);
    made.align = report::HAlign::Center;
    h.add(made);
    h.add(Element::label(u"lReceived", {0, 16, 35, 5}, QStringLiteral("Дата отримання")).points(8));
    h.add(Element::label(u"lReceivedBlank", {35, 16, 55, 5}, QStringLiteral("___ _________20___ року")).points(8));
    h.add(Element::label(u"lValued", {100, 16, 35, 5}, QStringLiteral("Дата валютування")).points(8));
    h.add(Element::label(u"lValuedBlank", {135, 16, 55, 5}, QStringLiteral("___ _________20___ року")).points(8));

    struct Line {
        const char *label;
        const char *caption;
        const char *value;
    };
    // The third name of a line is the element that fillCopy sets by name. A renamed value here
    // must be renamed there too; PayerBank is the exception, being filled once below.
    static const Line lines[] = {
        {"lPayer", "Платник ", "NAMER"},
        {"lPayerCode", "Код платника", "KOKPOR"},
        {"lPayerAccount", "Рахунок платника", "AccountA"},
        {"lActualPayer", "Фактичний платник", "UNAM_A"},
        {"lActualPayerCode", "Код фактичного платника", "UID_A"},
        {"lPayerBank", "Надавач платіжних послуг платника", "PayerBank"},
        {"lSum", "Сума", "Sum"},
        {"lPayee", "Отримувач", "POLUT"},
        {"lPayeeCode", "Код отримувача", "KOKPO"},
        {"lPayeeAccount", "Рахунок отримувача", "AccountK"},
        {"lActualPayee", "Фактичний отримувач", "UNAM_B"},
        {"lActualPayeeCode", "Код фактичного отримувача", "UID_B"},
        {"lPayeeBank", "Надавач платіжних послуг отримувача", "PayeeBank"},
        {"lWords", "Сума словами:", "Words"},
    };
    // Name of the value in the previous line; empty for the first line, which keeps its fixed top
    // of 23 mm.
    QString above;
    for (const Line &line : lines) {
        Element label =
            Element::label(QString::fromLatin1(line.label), {0, 23, kLabelWidth, 5}, QString::fromUtf8(line.caption))
                .points(8);
        Element value =
            Element::label(QString::fromLatin1(line.value), {kLabelWidth, 23, kWidth - kLabelWidth, 5}, {}).points(9);
        // Every line is created at the same top and gets its real place from this link. Label and
        // value both hang 0.5 mm under the previous value, so a long name that grows to several
        // lines pushes down all that follows.
        if (!above.isEmpty()) {
            label.below = value.below = above;
            label.gap = value.gap = 0.5;
        }
        if (QLatin1String(line.value) == QLatin1String("Words"))
            value.wordWrap = false; // broken into lines of 70 already
        if (QLatin1String(line.value) == QLatin1String("Sum"))
            value.font.bold = true;
        h.add(label);
        h.add(value);
        above = value.name;
    }
    // The same for every row, so it is set here and not in fillCopy. The element must already have
    // been added by the loop.
    h.element(u"PayerBank").text = kAuthority;
    // Together with the same flag on the purpose band, this keeps heading, purpose and signatures
    // of a copy from being parted by a page break.
    h.keepWithNext = true;

    copy.purpose.add(Element::label(u"lPurpose", {0, 1, 35, 5}, QStringLiteral("Призначення платежу ")).points(8));
    copy.purpose.add(Element::label(u"Purpose", {35, 1, kWidth - 35, 5}, {}).points(9));
    copy.purpose.keepWithNext = true;

    report::Band &s = copy.signatures;
    s.add(Element::label(u"lDr", {0, 1, 8, 5}, QStringLiteral("ДР")).points(8));
    s.add(Element::label(u"PRM1", {8, 1, 40, 5}, {}).points(9));
    s.add(Element::label(u"lStamp", {55, 1, 35, 5}, QStringLiteral("М.П. платника")).points(8));
    s.add(Element::label(u"lSignatures", {95, 1, 45, 5}, QStringLiteral("Підписи платника")).points(8));
    s.add(Element::label(u"lExecuted", {0, 7, 30, 5}, QStringLiteral("Дата виконання")).points(8));
    s.add(Element::label(u"lExecutedBlank", {30, 7, 60, 5}, QStringLiteral("___  __________20___року")).points(8));

    // Runs across the full width in the middle of a band 4 mm high.
    copy.separator.add(Element::line(u"Separator", QLineF(0, 2, kWidth, 2)));
    return copy;
}

// Fills the texts of one copy's bands from the row, as its heading prints.
report::BeforePrint fillCopy(sql::Query &qrSelR_BNK, InstructionForm form, const QString &suffix)
{
    // The query is captured by reference, so it must outlive the layout; layOutRows keeps it as a
    // local until layOut has returned. Form and suffix are copied, since the suffix is local to
    // the loop that calls this.
    return [&qrSelR_BNK, form, suffix](report::PrintContext &context) {
        const report::Row &row = context.row();
        const bool oneCopy = form == InstructionForm::OneCopy;
        const data::Money sum = documents::moneyOf(row.value(u"S"));
        // Sets texts in the heading. The account fields chosen below, IBANA or NLSA and IBANK or
        // NLSK, must be the ones layOutRows has required for the same form.
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        set(u"ND", text(row, u"ND").trimmed());
        set(u"DateLine",
            documents::dateLine(row.value(u"DA").toDate(), QStringLiteral("від "), QStringLiteral(" року")));
        set(u"NAMER", text(row, u"NAMER"));
        set(u"KOKPOR", text(row, u"KOKPOR"));
        set(u"AccountA", text(row, oneCopy || row.has(u"IBANA") ? u"IBANA" : u"NLSA"));
        set(u"UNAM_A", text(row, u"UNAM_A"));
        set(u"UID_A", text(row, u"UID_A"));
        set(u"Sum", data::NumberFormat::parse(u"#,##0.00").setDecimalComma(true).apply(sum));
        set(u"POLUT", text(row, u"POLUT"));
        set(u"KOKPO", text(row, u"KOKPO"));
        set(u"AccountK", text(row, oneCopy || row.has(u"IBANK") ? u"IBANK" : u"NLSK"));
        set(u"UNAM_B", text(row, u"UNAM_B"));
        set(u"UID_B", text(row, u"UID_B"));
        set(u"PayeeBank", bankName(qrSelR_BNK, bankCode(row, form)));
        set(u"Words", wordsOf(sum));
        // The purpose and signature bands are children printed after the heading, so their texts
        // can be filled from here. They are reached by their suffixed names; without the suffix
        // the second copy would write into the bands of the first.
        context.bandNamed(QStringLiteral("purpose") + suffix).element(u"Purpose").text = purposeOf(row);
        context.bandNamed(QStringLiteral("signatures") + suffix).element(u"PRM1").text = text(row, u"PRM1");
    };
}

// Common end of both routes, stored rows and file rows. No rows give an empty document, for which
// preview opens nothing.
report::LaidOutDocument layOutRows(common::Tdm &dm, data::MemTable &rows, InstructionForm form)
{
    if (rows.rowCount() == 0)
        return {};
    QStringList needed = kPrintedFields;
    // One copy insists on IBANA and IBANK. Two copies accept the older pair: a table lacking IBANA
    // must have NLSA, and one lacking IBANK must have NLSK, each decided on its own.
    if (form == InstructionForm::OneCopy)
        needed << QStringLiteral("IBANA") << QStringLiteral("IBANK");
    else
        needed << (rows.fieldIndex(u"IBANA") >= 0 ? QStringLiteral("IBANA") : QStringLiteral("NLSA"))
               << (rows.fieldIndex(u"IBANK") >= 0 ? QStringLiteral("IBANK") : QStringLiteral("NLSK"));
    // Checked before anything is built, so a table of the wrong shape is turned down here and not
    // while a band is being filled.
    documents::requireFields(rows, needed);

    sql::Query qrSelR_BNK(&dm.ADOConnection1, QStringLiteral("qrSelR_BNK"));
    qrSelR_BNK.setSql(QStringLiteral(R"(Select * from "BNK" where MFO =:MFO)"));
    // The parameter is typed before its first use; bankName then sets its value and opens the
    // query for each copy printed.
    qrSelR_BNK.setParameterType(u"MFO", sql::Query::ParameterType::Integer);

    report::Report r;
    r.title = QStringLiteral("Платіжна інструкція");
    r.fileName = fileNameOf(rows);
    r.setRows(sql::rowSourceOf(rows));
    const int copies = form == InstructionForm::TwoCopies ? 2 : 1;
    for (int copy = 1; copy <= copies; ++copy) {
        // The first copy has no suffix, the second has "2", giving "heading" and "heading2".
        const QString suffix = copy == 1 ? QString() : QString::number(copy);
        CopyBands bands = copyBands(suffix);
        bands.heading.beforePrint = fillCopy(qrSelR_BNK, form, suffix);
        // A report has one detail band per row, so the heading of the first copy becomes that band
        // and the rest are its children in printing order. One copy has 3 children; two copies
        // have 3 + 4 = 7. The first pass must come first, as it replaces the detail band that the
        // others are added to.
        if (copy == 1) {
            r.detail = std::move(bands.heading);
        } else {
            r.detail.addChild(std::move(bands.heading));
        }
        r.detail.addChild(std::move(bands.purpose));
        r.detail.addChild(std::move(bands.signatures));
        r.detail.addChild(std::move(bands.separator));
    }
    // The layout is finished here, while the query and the rows it reads are still alive.
    return report::layOut(r);
}

void preview(const report::LaidOutDocument &document, QWidget *parent)
{
    if (!document.pages.empty())
        ui::showReportPreview(document, parent);
}

void printFile(common::Tdm &dm, const QString &path, InstructionForm form, QWidget *parent)
{
    try {
        preview(layOutInstructionFile(dm, path, form), parent);
    } catch (const qz::Error &e) {
        ui::messages().error(e.message());
    }
}

} // namespace

// Loads the whole result into memory first, because the field check, the row count and the file
// name, which needs the first and the last row, all work on the table.
report::LaidOutDocument layOutInstructions(common::Tdm &dm, sql::Query &query, InstructionForm form)
{
    data::MemTable rows(QStringLiteral("qrSelR_ZP1"));
    sql::loadMemTable(query, rows);
    return layOutRows(dm, rows, form);
}

report::LaidOutDocument layOutInstructionFile(common::Tdm &dm, const QString &path, InstructionForm form)
{
    // The file gets a read-only connection of its own, separate from those of the data module, and
    // it ends with this function.
    sql::Connection connection(QString(), sql::Connection::Access::ReadOnly);
    sql::Query qrSelR_ZP1(&connection, QStringLiteral("qrSelR_ZP1"));
    documents::openFileQuery(connection, qrSelR_ZP1, path, QStringLiteral("SELECT *  from"));
    // The values are checked on the DBF itself, before the query's rows are loaded and laid out.
    dbf::checkValuesReadable(dbf::DbfTable(path));
    return layOutInstructions(dm, qrSelR_ZP1, form);
}

void PrintR_ZPD(common::Tdm &dm, const QString &nd, const QString &nlsa, const QDate &da, QWidget *parent)
{
    try {
        // The date keeps a same-numbered instruction of another year out.
        sql::Query qrSelR_ZP1(&dm.ADOConnection2, QStringLiteral("qrSelR_ZP1"));
        // Rows with OP equal to 3 are left out. Number, account and date must all match, and if
        // several rows do, they are all printed.
        qrSelR_ZP1.setSql(
            QStringLiteral(R"(SELECT *  from "QZ.dbf" where ND =:ND and Nlsa =:Nlsa and DA =:DA and OP<>3)"));
        qrSelR_ZP1.setParameter(u"ND", nd);
        qrSelR_ZP1.setParameter(u"Nlsa", nlsa);
        qrSelR_ZP1.setParameter(u"DA", da);
        preview(layOutInstructions(dm, qrSelR_ZP1, InstructionForm::TwoCopies), parent);
    } catch (const qz::Error &e) {
        ui::messages().error(e.message());
    }
}

void PrintR_ZPD(DocumentRegister &reg, QWidget *parent)
{
    // Takes just the key from the register's current row; the instruction itself is read again
    // from QZ.dbf, so the print shows what is stored there. Without a current row nothing happens.
    const data::MemTable &rows = reg.dm().dxMemR_ZP;
    if (rows.currentRow() < 0)
        return;
    PrintR_ZPD(reg.dm(), rows.fieldValue(u"ND").toString(), rows.fieldValue(u"NLSA").toString(),
               rows.fieldValue(u"DA").toDate(), parent);
}

void PrintR_ZPDFile(common::Tdm &dm, const QString &path, QWidget *parent)
{
    // Differs from PrintR_ZPDFile1 in the form alone, which sets the number of copies and the
    // account fields required from the file.
    printFile(dm, path, InstructionForm::TwoCopies, parent);
}

void PrintR_ZPDFile1(common::Tdm &dm, const QString &path, QWidget *parent)
{
    printFile(dm, path, InstructionForm::OneCopy, parent);
}

} // namespace payment_documents
