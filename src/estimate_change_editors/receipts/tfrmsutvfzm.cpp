/*
 * Builds and runs the grid window in which the other receipts of one change line are edited. The
 * receipts object supplies the rows, checks and writer, and the specification ties them to
 * columns, messages and hooks. An accepted cell refreshes the name or year sum beside it, and
 * confirming the window may raise the caller's total. Switching between incomes and financing
 * reloads the rows and codes and renews the duplicate text. Receipts, specification and total are
 * shared by reference, so they must live as long as the window.
 */
#include "estimate_change_editors/receipts/tfrmsutvfzm.h"

#include "estimate_change_editors/receipts/changereceipts.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/otherreceiptswindow.h"
#include "platform/data/memtable.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/messageservice.h"

#include <QPushButton>

namespace estimate_change_editors {

using dictionaries::DictionarySpec;
using dictionaries::ReceiptKind;

namespace {

// Matched by position with receiptMonthFields(): the first caption belongs to Sutvf1, the twelfth
// to Sutvf12.
const char *const kMonthCaptions[] = {"Січень", "Лютий",   "Березень", "Квітень", "Травень",  "Червень",
                                      "Липень", "Серпень", "Вересень", "Жовтень", "Листопад", "Грудень"};

// The code column whose pick, when cancelled on a code the dictionary lacks
// (the 0 of a new row), says the code is wrong: the pick checks the code it
// leaves in the cell.
ui::GridColumn codeColumn(ChangeReceipts &receipts)
{
    ui::GridColumn code = dictionaries::receiptCodeColumn(receipts.dm());
    // The capture copies the original pick before the assignment replaces it; calling
    // code.editor.pick from inside would make the function call itself. The result is passed on
    // unchanged, also when the error has been shown.
    code.editor.pick = [pick = code.editor.pick, &receipts](const QString &text) {
        std::optional<QVariant> picked = pick(text);
        if (!picked && receipts.codeName(text).isNull())
            ui::messages().error(dictionaries::receiptBadCodeText(receipts.kind()));
        return picked;
    };
    return code;
}

} // namespace

// The receipts must already be loaded, because the duplicate text is taken here for the kind in
// force. The closures keep a pointer to the receipts and a reference to the total, and both have
// to outlive the specification.
DictionarySpec SutvfZmDictionary(ChangeReceipts &receipts, dictionaries::ReceiptsTotal &total)
{
    common::Tdm &dm = receipts.dm();
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmSutvfZm");
    spec.caption = QStringLiteral("Інші надходження ( доходи, фінансування )");
    spec.kind = dictionaries::DictionaryKind::GridEdited;
    spec.table = receipts.tableName();
    spec.connection = &dm.ADOConnection2;
    spec.cache = &receipts.rows();
    spec.tagField = QStringLiteral("Tag");
    spec.writer = receipts.writer();
    spec.keyFields = {QStringLiteral("Kr")};
    ChangeReceipts *const list = &receipts;
    // A new row starts with code 0 and zero months.
    spec.fields = {{.name = QStringLiteral("Kr"), .newRowValue = 0, .check = [list](const QVariant &code) {
                        return list->codeRefusal(code);
                    }}};
    for (const QString &month : receiptMonthFields())
        spec.fields.push_back(
            {.name = month, .newRowValue = QVariant::fromValue(data::Money()), .check = &ChangeReceipts::monthRefusal});
    // Has no check of its own, as the user cannot type into it: its column is read-only and its
    // value follows from the months.
    spec.fields.push_back({.name = QStringLiteral("SUTVF"), .newRowValue = QVariant::fromValue(data::Money())});
    // Gives a row its year sum from the months, by the same function the writer uses, so window
    // and table agree.
    spec.completeRow = [](dictionaries::RowValues &row) {
        row.insert(QStringLiteral("SUTVF"), QVariant::fromValue(ChangeReceipts::yearSum(row)));
    };
    spec.rowCheck = [list](const dictionaries::RowValues &row) { return list->rowRefusal(row); };
    spec.addShowsFailures = true;

    ui::GridColumn name{.field = QStringLiteral("N_kr"),
                        .caption = QStringLiteral("Назва доходів (фінанс.)"),
                        .width = 300,
                        .readOnly = true};
    spec.columns = {
        dictionaries::deletionImageColumn(spec.tagField, dm.ilFormButtons),
        {.kind = ui::GridColumn::Kind::RunningNumber,
         .caption = QStringLiteral("№ з/п"),
         .width = 50,
         .alignment = Qt::AlignCenter,
         .readOnly = true},
        codeColumn(receipts),
        name,
    };
    const QStringList months = receiptMonthFields();
    // An emptied month cell goes through zeroWhenEmpty.
    for (int month = 0; month < months.size(); ++month)
        spec.columns.push_back({.field = months[month],
                                .caption = QString::fromUtf8(kMonthCaptions[month]),
                                .width = 90,
                                .normalise = dictionaries::zeroWhenEmpty});
    ui::GridColumn year{.field = QStringLiteral("SUTVF"),
                        .caption = QStringLiteral("Сума на рік"),
                        .width = 110,
                        .readOnly = true};
    year.format = QStringLiteral(",0;-,0");
    year.summary = ui::yearTableSum(dm.settings.SumK);
    spec.columns.push_back(year);

    spec.canDelete = true;
    spec.deletesPending = true;
    spec.addHint = QStringLiteral("Додати запис (Ins)");
    spec.deleteHint = QStringLiteral("Вилучити запис (Ctrl+Del)");
    spec.messages = {
        .duplicate = receipts.duplicateText(),
        .stored = QStringLiteral("Запис внесено в базу змін інших надходжень ( доходи, фінансування )!"),
        .deleteQuestion =
            QStringLiteral("Ви бажаєте вилучити запис \r з бази змін інших надходжень ( доходи, фінансування ) ?"),
    };
    // Enter moves to the next cell; a double click does nothing.
    spec.pick.listChooses = false;
    // The comparison is made here, after the edits, because they can change which stored receipt
    // is the largest.
    spec.hooks.okPassed = [list, &total](dictionaries::DictionaryWindow &) { list->raiseTotal(total); };
    // Keeps the derived cells in step with the accepted one: a code brings its name, and any other
    // field leads to a new year sum. The code branch returns early because a code does not affect
    // the sum.
    spec.hooks.cellAccepted = [list](data::MemTable &rows, const QString &field, const QVariant &value) {
        if (field.compare(u"Kr", Qt::CaseInsensitive) == 0) {
            rows.setFieldValue(u"N_kr", list->codeName(value));
            return;
        }
        dictionaries::RowValues monthsOf;
        for (const QString &month : receiptMonthFields())
            monthsOf.insert(month, rows.fieldValue(month));
        // Inserted after the loop so that the accepted value wins over what the row still holds:
        // with 100 in January and February going from 50 to 70, SUTVF becomes 170.
        monthsOf.insert(field, value);
        rows.setFieldValue(u"SUTVF", QVariant::fromValue(ChangeReceipts::yearSum(monthsOf)));
    };
    spec.hooks.help = [](QWidget *parent) { dictionaries::ShowSutvfHlp(parent); };
    return spec;
}

// The order matters: duplicateText() goes by the current kind, so it is asked after the switch. If
// the switch throws, the old text stays with the old kind.
void switchChangeReceiptKind(ChangeReceipts &receipts, DictionarySpec &spec, ReceiptKind kind)
{
    receipts.switchTo(kind);
    spec.messages.duplicate = receipts.duplicateText();
}

void completeSutvfZmWindow(dictionaries::DictionaryWindow &window, ChangeReceipts &receipts, DictionarySpec &spec)
{
    // The window must contain a button named bOK. After the renaming below, a search for that name
    // no longer finds it, so this runs once per window.
    auto *save = window.findChild<QPushButton *>(QStringLiteral("bOK"));
    save->setObjectName(QStringLiteral("BitBtn2"));
    save->setText(QStringLiteral("&Зберегти"));
    save->setToolTip(QStringLiteral("Записати в базу"));
    // Both callbacks are called later, on the user's choice, and refer to the caller's objects.
    // The first asks for the kind anew each time, so it reports the one really in force.
    dictionaries::addReceiptKindChoice(
        window, [&receipts] { return receipts.kind(); },
        [&receipts, &spec](ReceiptKind kind) { switchChangeReceiptKind(receipts, spec, kind); });
}

void ShowSutvfZm(common::Tdm &dm, int mode, const QStringList &texts, const QDate &DAT,
                 dictionaries::ReceiptsTotal &total, QWidget *parent)
{
    // Declared before the specification and the window, so it is destroyed after them; the writer
    // and hooks refer to it until then.
    ChangeReceipts receipts(dm, changeReceiptsTable(dm, mode), ChangeReceiptLine::fromTexts(texts, DAT));
    // Incomes are shown first. This sets the kind by which loadCodes() and the specification's
    // duplicate text go, so it precedes both. A failure throws before a window exists.
    receipts.load(ReceiptKind::Incomes);
    receipts.loadCodes();
    DictionarySpec spec = SutvfZmDictionary(receipts, total);
    dictionaries::DictionaryWindow window(dm, spec, dictionaries::DictionaryWindow::Mode::List, parent);
    completeSutvfZmWindow(window, receipts, spec);
    window.exec();
}

OtherReceipts sutvfZmOpener(common::Tdm &dm, QWidget *parent)
{
    // The returned function is called later and keeps dm by reference and parent as a plain
    // pointer, so both must still exist at each call.
    return [&dm, parent](int mode, const ChangeLineInput &line, dictionaries::ReceiptsTotal &total) {
        const bool byFunction = common::byFunction(dm);
        const documentwindows::YearRowInput &codes = line.codes;
        // The order is the one ChangeReceiptLine::fromTexts() expects. The classifier that the
        // budget does not use is given as "0", since an empty text would be refused there as no
        // number.
        const QStringList texts = {codes.BUDGET,
                                   codes.SK,
                                   QString::number(line.certificate.NR),
                                   line.certificate.NOM,
                                   codes.UTRV,
                                   codes.SRK,
                                   codes.KVK,
                                   codes.KPOL,
                                   byFunction ? QStringLiteral("0") : codes.KPK,
                                   byFunction ? codes.KFK : QStringLiteral("0"),
                                   codes.KEKV};
        ShowSutvfZm(dm, mode, texts, line.certificate.DAT, total, parent);
    };
}

} // namespace estimate_change_editors
