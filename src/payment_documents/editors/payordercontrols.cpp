/*
 * Creates the controls of the payment instruction editor, arranges them and attaches their keys
 * and the checks made on leaving a field. The build methods share the window's member pointers, so
 * their order matters: the fields, the plain purpose page with its tabs, the purpose tools, the
 * structured page, the obligation group and the buttons must exist before the layout and the field
 * behaviour use them. Checks here concern one field at a time and answer with an error text, empty
 * when the value is accepted. Checks on the instruction as a whole belong to saving.
 */
#include "payment_documents/editors/tfrmpayorder.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/editorframe.h"
#include "payment_documents/purposes/purposememo.h"
#include "payment_documents/purposes/purposetexts.h"

#include "app/tfrminfopanel.h"
#include "common/identifierchecks.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace payment_documents {

using editors::footRow;
using editors::headerRow;
using editors::installFieldKeys;

namespace {

// Listens to textChanged, which also fires for text set by code, so a pasted or chosen account is
// filtered like a typed one. A filtered text set here fires the signal again, and the second pass
// ends the chain once FilterIbanTyping() leaves its own result unchanged.
void keepIbanTyping(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString filtered = FilterIbanTyping(text);
        // Setting the text only when it differs keeps the caret in place while typing in the
        // middle: setText() moves it to the end and clears the undo history.
        if (filtered != text)
            edit->setText(filtered);
    });
}

} // namespace

// The number, dates, parties, sum and budget codes, in their tab order.
void TfrmPayOrder::buildFields()
{
    cxBaseNum = ui::named(new QSpinBox(this), "cxBaseNum");
    // A QSpinBox stops at 99 by default and would cut a larger number down to it, so the range
    // must be set before any number is shown.
    cxBaseNum->setRange(0, 999999999);
    BaseDate = ui::dateEdit(this, "BaseDate");
    OperDate = ui::dateEdit(this, "OperDate");

    aName = ui::lineEdit(this, "aName", 140);
    aCode = ui::lineEdit(this, "aCode", 35);
    aAccount = ui::lineEdit(this, "aAccount", 29);
    aProvider = ui::lineEdit(this, "aProvider", 38);
    aNameFact = ui::lineEdit(this, "aNameFact", 140);
    aCodeFact = ui::lineEdit(this, "aCodeFact", 35);
    bName = ui::lineEdit(this, "bName", 140);
    bCode = ui::lineEdit(this, "bCode", 35);
    // 29 characters are an account in IBAN form, UA and 27 digits, the same length the check on
    // leaving bAccount demands.
    bAccount = ui::lineEdit(this, "bAccount", 29);
    bProvider = ui::lineEdit(this, "bProvider", 38);
    bNameFact = ui::lineEdit(this, "bNameFact", 140);
    bCodeFact = ui::lineEdit(this, "bCodeFact", 35);
    ButtonSelectOtrim = ui::pushButton(this, "ButtonSelectOtrim", QStringLiteral("Вибрати"));

    cS = ui::moneyEdit(this, "cS");
    cxCheckBox1 = ui::named(new QCheckBox(QStringLiteral(" - попередня оплата"), this), "cxCheckBox1");
    KVK = ui::lineEdit(this, "KVK");
    KPK = ui::lineEdit(this, "KPK");
    KPOL = ui::lineEdit(this, "KPOL");
    // These three codes are shown but cannot be typed, so they change only when code sets them;
    // KEKV beside them stays open to typing.
    for (QLineEdit *code : {KVK, KPK, KPOL})
        code->setReadOnly(true);
    KEKV = ui::lineEdit(this, "KEKV", 4);
    ButtonSelectKEKV = ui::pushButton(this, "ButtonSelectKEKV", QStringLiteral("..."));
    DR = ui::lineEdit(this, "DR", 15);
    DR->setToolTip(QStringLiteral("Додатковий реквізит"));
}

// The page "Звичайне" of the purpose.
void TfrmPayOrder::buildPlainPurpose()
{
    // The tabs are created here and get this page first, as index 0. buildStructuredPurpose() adds
    // the second page to them and relies on that index to show or hide the tools.
    pages = ui::named(new QTabWidget(this), "pages");
    auto *plain = new QWidget(this);
    Notes = ui::named(new QPlainTextEdit(plain), "Notes");
    Notes->setToolTip(QStringLiteral("Призначення платежу"));
    Label23 = ui::named(new QLabel(plain), "Label23");
    auto *plainLayout = new QVBoxLayout(plain);
    plainLayout->addWidget(Notes);
    plainLayout->addWidget(Label23, 0, Qt::AlignRight);
    pages->addTab(plain, QStringLiteral("Звичайне"));
    // The text is kept in the register before its length is judged, so LastPurposeText also holds
    // a text that is too long.
    bindPurposeMemo(Notes, Label23, [this](const QString &text) {
        m_reg.LastPurposeText = text;
        return PurposeLengthError(text);
    });
}

// The purpose tools over the page "Звичайне".
void TfrmPayOrder::buildPurposeTools()
{
    // The tools sit in a widget of their own, outside the pages, so that one call can hide them
    // all together.
    PanelTools = ui::named(new QWidget(this), "PanelTools");
    auto *tools = new QHBoxLayout(PanelTools);
    tools->setContentsMargins(0, 0, 0, 0);
    struct ToolSlot {
        const char *name;
        QToolButton **button;
        const char *caption; // beside the standard icon, if any
        std::optional<QStyle::StandardPixmap> icon;
    };
    // Ties the names of PurposeToolButtons() to the member pointers. A member is set only when its
    // name occurs in both lists, and the connections below use all six, so a button renamed in one
    // list must be renamed in the other.
    const ToolSlot toolSlots[] = {
        {"sbAdd", &sbAdd, "", QStyle::SP_BrowserReload},      {"sbCreate1", &sbCreate1, "1", std::nullopt},
        {"sbCreate2", &sbCreate2, "2", std::nullopt},         {"sbCreate3", &sbCreate3, "3", std::nullopt},
        {"sbOpen", &sbOpen, "", QStyle::SP_DialogOpenButton}, {"sbSave", &sbSave, "", QStyle::SP_DialogSaveButton},
    };
    // The order of the buttons on the panel follows PurposeToolButtons(), not the table above.
    for (const PurposeControl &control : PurposeToolButtons()) {
        auto *button = ui::named(new QToolButton(PanelTools), control.name);
        button->setToolTip(QString::fromUtf8(control.text));
        tools->addWidget(button);
        for (const ToolSlot &slot : toolSlots) {
            // The names are C strings, so they are compared by content; == would compare
            // addresses.
            if (qstrcmp(slot.name, control.name) != 0)
                continue;
            *slot.button = button;
            button->setText(QString::fromLatin1(slot.caption));
            if (slot.icon)
                button->setIcon(style()->standardIcon(*slot.icon));
        }
    }
    tools->addStretch();
    connect(sbAdd, &QToolButton::clicked, this, &TfrmPayOrder::sbAddClick);
    // The three create buttons share one handler, and each lambda tells it which kind of purpose
    // to build.
    connect(sbCreate1, &QToolButton::clicked, this, [this] { sbCreateClick(PurposeBuilder::WithVat); });
    connect(sbCreate2, &QToolButton::clicked, this, [this] { sbCreateClick(PurposeBuilder::WithoutVat); });
    connect(sbCreate3, &QToolButton::clicked, this, [this] { sbCreateClick(PurposeBuilder::BudgetPayment); });
    connect(sbOpen, &QToolButton::clicked, this, &TfrmPayOrder::sbOpenClick);
    connect(sbSave, &QToolButton::clicked, this, &TfrmPayOrder::sbSaveClick);
}

// The page "Структурований формат" of the purpose.
void TfrmPayOrder::buildStructuredPurpose()
{
    auto *structured = new QWidget(this);
    auto *structuredForm = new QFormLayout(structured);
    // The same pairing by name as for the tools: each control created below is stored in the
    // member whose name it bears.
    const std::pair<const char *, QLineEdit **> fieldSlots[] = {
        {"aCERTID", &aCERTID}, {"aCTGYDTLS", &aCTGYDTLS}, {"cTAXAMT", &cTAXAMT}, {"aCTGY", &aCTGY},
        {"aTP", &aTP},         {"aREFNB", &aREFNB},       {"aADMZNE", &aADMZNE}, {"aADDTLINF", &aADDTLINF},
    };
    for (const PurposeControl &control : StructuredPurposeFields()) {
        // A field without a maximum length is an amount and gets a money editor; one with a length
        // above 0 gets a text line limited to it.
        QLineEdit *edit = control.maxLength > 0 ? ui::lineEdit(structured, control.name, control.maxLength)
                                                : ui::moneyEdit(structured, control.name);
        structuredForm->addRow(QString::fromUtf8(control.text), edit);
        for (const auto &[name, slot] : fieldSlots) {
            if (qstrcmp(name, control.name) == 0)
                *slot = edit;
        }
    }
    auto *warning = ui::named(new QLabel(StructuredPurposeWarning(), structured), "LabelWarning");
    warning->setWordWrap(true);
    structuredForm->addRow(warning);
    pages->addTab(structured, QStringLiteral("Структурований формат"));
    // Page 0 is the plain purpose, added first by buildPlainPurpose(). PanelTools must exist by
    // now, as it is both the widget switched and the context of the connection.
    connect(pages, &QTabWidget::currentChanged, PanelTools, [this](int page) { PanelTools->setVisible(page == 0); });
}

// The group of the paid financial obligation.
void TfrmPayOrder::buildObligationGroup()
{
    GroupBoxF = ui::named(new QGroupBox(QStringLiteral("[ Фінансове зобов'язання ]"), this), "GroupBoxF");
    nDoc = ui::lineEdit(GroupBoxF, "nDoc", 32);
    DateDoc = ui::dateEdit(GroupBoxF, "DateDoc");
    aBal = ui::lineEdit(GroupBoxF, "aBal");
    aBal->setToolTip(QStringLiteral("Залишок на рахунку"));
    sbSelectFZ = ui::pushButton(GroupBoxF, "sbSelectFZ", QStringLiteral("Вибрати"));
    sbSelectFZ->setToolTip(QStringLiteral("Перегляд та вибір фінансового зобов\"язання по рахунку"));
    auto *obligation = new QFormLayout(GroupBoxF);
    obligation->addRow(QStringLiteral("№"), nDoc);
    obligation->addRow(QStringLiteral("Дата"), DateDoc);
    obligation->addRow(QStringLiteral("Залишок"), aBal);
    // The empty caption keeps the button in the column of the fields instead of letting it span
    // both columns.
    obligation->addRow(QString(), sbSelectFZ);
}

// Connects buttons made by buildFields() and buildObligationGroup() too, so it must run after
// them.
void TfrmPayOrder::buildButtons()
{
    bSave = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
    bClear = ui::pushButton(this, "bClear", QStringLiteral("Очистити"));
    bClose = ui::pushButton(this, "bClose", QStringLiteral("Закрити"));
    connect(ui::buttonAction(this, "acSave", Qt::Key_F4, bSave), &QAction::triggered, this,
            &TfrmPayOrder::bSaveExecute);
    connect(ui::buttonAction(this, "acClear", QKeySequence(Qt::CTRL | Qt::Key_Delete), bClear), &QAction::triggered,
            this, [this] {
                // The shortcut triggers the action rather than the button, so the button's state
                // is asked here; otherwise Ctrl+Delete would clear the editor while the button is
                // disabled.
                if (bClear->isEnabled())
                    bClearExecute();
            });
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbSelectFZ, &QPushButton::clicked, this, &TfrmPayOrder::sbSelectFZClick);
    connect(ButtonSelectOtrim, &QPushButton::clicked, this, &TfrmPayOrder::ButtonSelectOtrimClick);
    connect(ButtonSelectKEKV, &QPushButton::clicked, this, &TfrmPayOrder::ButtonSelectKEKVClick);
}

void TfrmPayOrder::layOut()
{
    auto *form = new QGridLayout;
    int line = 0;
    const auto row = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        form->addWidget(new QLabel(caption, this), line, 0);
        form->addWidget(field, line, 1);
        if (extra)
            form->addWidget(extra, line, 2);
        ++line;
    };
    QHBoxLayout *head = headerRow(this,
                                  {{QStringLiteral("№"), cxBaseNum},
                                   {QStringLiteral("від"), BaseDate},
                                   {QStringLiteral("Дата реєстрації"), OperDate}});
    head->addStretch();
    row(QStringLiteral("Платник"), aName);
    row(QStringLiteral("Код платника"), aCode);
    row(QStringLiteral("Рахунок платника"), aAccount);
    row(QStringLiteral("Надавач платіжних\nпослуг платника"), aProvider);
    row(QStringLiteral("Фактичний платник"), aNameFact);
    row(QStringLiteral("Код фактичного платника"), aCodeFact);
    row(QStringLiteral("Отримувач"), bName, ButtonSelectOtrim);
    row(QStringLiteral("Код отримувача"), bCode);
    row(QStringLiteral("Рахунок отримувача"), bAccount);
    row(QStringLiteral("Надавач платіжних послуг отримувача"), bProvider);
    row(QStringLiteral("Фактичний отримувач"), bNameFact);
    row(QStringLiteral("Код фактичного отримувача"), bCodeFact);
    row(QStringLiteral("Сума"), cS, cxCheckBox1);
    // Beside the payer, so that the obligation an instruction on expenditure
    // is paid against shows without scrolling on a small screen.
    form->addWidget(GroupBoxF, 0, 3, 6, 1, Qt::AlignTop);
    QHBoxLayout *codes = headerRow(this,
                                   {{QStringLiteral("КВК"), KVK},
                                    {QStringLiteral("КПК"), KPK},
                                    {QStringLiteral("КПОЛ"), KPOL},
                                    {QStringLiteral("КЕКВ"), KEKV},
                                    {QString(), ButtonSelectKEKV},
                                    {QStringLiteral("ДР"), DR}});
    // The head, grid and code rows are built without a place in the window; adding them to this
    // layout gives them one and passes their ownership to it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(form);
    layout->addLayout(codes);
    layout->addWidget(PanelTools);
    layout->addWidget(pages);
    layout->addLayout(footRow({bSave, bClear, bClose}));
}

// Enter, the focus colour, the IBAN typing, the information panel and the
// checks on leaving a field.
void TfrmPayOrder::installFieldBehaviour()
{
    // In the payee account Enter does nothing at all.
    keepIbanTyping(bAccount);
    keepIbanTyping(aCTGYDTLS);
    ui::keepEnter(bAccount);
    installFieldKeys(this, ui::MemoEnter::MovesOn);
    // Qt asks the filter installed last first, so the editor's own eventFilter() sees an event of
    // bCode before any filter put on the field earlier.
    bCode->installEventFilter(this);
    installLeaveChecks();
}

// A check returns the text of the refusal, or an empty string to let the focus go. Checks may also
// rewrite the field, for instance trim it, before judging it. They run after this function has
// returned, so the lambdas keep their field and texts by value.
void TfrmPayOrder::installLeaveChecks()
{
    // Without this a wrong value in a field would keep the user from closing the editor.
    ui::exemptFromLeaveChecks(bClose);
    // Never refuses: it uses the moment of leaving only to cut the spaces around the text.
    const auto trimmed = [](QLineEdit *edit) {
        ui::setLeaveCheck(edit, [edit] {
            edit->setText(edit->text().trimmed());
            return QString();
        });
    };
    for (QLineEdit *edit : {aName, aNameFact, bNameFact})
        trimmed(edit);
    ui::setLeaveCheck(bName, [this] {
        // A name pasted from elsewhere may carry line breaks inside, which trimming alone would
        // leave. They are removed without a space in their place: "AB\r\nCD" becomes "ABCD".
        bName->setText(bName->text().remove(u'\r').remove(u'\n').trimmed());
        return QString();
    });
    const auto code = [](QLineEdit *edit, const QString &failure, const std::function<void(bool)> &after = {}) {
        ui::setLeaveCheck(edit, [edit, failure, after] {
            edit->setText(edit->text().trimmed());
            // An empty code passes here so that the user can move through a blank form.
            // PayOrderErrors() refuses a missing payer or payee code on saving, while the codes of
            // the actual payer and payee may stay empty.
            const bool valid = edit->text().isEmpty() || common::CheckRecipientCode(edit->text());
            // An empty std::function throws when called, and three of the four fields pass none.
            if (after)
                after(valid);
            return valid ? QString() : failure;
        });
    };
    code(aCode, QStringLiteral("Помилка в коді платника"));
    code(aCodeFact, QStringLiteral("Помилка в коді фактичного платника"));
    // An accepted code, an empty one included, also hides the information panel.
    code(bCode, QStringLiteral("Помилка в коді отримувача"), [this](bool valid) {
        if (valid)
            m_info.HideInfo();
    });
    code(bCodeFact, QStringLiteral("Помилка в коді фактичного отримувача"));
    // Unlike the codes, an empty account is refused, as its length is 0. The length is judged
    // before the check digits, so the user first learns of a missing character, and the bank is
    // looked up only for an account that passed both.
    ui::setLeaveCheck(bAccount, [this] {
        const QString account = bAccount->text().trimmed();
        bAccount->setText(account);
        if (account.length() != 29)
            return QStringLiteral("Довжина рахунка отримувача має бути 29 символів: два символа UA та 27 цифр !");
        // The digits calculated from the account must equal those written after the country
        // letters: in "UA12..." mid(2, 2) is "12".
        if (common::IbanCheckDigits(account) != account.mid(2, 2))
            return QStringLiteral("Помилка в значенні рахунка в форматі IBAN !!!");
        showBankOf(account);
        return QString();
    });
    // Zero passes here, as in a form not yet filled; PayOrderErrors() refuses it on saving.
    ui::setLeaveCheck(cS, [this] {
        return ui::moneyOfText(cS->text()).isNegative() ? QStringLiteral("Виправте суму !!!") : QString();
    });
    ui::setLeaveCheck(aCTGYDTLS, [this] {
        aCTGYDTLS->setText(aCTGYDTLS->text().trimmed());
        return StructuredAccountError(aCTGYDTLS->text());
    });
    // Both amounts are read when cTAXAMT is left, so the tax is compared with the sum shown at
    // that moment.
    ui::setLeaveCheck(cTAXAMT,
                      [this] { return TaxAmountError(ui::moneyOfText(cTAXAMT->text()), ui::moneyOfText(cS->text())); });
    // The lists that fill a field open also while the field refuses its value.
    for (QWidget *field : std::initializer_list<QWidget *>{bCode, bAccount}) {
        ui::exemptFromLeaveCheck(field, ButtonSelectOtrim);
        ui::exemptFromLeaveCheck(field, sbSelectFZ);
    }
    // For a refused sum only the list of obligations may still open, not the list of payees.
    ui::exemptFromLeaveCheck(cS, sbSelectFZ);
}
} // namespace payment_documents
