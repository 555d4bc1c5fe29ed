#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace data {
class MemTable;
}
namespace sql {
class Connection;
class Query;
class RowSource;
} // namespace sql

namespace excel_reports {

class IWarnManager;

// The workbook names a template steers the filling with; "Date" is the
// variable every report window sets.
enum class ReservedName {
    Data,         // the data band, redefined to the rows written
    Date,         // the variable of the report's date
    CenterHeader, // variable filling the page header's centre section
    CenterFooter, // variable filling the page footer's centre section
    MetaQuery,    // stored SQL, run when no data set is given
    MetaDelete,   // a range deleted before filling; reads the two switches
    MetaConnStr,  // the folder the stored SQL reads
    MetaCol1Mis,  // switch: the first field is not written
    MetaAutoNum,  // switch: the rows are numbered from 1
    NN,           // the field of each column: "KOD/NIL/NAZ"
};
QString ReservedNameText(ReservedName name);

// Bits of TExcelReport::Options: a set bit keeps the item when Finish runs.
enum ExcelReportKeep {
    erkDataSet = 0x1,
    erkConnection = 0x2,
    erkSheet = 0x4,    // and with it the workbook
    erkWorkbook = 0x8, // no saving, closing or handing back
    erkExcel = 0x10,   // the workbooks forgotten are not handed back yet
    erkConnStr = 0x20,
    erkQuery = 0x40,
    erkVariables = 0x100,
    erkNoFinalList = 0x200, // the log's final list is not shown
    erkCloseSaved = 0x400,  // a workbook saved as SaveAsFileName is closed
    erkQuitExcel = 0x800,   // nothing to quit: no spreadsheet runs
    erkNoHandBack = 0x1000, // the workbooks are dropped, not handed back
};

// Bits of TExcelReport::Switches.
enum ExcelReportSwitch {
    ersCol1Mis = 0x1,       // the first field (or word of "NN") is not written
    ersAutoNum = 0x2,       // 1 in the band's first cell, the data one column right
    ersNoConnStr = 0x8,     // "Meta_ConnStr" is not read
    ersKeepDataName = 0x10, // "Data" is not redefined
    ersKeepPosition = 0x20, // the caller's data set is not moved to its first row
};

// Fills workbook templates: one sheet per Build from a data set, or from the
// SQL the template stores, steered by the template's names; the filled
// workbook is handed to the user as a new file of the reports folder, opened
// with the desktop's application.
//
//     TExcelReport report(window);
//     report.Log().Notifier().setCaption(QStringLiteral("Звіт на двох листах"));
//     report.SetTemplate(qz::joinPath(dm.folders.programDir, QStringLiteral("Urzb.xlt")));
//     report.SetConnection(&dm.ADOConnection2);
//     report.SetVar(ReservedNameText(ReservedName::Date), {DateInWords(qz::today())});
//     report.Options = 266;
//     report.SetSheet(1);
//     report.SetDataSet(&dm.dxMemR_ZU);
//     report.Build();
//     report.Options = 0;
//     report.Finish(false);
//
// Every problem goes to the log, which asks the user whether to go on; no
// operation raises to its caller. "Urzb.xlt" is read as "Urzb.xltx" in any
// letter case; a missing template gives a warning and a blank workbook.
class TExcelReport {
public:
    // A log for the form, captioned "Звіт у форматі Microsoft Excel".
    explicit TExcelReport(QWidget *ownerForm);
    // The given log, or a log without a form for none.
    explicit TExcelReport(std::shared_ptr<IWarnManager> log);
    // Options 0 and Finish as from the destructor: a workbook still held is
    // handed to the user.
    virtual ~TExcelReport();
    TExcelReport(const TExcelReport &) = delete;
    TExcelReport &operator=(const TExcelReport &) = delete;

    // Forgets the current workbook and sheet; one not yet handed back waits
    // for the next Finish that releases the workbooks.
    void SetTemplate(const QString &path);
    // Not owned. Forgets the data set and the connection text.
    void SetConnection(sql::Connection *connection);
    // Replaces the variable of that name (any case); "Data" is ignored.
    void SetVar(const QString &name, std::vector<QVariant> values);
    // From 1; below 1 the first sheet, and every sheet from its own stored
    // SQL when the template has two or more and no data set is given.
    void SetSheet(int number);
    // Not owned; forget the query text. Nullptr forgets the data set.
    void SetDataSet(sql::RowSource *dataSet);
    void SetDataSet(data::MemTable *table);
    void SetDataSet(sql::Query *query);

    // Fills one sheet (every sheet in the all-sheets mode), then Finish.
    void Build();
    // Releases what Options does not keep.
    void Finish(bool fromDestructor);
    // Passes a message to OnMessage or the log; throws SilentAbort when the
    // build is to stop. kind 0 error, 1 warning, 2 information; flags of
    // WarnMgrNtf_Rez.
    void LogMessage(int kind, int stage, int flags, const QString &context, const QString &text);

    IWarnManager &Log();

    int Options = 0;  // ExcelReportKeep bits
    int Switches = 0; // ExcelReportSwitch bits
    // A sheet (number from 1, or name) copied behind the last one for each
    // build and filled instead; an invalid value, "" or 0 for none.
    QVariant TemplateSheet;
    QString SheetName;      // chooses the sheet by name instead of number
    QString NewSheetName;   // the filled sheet is renamed to it
    QString SaveAsFileName; // the workbook is saved as it when released
    // "name=value" pairs set as workbook names after each build; a value
    // starting with "=" is a formula, any other a text, an empty one deletes.
    QStringList ExtraNames;
    // Sees each message before the log; setting `handled` keeps it from the
    // log, and the build stops unless the flags hold wmnrAbortExit.
    std::function<void(TExcelReport &report, int stage, const QString &text, bool &handled)> OnMessage;
    // Where handed back workbooks are saved; empty: ReportsFolder of the
    // template's folder.
    QString OutputFolder;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace excel_reports
