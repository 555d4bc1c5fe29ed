#include "app/tfrmmainform.h"

#include "common/currentbudget.h"
#include "common/tdm.h"
#include "app/tfrmnastr.h"
#include "app/tfrmversions.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/ui/desktop.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace app {

using namespace common;

namespace {

constexpr int kClientWidth = 435;
constexpr int kClientHeight = 332;

// The command buttons of the left column.
constexpr int kColumnLeft = 8;
constexpr int kColumnWidth = 185;
constexpr int kButtonHeight = 25;

// LabelVersion is right-aligned and sized to its text, so it grows to the
// left of the right edge it was laid out with (370 + 57).
constexpr int kVersionRight = 427;
constexpr int kVersionTop = 312;
constexpr int kVersionMinWidth = 57;

const QString kHelpFile = QStringLiteral("help.chm");

bool isLocalBudget(const QString &vidB)
{
    return vidB == QStringLiteral("ТКВМБ") || vidB == QStringLiteral("ПКВМБ");
}

// KPOL of the current budget; an empty cache or an empty value count as 0.
qlonglong currentKpol(const data::MemTable &budgets)
{
    if (!budgets.isActive() || budgets.currentRow() < 0 || budgets.fieldIndex(u"Kpol") < 0)
        return 0;
    return budgets.fieldValue(u"Kpol").toLongLong();
}

} // namespace

QString VersionLabelText()
{
    return QStringLiteral("версія ") + QCoreApplication::applicationVersion();
}

TfrmMainForm::TfrmMainForm(Tdm &dm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
    , showSettings(ShowNastr)
    , openUrl(&ui::openWithDesktop)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TfrmMainForm"));
    setWindowTitle(QStringLiteral("Ларимена (QZ)"));
    setFixedSize(kClientWidth, kClientHeight);
    buildControls();
    buildMenus();
    bindCommands();
    showCurrentBudget();
}

TfrmMainForm::~TfrmMainForm() = default;

QPushButton *TfrmMainForm::addButton(const char *name, const QString &caption, int left, int top, int width,
                                     int height)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, width, height);
    return button;
}

void TfrmMainForm::buildControls()
{
    const auto column = [this](const char *name, const char *caption, int top) {
        return addButton(name, QString::fromUtf8(caption), kColumnLeft, top, kColumnWidth, kButtonHeight);
    };
    cxButton10 = column("cxButton10", "Кошториси", 10);
    cxButton9 = column("cxButton9", "Розпорядження (МБ)", 41);
    cxButton1 = column("cxButton1", "Розподіли", 73);
    cxButton3 = column("cxButton3", "Платіжні документи", 105);
    cxButton4 = column("cxButton4", "Довідники", 137);
    cxButton5 = column("cxButton5", "Пошук документів", 169);
    cxButton6 = column("cxButton6", "Експорт документів", 201);
    cxButton7 = column("cxButton7", "Документи на МД", 233);
    cxButton8 = column("cxButton8", "Сервіс", 265);
    cxButton2 = column("cxButton2", "Вихід", 297);

    btNastr = addButton("btNastr", QStringLiteral("Налаштування"), 296, 10, 131, kButtonHeight);

    Label2 = new QLabel(QStringLiteral("Бюджет:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(210, 80, 120, 16);

    cxBudget = new QLabel(this);
    cxBudget->setObjectName(QStringLiteral("cxBudget"));
    cxBudget->setWordWrap(true);
    cxBudget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cxBudget->setGeometry(210, 97, 196, 84);

    btSelectBudget = addButton("btSelectBudget", QStringLiteral("..."), 410, 97, 21, 21);
    btSelectBudget->setToolTip(QStringLiteral("Виберіть поточний бюджет з довідника"));

    dxfPictureButton1 = new QToolButton(this);
    dxfPictureButton1->setObjectName(QStringLiteral("dxfPictureButton1"));
    dxfPictureButton1->setIcon(m_dm.ilFormButtons.value(19));
    dxfPictureButton1->setIconSize(QSize(24, 24));
    dxfPictureButton1->setAutoRaise(true);
    dxfPictureButton1->setGeometry(391, 187, 32, 32);

    Label1 = new QLabel(QStringLiteral("Шлях до файлів бази даних:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(210, 221, 217, 16);

    edDir1 = new QLineEdit(QDir::toNativeSeparators(m_dm.folders.programDir), this);
    edDir1->setObjectName(QStringLiteral("edDir1"));
    edDir1->setReadOnly(true);
    edDir1->setFrame(false);
    edDir1->setGeometry(210, 240, 217, 21);

    cxButtonVersions = addButton("cxButtonVersions", QStringLiteral("Опис змін"), 352, 273, 75, kButtonHeight);

    LabelVersion = new QLabel(VersionLabelText(), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    QFont bold = LabelVersion->font();
    bold.setBold(true);
    LabelVersion->setFont(bold);
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int versionWidth = std::max(kVersionMinWidth, LabelVersion->sizeHint().width());
    LabelVersion->setGeometry(kVersionRight - versionWidth, kVersionTop, versionWidth, 16);

    connect(cxButton2, &QPushButton::clicked, this, &QWidget::close);
    connect(btNastr, &QPushButton::clicked, this, &TfrmMainForm::btNastrClick);
    connect(dxfPictureButton1, &QToolButton::clicked, this, &TfrmMainForm::dxfPictureButton1Click);
}

QAction *TfrmMainForm::addItem(QMenu *menu, const char *name, const QString &caption, const QString &hint)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        item->setToolTip(hint);
        item->setStatusTip(hint);
    }
    return item;
}

void TfrmMainForm::addDropDown(QPushButton *button, QMenu *menu)
{
    menu->setToolTipsVisible(true);
    connect(button, &QPushButton::clicked, this,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

void TfrmMainForm::buildMenus()
{
    pmDictionaries = new QMenu(this);
    pmDictionaries->setObjectName(QStringLiteral("pmDictionaries"));
    addItem(pmDictionaries, "N20", QStringLiteral("Бюджети"));
    addItem(pmDictionaries, "N4", QStringLiteral("Програми (ДБ)"),
            QStringLiteral("Програмна класифікація видатків та кредитування державного бюджету (ПКВКДБ)"));
    addItem(pmDictionaries, "N10", QStringLiteral("Функції"));
    addItem(pmDictionaries, "N7", QStringLiteral("Рахунки (розподіл-дебет)"));
    addItem(pmDictionaries, "N9", QStringLiteral("Рахунки (розподіл-кредит)"));
    addItem(pmDictionaries, "N1", QStringLiteral("Рахунки (видатки)"));
    addItem(pmDictionaries, "N8", QStringLiteral("Мережа"));
    addItem(pmDictionaries, "N21", QStringLiteral("Економічна класифікація"));
    addItem(pmDictionaries, "N22", QStringLiteral("Банки"));
    addItem(pmDictionaries, "N23", QStringLiteral("Призначення плажежу"));
    addItem(pmDictionaries, "N24", QStringLiteral("Отримувачі коштів"));
    addItem(pmDictionaries, "N25", QStringLiteral("Фонди"));
    addItem(pmDictionaries, "N11", QStringLiteral("Відомства (МБ)"));
    addItem(pmDictionaries, "N29", QStringLiteral("Програми (МБ)"),
            QStringLiteral("Програмна класифікація видатків та кредитування місцевих бюджетів (ПКВКМБ) "));
    addItem(pmDictionaries, "N26", QStringLiteral("Поновлення довідників"));
    connect(pmDictionaries, &QMenu::aboutToShow, this, &TfrmMainForm::prepareDictionariesMenu);

    pmService = new QMenu(this);
    pmService->setObjectName(QStringLiteral("pmService"));
    addItem(pmService, "N2", QStringLiteral("Стиснути базу документів"));
    addItem(pmService, "N3", QStringLiteral("Стиснути базу довідників користувача"));
    addItem(pmService, "N5", QStringLiteral("Зберегти базу документів в архів"));
    addItem(pmService, "N6", QStringLiteral("Очистити базу даних документів"));
    addItem(pmService, "miSaveUserDictionariesToArchive", QStringLiteral("Зберегти довідники користувача в архів"));
    addItem(pmService, "N15", QStringLiteral("Скопіювати довідники користувача з папки програми минулого року ..."));

    pmPlans = new QMenu(this);
    pmPlans->setObjectName(QStringLiteral("pmPlans"));
    addItem(pmPlans, "N12", QStringLiteral("Кошторис та помісячний план"),
            QStringLiteral("Форм. розп.показн. кошт. та поміс. планів підвід.установ"));
    addItem(pmPlans, "N13", QStringLiteral("Зміни кошторису та помісячного плану за довідками Мінфіну"),
            QStringLiteral("Формування змін розпису показнинків кошторису та помісячного планів підвідомчих "
                           "установ за довідками Мінфіну"));
    addItem(pmPlans, "N14", QStringLiteral("Зміни кошторису та помісячного плану за довідками ГРК"),
            QStringLiteral("Формування змін розпису показників кошторису та помісячного планів підвідомчих "
                           "установ за довідками Головних розпорядників коштів"));
    addItem(pmPlans, "N16", QStringLiteral("Уточнений кошторис"),
            QStringLiteral("Формування уточненого кошторису (з урахуванням змін)"));
    addItem(pmPlans, "N28", QStringLiteral("План використання бюджетних коштів "),
            QStringLiteral("Формування плану використання бюджетних коштів"));
    addItem(pmPlans, "N30", QStringLiteral("Зміни плану використання бюджетних коштів "),
            QStringLiteral("Формування змін до плану використання бюджетних коштів"));
    addItem(pmPlans, "N19", QStringLiteral("Призначення програми"), QStringLiteral("Опис функцій меню \"Кошториси\""));

    addDropDown(cxButton10, pmPlans);
    addDropDown(cxButton4, pmDictionaries);
    addDropDown(cxButton8, pmService);
}

void TfrmMainForm::bind(const QString &command, QObject *control, std::function<void(const Procedure &)> around)
{
    Command &entry = m_commands[command];
    entry.controls.append(control);
    if (around)
        entry.around = std::move(around);
    if (auto *button = qobject_cast<QPushButton *>(control))
        connect(button, &QPushButton::clicked, this, [this, command] { invoke(command); });
    else if (auto *item = qobject_cast<QAction *>(control))
        connect(item, &QAction::triggered, this, [this, command] { invoke(command); });
}

void TfrmMainForm::bindCommands()
{
    bind(QStringLiteral("ShowR_Order"), cxButton9, [this](const Procedure &p) { openOrders(p); });
    bind(QStringLiteral("ShowR_Distrib"), cxButton1);
    bind(QStringLiteral("ShowR_Docum"), cxButton3, [this](const Procedure &p) { openPaymentDocuments(p); });
    bind(QStringLiteral("ShowFndR_Docum"), cxButton5);
    bind(QStringLiteral("ShowExpR_Docum"), cxButton6);
    bind(QStringLiteral("ShowImR_Docum"), cxButton7);
    bind(QStringLiteral("PickBudget"), btSelectBudget, [this](const Procedure &p) { pickBudget(p); });
    bind(QStringLiteral("ShowVersions"), cxButtonVersions);

    const auto item = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    bind(QStringLiteral("ShowBudg"), item("N20"), [this](const Procedure &p) { editBudgets(p); });
    const std::pair<const char *, const char *> items[] = {
        {"N4", "ShowKPK"},
        {"N10", "ShowKfk"},
        {"N7", "ShowAccD"},
        {"N9", "ShowAccKr"},
        {"N1", "ShowAcc"},
        {"N8", "ShowFpo"},
        {"N21", "ShowKEKVn"},
        {"N22", "ShowBNK"},
        {"N23", "ShowBnp"},
        {"N24", "ShowOTRIM"},
        {"N25", "ShowRSK"},
        {"N11", "ShowKvkmb"},
        {"N29", "ShowKpkMb"},
        {"N26", "ShowNDI"},
        {"N2", "SchedulePackDocuments"},
        {"N3", "SchedulePackUserDictionaries"},
        {"N5", "ArchiveDocuments"},
        {"N6", "ShowClear"},
        {"miSaveUserDictionariesToArchive", "ArchiveUserDictionaries"},
        {"N15", "ScheduleCopyUserDictionariesFromAppFolder"},
        {"N12", "ShowR_Kosht"},
        {"N13", "ShowKoshtZmRegister"},
        {"N14", "ShowKoshtZmGlRegister"},
        {"N16", "ShowR_KoshtUz"},
        {"N28", "ShowR_PlanV"},
        {"N30", "ShowR_PlanvZm"},
        {"N19", "ShowKoshtHlp"},
    };
    for (const auto &[control, command] : items)
        bind(QLatin1String(command), item(control));

    for (const auto &[name, command] : m_commands)
        setCommand(name, nullptr);
    setCommand(QStringLiteral("ShowVersions"), [this] { ShowVersions(m_dm.folders.programDir, this); });
}

void TfrmMainForm::setCommand(const QString &name, Procedure procedure)
{
    const auto found = m_commands.find(name);
    if (found == m_commands.end())
        throw qz::Error(QStringLiteral("Головне вікно не має команди %1").arg(name));
    Command &command = found->second;
    command.procedure = std::move(procedure);
    const bool enabled = bool(command.procedure);
    for (QObject *control : command.controls) {
        if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setEnabled(enabled);
        else if (auto *item = qobject_cast<QAction *>(control))
            item->setEnabled(enabled);
    }
}

bool TfrmMainForm::hasCommand(const QString &name) const
{
    const auto found = m_commands.find(name);
    return found != m_commands.end() && bool(found->second.procedure);
}

QStringList TfrmMainForm::commandNames() const
{
    QStringList names;
    for (const auto &entry : m_commands)
        names << entry.first;
    return names;
}

void TfrmMainForm::invoke(const QString &name)
{
    const auto found = m_commands.find(name);
    if (found == m_commands.end() || !found->second.procedure)
        return;
    // A copy: the procedure may give the command another one while it runs.
    const Command command = found->second;
    ui::runGuarded([&] {
        if (command.around)
            command.around(command.procedure);
        else
            command.procedure();
    });
}

void TfrmMainForm::showCurrentBudget()
{
    cxBudget->setText(CurrentBudgetLabel(m_dm));
}

void TfrmMainForm::openOrders(const Procedure &showOrders)
{
    if (!isLocalBudget(m_dm.settings.BudgetVidB)) {
        ui::messages().message(QStringLiteral("Меню \"Розпорядження\" працює тільки для місцевих бюджетів!"));
        return;
    }
    showOrders();
}

void TfrmMainForm::openPaymentDocuments(const Procedure &showDocuments)
{
    const qlonglong kpol = currentKpol(m_dm.dxMemR_ZPBudg);
    if (kpol == 0 || kpol == 1) {
        const QString question =
            QStringLiteral("В меню \"Довідники->Бюджети\" перевірте та при необхідності виправте значеннея коду "
                           "розпорядника(КПОЛ)\r"
                           "відповідно до Єдиного реєстру розпорядників та одержувачів бюджетних коштів !\r\r"
                           "Продовжити роботу в меню Платіжні документи ?");
        if (!ui::messages().question(question))
            return;
    }
    showDocuments();
}

void TfrmMainForm::pickBudget(const Procedure &pick)
{
    m_dm.PickConfirmed = 0;
    pick();
    if (m_dm.PickConfirmed != 1)
        return;
    ApplyCurrentBudget(m_dm, true);
    showCurrentBudget();
}

void TfrmMainForm::editBudgets(const Procedure &showBudgets)
{
    showBudgets();
    if (m_dm.dxMemR_ZPBudg.currentRow() >= 0)
        ApplyCurrentBudget(m_dm, true);
    showCurrentBudget();
}

void TfrmMainForm::prepareDictionariesMenu()
{
    const bool openAllocations = m_dm.settings.cxRiv == QStringLiteral("1");
    const QList<QAction *> items = pmDictionaries->actions();
    items[3]->setText(openAllocations ? QStringLiteral("Рахунки відкритих асигнувань")
                                      : QStringLiteral("Рахунки (розподіл-дебет)"));
    items[4]->setVisible(!openAllocations);
}

void TfrmMainForm::btNastrClick()
{
    ui::runGuarded([this] {
        const std::optional<QString> loadedBudget = showSettings(m_dm.settings, m_dm.folders);
        if (loadedBudget) {
            m_dm.settings.BUDG = *loadedBudget;
            if (ChooseBudgetFromSettings(m_dm))
                ApplyCurrentBudget(m_dm, true);
        }
        m_dm.ReloadBudgetKpk();
        showCurrentBudget();
    });
}

void TfrmMainForm::dxfPictureButton1Click()
{
    ui::runGuarded([this] {
        const QString path = qz::resolvePath(m_dm.folders.programDir, kHelpFile);
        if (!QFileInfo(path).isFile()) {
            ui::messages().message(QStringLiteral("Файл %1 не знайдено!\rПеревірте його існування в папці %2")
                                       .arg(kHelpFile, QDir::toNativeSeparators(m_dm.folders.programDir)));
            return;
        }
        if (!openUrl(QUrl::fromLocalFile(path)))
            ui::messages().error(QStringLiteral("Не вдалося відкрити файл %1: немає програми для його перегляду")
                                     .arg(QDir::toNativeSeparators(path)));
    });
}

void TfrmMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    bool restored = false;
    ui::runGuarded([&] { restored = FormStorage1.restore(*this); });
    if (!restored) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect area = geometry();
            area.moveCenter(screen->availableGeometry().center());
            setGeometry(area);
        }
    }
}

void TfrmMainForm::closeEvent(QCloseEvent *event)
{
    ui::runGuarded([this] {
        m_dm.ADOConnection1.close();
        m_dm.ADOConnection2.close();
    });
    ui::runGuarded([this] { FormStorage1.save(*this); });
    event->accept();
}

} // namespace app
