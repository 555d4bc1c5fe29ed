#include "app/tfrmmainform.h"

#include "app/tfrmnastr.h"
#include "app/tfrmversions.h"
#include "common/currentbudget.h"
#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "common/versionlabel.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <QAction>
#include <QCloseEvent>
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

namespace {

constexpr TfrmMainForm::ButtonSpec kButtons[] = {
    {&TfrmMainForm::cxButton10, "cxButton10", "Кошториси", kColumnLeft, 10, kColumnWidth, kButtonHeight, nullptr},
    {&TfrmMainForm::cxButton9, "cxButton9", "Розпорядження (МБ)", kColumnLeft, 41, kColumnWidth, kButtonHeight,
     "ShowR_Order"},
    {&TfrmMainForm::cxButton1, "cxButton1", "Розподіли", kColumnLeft, 73, kColumnWidth, kButtonHeight, "ShowR_Distrib"},
    {&TfrmMainForm::cxButton3, "cxButton3", "Платіжні документи", kColumnLeft, 105, kColumnWidth, kButtonHeight,
     "ShowR_Docum"},
    {&TfrmMainForm::cxButton4, "cxButton4", "Довідники", kColumnLeft, 137, kColumnWidth, kButtonHeight, nullptr},
    {&TfrmMainForm::cxButton5, "cxButton5", "Пошук документів", kColumnLeft, 169, kColumnWidth, kButtonHeight,
     "ShowFndR_Docum"},
    {&TfrmMainForm::cxButton6, "cxButton6", "Експорт документів", kColumnLeft, 201, kColumnWidth, kButtonHeight,
     "ShowExpR_Docum"},
    {&TfrmMainForm::cxButton7, "cxButton7", "Документи на МД", kColumnLeft, 233, kColumnWidth, kButtonHeight,
     "ShowImR_Docum"},
    {&TfrmMainForm::cxButton8, "cxButton8", "Сервіс", kColumnLeft, 265, kColumnWidth, kButtonHeight, nullptr},
    {&TfrmMainForm::cxButton2, "cxButton2", "Вихід", kColumnLeft, 297, kColumnWidth, kButtonHeight, nullptr},
    {&TfrmMainForm::btNastr, "btNastr", "Налаштування", 296, 10, 131, kButtonHeight, nullptr},
    {&TfrmMainForm::btSelectBudget, "btSelectBudget", "...", 410, 97, 21, 21, "PickBudget"},
    {&TfrmMainForm::cxButtonVersions, "cxButtonVersions", "Опис змін", 352, 273, 75, kButtonHeight, "ShowVersions"},
};

constexpr TfrmMainForm::MenuItemSpec kMenuItems[] = {
    {&TfrmMainForm::pmDictionaries, "N20", "Бюджети", "", "ShowBudg"},
    {&TfrmMainForm::pmDictionaries, "N4", "Програми (ДБ)",
     "Програмна класифікація видатків та кредитування державного бюджету (ПКВКДБ)", "ShowKPK"},
    {&TfrmMainForm::pmDictionaries, "N10", "Функції", "", "ShowKfk"},
    {&TfrmMainForm::pmDictionaries, "N7", "Рахунки (розподіл-дебет)", "", "ShowAccD"},
    {&TfrmMainForm::pmDictionaries, "N9", "Рахунки (розподіл-кредит)", "", "ShowAccKr"},
    {&TfrmMainForm::pmDictionaries, "N1", "Рахунки (видатки)", "", "ShowAcc"},
    {&TfrmMainForm::pmDictionaries, "N8", "Мережа", "", "ShowFpo"},
    {&TfrmMainForm::pmDictionaries, "N21", "Економічна класифікація", "", "ShowKEKVn"},
    {&TfrmMainForm::pmDictionaries, "N22", "Банки", "", "ShowBNK"},
    {&TfrmMainForm::pmDictionaries, "N23", "Призначення плажежу", "", "ShowBnp"},
    {&TfrmMainForm::pmDictionaries, "N24", "Отримувачі коштів", "", "ShowOTRIM"},
    {&TfrmMainForm::pmDictionaries, "N25", "Фонди", "", "ShowRSK"},
    {&TfrmMainForm::pmDictionaries, "N11", "Відомства (МБ)", "", "ShowKvkmb"},
    {&TfrmMainForm::pmDictionaries, "N29", "Програми (МБ)",
     "Програмна класифікація видатків та кредитування місцевих бюджетів (ПКВКМБ) ", "ShowKpkMb"},
    {&TfrmMainForm::pmDictionaries, "N26", "Поновлення довідників", "", "ShowNDI"},
    {&TfrmMainForm::pmService, "N2", "Стиснути базу документів", "", "SchedulePackDocuments"},
    {&TfrmMainForm::pmService, "N3", "Стиснути базу довідників користувача", "", "SchedulePackUserDictionaries"},
    {&TfrmMainForm::pmService, "N5", "Зберегти базу документів в архів", "", "ArchiveDocuments"},
    {&TfrmMainForm::pmService, "N6", "Очистити базу даних документів", "", "ShowClear"},
    {&TfrmMainForm::pmService, "miSaveUserDictionariesToArchive", "Зберегти довідники користувача в архів", "",
     "ArchiveUserDictionaries"},
    {&TfrmMainForm::pmService, "N15", "Скопіювати довідники користувача з папки програми минулого року ...", "",
     "ScheduleCopyUserDictionariesFromAppFolder"},
    {&TfrmMainForm::pmPlans, "N12", "Кошторис та помісячний план",
     "Форм. розп.показн. кошт. та поміс. планів підвід.установ", "ShowR_Kosht"},
    {&TfrmMainForm::pmPlans, "N13", "Зміни кошторису та помісячного плану за довідками Мінфіну",
     "Формування змін розпису показнинків кошторису та помісячного планів підвідомчих установ за довідками "
     "Мінфіну",
     "ShowKoshtZmRegister"},
    {&TfrmMainForm::pmPlans, "N14", "Зміни кошторису та помісячного плану за довідками ГРК",
     "Формування змін розпису показників кошторису та помісячного планів підвідомчих установ за довідками "
     "Головних розпорядників коштів",
     "ShowKoshtZmGlRegister"},
    {&TfrmMainForm::pmPlans, "N16", "Уточнений кошторис", "Формування уточненого кошторису (з урахуванням змін)",
     "ShowR_KoshtUz"},
    {&TfrmMainForm::pmPlans, "N28", "План використання бюджетних коштів ",
     "Формування плану використання бюджетних коштів", "ShowR_PlanV"},
    {&TfrmMainForm::pmPlans, "N30", "Зміни плану використання бюджетних коштів ",
     "Формування змін до плану використання бюджетних коштів", "ShowR_PlanvZm"},
    {&TfrmMainForm::pmPlans, "N19", "Призначення програми", "Опис функцій меню \"Кошториси\"", "ShowKoshtHlp"},
};

} // namespace

std::span<const TfrmMainForm::ButtonSpec> TfrmMainForm::buttonTable()
{
    return kButtons;
}

std::span<const TfrmMainForm::MenuItemSpec> TfrmMainForm::menuItemTable()
{
    return kMenuItems;
}

TfrmMainForm::TfrmMainForm(Tdm &dm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      showSettings(ShowNastr),
      m_dm(dm)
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

void TfrmMainForm::buildControls()
{
    for (const ButtonSpec &spec : kButtons) {
        this->*spec.control = ui::pushButton(this, spec.name, QString::fromUtf8(spec.caption),
                                             QRect(spec.left, spec.top, spec.width, spec.height));
    }

    Label2 = new QLabel(QStringLiteral("Бюджет:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(210, 80, 120, 16);

    cxBudget = new QLabel(this);
    cxBudget->setObjectName(QStringLiteral("cxBudget"));
    cxBudget->setWordWrap(true);
    cxBudget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cxBudget->setGeometry(210, 97, 196, 84);

    btSelectBudget->setToolTip(QStringLiteral("Виберіть поточний бюджет з довідника"));

    dxfPictureButton1 = new QToolButton(this);
    dxfPictureButton1->setObjectName(QStringLiteral("dxfPictureButton1"));
    dxfPictureButton1->setIcon(formPicture(m_dm.ilFormButtons, FormPicture::Help));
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

void TfrmMainForm::addDropDown(QPushButton *button, QMenu *menu)
{
    menu->setToolTipsVisible(true);
    connect(button, &QPushButton::clicked, this,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

void TfrmMainForm::buildMenus()
{
    pmDictionaries = ui::named(new QMenu(this), "pmDictionaries");
    pmService = ui::named(new QMenu(this), "pmService");
    pmPlans = ui::named(new QMenu(this), "pmPlans");
    for (const MenuItemSpec &spec : kMenuItems) {
        QAction *item = ui::named((this->*spec.menu)->addAction(QString::fromUtf8(spec.caption)), spec.name);
        const QString hint = QString::fromUtf8(spec.hint);
        if (!hint.isEmpty()) {
            item->setToolTip(hint);
            item->setStatusTip(hint);
        }
    }
    connect(pmDictionaries, &QMenu::aboutToShow, this, &TfrmMainForm::prepareDictionariesMenu);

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
    // What the window does around some procedures.
    const std::pair<const char *, std::function<void(const Procedure &)>> around[] = {
        {"ShowR_Order", [this](const Procedure &p) { openOrders(p); }},
        {"ShowR_Docum", [this](const Procedure &p) { openPaymentDocuments(p); }},
        {"PickBudget", [this](const Procedure &p) { pickBudget(p); }},
        {"ShowBudg", [this](const Procedure &p) { editBudgets(p); }},
    };
    const auto bindTo = [&](const char *command, QObject *control) {
        if (!command)
            return;
        std::function<void(const Procedure &)> wrapper;
        for (const auto &[name, procedure] : around) {
            if (qstrcmp(name, command) == 0)
                wrapper = procedure;
        }
        bind(QLatin1String(command), control, std::move(wrapper));
    };
    for (const ButtonSpec &spec : kButtons)
        bindTo(spec.command, this->*spec.control);
    for (const MenuItemSpec &spec : kMenuItems)
        bindTo(spec.command, findChild<QAction *>(QLatin1String(spec.name)));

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
    m_dm.releaseUnusedMemory();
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
        if (!ui::openUrl(QUrl::fromLocalFile(path)))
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
