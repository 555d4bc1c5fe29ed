// The window of the other receipts of an estimate line, the pick of their
// codes and its help.

#include "dictionaries/otherreceiptswindow.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/ndihelp.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/taborder.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dictionaries {

namespace {

// The wording describes behaviour set up in OtherReceiptsDictionary(): the larger total after "OK"
// comes from the okPassed hook, and the two deletion and insertion hints name the same actions. A
// change there needs a matching change of this text.
const char *const kSutvfHelpLines[] = {
    "",
    "    Суму інших надходжень рядка кошторису можна розписати на інші доходи за кодами",
    " класифікації доходів (kldoh.dbf) та на фінансування за кодами класифікації",
    " фінансування (klfin.dbf). Вид перемикається в групі \"Вид інших надходжень\".",
    "    Розподіл інших надходжень ведеться тільки для індивідуальних кошторисів.",
    "",
    "    Кнопки на панелі інструментів та пункти Popup-меню:",
    " \"Додати\" - записує попередній введений рядок в базу інших надходжень та додає",
    "   новий рядок для введення коду і суми;",
    " \"Вилучити\" - вилучає поточний запис з бази інших надходжень;",
    " \"Допомога\" - виводить цю інформацію.",
    "    Зміни коду або суми записаного рядка відразу вносяться в базу.",
    "",
    "    На нижній панелі:",
    " \"OK\" - записує введений рядок та перевіряє суму інших надходжень кошторису:",
    "   коли вона менша за найбільше надходження, її буде збільшено;",
    " \"Закрити\" - закриває екранну форму.",
};

} // namespace

// The button ids are the numeric values of ReceiptKind, so a kind and its button convert into each
// other by a plain cast. Both callbacks are copied into the handler, which lives as long as the
// box, a child of the window; whatever they capture by reference has to outlive the window.
void addReceiptKindChoice(DictionaryWindow &window, const std::function<ReceiptKind()> &current,
                          const std::function<void(ReceiptKind)> &switchTo)
{
    auto *box = ui::named(new QGroupBox(QStringLiteral("Вид інших надходжень"), &window), "RadioGroup1");
    box->setToolTip(QStringLiteral("Вибір виду інших надходжень та введення сум"));
    auto *incomes = ui::named(new QRadioButton(QStringLiteral("доходи"), box), "rbIncomes");
    auto *financing = ui::named(new QRadioButton(QStringLiteral("фінансування"), box), "rbFinancing");
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(incomes);
    layout->addWidget(financing);
    auto *group = new QButtonGroup(box);
    group->addButton(incomes, int(ReceiptKind::Incomes));
    group->addButton(financing, int(ReceiptKind::Financing));
    // Ticked before the handler is connected, so the initial choice starts no switch. The caller
    // must therefore have loaded the incomes already.
    incomes->setChecked(true);
    // One click reports two toggles, the old button going off and the new one going on. Only the
    // second counts, and only when its id differs from the kind already shown: from incomes (0) to
    // financing (1), the handler skips id 0 unchecked and acts on id 1 checked.
    QObject::connect(group, &QButtonGroup::idToggled, box, [current, switchTo, group](int id, bool checked) {
        if (!checked || id == int(current()))
            return;
        try {
            switchTo(ReceiptKind(id));
        } catch (const qz::Error &) {
            ui::messages().message(missingNdiFileText(QStringLiteral("KlDoh.dbf")));
            // The blocker silences the group while the previous button is ticked again, so the
            // return does not enter this handler. current() still gives the old kind here, because
            // a failed switch leaves it unchanged.
            const QSignalBlocker blocker(group);
            group->button(int(current()))->setChecked(true);
        }
    });
    // The cast is unchecked and relies on the window's outer layout being a QVBoxLayout; index 0
    // puts the group above everything else in it.
    static_cast<QVBoxLayout *>(window.layout())->insertWidget(0, box);
    // The radio buttons were created after the window's own controls and would come last in the
    // tab order, although they stand at the top.
    ui::orderTabsByLayout(&window);
}

ui::GridColumn receiptCodeColumn(common::Tdm &dm)
{
    ui::GridColumn code = fieldColumn("Kr", QStringLiteral("Код"), 80);
    code.normalise = zeroWhenEmpty;
    code.editor = {.kind = ui::GridEditor::Kind::Ellipsis, .pick = [&dm](const QString &text) {
                       // Text that is not a number gives 0, so the pick also opens from an empty
                       // cell.
                       const qint64 current = text.trimmed().toLongLong();
                       const qint64 picked = PickDoh(dm, current);
                       // A cancelled pick returns the code it was given, just like choosing the
                       // same row again. Both become nullopt, meaning no new value; with 11010100
                       // in the cell, only a different code is handed back.
                       return picked == current ? std::nullopt : std::optional<QVariant>(picked);
                   }};
    return code;
}

// The description keeps pointers and references to `receipts`, its rows and `total`, and owns none
// of them, so all must outlive it and any window using it.
DictionarySpec OtherReceiptsDictionary(OtherReceipts &receipts, ReceiptsTotal &total)
{
    common::Tdm &dm = receipts.dm();
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmSutvf");
    spec.caption = QStringLiteral("Інші надходження ( доходи, фінансування )");
    spec.kind = DictionaryKind::GridEdited;
    spec.table = receipts.tableName();
    spec.connection = &dm.ADOConnection2;
    spec.cache = &receipts.rows();
    spec.tagField = QStringLiteral("Tag");
    spec.writer = receipts.writer();
    spec.keyFields = {QStringLiteral("Kr")};
    // The lambdas capture this pointer by value and ask the list at the moment of the check. They
    // thus follow the kind currently shown, and a switch of kind needs no new description.
    OtherReceipts *const list = &receipts;
    spec.fields = {
        {.name = QStringLiteral("Kr"),
         .newRowValue = 0,
         .check = [list](const QVariant &code) { return list->codeRefusal(code); }},
        {.name = QStringLiteral("SUTVF"),
         .newRowValue = QVariant::fromValue(data::Money()),
         .check = [list](const QVariant &amount) { return list->amountRefusal(amount); }},
    };
    spec.rowCheck = [list](const RowValues &row) { return list->rowRefusal(row); };
    spec.addShowsFailures = true;

    ui::GridColumn amount = fieldColumn("SUTVF", QStringLiteral("Сума доходів (фінанс.)"), 120);
    amount.format = QStringLiteral(",0;-,0");
    amount.summary = ui::yearTableSum(dm.settings.SumK);
    ui::GridColumn name = fieldColumn("N_kr", QStringLiteral("Назва доходів ( фінансування )"), 380);
    name.readOnly = true;
    spec.columns = {
        deletionImageColumn(spec.tagField, dm.ilFormButtons),
        {.kind = ui::GridColumn::Kind::RunningNumber,
         .caption = QStringLiteral("№ з/п"),
         .width = 50,
         .alignment = Qt::AlignCenter,
         .readOnly = true},
        receiptCodeColumn(dm),
        amount,
        name,
    };
    spec.canDelete = true;
    spec.deletesPending = true;
    spec.addHint = QStringLiteral("Додати запис (Ins)");
    spec.deleteHint = QStringLiteral("Вилучити запис (Ctrl+Del)");
    // Unlike the checks, the duplicate message is a string fixed when the description is built,
    // which is why switchReceiptKind() has to set it again.
    spec.messages = {
        .duplicate = receipts.duplicateText(),
        .stored = QStringLiteral("Запис внесено в базу інших надходжень ( інші доходи, фінансування )!"),
        .deleteQuestion =
            QStringLiteral("Ви бажаєте вилучити запис \r з бази інших надходжень ( інші доходи, фінансування ) ?"),
    };
    // Enter moves to the next cell; a double click does nothing.
    spec.pick.listChooses = false;
    spec.hooks.okPassed = [list, &total](DictionaryWindow &) { list->raiseTotal(total); };
    // The name is not typed, as its column is read-only; it is looked up whenever a code is
    // accepted, so that N_kr stays in step with Kr. Other fields leave it alone.
    spec.hooks.cellAccepted = [list](data::MemTable &rows, const QString &field, const QVariant &value) {
        if (field.compare(u"Kr", Qt::CaseInsensitive) == 0)
            rows.setFieldValue(u"N_kr", list->codeName(value));
    };
    spec.hooks.help = [](QWidget *parent) { ShowSutvfHlp(parent); };
    return spec;
}

// The switch comes first because it may throw: the message then still belongs to the kind that
// stays on display.
void switchReceiptKind(OtherReceipts &receipts, DictionarySpec &spec, ReceiptKind kind)
{
    receipts.switchTo(kind);
    spec.messages.duplicate = receipts.duplicateText();
}

// Declaration order matters: the window is destroyed first, then the description, then the
// receipts that both refer to.
void ShowOtherReceipts(common::Tdm &dm, const QStringList &texts, ReceiptsTotal &total, QWidget *parent)
{
    OtherReceipts receipts(dm, ReceiptLine::fromTexts(texts));
    receipts.load(ReceiptKind::Incomes);
    // A failure here is shown rather than thrown, so the window still opens, with whatever codes
    // dm.dxMemR_DF held before.
    receipts.refreshCodes();
    DictionarySpec spec = OtherReceiptsDictionary(receipts, total);
    DictionaryWindow window(dm, spec, DictionaryWindow::Mode::List, parent);
    addReceiptKindChoice(
        window, [&receipts] { return receipts.kind(); },
        [&receipts, &spec](ReceiptKind kind) { switchReceiptKind(receipts, spec, kind); });
    window.exec();
}

// The list has no table of its own and shows the codes that lie in dm.dxMemR_DF, hence those of
// the kind loaded last. One description serves both incomes and financing.
DictionarySpec DohDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmDoh");
    spec.caption = QStringLiteral("Довідник класифікації доходів (фінансування)");
    spec.kind = DictionaryKind::PickList;
    spec.cache = &dm.dxMemR_DF;
    spec.pick.field = QStringLiteral("Kr");
    ui::GridColumn code = fieldColumn("Kr", QStringLiteral("Код"), 90);
    code.alignment = Qt::AlignCenter;
    spec.columns = {code, fieldColumn("Namep", QStringLiteral("Назва доходів ( фінансування )"), 420)};
    return spec;
}

qint64 PickDoh(common::Tdm &dm, qint64 current)
{
    const PickResult result = pickFromDictionary(dm, DohDictionary(dm));
    // A confirmed choice without a value counts as no choice, so a null never turns into code 0.
    return result.confirmed && !result.value.isNull() ? result.value.toLongLong() : current;
}

void ShowSutvfHlp(QWidget *parent)
{
    showHelpLines(parent, QStringLiteral("frmSutvfHlp"), kSutvfHelpLines);
}

} // namespace dictionaries
