/*
 * Runs the modal window that edits a copy of the program settings and writes it to the ini file on
 * Save. The constructor builds the controls, installs the focus and leave handling and then fills
 * the fields; fill() is also the way another file's values enter the window, while the dictionary
 * import sets its few fields directly. Nothing reaches m_settings until bSaveClick() has passed
 * its checks and WriteSettings() has returned without an error. ShowNastr() then copies the result
 * to the caller, and a budget loaded from another file travels beside the settings, not in them.
 */
#include "app/tfrmnastr.h"

#include "app/archives.h"
#include "app/settingsimport.h"
#include "common/commonroutines.h"
#include "common/identifierchecks.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace app {

using namespace common;
using ui::lineEdit;
using ui::named;
using ui::pair;

namespace {

// Counted in QString's UTF-16 units. QPlainTextEdit has no maximum length of its own, so the
// textChanged handler in setupBehaviour() enforces this one.
constexpr int kFullNameLength = 140;
constexpr int kFirstYear = 2023;
constexpr int kLastYear = 2030;
const QColor kImportedColour(221, 252, 250);

QString undefinedText()
{
    return QString::fromUtf8(Settings::kUndefined);
}

// The CR LF pair goes first, so that it becomes one space; after that a lone CR or LF becomes one
// space each. "a\r\nb\nc" gives "a b c", where the reverse order would leave two spaces after the
// a.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The level a combo's text stands for: the first character of the chosen
// item; a text that is no item (typed, or "<невизначено>") as it stands.
QString levelOf(const QComboBox *combo)
{
    const QString text = combo->currentText().trimmed();
    // Choosing "2 обласний" gives "2". A typed "2" matches no whole item and is returned
    // unchanged, which is "2" as well. The trimming above keeps a stray blank from hiding a match.
    return combo->findText(text) >= 0 ? text.left(1) : text;
}

// The path that names a file whatever the spelling or link used to reach it.
QString identityOf(const QString &path)
{
    const QFileInfo info(qz::resolvePath(path));
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so such a path falls back to
    // its absolute form. Without that, two different missing files would compare as equal.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// Both the settings and the folders are copied, so the caller's objects are untouched while the
// window is open. The order in the body matters: the handlers and fill() need the controls that
// buildControls() creates.
TfrmNastr::TfrmNastr(const Settings &settings, const ProgramFolders &folders, QWidget *parent)
    : QDialog(parent),
      m_settings(settings),
      m_folders(folders),
      m_iniPath(qz::resolvePath(folders.programDir, QString::fromLatin1(kSettingsFileName)))
{
    setObjectName(QStringLiteral("frmNastr"));
    setWindowTitle(QStringLiteral("Налаштування програми"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    buildControls();
    setupBehaviour();
    // Adds the current year to the box if the fixed range lacks it, as 2031 would be. fill() then
    // selects the working year of the settings, and the current year stays in the list as a
    // choice.
    setYear(QString::number(qz::today().year()));
    fill(settings);

    // Both callbacks are plain members that can be replaced after construction; bLoadClick() calls
    // whatever they hold at that moment.
    chooseSettingsFile = [this] {
        return ui::chooseFileToOpen(this, QStringLiteral("Виберіть файл налаштувань програми"),
                                    QStringLiteral("Ini-файли (VE2Vuv.ini)"));
    };
    archiveDocuments = [this] { return ArchiveDocuments(m_folders, true); };
}

TfrmNastr::~TfrmNastr() = default;

// The control pointers have no initial values, so this must run before anything that reads or
// fills a field.
void TfrmNastr::buildControls()
{
    auto *main = new QVBoxLayout(this);

    auto *institution = new QGroupBox(QStringLiteral("Установа"), this);
    auto *institutionForm = new QFormLayout(institution);
    NameRFull = named(new QPlainTextEdit(institution), "NameRFull");
    NameRFull->setFixedHeight(52);
    NameR = lineEdit(institution, "NameR", 38);
    EDRPOU = lineEdit(institution, "EDRPOU", 14);
    cxRiv = named(new QComboBox(institution), "cxRiv");
    cxRiv->addItems({QStringLiteral("1 республіканський"), QStringLiteral("2 обласний"), QStringLiteral("3 районний")});
    cxSrk = named(new QComboBox(institution), "cxSrk");
    cxSrk->addItems({QStringLiteral("1 головний розпорядник"), QStringLiteral("2 розпорядник другого ступеня"),
                     QStringLiteral("3 розпорядник третього ступеня"), QStringLiteral("9 одержувач")});
    for (QComboBox *combo : {cxRiv, cxSrk}) {
        combo->setEditable(true);
        // With the default policy, Enter would add the typed text to the list. levelOf() would
        // then take it for an item and cut it to its first character.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    NReg = lineEdit(institution, "NReg");
    institutionForm->addRow(QStringLiteral("Повне найменування"), NameRFull);
    institutionForm->addRow(QStringLiteral("Скорочене найменування"), NameR);
    institutionForm->addRow(QStringLiteral("Код за ЄДРПОУ"), EDRPOU);
    institutionForm->addRow(QStringLiteral("Рівень розподілу"), cxRiv);
    institutionForm->addRow(QStringLiteral("Рівень розпорядника коштів"), cxSrk);
    institutionForm->addRow(QStringLiteral("Місто, район, область"), NReg);
    main->addWidget(institution);

    auto *office = new QGroupBox(QStringLiteral("Орган Тарвель"), this);
    auto *officeForm = new QFormLayout(office);
    cxObl = lineEdit(office, "cxObl");
    EdrpouK = lineEdit(office, "EdrpouK", 8);
    NameK = lineEdit(office, "NameK", 38);
    MFOCA = lineEdit(office, "MFOCA");
    NameCA = lineEdit(office, "NameCA");
    MFOA = lineEdit(office, "MFOA");
    NameA = lineEdit(office, "NameA");
    // These four only display what fill() puts there after SetAuthorityBanks(). Save does not read
    // them back but calls SetAuthorityBanks() again on the settings it writes. Being read-only
    // also keeps them out of the placeholder handling in setupBehaviour().
    for (QLineEdit *fixed : {MFOCA, NameCA, MFOA, NameA}) {
        fixed->setReadOnly(true);
        fixed->setFocusPolicy(Qt::NoFocus);
    }
    // Never shown: it carries the second copy of the office code. The leave check of EdrpouK and
    // the dictionary import keep it equal to EdrpouK, and Save writes its text.
    EdrpouCA = lineEdit(office, "EdrpouCA");
    EdrpouCA->hide();
    officeForm->addRow(QStringLiteral("Код ОТРВ"), cxObl);
    officeForm->addRow(QStringLiteral("Код за ЄДРПОУ"), EdrpouK);
    officeForm->addRow(QStringLiteral("Найменування"), NameK);
    officeForm->addRow(QStringLiteral("Банк рахунку доходів"), pair(MFOCA, NameCA, 70));
    officeForm->addRow(QStringLiteral("Банк рахунку видатків"), pair(MFOA, NameA, 70));
    main->addWidget(office);

    auto *signatories = new QGroupBox(QStringLiteral("Підписи (Власне ім'я ПРІЗВИЩЕ, Посада)"), this);
    auto *signatoriesForm = new QFormLayout(signatories);
    Keru = lineEdit(signatories, "Keru");
    PKeru = lineEdit(signatories, "PKeru");
    Ker = lineEdit(signatories, "Ker");
    PKer = lineEdit(signatories, "PKer");
    Buh = lineEdit(signatories, "Buh");
    PBuh = lineEdit(signatories, "PBuh");
    Vik = lineEdit(signatories, "Vik");
    DVik = lineEdit(signatories, "DVik");
    signatoriesForm->addRow(QStringLiteral("[ Керівник установи Клієнта ]"), pair(Keru, PKeru, 220));
    signatoriesForm->addRow(QStringLiteral("[ Керівник відомства ]"), pair(Ker, PKer, 220));
    signatoriesForm->addRow(QStringLiteral("[ Головний бухгалтер установи Клієнта ]"), pair(Buh, PBuh, 220));
    signatoriesForm->addRow(QStringLiteral("[ Виконавець установи Клієнта ]"), Vik);
    signatoriesForm->addRow(QStringLiteral("Відділ виконавця"), DVik);
    main->addWidget(signatories);

    auto *modes = new QHBoxLayout;
    auto *schedule = new QGroupBox(QStringLiteral("Розпис"), this);
    auto *scheduleLayout = new QVBoxLayout(schedule);
    // Radio buttons exclude one another within one parent. Each pair therefore has its own group
    // box as parent; under a shared parent, choosing the sums would clear the choice of schedule.
    rbVrospZved = named(new QRadioButton(QStringLiteral("зведений"), schedule), "rbVrospZved");
    rbVrospInd = named(new QRadioButton(QStringLiteral("індивідуальний"), schedule), "rbVrospInd");
    scheduleLayout->addWidget(rbVrospZved);
    scheduleLayout->addWidget(rbVrospInd);
    auto *sums = new QGroupBox(QStringLiteral("Суми"), this);
    auto *sumsLayout = new QVBoxLayout(sums);
    rbSumHrn = named(new QRadioButton(QStringLiteral("без копійок"), sums), "rbSumHrn");
    rbSumKop = named(new QRadioButton(QStringLiteral("з копійками"), sums), "rbSumKop");
    sumsLayout->addWidget(rbSumHrn);
    sumsLayout->addWidget(rbSumKop);
    auto *year = new QGroupBox(QStringLiteral("Робочий рік"), this);
    auto *yearLayout = new QVBoxLayout(year);
    OnYear = named(new QComboBox(year), "OnYear");
    // The years go in ascending order, which setYear() relies on when it looks for the place of a
    // further year.
    for (int y = kFirstYear; y <= kLastYear; ++y)
        OnYear->addItem(QString::number(y));
    yearLayout->addWidget(OnYear);
    auto *updates = new QGroupBox(QStringLiteral("Оновлення"), this);
    auto *updatesLayout = new QVBoxLayout(updates);
    DownloadUpdate =
        named(new QCheckBox(QStringLiteral("автоматичне завантаження оновлення"), updates), "DownloadUpdate");
    SetupUpdate = named(new QCheckBox(QStringLiteral("автоматичне встановлення оновлення"), updates), "SetupUpdate");
    // Disabled for the user, yet still part of the data: fill() sets them from the settings or
    // from another file, and Save writes their state back.
    for (QCheckBox *flag : {DownloadUpdate, SetupUpdate}) {
        flag->setEnabled(false);
        updatesLayout->addWidget(flag);
    }
    modes->addWidget(schedule);
    modes->addWidget(sums);
    modes->addWidget(year);
    modes->addWidget(updates, 1);
    main->addLayout(modes);

    auto *buttons = new QHBoxLayout;
    bImport = ui::pushButton(this, "bImport", QStringLiteral("Імпортувати з довідників"));
    bLoad = ui::pushButton(this, "bLoad", QStringLiteral("Завантажити з іншого файла"));
    bSave = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
    bCancel = ui::pushButton(this, "bCancel", QStringLiteral("Скасувати"));
    buttons->addWidget(bImport);
    buttons->addWidget(bLoad);
    buttons->addStretch(1);
    buttons->addWidget(bSave);
    buttons->addWidget(bCancel);
    for (QPushButton *button : {bImport, bLoad, bSave, bCancel})
        button->setAutoDefault(false); // Enter belongs to the fields
    main->addLayout(buttons);

    // The rows of pairs were put together after their fields; the chain follows the rows.
    const QList<QWidget *> chain{NameRFull,  NameR,    EDRPOU,   cxRiv,  cxSrk,   NReg,  cxObl, EdrpouK, NameK,
                                 Keru,       PKeru,    Ker,      PKer,   Buh,     PBuh,  Vik,   DVik,    rbVrospZved,
                                 rbVrospInd, rbSumHrn, rbSumKop, OnYear, bImport, bLoad, bSave, bCancel};
    // Each call puts one control directly after its predecessor, so the links are made from the
    // front of the chain to its end.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    connect(bImport, &QPushButton::clicked, this, &TfrmNastr::bImportClick);
    connect(bLoad, &QPushButton::clicked, this, &TfrmNastr::bLoadClick);
    connect(bSave, &QPushButton::clicked, this, &TfrmNastr::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNastr::setupBehaviour()
{
    ui::installEnterAsTab(this);

    // Every editable field drops "<невизначено>" when it takes the focus.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        // The inner editor of an editable combo is a QLineEdit too, but it passes its focus to the
        // combo through a focus proxy. It is skipped here, and the combos get the filter
        // themselves below.
        if (!edit->isReadOnly() && !edit->focusProxy())
            edit->installEventFilter(this);
    }
    NameRFull->installEventFilter(this);
    cxRiv->installEventFilter(this);
    cxSrk->installEventFilter(this);

    connect(NameRFull, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = NameRFull->toPlainText();
        if (text.size() <= kFullNameLength)
            return;
        // Taken before the text is replaced, because setPlainText() moves the cursor to the start.
        // If a paste makes 150 units and leaves the cursor at 145, the text is cut to 140 and the
        // cursor goes to 140.
        const int position = std::min(NameRFull->textCursor().position(), kFullNameLength);
        // This emits textChanged again, so the handler is entered a second time; the text is then
        // within the limit and the nested call returns at once.
        NameRFull->setPlainText(text.left(kFullNameLength));
        QTextCursor cursor = NameRFull->textCursor();
        cursor.setPosition(position);
        NameRFull->setTextCursor(cursor);
    });

    // A leave check returns the message that refuses the value, or an empty string to accept it.
    // bSaveClick() runs the same checks, so a rule added here holds for saving too.
    ui::setLeaveCheck(cxRiv, [this] {
        return cxRiv->currentText().trimmed().isEmpty() ? QStringLiteral("Відсутній рівень розподілу !") : QString();
    });
    ui::setLeaveCheck(cxSrk, [this] {
        return cxSrk->currentText().trimmed().isEmpty() ? QStringLiteral("Відсутній рівень розпорядника коштів!")
                                                        : QString();
    });
    ui::setLeaveCheck(EDRPOU, [this] {
        EDRPOU->setText(EDRPOU->text().trimmed());
        return CheckTaxId(EDRPOU->text()) ? QString() : QStringLiteral("Помилка в ідентифікаційному коді розпорядника");
    });
    // The trimmed code is copied to the hidden EdrpouCA before it is tested, so the two fields
    // agree even when the code is refused.
    ui::setLeaveCheck(EdrpouK, [this] {
        EdrpouK->setText(EdrpouK->text().trimmed());
        EdrpouCA->setText(EdrpouK->text());
        return CheckTaxId(EdrpouK->text()) ? QString() : QStringLiteral("Помилка в ідентифікаційному коді Тарвель");
    });
    // Refuses nothing and only trims. The rule of four digits is applied in bSaveClick(), so the
    // field may be left half filled.
    ui::setLeaveCheck(cxObl, [this] {
        cxObl->setText(cxObl->text().trimmed());
        return QString();
    });
    // Without this exemption a field holding a refused value would stand in the way of cancelling
    // the window.
    ui::exemptFromLeaveChecks(bCancel);

    // Without tracking, Qt sends MouseMove only while a mouse button is held, and hovering would
    // colour nothing.
    bImport->setMouseTracking(true);
    bImport->installEventFilter(this);
}

// Every path returns false: the filter only watches, and the control still handles the event
// itself. Returning true would swallow clicks on the import button or the focus change of a field.
bool TfrmNastr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bImport) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The outer pixels of the button count as outside. On a button 100 pixels wide the
            // fields are coloured for x from 4 to 96, so a slow move over the edge already removes
            // the colour.
            highlightImported(at.x() > 3 && at.x() < bImport->width() - 3 && at.y() > 3
                              && at.y() < bImport->height() - 3);
        } else if (event->type() == QEvent::Leave) {
            // A fast pointer can leave the button without a move over its edge, and the colour
            // would then stay on.
            highlightImported(false);
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            if (edit->text() == undefinedText())
                edit->clear();
        } else if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            // clear() on a combo would remove its items as well, so only the edit text is emptied.
            if (combo->currentText() == undefinedText())
                combo->setEditText(QString());
        } else if (watched == NameRFull && NameRFull->toPlainText() == undefinedText()) {
            NameRFull->clear();
        }
    }
    return false;
}

// Works on a copy, since SetAuthorityBanks() changes what it is given, and leaves m_settings
// alone. A Vrosp other than "звед." selects the individual schedule and a SumK other than "грн."
// selects sums with kopecks, so Save writes such values as "інд." and "коп.". Setting the fields
// here runs no leave check; Save does that.
void TfrmNastr::fill(const Settings &source)
{
    Settings s = source;
    SetAuthorityBanks(s);
    NameRFull->setPlainText(s.NameRFull);
    NameR->setText(s.NameR);
    EDRPOU->setText(s.EDRPOU);
    MFOCA->setText(s.MFOCA);
    NameCA->setText(s.NameCA);
    MFOA->setText(s.MFOA);
    NameA->setText(s.NameA);
    NameK->setText(s.NameK);
    EdrpouK->setText(s.EdrpouK);
    EdrpouCA->setText(s.EdrpouCA);
    NReg->setText(s.NReg);
    Ker->setText(s.Ker);
    PKer->setText(s.PKer);
    Buh->setText(s.Buh);
    Vik->setText(s.Vik);
    DVik->setText(s.DVik);
    PBuh->setText(s.PBuh);
    setLevel(cxRiv, s.cxRiv);
    setLevel(cxSrk, s.cxSrk);
    cxObl->setText(s.cxObl);
    Keru->setText(s.Keru);
    PKeru->setText(s.PKeru);
    DownloadUpdate->setChecked(s.DownloadUpdate);
    SetupUpdate->setChecked(s.SetupUpdate);
    (s.Vrosp == QStringLiteral("звед.") ? rbVrospZved : rbVrospInd)->setChecked(true);
    (s.SumK == QStringLiteral("грн.") ? rbSumHrn : rbSumKop)->setChecked(true);
    setYear(s.OnYear);
}

// The counterpart of levelOf(): "3" selects "3 районний", while a longer text such as
// "<невизначено>" is shown as typed text.
void TfrmNastr::setLevel(QComboBox *combo, const QString &level)
{
    for (int i = 0; i < combo->count(); ++i) {
        // The length is tested because every item starts with an empty string; an empty level
        // would otherwise select the first item instead of leaving the box empty.
        if (level.size() == 1 && combo->itemText(i).startsWith(level)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // Deselecting clears the edit text of an editable combo, so it has to come before the text is
    // set.
    combo->setCurrentIndex(-1);
    combo->setEditText(level);
}

// The year box lists 2023 to 2030 and every year it was given besides, so
// that it can always show the working year as it is.
void TfrmNastr::setYear(const QString &year)
{
    int index = OnYear->findText(year);
    if (index < 0) {
        index = 0;
        // Finds the first year that is not smaller, which keeps the list ascending: 2021 goes
        // before 2023 and 2032 after 2030. A text that is no number counts as 0 and goes to the
        // front.
        while (index < OnYear->count() && OnYear->itemText(index).toInt() < year.toInt())
            ++index;
        OnYear->insertItem(index, year);
    }
    OnYear->setCurrentIndex(index);
}

void TfrmNastr::highlightImported(bool highlight)
{
    // These are the visible fields that bImportClick() can overwrite; the two lists have to be
    // changed together.
    for (QWidget *field : std::initializer_list<QWidget *>{cxRiv, cxObl, cxSrk, NameR, NameRFull, EdrpouK, NameK}) {
        if (highlight) {
            QPalette palette = field->palette();
            palette.setColor(QPalette::Base, kImportedColour);
            field->setPalette(palette);
        } else {
            // An empty palette drops the field's own colours and lets it inherit again, so no
            // earlier palette has to be remembered.
            field->setPalette(QPalette());
        }
    }
}

void TfrmNastr::bImportClick()
{
    highlightImported(false);
    std::optional<DictionaryImport> found;
    try {
        // The search uses the code as it stands in the field, saved or not. The fields are changed
        // only after it has returned a result, so an error or an empty result leaves them as they
        // were.
        found = ImportFromDictionaries(EDRPOU->text(), m_folders);
    } catch (const qz::Error &e) {
        ShowError(e.message());
        return;
    }
    if (!found)
        return;
    setLevel(cxRiv, found->cxRiv);
    cxObl->setText(found->cxObl);
    setLevel(cxSrk, found->cxSrk);
    NameR->setText(found->NameR);
    NameRFull->setPlainText(found->NameRFull);
    // The office may be missing although the institution was found. Its fields then keep their
    // values while those of the institution have already been replaced.
    if (found->officeFound) {
        EdrpouK->setText(found->EdrpouK);
        EdrpouCA->setText(found->EdrpouK);
        NameK->setText(found->NameK);
    }
}

void TfrmNastr::bLoadClick()
{
    ui::messages().message(QStringLiteral("Виберіть з іншої папки файл налаштувань програми VE2Vuv.ini"));
    QString chosen;
    for (;;) {
        // A callback that holds nothing counts as a cancelled choice.
        chosen = chooseSettingsFile ? chooseSettingsFile() : QString();
        if (chosen.isEmpty())
            return;
        // Compares the files rather than the spelling of their paths, so a link to the program's
        // own settings file is refused too. The user is then asked again until another file is
        // chosen or the choice is cancelled.
        if (identityOf(chosen) != identityOf(m_iniPath))
            break;
        ui::messages().message(
            QStringLiteral("Завантажувати налаштування з ini-файла даної програми - ПОГАНА ІДЕЯ\r\n"
                           " необхідно вибрати файл VE2Vuv.ini або файл VE2Vuv.ini з ІНШОЇ папки !!!"));
    }
    // Archiving comes before the other file is read, and an empty result ends the loading with the
    // fields untouched. A missing callback counts as nothing archived.
    if ((archiveDocuments ? archiveDocuments() : QString()).isEmpty()) {
        ui::messages().message(
            QStringLiteral("Не вдалося скопіювати в архів файл налаштувань. Завантаження параметрів з "
                           "іншого файла РИЗИКОВАНЕ !!!"));
        return;
    }
    const QString path = qz::resolvePath(chosen);
    if (!QFileInfo(path).isFile()) {
        ui::messages().message(QStringLiteral("Вибраний файл НЕ існує !?!?"));
        return;
    }
    // Read into a separate object, so a file that fails to load changes no field.
    Settings other;
    try {
        other = ReadOtherSettings(path);
    } catch (const qz::Error &e) {
        ShowError(e.message());
        return;
    }
    fill(other);
    // Kept apart because no field shows the budget and Save does not write it. Loading a second
    // file replaces the value.
    m_loadedBudget = other.BUDG;
}

void TfrmNastr::bSaveClick()
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString officeCode = cxObl->text().trimmed();
    // "0412" passes, while "412" and "04-12" are refused. This runs before the leave checks
    // because the check of cxObl accepts any text.
    if (!fourDigits.match(officeCode).hasMatch()) {
        ShowError(QStringLiteral("Помилка: Код ОТРВ має складатися з 4-х цифр"));
        cxObl->setFocus();
        return;
    }
    // A value the window refuses when its field is left is never written,
    // even when the field was never left (filled from another file, say).
    if (!ui::runLeaveChecks(this))
        return;

    // Starting from the held settings preserves the keys that have no field here, such as BUDG. A
    // new field must be copied below as well, or its edits are lost on Save.
    Settings s = m_settings;
    s.NameRFull = oneLine(NameRFull->toPlainText());
    s.NameR = NameR->text();
    s.EDRPOU = EDRPOU->text();
    s.NameK = NameK->text();
    s.EdrpouK = EdrpouK->text();
    s.EdrpouCA = EdrpouCA->text();
    s.Ker = Ker->text();
    s.PKer = PKer->text();
    s.Buh = Buh->text();
    s.Vik = Vik->text();
    s.PBuh = PBuh->text();
    s.Keru = Keru->text();
    s.PKeru = PKeru->text();
    SetAuthorityBanks(s);
    s.cxSrk = levelOf(cxSrk);
    s.cxRiv = levelOf(cxRiv);
    s.cxObl = officeCode;
    s.DownloadUpdate = DownloadUpdate->isChecked();
    s.SetupUpdate = SetupUpdate->isChecked();
    s.NReg = NReg->text();
    s.DVik = DVik->text();
    s.OnYear = OnYear->currentText();
    s.Vrosp = rbVrospZved->isChecked() ? QStringLiteral("звед.") : QStringLiteral("інд.");
    s.SumK = rbSumHrn->isChecked() ? QStringLiteral("грн.") : QStringLiteral("коп.");
    try {
        // On failure the window stays open with the user's entries, and m_settings still holds the
        // earlier values.
        WriteSettings(m_iniPath, s);
    } catch (const qz::Error &) {
        ShowError(QStringLiteral("Помилка запису параметрів налаштування в файл VE2Vuv.ini!"));
        return;
    }
    // Taken over only after the write succeeded and before accept(), because ShowNastr() reads it
    // as soon as exec() returns.
    m_settings = s;
    accept();
}

std::optional<QString> ShowNastr(Settings &settings, const ProgramFolders &folders)
{
    TfrmNastr form(settings, folders, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    settings = form.savedSettings();
    // An empty result can also follow a successful Save, when no other file was loaded; the return
    // value alone does not tell that from a cancelled window.
    return form.loadedBudget();
}

} // namespace app
