/*
 * Fills a spreadsheet template with query records and variable values, then hands the workbook to
 * the user. Build picks a sheet with takeSheet, runs fillSheet on it, or on sheet after sheet when
 * none was chosen, sets the workbook names and ends with Finish, which releases what Options does
 * not keep. The state lives in Private and survives between builds as far as Options says.
 * Messages go through LogMessage, which may throw SilentAbort; the inner steps pass that on, and
 * Build and Finish swallow it.
 */
#include "excel_reports/texcelreport.h"

#include "excel_reports/openarrayproxy.h"
#include "excel_reports/queryinjectionlist.h"
#include "excel_reports/reportoutput.h"
#include "excel_reports/routines.h"
#include "excel_reports/sheetfilling_p.h"
#include "excel_reports/warnmanager.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/sql/sqlerror.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <optional>

namespace excel_reports {

namespace {

// Indexed by ReservedName, so the order here has to follow that enum. A leading "^" marks an entry
// that fillVariables skips because it names no cells.
constexpr std::array<const char16_t *, 10> kReservedNames = {
    u"Data",
    u"Date",
    u"^PageSetup_CenterHeader",
    u"^PageSetup_CenterFooter",
    u"Meta_Query",
    u"Meta_Delete",
    u"Meta_ConnStr",
    u"Meta_Col1Mis",
    u"Meta_AutoNum",
    u"NN",
};

// Stages of the messages, as the log lists them.
enum Stage {
    stTemplate = 0,
    stSheet = 1,
    stBuild = 2,
    stConnStr = 3,
    stConnection = 4,
    stQuery = 5,
    stDelete = 6,
    stDataSet = 7,
    stBand = 8,
    stData = 9,
    stVariable = 10,
    stForbidden = 11,
    stFinish = 12,
    stRename = 13,
};

const QString kCrLf = QStringLiteral("\r\n");
const QString kEngineName = QStringLiteral("Ларимена (QZ): звіт за шаблоном");

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString reserved(ReservedName name)
{
    return ReservedNameText(name);
}

// A template named "Urzb.xlt" is kept as "Urzb.xltx"; both are found in any
// letter case. Empty when there is no such file.
QString resolveTemplate(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString candidate = path;
    if (candidate.endsWith(QLatin1String(".xlt"), Qt::CaseInsensitive))
        candidate += QLatin1Char('x');
    candidate = qz::resolvePath(candidate);
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

} // namespace

QString ReservedNameText(ReservedName name)
{
    return QString::fromUtf16(kReservedNames[size_t(name)]);
}

// A workbook the report let go of, waiting to be handed to the user.
struct ReleasedBook {
    xlsx::Workbook book;
    QString baseName;
    QString savedAs; // the file it was saved as, or empty
};

// Holds the state of one report and the steps Build and Finish call. Objects from the caller are
// kept as plain pointers and must live as long as they are set here.
class TExcelReport::Private {
public:
    TExcelReport &q;
    std::shared_ptr<IWarnManager> log;
    TQueryInjectionList forbidden;

    sql::RowSource *dataSet = nullptr;
    std::unique_ptr<sql::RowSource> adapter; // over a caller's table or query
    std::unique_ptr<sql::Query> ownQuery;    // from the stored SQL
    bool ownDataSet = false;                 // dataSet reads ownQuery
    QString queryText;
    sql::Connection *connection = nullptr;
    std::unique_ptr<sql::Connection> ownConnection; // over the stored folder
    QString connStr;

    QString templateFile;
    std::optional<xlsx::Workbook> book;
    QString baseName; // of the template: the file names and contexts
    std::vector<ReleasedBook> released;
    bool holdsBooks = false; // stands for the spreadsheet application the report started
    int sheet = -1;          // the current sheet, from 0; -1 for none
    int sheetNumber = 0;
    // Set by takeSheet when nothing narrows the build to one sheet; each sheet is then filled from
    // its own stored query.
    bool allSheets = false;
    QString context;

    std::vector<std::pair<QString, TOpenArrayProxy>> variables;

    explicit Private(TExcelReport &report)
        : q(report)
    {
    }

    // Errors in a single-sheet build carry wmnrContinueAbort; in a run over all sheets they carry
    // no flags.
    int stopFlags() const { return allSheets ? 0 : int(wmnrContinueAbort); }
    QString bookName() const { return baseName.isEmpty() ? QStringLiteral("Книга1") : baseName; }
    xlsx::Sheet currentSheet() { return book->sheet(sheet); }

    void forgetDataSet()
    {
        // The order matters: the adapter reads ownQuery, so it goes before the query does, and the
        // pointer to the adapter goes before both.
        dataSet = nullptr;
        adapter.reset();
        ownQuery.reset();
        ownDataSet = false;
    }

    const TOpenArrayProxy *variable(const QString &name) const
    {
        for (const auto &[key, values] : variables) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return &values;
        }
        return nullptr;
    }

    // The text a name holds, trimmed: a text constant, or the first cell of
    // the box it refers to on the current sheet. The name is deleted. None
    // when there is no such name or it refers elsewhere.
    std::optional<QString> takeNameValue(const QString &name)
    {
        const std::optional<xlsx::Name> entry = book->lookUpName(name, sheet);
        if (!entry)
            return std::nullopt;
        QString text;
        const QString &formula = entry->refersTo;
        // Doubled quotes inside a text constant stand for one: the stored form "a ""b""" is read
        // as a "b".
        if (formula.size() >= 2 && formula.startsWith(QLatin1Char('"')) && formula.endsWith(QLatin1Char('"'))) {
            text = formula.mid(1, formula.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        } else {
            const std::optional<NamedBox> box = namedBox(*book, name, sheet);
            if (!box)
                return std::nullopt;
            text = currentSheet().cell(box->range.first).text;
        }
        // Removed in the scope it was found in, so a sheet-local name goes without touching a
        // workbook name of the same spelling.
        book->removeName(entry->name, entry->sheet);
        return text.trimmed();
    }

    void takeSheet();
    bool prepareData();
    void deleteMetaRange();
    void writeData();
    void fillVariables();
    void fillPageSetup();
    void renameSheet();
    void setWorkbookNames();
    void fillSheet();
    void releaseBooks();
};

// Makes sure a workbook is loaded and sets `sheet`. TemplateSheet goes first, then SheetName, then
// the sheet number, and with none of them the first sheet. A failure is logged; it ends the build
// when there is no workbook or the sheet number is 1, and otherwise an added empty sheet takes the
// place of the missing one.
void TExcelReport::Private::takeSheet()
{
    QString which;
    try {
        if (!book) {
            holdsBooks = true;
            const QString path = resolveTemplate(templateFile);
            baseName = templateFile.isEmpty() ? QString() : QFileInfo(templateFile).completeBaseName();
            // A missing file is only a warning: unless LogMessage throws, the build goes on with a
            // blank workbook named after the template.
            if (!templateFile.isEmpty() && path.isEmpty())
                q.LogMessage(wkWarning, stTemplate, 0, QString(),
                             QStringLiteral("Файл шаблону не знайдено") + kCrLf
                                 + QDir::toNativeSeparators(templateFile));
            book = path.isEmpty() ? xlsx::Workbook::blank() : xlsx::Workbook::open(path);
        }
        allSheets = false;
        const QVariant &templateSheet = q.TemplateSheet;
        const bool copyTemplate = templateSheet.isValid() && !templateSheet.toString().isEmpty()
            && templateSheet.toString() != QLatin1String("0");
        if (copyTemplate) {
            which = QStringLiteral("TemplateSheet");
            sheet = copyOfSheet(*book, templateSheet);
        } else if (!q.SheetName.isEmpty()) {
            which = q.SheetName;
            sheet = sheetNamed(*book, q.SheetName);
        } else if (sheetNumber < 1) {
            which = QStringLiteral("Sheet1");
            sheetNumber = 1;
            sheet = 0;
            // Going through all sheets needs a workbook of two or more and neither a data set nor
            // query text at hand, as those serve a single sheet.
            allSheets = !dataSet && queryText.isEmpty() && book->sheetCount() >= 2;
        } else {
            which = QString::number(sheetNumber);
            // Called only for the error it throws when there is no such sheet, before `sheet` is
            // changed.
            book->sheet(sheetNumber - 1);
            sheet = sheetNumber - 1;
        }
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        q.LogMessage(wkError, stSheet, 0, bookName() + QLatin1Char('!') + which, errorText(e));
        if (sheetNumber == 1 || !book)
            throw SilentAbort();
        sheet = addSheet(*book);
    }
}

// Step of the stored SQL: the query text and the connection it runs on,
// and the data set over it. False when there are no data to write.
bool TExcelReport::Private::prepareData()
{
    if (queryText.isEmpty()) {
        const std::optional<QString> text = takeNameValue(reserved(ReservedName::MetaQuery));
        if (!text) {
            // In a run over all sheets a sheet without a query is normal and passes silently; for
            // a single sheet the missing query is reported further down.
            if (allSheets)
                return false;
        } else if (const int index = forbidden.Check(*text); index >= 0) {
            q.LogMessage(wkWarning, stForbidden, stopFlags(), context,
                         QStringLiteral("Неприпустимий оператор: ") + forbidden.word(index) + kCrLf
                             + QStringLiteral(". File = ") + kCrLf + templateFile);
            return false;
        } else if (text->isEmpty()) {
            q.LogMessage(wkError, stQuery, stopFlags(), context,
                         reserved(ReservedName::MetaQuery) + QStringLiteral(" is empty. File = ") + kCrLf
                             + templateFile);
            return false;
        } else {
            queryText = *text;
            forgetDataSet();
        }
    }
    if (!connection && !(q.Switches & ersNoConnStr) && connStr.isEmpty()) {
        if (const std::optional<QString> text = takeNameValue(reserved(ReservedName::MetaConnStr))) {
            if (text->isEmpty()) {
                q.LogMessage(wkError, stConnStr, stopFlags(), context,
                             reserved(ReservedName::MetaConnStr) + QStringLiteral(" is empty. File = ") + kCrLf
                                 + templateFile);
                return false;
            }
            connStr = *text;
            // A connection over an earlier folder must go, or the new text would never be used.
            ownConnection.reset();
        }
    }
    if (!connection && !ownConnection) {
        if (connStr.isEmpty()) {
            if (allSheets && queryText.isEmpty())
                return false;
            q.LogMessage(wkError, stConnStr, stopFlags(), context,
                         QStringLiteral("Connection information don't set. (") + reserved(ReservedName::MetaConnStr)
                             + QLatin1Char(')'));
            return false;
        }
        // Only a folder, read only: the stored SQL never writes.
        ownConnection = std::make_unique<sql::Connection>(connStr, sql::Connection::Access::ReadOnly);
    }
    sql::Connection *on = connection ? connection : ownConnection.get();
    if (!on->isOpen()) {
        try {
            on->open();
        } catch (const qz::Error &e) {
            q.LogMessage(wkError, stConnection, stopFlags(), context, errorText(e));
            return false;
        }
    }
    if (!dataSet) {
        if (queryText.isEmpty()) {
            if (!allSheets)
                q.LogMessage(wkError, stQuery, 0, context,
                             reserved(ReservedName::MetaQuery) + QStringLiteral(" not found. File = ") + kCrLf
                                 + templateFile);
            return false;
        }
        // The query must outlive the adapter made over it, which is why both are members. Opening
        // it is left to writeData.
        ownQuery = std::make_unique<sql::Query>(on, reserved(ReservedName::MetaQuery));
        ownQuery->setSql(queryText);
        ownQuery->setReadOnly(true);
        adapter = sql::rowSourceOf(*ownQuery);
        dataSet = adapter.get();
        ownDataSet = true;
    }
    return true;
}

// Removes the cells that only served to describe the report. It runs after prepareData, because
// the stored query and folder may lie inside the box being deleted. Without the name Meta_Delete
// the switches stay as they are; with it they are set afresh from the names Meta_Col1Mis and
// Meta_AutoNum.
void TExcelReport::Private::deleteMetaRange()
{
    try {
        const std::optional<NamedBox> box = namedBox(*book, reserved(ReservedName::MetaDelete), sheet);
        if (!box)
            return;
        // Both bits are cleared first, so a sheet with this box does not inherit the setting of
        // the sheet before it.
        q.Switches &= ~(ersCol1Mis | ersAutoNum);
        for (const auto &[name, bit] :
             {std::pair{ReservedName::MetaCol1Mis, ersCol1Mis}, std::pair{ReservedName::MetaAutoNum, ersAutoNum}}) {
            if (const auto found = book->lookUpName(reserved(name), sheet)) {
                q.Switches |= bit;
                book->removeName(found->name, found->sheet);
            }
        }
        currentSheet().deleteRange(box->range);
        book->removeName(box->name, box->scope);
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        q.LogMessage(wkWarning, stDelete, 0, context, errorText(e));
    }
}

// Opens the data set if needed, makes room with placeBand, works out the field for each column and
// writes the records. An empty result returns before the band is touched, so it stays as the
// template has it.
void TExcelReport::Private::writeData()
{
    bool openedHere = false;
    try {
        // Remembered for the rewind at the end: a source that was already open may be in use by
        // the caller, while one opened here is not moved back.
        openedHere = dataSet->openIfClosed();
    } catch (const sql::RefusedStatementError &e) {
        q.LogMessage(wkWarning, stForbidden, stopFlags(), context,
                     QStringLiteral("Неприпустимий оператор: ") + e.word() + kCrLf + QStringLiteral(". File = ") + kCrLf
                         + templateFile);
        return;
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        q.LogMessage(wkError, stDataSet, stopFlags(), context, errorText(e));
        return;
    }
    const int records = dataSet->recordCount();
    const int fields = dataSet->fieldCount();
    if (records < 1 || fields < 1)
        return;
    xlsx::Sheet target = currentSheet();
    BandPlacement band = placeBand(*book, sheet, records, fields, !(q.Switches & ersKeepDataName),
                                   [this](const QString &text) { q.LogMessage(wkWarning, stBand, 0, context, text); });

    std::vector<int> columns; // the field of each column; -1 for an empty one
    // With NN holding Name/NIL//Sum, the columns become the index of Name, -1, -1 and the index of
    // Sum: NIL asks for an empty column silently, while an empty or unknown entry gives one with a
    // warning. Without NN each field gets a column in its own order.
    if (const std::optional<QString> list = takeNameValue(reserved(ReservedName::NN))) {
        const QStringList words = list->split(QLatin1Char('/'));
        for (int i = 0; i < words.size(); ++i) {
            const QString word = words[i].trimmed();
            int field = -1;
            if (word.isEmpty()) {
                q.LogMessage(wkWarning, stData, 0, QString(),
                             QStringLiteral("Список полів NN: поле #%1 пусте").arg(i + 1));
            } else if (word.compare(QLatin1String("NIL"), Qt::CaseInsensitive) != 0) {
                field = dataSet->fieldIndex(word);
                if (field < 0)
                    q.LogMessage(wkWarning, stData, 0, QString(),
                                 QStringLiteral("Список полів NN: поле відсутнє:") + word);
            }
            columns.push_back(field);
        }
    } else {
        for (int field = 0; field < fields; ++field)
            columns.push_back(field);
    }
    // Applied after the list is built, so it drops the first entry of NN, or field 0 when there is
    // no list.
    if ((q.Switches & ersCol1Mis) && !columns.empty())
        columns.erase(columns.begin());

    try {
        int firstColumn = band.firstColumn;
        // The number takes the band's first column and pushes the records one to the right: a band
        // in column 2 gets its 1 there and the fields from column 3. Only the first row is
        // numbered here; the rows below keep what is already in them.
        if (q.Switches & ersAutoNum) {
            target.setInteger(xlsx::CellRef(band.firstRow, firstColumn), 1);
            ++firstColumn;
        }
        writeRecords(target, *dataSet, columns, band.firstRow, firstColumn);
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        // The rewind comes before the message, because LogMessage may throw and skip it.
        if (!openedHere && !(q.Switches & ersKeepPosition))
            dataSet->rewind();
        q.LogMessage(wkError, stData, stopFlags(), context, errorText(e));
        return;
    }
    if (!openedHere && !(q.Switches & ersKeepPosition))
        dataSet->rewind();
}

// For each variable that names a box on this sheet, the text of the box's first cell serves as the
// format and the result goes into the whole box. A cell with "Total: %d" and the value 5 becomes
// "Total: 5", so the format is gone afterwards. A variable without a box here is passed over
// silently.
void TExcelReport::Private::fillVariables()
{
    for (const auto &[name, values] : variables) {
        if (name.startsWith(QLatin1Char('^')))
            continue;
        try {
            const std::optional<NamedBox> box = namedBox(*book, name, sheet);
            if (!box)
                continue;
            xlsx::Sheet target = currentSheet();
            target.fillText(box->range, values.FormatText(target.cell(box->range.first).text));
        } catch (const SilentAbort &) {
            throw;
        } catch (const std::exception &e) {
            q.LogMessage(wkWarning, stVariable, 0, context,
                         QStringLiteral("Назва:") + name + QStringLiteral(" : ") + errorText(e));
        }
    }
}

// The present header and footer texts are the formats, as cell texts are in fillVariables. One try
// covers both, so a failing header also leaves the footer unfilled; `name` stands outside it to
// tell the message which one failed.
void TExcelReport::Private::fillPageSetup()
{
    QString name;
    try {
        xlsx::Sheet target = currentSheet();
        name = reserved(ReservedName::CenterHeader);
        if (const TOpenArrayProxy *values = variable(name))
            target.setCenterHeader(values->FormatText(target.centerHeader()));
        name = reserved(ReservedName::CenterFooter);
        if (const TOpenArrayProxy *values = variable(name))
            target.setCenterFooter(values->FormatText(target.centerFooter()));
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        q.LogMessage(wkWarning, stVariable, 0, context,
                     QStringLiteral("Назва: ") + name + QStringLiteral(" : ") + errorText(e));
    }
}

void TExcelReport::Private::renameSheet()
{
    // One name cannot serve several sheets, so a run over all of them renames none.
    if (allSheets || q.NewSheetName.isEmpty())
        return;
    const QString oldName = currentSheet().name();
    try {
        book->renameSheet(sheet, q.NewSheetName);
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &e) {
        q.LogMessage(wkWarning, stRename, 0, QStringLiteral("Переіменування листа на ") + q.NewSheetName,
                     QStringLiteral("Назва: ") + oldName + QStringLiteral(" : ") + errorText(e));
    }
}

void TExcelReport::Private::setWorkbookNames()
{
    const auto setName = [this](const QString &name, const QString &refersTo) {
        if (refersTo.isEmpty())
            book->removeName(name);
        else
            book->setName(name, refersTo);
    };
    setName(QStringLiteral("PRINTER"), xlsx::Workbook::textConstant(kEngineName));
    setName(QStringLiteral("PRINT_DATE"), xlsx::Workbook::textConstant(DateTimeText(qz::now())));
    setName(QStringLiteral("REP_CREATOR"), xlsx::Workbook::textConstant(CurrentUserName()));
    setName(QStringLiteral("EXCEL_VER"), xlsx::Workbook::textConstant(xlsx::layerVersion()));
    // Backwards, so that of two entries for one name the earlier is set last and wins. "A=5"
    // stores the text 5, "A==Sheet1!$B$2" makes A refer to that cell, and "A=" or a bare "A"
    // removes the name.
    for (auto it = q.ExtraNames.crbegin(); it != q.ExtraNames.crend(); ++it) {
        const qsizetype equals = it->indexOf(QLatin1Char('='));
        const QString name = it->left(equals);
        const QString value = equals < 0 ? QString() : it->mid(equals + 1);
        if (value.startsWith(QLatin1Char('=')))
            setName(name, value.mid(1));
        else
            setName(name, value.isEmpty() ? QString() : xlsx::Workbook::textConstant(value));
    }
}

// Steps 2 to 8 for the current sheet.
void TExcelReport::Private::fillSheet()
{
    context = bookName() + QLatin1Char('!') + currentSheet().name();
    if (allSheets) {
        // Nothing from the sheet before may remain, or its query would be run again for this one.
        // A connection given by the caller is not touched and serves them all.
        queryText.clear();
        connStr.clear();
        ownConnection.reset();
        forgetDataSet();
    }
    bool haveData = dataSet != nullptr;
    if (!haveData || allSheets)
        haveData = prepareData();
    // Runs even without data: the describing cells go either way, and the variables are filled on
    // what is left.
    deleteMetaRange();
    if (haveData)
        writeData();
    fillVariables();
    fillPageSetup();
    renameSheet();
}

void TExcelReport::Private::releaseBooks()
{
    // Taken out of the members first, so that a book which fails below is not handed over again by
    // a later Finish.
    std::vector<ReleasedBook> books;
    books.swap(released);
    holdsBooks = false;
    if (q.Options & erkNoHandBack)
        return;
    const QString folder =
        q.OutputFolder.isEmpty() ? ReportsFolder(QFileInfo(templateFile).absolutePath()) : q.OutputFolder;
    for (ReleasedBook &entry : books) {
        try {
            if (!entry.savedAs.isEmpty()) {
                OpenReportFile(entry.savedAs);
            } else {
                HandOverWorkbook(entry.book, folder,
                                 entry.baseName.isEmpty() ? QStringLiteral("Звіт") : entry.baseName);
            }
        } catch (const std::exception &e) {
            // wmnrAbortExit keeps a handled message from throwing SilentAbort, so the remaining
            // books still get their turn.
            q.LogMessage(wkError, stFinish, wmnrAbortExit, QStringLiteral("Збереження файлу"), errorText(e));
        }
    }
}

namespace {

std::shared_ptr<IWarnManager> logFor(QWidget *ownerForm)
{
    auto log = std::make_shared<TWarnManagerNotif>(ownerForm);
    log->setCaption(QStringLiteral("Звіт у форматі Microsoft Excel"));
    return log;
}

} // namespace

TExcelReport::TExcelReport(QWidget *ownerForm)
    : TExcelReport(logFor(ownerForm))
{
}

TExcelReport::TExcelReport(std::shared_ptr<IWarnManager> log)
    : d(std::make_unique<Private>(*this))
{
    d->log = log ? std::move(log) : std::make_shared<TWarnManagerNotif>();
}

// Clearing Options makes Finish give up everything, including books an earlier build kept waiting
// under erkExcel. The argument leaves out the final message list.
TExcelReport::~TExcelReport()
{
    Options = 0;
    Finish(true);
}

// Only notes the path; the file is opened by takeSheet in the next build. A workbook still held
// goes to `released` with the old base name, because baseName changes once the new template is
// taken.
void TExcelReport::SetTemplate(const QString &path)
{
    d->templateFile = path;
    if (d->book) {
        d->released.push_back(ReleasedBook{std::move(*d->book), d->baseName, QString()});
        d->book.reset();
    }
    d->sheet = -1;
}

void TExcelReport::SetConnection(sql::Connection *connection)
{
    // The data set goes first, as it may run over the connection dropped next.
    d->forgetDataSet();
    d->ownConnection.reset();
    d->connection = connection;
    d->connStr.clear();
}

void TExcelReport::SetVar(const QString &name, std::vector<QVariant> values)
{
    // That name marks the band for the records, and a variable would overwrite its cells.
    if (name.compare(ReservedNameText(ReservedName::Data), Qt::CaseInsensitive) == 0)
        return;
    for (auto &[key, proxy] : d->variables) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            proxy = TOpenArrayProxy(std::move(values));
            return;
        }
    }
    d->variables.emplace_back(name, TOpenArrayProxy(std::move(values)));
}

void TExcelReport::SetSheet(int number)
{
    d->sheetNumber = number;
    // takeSheet prefers SheetName to the number, so it has to be emptied for the number to count.
    SheetName.clear();
    d->sheet = -1;
}

void TExcelReport::SetDataSet(sql::RowSource *dataSet)
{
    d->forgetDataSet();
    d->dataSet = dataSet;
    d->queryText.clear();
}

void TExcelReport::SetDataSet(data::MemTable *table)
{
    // The cast picks the RowSource overload, which also drops the previous adapter before a new
    // one is made. The new adapter belongs to the report, while the table stays the caller's.
    SetDataSet(static_cast<sql::RowSource *>(nullptr));
    if (table) {
        d->adapter = sql::rowSourceOf(*table);
        d->dataSet = d->adapter.get();
    }
}

void TExcelReport::SetDataSet(sql::Query *query)
{
    SetDataSet(static_cast<sql::RowSource *>(nullptr));
    if (query) {
        d->adapter = sql::rowSourceOf(*query);
        d->dataSet = d->adapter.get();
    }
}

// Offers a message to OnMessage first and passes it to the log only when no handler took it. A
// handled message throws SilentAbort unless the flags hold wmnrAbortExit, so code that must go on,
// such as Finish, passes that flag.
void TExcelReport::LogMessage(int kind, int stage, int flags, const QString &context, const QString &text)
{
    bool handled = false;
    if (OnMessage)
        OnMessage(*this, stage, text, handled);
    if (!handled) {
        d->log->Add(kind, WarnMgrNtf_Rez_E(QFlag(flags)), context, text, stage);
        return;
    }
    if (!(flags & wmnrAbortExit))
        throw SilentAbort();
}

IWarnManager &TExcelReport::Log()
{
    return *d->log;
}

// Runs one whole build and keeps a SilentAbort or std::exception of the filling from reaching the
// caller. Finish runs however the filling ended, so even an aborted build releases its workbook
// unless Options keeps it.
void TExcelReport::Build()
{
    try {
        if (d->sheet < 0)
            d->takeSheet();
        for (;;) {
            d->fillSheet();
            if (!d->allSheets)
                break;
            // With 3 sheets the numbers 2 and 3 select indexes 1 and 2, and 4 ends the loop. The
            // count is read anew each time.
            if (++d->sheetNumber > d->book->sheetCount()) {
                // Back to no choice, so the next build starts again at the first sheet and can go
                // through all of them.
                SetSheet(-1);
                break;
            }
            d->sheet = d->sheetNumber - 1;
        }
        d->setWorkbookNames();
    } catch (const SilentAbort &) {
        // The user refused, or a message stopped the build: nothing more to say.
    } catch (const std::exception &e) {
        try {
            LogMessage(wkError, stBuild, wmnrAbortExit, d->context, errorText(e));
        } catch (...) {
        }
    }
    Finish(false);
}

// Releases whatever Options does not ask to keep, dropping the data set before the connection it
// may read from. The checks for the workbook stand inside each other: erkSheet also keeps the
// workbook, and either erkSheet or erkWorkbook also keeps earlier released books waiting.
void TExcelReport::Finish(bool fromDestructor)
{
    // Each step goes on whatever the one before it met.
    const auto step = [this](const QString &what, const std::function<void()> &action) {
        try {
            action();
        } catch (const SilentAbort &) {
        } catch (const std::exception &e) {
            try {
                LogMessage(wkError, stFinish, wmnrAbortExit, what, errorText(e));
            } catch (...) {
            }
        }
    };
    if (!(Options & erkDataSet))
        d->forgetDataSet();
    if (!(Options & erkConnection)) {
        d->connection = nullptr;
        d->ownConnection.reset();
    }
    if (!(Options & erkSheet)) {
        d->sheet = -1;
        if (!(Options & erkWorkbook)) {
            if (d->book) {
                ReleasedBook entry{std::move(*d->book), d->baseName, QString()};
                // A moved-from optional still counts as filled, so it has to be reset.
                d->book.reset();
                bool closed = false;
                // If this save fails, savedAs stays empty and the book goes to `released`, from
                // where releaseBooks can save it under a new name in the report folder. If it
                // succeeds, erkCloseSaved drops the book instead of having it opened.
                if (!SaveAsFileName.isEmpty()) {
                    step(QStringLiteral("Збереження файлу"), [&] {
                        entry.book.save(SaveAsFileName);
                        entry.savedAs = SaveAsFileName;
                    });
                    SaveAsFileName.clear();
                    closed = !entry.savedAs.isEmpty() && (Options & erkCloseSaved);
                }
                if (!closed)
                    d->released.push_back(std::move(entry));
            }
            if (!(Options & erkExcel) && d->holdsBooks)
                step(QStringLiteral("Завершення"), [this] { d->releaseBooks(); });
        }
    }
    if (!(Options & erkConnStr))
        d->connStr.clear();
    if (!(Options & erkQuery))
        d->queryText.clear();
    if (!(Options & erkVariables))
        d->variables.clear();
    if (!fromDestructor && !(Options & erkNoFinalList))
        step(QStringLiteral("Завершення"), [this] { d->log->ShowFinalList(); });
}

} // namespace excel_reports
