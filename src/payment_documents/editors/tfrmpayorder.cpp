#include "payment_documents/editors/tfrmpayorder.h"

#include "payment_documents/editors/editorcontrols_p.h"
#include "payment_documents/editors/obligationchoice.h"
#include "payment_documents/editors/purposememo.h"
#include "payment_documents/editors/purposetexts.h"
#include "payment_documents/editors/tfrmfinzb.h"
#include "payment_documents/purposes/tfrmbnp.h"
#include "payment_documents/register/documentregister.h"

#include "app/tfrminfopanel.h"
#include "common/documents/printtexts.h"
#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/core/clock.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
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

#include <array>
#include <exception>
#include <memory>
#include <optional>

namespace payment_documents {

using namespace documents;
using namespace editors;

namespace {

const QString kTitle = QStringLiteral("Платіжна інструкція");

// The kinds of payment, their title suffixes and the controls each enables.
struct KindRow {
    int kind;
    const char *suffix;
    bool obligation, actualPayer, payee, actualPayee, prepayment, kekvButton, dr, structured;
};

constexpr std::array<KindRow, 7> kKinds = {{
    {kKindOtherClients, " (за рахунками інших клієнтів, повернення невірно зарахованої суми)", false, true, true, true,
     true, true, true, true},
    {kKindTransfers, " (міжбюджетні трансферти, повернення фінасування)", false, true, true, true, false, true, true,
     false},
    {kKindExpenditure, " (за видатками)", true, true, false, true, true, false, true, true},
    {kKindCash, " (за виплатою готіки)", true, true, true, true, false, false, true, false},
    {kKindRestoration, " (відновлення видатків)", false, false, false, false, false, true, false, false},
    {kKindRemainderSent, " (перерахований залишок)", false, false, true, false, false, false, false, false},
    {kKindRemainderReceived, " (отриманий залишок)", false, false, true, false, false, false, false, false},
}};

const KindRow *kindRow(int kind)
{
    for (const KindRow &row : kKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

void keepIbanTyping(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString filtered = FilterIbanTyping(text);
        if (filtered != text)
            edit->setText(filtered);
    });
}

} // namespace

TfrmPayOrder::TfrmPayOrder(DocumentRegister &reg, app::TfrmInfoPanel &info, QWidget *parent)
    : QDialog(parent),
      dxMemR_ZFP(QStringLiteral("dxMemR_ZFP")),
      m_reg(reg),
      m_info(info)
{
    setObjectName(QStringLiteral("frmPayOrder"));
    setWindowTitle(kTitle);

    cxBaseNum = ui::named(new QSpinBox(this), "cxBaseNum");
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
    for (QLineEdit *code : {KVK, KPK, KPOL})
        code->setReadOnly(true);
    KEKV = ui::lineEdit(this, "KEKV", 4);
    ButtonSelectKEKV = ui::pushButton(this, "ButtonSelectKEKV", QStringLiteral("..."));
    DR = ui::lineEdit(this, "DR", 15);
    DR->setToolTip(QStringLiteral("Додатковий реквізит"));

    pages = ui::named(new QTabWidget(this), "pages");
    auto *plain = new QWidget(this);
    Notes = ui::named(new QPlainTextEdit(plain), "Notes");
    Notes->setToolTip(QStringLiteral("Призначення платежу"));
    Label23 = ui::named(new QLabel(plain), "Label23");
    auto *plainLayout = new QVBoxLayout(plain);
    plainLayout->addWidget(Notes);
    plainLayout->addWidget(Label23, 0, Qt::AlignRight);
    pages->addTab(plain, QStringLiteral("Звичайне"));
    bindPurposeMemo(Notes, Label23, [this](const QString &text) {
        m_reg.LastPurposeText = text;
        return PurposeLengthError(text);
    });

    PanelTools = ui::named(new QWidget(this), "PanelTools");
    auto *tools = new QHBoxLayout(PanelTools);
    tools->setContentsMargins(0, 0, 0, 0);
    struct ToolSlot {
        const char *name;
        QToolButton **button;
        const char *caption; // beside the standard icon, if any
        std::optional<QStyle::StandardPixmap> icon;
    };
    const ToolSlot toolSlots[] = {
        {"sbAdd", &sbAdd, "", QStyle::SP_BrowserReload},      {"sbCreate1", &sbCreate1, "1", std::nullopt},
        {"sbCreate2", &sbCreate2, "2", std::nullopt},         {"sbCreate3", &sbCreate3, "3", std::nullopt},
        {"sbOpen", &sbOpen, "", QStyle::SP_DialogOpenButton}, {"sbSave", &sbSave, "", QStyle::SP_DialogSaveButton},
    };
    for (const PurposeControl &control : PurposeToolButtons()) {
        auto *button = ui::named(new QToolButton(PanelTools), control.name);
        button->setToolTip(QString::fromUtf8(control.text));
        tools->addWidget(button);
        for (const ToolSlot &slot : toolSlots) {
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
    connect(sbCreate1, &QToolButton::clicked, this, [this] { sbCreateClick(PurposeBuilder::WithVat); });
    connect(sbCreate2, &QToolButton::clicked, this, [this] { sbCreateClick(PurposeBuilder::WithoutVat); });
    connect(sbCreate3, &QToolButton::clicked, this, [this] { sbCreateClick(PurposeBuilder::BudgetPayment); });
    connect(sbOpen, &QToolButton::clicked, this, &TfrmPayOrder::sbOpenClick);
    connect(sbSave, &QToolButton::clicked, this, &TfrmPayOrder::sbSaveClick);

    auto *structured = new QWidget(this);
    auto *structuredForm = new QFormLayout(structured);
    const std::pair<const char *, QLineEdit **> fieldSlots[] = {
        {"aCERTID", &aCERTID}, {"aCTGYDTLS", &aCTGYDTLS}, {"cTAXAMT", &cTAXAMT}, {"aCTGY", &aCTGY},
        {"aTP", &aTP},         {"aREFNB", &aREFNB},       {"aADMZNE", &aADMZNE}, {"aADDTLINF", &aADDTLINF},
    };
    for (const PurposeControl &control : StructuredPurposeFields()) {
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
    connect(pages, &QTabWidget::currentChanged, PanelTools, [this](int page) { PanelTools->setVisible(page == 0); });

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
    obligation->addRow(QString(), sbSelectFZ);

    for (QWidget *fixed : std::initializer_list<QWidget *>{OperDate, aName, aCode, aAccount, aProvider, bProvider, KEKV,
                                                           nDoc, DateDoc, aBal})
        fixed->setEnabled(false);

    bSave = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
    bClear = ui::pushButton(this, "bClear", QStringLiteral("Очистити"));
    bClose = ui::pushButton(this, "bClose", QStringLiteral("Закрити"));
    connect(ui::buttonAction(this, "acSave", Qt::Key_F4, bSave), &QAction::triggered, this,
            &TfrmPayOrder::bSaveExecute);
    connect(ui::buttonAction(this, "acClear", QKeySequence(Qt::CTRL | Qt::Key_Delete), bClear), &QAction::triggered,
            this, [this] {
                if (bClear->isEnabled())
                    bClearExecute();
            });
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbSelectFZ, &QPushButton::clicked, this, &TfrmPayOrder::sbSelectFZClick);
    connect(ButtonSelectOtrim, &QPushButton::clicked, this, &TfrmPayOrder::ButtonSelectOtrimClick);
    connect(ButtonSelectKEKV, &QPushButton::clicked, this, &TfrmPayOrder::ButtonSelectKEKVClick);

    auto *form = new QGridLayout;
    int line = 0;
    const auto row = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        form->addWidget(new QLabel(caption, this), line, 0);
        form->addWidget(field, line, 1);
        if (extra)
            form->addWidget(extra, line, 2);
        ++line;
    };
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("№"), this));
    head->addWidget(cxBaseNum);
    head->addWidget(new QLabel(QStringLiteral("від"), this));
    head->addWidget(BaseDate);
    head->addWidget(new QLabel(QStringLiteral("Дата реєстрації"), this));
    head->addWidget(OperDate);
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
    auto *codes = new QHBoxLayout;
    for (const auto &[caption, field] : std::initializer_list<std::pair<const char *, QWidget *>>{
             {"КВК", KVK}, {"КПК", KPK}, {"КПОЛ", KPOL}, {"КЕКВ", KEKV}}) {
        codes->addWidget(new QLabel(QString::fromUtf8(caption), this));
        codes->addWidget(field);
    }
    codes->addWidget(ButtonSelectKEKV);
    codes->addWidget(new QLabel(QStringLiteral("ДР"), this));
    codes->addWidget(DR);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bSave);
    buttons->addWidget(bClear);
    buttons->addWidget(bClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(form);
    layout->addLayout(codes);
    layout->addWidget(PanelTools);
    layout->addWidget(pages);
    layout->addWidget(GroupBoxF);
    layout->addLayout(buttons);

    // Enter presses no button from a field: in the payee account it does
    // nothing at all.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    keepIbanTyping(bAccount);
    keepIbanTyping(aCTGYDTLS);
    ui::keepEnter(bAccount);
    ui::installEnterAsTab(this, ui::MemoEnter::MovesOn);
    ui::installFocusColour(this);
    bCode->installEventFilter(this);
    installLeaveChecks();
}

bool TfrmPayOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bCode && event->type() == QEvent::FocusIn) {
        m_info.ShowInfo(this, QStringLiteral("bCode"));
        activateWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPayOrder::installLeaveChecks()
{
    ui::exemptFromLeaveChecks(bClose);
    const auto trimmed = [](QLineEdit *edit) {
        ui::setLeaveCheck(edit, [edit] {
            edit->setText(edit->text().trimmed());
            return QString();
        });
    };
    for (QLineEdit *edit : {aName, aNameFact, bNameFact})
        trimmed(edit);
    ui::setLeaveCheck(bName, [this] {
        bName->setText(bName->text().remove(u'\r').remove(u'\n').trimmed());
        return QString();
    });
    const auto code = [](QLineEdit *edit, const QString &failure, const std::function<void(bool)> &after = {}) {
        ui::setLeaveCheck(edit, [edit, failure, after] {
            edit->setText(edit->text().trimmed());
            const bool valid = edit->text().isEmpty() || common::CheckRecipientCode(edit->text());
            if (after)
                after(valid);
            return valid ? QString() : failure;
        });
    };
    code(aCode, QStringLiteral("Помилка в коді платника"));
    code(aCodeFact, QStringLiteral("Помилка в коді фактичного платника"));
    code(bCode, QStringLiteral("Помилка в коді отримувача"), [this](bool valid) {
        if (valid)
            m_info.HideInfo();
    });
    code(bCodeFact, QStringLiteral("Помилка в коді фактичного отримувача"));
    ui::setLeaveCheck(bAccount, [this] {
        const QString account = bAccount->text().trimmed();
        bAccount->setText(account);
        if (account.length() != 29)
            return QStringLiteral("Довжина рахунка отримувача має бути 29 символів: два символа UA та 27 цифр !");
        if (common::IbanCheckDigits(account) != account.mid(2, 2))
            return QStringLiteral("Помилка в значенні рахунка в форматі IBAN !!!");
        showBankOf(account);
        return QString();
    });
    ui::setLeaveCheck(cS, [this] {
        return ui::moneyOfText(cS->text()).isNegative() ? QStringLiteral("Виправте суму !!!") : QString();
    });
    ui::setLeaveCheck(aCTGYDTLS, [this] {
        aCTGYDTLS->setText(aCTGYDTLS->text().trimmed());
        return StructuredAccountError(aCTGYDTLS->text());
    });
    ui::setLeaveCheck(cTAXAMT,
                      [this] { return TaxAmountError(ui::moneyOfText(cTAXAMT->text()), ui::moneyOfText(cS->text())); });
}

void TfrmPayOrder::showBankOf(const QString &account)
{
    data::MemTable &banks = m_reg.dm().dxMemR_ZPB;
    if (locateIn(banks, QStringLiteral("MFO"), account.mid(4, 6)))
        bProvider->setText(common::FixUkrLetters(banks.fieldValue(u"NAZ").toString()));
}

void TfrmPayOrder::applyKind(int kind)
{
    const KindRow *row = kindRow(kind);
    if (!row)
        return;
    setWindowTitle(kTitle + QString::fromUtf8(row->suffix));
    GroupBoxF->setEnabled(row->obligation);
    sbSelectFZ->setEnabled(row->obligation);
    for (QWidget *w : std::initializer_list<QWidget *>{aNameFact, aCodeFact})
        w->setEnabled(row->actualPayer);
    for (QWidget *w : std::initializer_list<QWidget *>{ButtonSelectOtrim, bName, bCode, bAccount})
        w->setEnabled(row->payee);
    for (QWidget *w : std::initializer_list<QWidget *>{bNameFact, bCodeFact})
        w->setEnabled(row->actualPayee);
    cxCheckBox1->setEnabled(row->prepayment);
    ButtonSelectKEKV->setEnabled(row->kekvButton);
    DR->setEnabled(row->dr);
    for (QWidget *w :
         std::initializer_list<QWidget *>{aCERTID, aADDTLINF, aCTGYDTLS, cTAXAMT, aCTGY, aTP, aREFNB, aADMZNE})
        w->setEnabled(row->structured);
}

void TfrmPayOrder::prepare(int mode, int kind)
{
    PayOrderKind = kind;
    m_reg.dm().EditMode = mode;
    applyKind(kind);
    aProvider->setText(QStringLiteral("Тарвель"));
    LegalDocNo.clear();
    if (mode == 1)
        openNew();
    else
        openEdit();
    OldSum = ui::moneyOfText(cS->text());
    m_opened = fields();
    bClear->setEnabled(mode == 1);
    pages->setCurrentIndex(0);
}

void TfrmPayOrder::openNew()
{
    common::Tdm &dm = m_reg.dm();
    for (data::MemTable *cache : {&dm.dxMemR_ZPK, &dm.dxMemR_ZppMb, &dm.dxMemR_ZPP, &dm.dxMemR_ACC, &dm.dxMemR_ZPB})
        moveFirst(*cache);
    const QDate today = qz::today();
    LegalDocDate = today;
    DateDoc->setDate(today);
    OperDate->setDate(today);
    cxBaseNum->setValue(m_reg.NextNd.trimmed().toInt());
    BaseDate->setDate(m_reg.periodKind == PeriodKind::Day && m_reg.stDa.isValid() ? m_reg.stDa : today);
    aName->setText(dm.settings.NameR);
    aCode->setText(dm.settings.EDRPOU);
    aAccount->setText(m_reg.account);
    for (QLineEdit *edit : {aNameFact, aCodeFact, bName, bCode, bAccount, bNameFact, bCodeFact, bProvider})
        edit->clear();
    if (PayOrderKind == kKindRestoration) {
        bName->setText(aName->text());
        bCode->setText(aCode->text());
        bAccount->setText(aAccount->text());
        bProvider->setText(aProvider->text());
    }
    cS->setText(QStringLiteral("0.00"));
    cxCheckBox1->setChecked(false);
    KEKV->clear();
    KPK->setText(QStringLiteral("0"));
    if (locateIn(dm.dxMemR_ACC, QStringLiteral("Account"), m_reg.account))
        KPK->setText(numberText(dm.dxMemR_ACC.fieldValue(u"KPK")));
    const bool budget = dm.dxMemR_ZPBudg.isActive() && dm.dxMemR_ZPBudg.currentRow() >= 0;
    KVK->setText(KPK->text() == u"0" || !budget ? QStringLiteral("0")
                                                : numberText(dm.dxMemR_ZPBudg.fieldValue(u"KVK")));
    KPOL->setText(budget ? numberText(dm.dxMemR_ZPBudg.fieldValue(u"KPOL")) : QString());
    Notes->clear();
    DR->clear();
    for (QLineEdit *edit : {aCERTID, aADDTLINF, aCTGYDTLS, aCTGY, aTP, aREFNB, aADMZNE})
        edit->clear();
    cTAXAMT->setText(QStringLiteral("0.00"));
    nDoc->clear();
}

void TfrmPayOrder::openEdit()
{
    common::Tdm &dm = m_reg.dm();
    const data::MemTable &row = dm.dxMemR_ZP;
    const auto value = [&row](const char16_t *field) { return row.fieldValue(field); };
    locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), value(u"KEKV"));
    locateIn(dm.dxMemR_ZppMb, QStringLiteral("KPK"), value(u"KPK"));
    locateIn(dm.dxMemR_ZPP, QStringLiteral("KPK"), value(u"KPK"));
    locateIn(dm.dxMemR_ACC, QStringLiteral("Account"), value(u"NLSA"));
    m_reg.beginInstructionEdit();

    const QDate today = qz::today();
    LegalDocNo = textOf(value(u"NDOCU"));
    LegalDocDate = dateOr(value(u"DATEDOCU"), today);
    nDoc->setText(textOf(value(u"NDOC")));
    DateDoc->setDate(dateOr(value(u"DATEDOC"), today));
    if (PayOrderKind != kKindExpenditure && PayOrderKind != kKindCash) {
        LegalDocDate = dateOr(value(u"DATERZ"), today);
        DateDoc->setDate(LegalDocDate);
    }
    OperDate->setDate(dateOr(value(u"DATERZ"), today));
    BaseDate->setDate(dateOr(value(u"DA"), today));
    cxBaseNum->setValue(textOf(value(u"ND")).trimmed().toInt());
    aName->setText(textOf(value(u"NAMER")));
    aCode->setText(textOf(value(u"KOKPOR")));
    aAccount->setText(textOf(value(u"NLSA")));
    aNameFact->setText(textOf(value(u"UNAM_A")));
    aCodeFact->setText(textOf(value(u"UID_A")));
    bName->setText(textOf(value(u"POLUT")));
    bCode->setText(textOf(value(u"KOKPO")));
    bAccount->setText(textOf(value(u"NLSK")));
    bNameFact->setText(textOf(value(u"UNAM_B")));
    bCodeFact->setText(textOf(value(u"UID_B")));
    bProvider->clear();
    showBankOf(bAccount->text());
    cS->setText(moneyOf(value(u"S")).toString(2));
    cxCheckBox1->setChecked(textOf(value(u"PRM2")) == u"1");
    KEKV->setText(numberText(value(u"KEKV")));
    KVK->setText(numberText(value(u"KVK")));
    KPK->setText(numberText(value(u"KPK")));
    KPOL->setText(numberText(value(u"KPOL")));
    Notes->setPlainText(textOf(value(u"NAZ")) + textOf(value(u"NAZ1")) + textOf(value(u"NAZ2")));
    DR->setText(textOf(value(u"PRM1")));
    aCERTID->setText(textOf(value(u"CERTID")));
    aADDTLINF->setText(textOf(value(u"ADDTLINF")));
    aCTGYDTLS->setText(textOf(value(u"CTGYDTLS")));
    cTAXAMT->setText(moneyOf(value(u"TAXAMT")).toString(2));
    aCTGY->setText(textOf(value(u"CTGY")));
    aTP->setText(textOf(value(u"TP")));
    aREFNB->setText(textOf(value(u"REFNB")));
    aADMZNE->setText(textOf(value(u"ADMZNE")));
}

PayOrderFields TfrmPayOrder::fields() const
{
    PayOrderFields f;
    f.kind = PayOrderKind;
    f.isNew = m_reg.dm().EditMode == 1;
    f.number = cxBaseNum->value();
    f.baseDate = BaseDate->date();
    f.operDate = OperDate->date();
    f.aName = aName->text();
    f.aCode = aCode->text();
    f.aAccount = aAccount->text();
    f.aNameFact = aNameFact->text();
    f.aCodeFact = aCodeFact->text();
    f.bName = bName->text();
    f.bCode = bCode->text();
    f.bAccount = bAccount->text();
    f.bProvider = bProvider->text();
    f.bNameFact = bNameFact->text();
    f.bCodeFact = bCodeFact->text();
    f.sum = ui::moneyOfText(cS->text());
    f.prepayment = cxCheckBox1->isChecked();
    f.kvk = KVK->text();
    f.kpk = KPK->text();
    f.kpol = KPOL->text();
    f.kekv = KEKV->text();
    f.dr = DR->text();
    f.purpose = Notes->toPlainText();
    f.admzne = aADMZNE->text();
    f.refnb = aREFNB->text();
    f.tp = aTP->text();
    f.ctgy = aCTGY->text();
    f.ctgydtls = aCTGYDTLS->text();
    f.certid = aCERTID->text();
    f.addtlinf = aADDTLINF->text();
    f.taxAmount = ui::moneyOfText(cTAXAMT->text());
    f.nDoc = nDoc->text();
    f.dateDoc = DateDoc->date();
    f.legalDocNo = LegalDocNo;
    f.legalDocDate = LegalDocDate;
    f.oldSum = OldSum;
    f.oldNdoc = m_opened.nDoc;
    f.oldKekv = m_opened.kekv;
    f.oldNlsk = m_opened.bAccount;
    return f;
}

void TfrmPayOrder::CalcFinRemainder(const QString &kekv)
{
    try {
        FinRemainder = payment_documents::finRemainder(m_reg, fields(), kekv);
    } catch (const std::exception &e) {
        ui::messages().error(QString::fromUtf8(e.what()));
        return;
    }
    aBal->setText(FinRemainder.toString(2));
}

void TfrmPayOrder::bSaveExecute()
{
    setResult(QDialog::Rejected);
    PayOrderFields f = fields();
    const data::Money remainderBefore = FinRemainder;
    const bool saved = SavePayOrder(m_reg, f, FinRemainder);
    if (FinRemainder != remainderBefore)
        aBal->setText(FinRemainder.toString(2));
    if (!saved)
        return;
    Notes->setPlainText(f.purpose);
    if (!f.isNew) {
        accept();
        return;
    }
    cxBaseNum->setValue(cxBaseNum->value() + 1);
    bClearExecute();
}

void TfrmPayOrder::bClearExecute()
{
    DateDoc->setDate(qz::today());
    for (QLineEdit *edit : {nDoc, aNameFact, aCodeFact, bName, bCode, bAccount, bNameFact, bCodeFact, bProvider, KEKV,
                            DR, aCERTID, aADDTLINF, aCTGYDTLS, aCTGY, aTP, aREFNB, aADMZNE})
        edit->clear();
    Notes->clear();
    cS->setText(QStringLiteral("0.00"));
    cTAXAMT->setText(QStringLiteral("0.00"));
    cxCheckBox1->setChecked(false);
    BaseDate->setFocus();
}

void TfrmPayOrder::ButtonSelectOtrimClick()
{
    common::Tdm &dm = m_reg.dm();
    const QString account = dictionaries::PickRecipient(dm, QString());
    if (dm.PickConfirmed != 1)
        return;
    bCode->setText(textOf(dm.dxMemR_OTR.fieldValue(u"KOKPO")));
    bName->setText(textOf(dm.dxMemR_OTR.fieldValue(u"POLUT")));
    bAccount->setText(account);
    showBankOf(bAccount->text());
}

void TfrmPayOrder::ButtonSelectKEKVClick()
{
    KEKV->setText(dictionaries::PickKekv(m_reg.dm(), KEKV->text()));
}

void TfrmPayOrder::sbAddClick()
{
    Notes->setPlainText(m_reg.LastPurposeText);
}

void TfrmPayOrder::sbCreateClick(PurposeBuilder builder)
{
    Notes->setPlainText(BuildPurpose(builder,
                                     {Notes->toPlainText(), KPK->text(), KEKV->text(), ui::moneyOfText(cS->text()),
                                      m_reg.dm().settings.BudgetVidB}));
}

void TfrmPayOrder::sbOpenClick()
{
    if (const std::optional<QString> text = PickBnpText(m_reg.dm(), this))
        Notes->setPlainText(*text);
}

void TfrmPayOrder::sbSaveClick()
{
    Notes->setPlainText(TidyPurpose(Notes->toPlainText()));
    SaveBnpText(m_reg.dm(), Notes->toPlainText());
}

void TfrmPayOrder::sbSelectFZClick()
{
    if (aAccount->text().trimmed().isEmpty()) {
        ui::messages().message(QStringLiteral("Для перегляду фінансових зобов\"язань потрібно задати рахунок!"));
        return;
    }
    try {
        const QString account = LoadObligationChoice(m_reg, dxMemR_ZFP);
        if (dxMemR_ZFP.rowCount() == 0) {
            ui::messages().message(QStringLiteral("Відсутні фінансові зобов\"язання по рахунку ") + account);
            dxMemR_ZFP.close();
            cxBaseNum->setFocus();
            return;
        }
        dxMemR_ZFP.first();
        if (m_reg.dm().EditMode != 1)
            dxMemR_ZFP.locate({QStringLiteral("KEKV"), QStringLiteral("NDOC"), QStringLiteral("NDOCF"),
                               QStringLiteral("NLSK")},
                              {KEKV->text(), LegalDocNo, nDoc->text(), bAccount->text()});
        if (!ShowFinzb(account, dxMemR_ZFP, this).isEmpty()) {
            const data::MemTable &chosen = dxMemR_ZFP;
            const QString creditor = textOf(chosen.fieldValue(u"EDRPOUKR_"));
            bCode->setText(creditor);
            bCode->setEnabled(creditor == u"000000000");
            bAccount->setText(textOf(chosen.fieldValue(u"NLSK")));
            KEKV->setText(numberText(chosen.fieldValue(u"KEKV")));
            cS->setText(moneyOf(chosen.fieldValue(u"ZS")).toString(2));
            LegalDocNo = textOf(chosen.fieldValue(u"NDOC"));
            LegalDocDate = chosen.fieldValue(u"DATEDOC").toDate();
            nDoc->setText(textOf(chosen.fieldValue(u"NDOCF")));
            DateDoc->setDate(chosen.fieldValue(u"DATEDOCR").toDate());

            sql::Query query(&m_reg.dm().ADOConnection2);
            query.setSql(QStringLiteral("SELECT DATEDOC, NDOC, MFOK, NAZB, POLUT, KPK, KVK, KPOL, KFK FROM %1"
                                        " WHERE RRAX = :paRrax AND KEKV = :paKekv AND NDOCF = :paNDoc"
                                        " AND DATEDOCF IS :paDateDocR AND NLSK = :paNlsk AND OP <> 3"
                                        " AND NDOC = :paNDocU AND DATEDOC IS :paDateDocU")
                             .arg(sql::quoteTableName(QStringLiteral("FINZB.dbf"))));
            query.setParameterType(u"paRrax", sql::Query::ParameterType::Text);
            query.setParameter(u"paRrax", account);
            query.setParameter(u"paKekv", chosen.fieldValue(u"KEKV"));
            for (const auto &[param, field] : std::initializer_list<std::pair<const char16_t *, const char16_t *>>{
                     {u"paNDoc", u"NDOCF"}, {u"paNlsk", u"NLSK"}, {u"paNDocU", u"NDOC"}}) {
                query.setParameterType(param, sql::Query::ParameterType::Text);
                query.setParameter(param, textOf(chosen.fieldValue(field)));
            }
            query.setParameter(u"paDateDocR", chosen.fieldValue(u"DATEDOCR"));
            query.setParameter(u"paDateDocU", chosen.fieldValue(u"DATEDOC"));
            query.open();
            if (!query.isEmpty()) {
                bProvider->setText(textOf(query.value(u"NAZB")));
                showBankOf(bAccount->text().trimmed());
                bName->setText(textOf(query.value(u"POLUT")));
                KPOL->setText(numberText(query.value(u"KPOL")));
                KVK->setText(numberText(query.value(u"KVK")));
                KPK->setText(numberText(query.value(u"KPK")));
            }
            query.close();
        }
    } catch (const std::exception &) {
        ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
    }
    dxMemR_ZFP.close();
    cxBaseNum->setFocus();
}

void ShowPayOrder(DocumentRegister &reg, int mode, int kind, QWidget *parent)
{
    auto info = std::make_unique<app::TfrmInfoPanel>();
    auto window = std::make_unique<TfrmPayOrder>(reg, *info, parent);
    window->prepare(mode, kind);
    window->exec();
    info->HideInfo();
}

} // namespace payment_documents
