/*
 * Exports the marked rows of one page of the export window into exchange files. Small functions
 * turn the page into its messages, its memory table and its exchange kind, and filesOf combines
 * the kind with names, texts and a layout into the list of files to write. ExportMarked hands all
 * of this to documentwindows::exportMarkedRows as data and callbacks, so that the list of files
 * and the export folder are worked out from the marked rows and the chosen folder passed back to
 * it.
 */
#include "payment_documents/exchange/exchangeexport.h"

#include "common/documents/markedexport.h"
#include "common/tdm.h"
#include "documentwindows/markedrowsexport.h"
#include "payment_documents/core/exchangefiles.h"
#include "platform/data/memtable.h"

#include <QDate>
#include <QVariant>

#include <vector>

namespace payment_documents {

namespace {

struct PageTexts {
    QString notLoaded;
    QString notMarked;
};

PageTexts textsOf(ExportPage page)
{
    // Instructions leaves the switch and shares the return below it with values outside the enum,
    // for instance a tab index of -1 cast to ExportPage. tableOf, kindOf and filesOf follow the
    // same pattern, so all four agree on such a value.
    switch (page) {
    case ExportPage::Legal:
        return {QStringLiteral("Потрібно завантажити юридичні зобов\"язання !"),
                QStringLiteral("Відсутні відмічені юридичні зобов\"язання !")};
    case ExportPage::Financial:
        return {QStringLiteral("Потрібно завантажити фінансові зобов\"язання !"),
                QStringLiteral("Відсутні відмічені фінансові зобов\"язання !")};
    case ExportPage::Instructions:
        break;
    }
    return {QStringLiteral("Потрібно завантажити платіжні інструкції !"),
            QStringLiteral("Відсутні відмічені платіжні інструкції !")};
}

data::MemTable &tableOf(common::Tdm &dm, ExportPage page)
{
    switch (page) {
    case ExportPage::Legal:
        return dm.dxMemR_ZU;
    case ExportPage::Financial:
        return dm.dxMemR_ZF;
    case ExportPage::Instructions:
        break;
    }
    return dm.dxMemR_ZP;
}

ExchangeKind kindOf(ExportPage page)
{
    switch (page) {
    case ExportPage::Legal:
        return ExchangeKind::Legal;
    case ExportPage::Financial:
        return ExchangeKind::Financial;
    case ExportPage::Instructions:
        break;
    }
    return ExchangeKind::Instructions;
}

// The files of the page, the instruction variants in the order of their
// kinds 6, 11, 12, all of the layout of the page's kind.
std::vector<documents::ExportFile> filesOf(ExportPage page, const QString &account, const QString &kpol,
                                           const QDate &date, const documents::ExchangeLayout &layout)
{
    const ExchangeKind kind = kindOf(page);
    // Adds the kind, kpol, date and layout common to the page, so that the calls below differ in
    // work file, variant and text. The %1 in the text is still unfilled in the result.
    const auto file = [&](const QString &workFile, InstructionVariant variant, const char *done) {
        return documents::ExportFile{.workFile = workFile,
                                     .layout = layout,
                                     .name = ExchangeFileName(kind, variant, kpol, date),
                                     .done = QString::fromUtf8(done)};
    };
    switch (page) {
    case ExportPage::Legal:
        return {file(ObligationWorkingName(kind, account), InstructionVariant::Payments,
                     "Файл юридичних зобов\"язань %1 cформовано!")};
    case ExportPage::Financial:
        return {file(ObligationWorkingName(kind, account), InstructionVariant::Payments,
                     "Файл фінансових зобов\"язань %1 cформовано!")};
    case ExportPage::Instructions:
        break;
    }
    // ExportMarked casts a row's variant to a position in this list, so the entries have to stand
    // in the order of the InstructionVariant values. Swapping two of them would send rows into the
    // other variant's file.
    return {
        file(InstructionWorkingName(InstructionVariant::Payments), InstructionVariant::Payments,
             "Файл платіжних інструкцій %1 сформовано!"),
        file(InstructionWorkingName(InstructionVariant::RemainderSent), InstructionVariant::RemainderSent,
             "Файл платіжних інструкцій перераховагого залишка %1 сформовано!"),
        file(InstructionWorkingName(InstructionVariant::RemainderReceived), InstructionVariant::RemainderReceived,
             "Файл платіжних інструкцій отриманого залишка %1 сформовано!"),
    };
}

} // namespace

bool ExportMarked(common::Tdm &dm, ExportPage page, const QString &account, const QString &folderSuffix,
                  QWidget *dialogParent)
{
    data::MemTable &table = tableOf(dm, page);
    const PageTexts texts = textsOf(page);
    // A local copy, which the files callback captures by value instead of reaching back into dm.
    const QString kpol = dm.OwnKpol;
    const documents::ExchangeLayout layout = exchangeLayout(kindOf(page), dm.settings.BudgetVidB);
    documents::MarkedExport how{
        .statusField = QStringLiteral("OP"),
        .notLoaded = texts.notLoaded,
        .notMarked = texts.notMarked,
        .files =
            [page, account, kpol, layout](const data::MemTable &rows, const std::vector<int> &marked) {
                // The date in the file names comes from the first marked row, not from the
                // window's date field. One row can stand for the others because
                // LoadExportDocuments filters on the same column, DA for instructions and DATER
                // for obligations. The list must hold at least one row, as front() on an empty
                // vector is undefined.
                const QDate date =
                    rows.value(marked.front(), page == ExportPage::Instructions ? u"DA" : u"DATER").toDate();
                return filesOf(page, account, kpol, date, layout);
            },
    };
    // Obligations go into a single file, so fileOf stays unset for them. For instructions the
    // variant found from VZK is the position in the list of filesOf: 11, the second kind there,
    // has to give 1.
    if (page == ExportPage::Instructions)
        how.fileOf = [](const data::MemTable &rows, int row) {
            return std::size_t(VariantOfKind(int(rows.value(row, u"VZK").toLongLong())));
        };
    const documentwindows::ExportDestination where{
        .choice = documentwindows::ExportDestination::Choice::Folder,
        .caption = QStringLiteral("Виберіть папку куди буде записана папка з документами"),
        .place = [account,
                  folderSuffix](const QString &chosen) { return ExportFolderPath(chosen, account, folderSuffix); },
    };
    const bool copied = documentwindows::exportMarkedRows(dm, table, how, where, dialogParent);
    if (copied)
        table.first();
    return copied;
}

} // namespace payment_documents
