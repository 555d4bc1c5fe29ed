/*
 * Builds and runs the part of a year-table row window that holds its codes: the boxes with their
 * picks and leave checks, the filling for a stored or a new row, and the save. A leave check
 * tidies its box, returns a refusal text or an empty string, and on success shows the name and
 * passes the change on to the derived editor. Checks, names and totals read the codes back from
 * the boxes, so a box must be set before anything derived from it. The dictionary and network
 * tables in Tdm are shared, and their current rows move as codes are looked up.
 */
#include "documentwindows/yearroweditor.h"

#include "documentwindows/captiongrid.h"
#include "documentwindows/editorsave.h"
#include "documentwindows/shownfields.h"
#include "documentwindows/yeartableregister.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "common/yeartablerow.h"
#include "dictionaries/dictionaries.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/messageservice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace documentwindows {

namespace {

// A code the window fills, right-aligned.
QLineEdit *shownCode(QWidget *parent, const char *name)
{
    return shownOnly(parent, name, Qt::AlignRight | Qt::AlignVCenter);
}

// The name of `code` in the dictionary, letters fixed; "" when it lacks it.
QString nameIn(const data::MemTable &table, const QString &field, const QString &code)
{
    // Text that does not read as a code, and a table that is not open, both end as row -1 and so
    // as an empty name, without a search.
    const std::optional<qint64> value = common::typedCode(code);
    const int row = value && table.isActive() ? table.find({field}, {*value}) : -1;
    return row < 0 ? QString() : common::FixUkrLetters(documents::textOf(table.value(row, u"Namek")).trimmed());
}

} // namespace

YearRowEditor::YearRowEditor(YearTableRegister &reg, int mode, QWidget *parent)
    : PlanRowEditor(reg.dm(), mode, parent),
      m_rows(reg)
{
    // The pick and leave lambdas below hold a reference to this Tdm, so it must outlive the
    // window. They read members such as laKpkName when they run, not when they are built, which
    // lets the check of cxKpk name labels and fields created further down.
    common::Tdm &dm = reg.dm();
    cxSk = shownCode(this, "cxSk");
    cxBudget = shownCode(this, "cxBudget");
    laBudgetName = namePanel(this, "laBudgetName");
    cxKpk = codeBox(
        "cxKpk",
        [&dm](const QString &typed) {
            const QString current = typed.trimmed();
            // The budget kind chooses the dictionary to pick from. With a kind other than these
            // two there is nothing to pick, and the typed code comes back trimmed but otherwise
            // unchanged.
            if (dm.settings.BudgetVidB == u"ДБ")
                return dictionaries::PickKpk(dm, current);
            if (dm.settings.BudgetVidB == u"ПКВМБ")
                return dictionaries::PickKpkMb(dm, current);
            return current;
        },
        [this] { return programmeRefusal(cxKpk); });
    cxKpk->setToolTip(QStringLiteral("Код програмної класифікації видатків"));
    cxKfk = codeBox(
        "cxKfk", [&dm](const QString &typed) { return dictionaries::PickKfk(dm, typed.trimmed()); },
        [this] { return programmeRefusal(cxKfk); });
    cxKfk->setToolTip(QStringLiteral("Код функціональної класифікації видатків"));
    laKpkName = namePanel(this, "laKpkName");
    cxUtrv = codeBox(
        "cxUtrv", [&dm](const QString &typed) { return dictionaries::PickUtrv(dm, typed); },
        [this] { return officeRefusal(); });
    cxNob = namePanel(this, "cxNob");
    cxNob->setToolTip(QStringLiteral("Назва району/області"));
    cxKpol = codeBox(
        "cxKpol", [&dm](const QString &typed) { return dictionaries::PickFpo(dm, typed); },
        [this, &dm] {
            // The blanks go first, so that the emptiness test, the lookup and the text left in the
            // box all concern the same code.
            cxKpol->setText(common::RemoveSpaces(cxKpol->text()));
            if (cxKpol->text().isEmpty())
                return QStringLiteral("Відсутній код одержувача(КПОЛ)!");
            // The search covers the network loaded last, normally that of the office in cxUtrv. A
            // hit also makes the recipient's row current, and the level below is read from that
            // row, so the two steps cannot be swapped.
            if (!data::locateIn(dm.dxMemR_FPO, QStringLiteral("Kpol"), code(cxKpol)))
                return QStringLiteral("Код одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !");
            cxSrk->setText(documents::textOf(dm.dxMemR_FPO.fieldValue(u"Srk")).trimmed());
            // Called last and only for an accepted code, so the derived editor's totals find the
            // new recipient in cxKpol.
            recipientLeft();
            return QString();
        });
    cxSrk = shownCode(this, "cxSrk");
    cxSrk->setToolTip(QStringLiteral("Рівень розпорядника чи одержувача бюджетних коштів відповідно до мережі"));
    cxKekv = codeBox(
        "cxKekv", [&dm](const QString &typed) { return dictionaries::PickKekv(dm, typed.trimmed()); },
        [this, &dm] {
            cxKekv->setText(cxKekv->text().trimmed());
            // Emptiness is tested before the lookup because code() turns an empty box into 0,
            // which would otherwise be searched for as if it had been typed.
            if (cxKekv->text().isEmpty())
                return QStringLiteral("Відсутній КЕКВ!");
            if (!data::locateIn(dm.dxMemR_ZPK, QStringLiteral("Kekv"), code(cxKekv)))
                return QStringLiteral("Введений КЕКВ відсутній в довіднику!");
            laKekvName->setText(nameIn(dm.dxMemR_ZPK, QStringLiteral("Kekv"), cxKekv->text()));
            return QString();
        });
    cxKekv->setToolTip(QStringLiteral("Код економічної класифікації видатків"));
    laKekvName = namePanel(this, "laKekvName");
    cxkvk = shownCode(this, "cxkvk");
    laKvkName = namePanel(this, "laKvkName");
    // laKpkName is paired with both programme fields, since one label serves whichever of KPK and
    // KFK the classifier uses.
    for (const auto &[field, name] : {std::pair<QLineEdit *, QLabel *>{cxBudget, laBudgetName},
                                      {cxKpk, laKpkName},
                                      {cxKfk, laKpkName},
                                      {cxUtrv, cxNob},
                                      {cxKekv, laKekvName},
                                      {cxkvk, laKvkName}})
        clearNameWithCode(field, name);
    // The code not in use is stored 0.
    (common::byFunction(dm) ? cxKpk : cxKfk)->setText(QStringLiteral("0"));
}

YearRowEditor::~YearRowEditor() = default;

QGridLayout *YearRowEditor::codeGrid()
{
    // Both programme codes get a line of their own here, and showEvent later hides the one not in
    // use. KFK has no name label in its line because laKpkName, placed in the KPK line, names
    // either code.
    auto *grid = new QGridLayout;
    struct Line {
        const char *caption;
        QLineEdit *field;
        int digits; // of the field's longest code
        QLabel *name;
        const char *captionName;
    };
    // The order of the entries is the order of the grid lines. A null name leaves the third column
    // of that line empty.
    const Line lines[] = {
        {"Код виду розпису", cxSk, 2, nullptr, "laSk"},
        {"Код бюджету", cxBudget, 10, laBudgetName, "laBudget"},
        {"КПК", cxKpk, 7, laKpkName, "laKpk"},
        {"КФК", cxKfk, 6, nullptr, "laKfk"},
        {"Код ГУТРВ", cxUtrv, 2, cxNob, "laUtrv"},
        {"Код одерж. (КПОЛ)", cxKpol, 6, nullptr, "laKpol"},
        {"Рівень розпорядника", cxSrk, 1, nullptr, "laSrk"},
        {"КЕКВ", cxKekv, 4, laKekvName, "laKekv"},
        {"Розпорядник коштів", cxkvk, 3, laKvkName, "laKvk"},
    };
    for (int line = 0; line < int(std::size(lines)); ++line) {
        const Line &each = lines[line];
        // The object name matters beyond styling: showEvent finds the captions of KPK and KFK by
        // "laKpk" and "laKfk". With another name the caption would stay visible beside a hidden
        // field.
        captionField(grid, line, 0, QString::fromUtf8(each.caption), each.field)
            ->setObjectName(QLatin1String(each.captionName));
        ui::showDigitsWhole(each.field, each.digits);
        if (each.name)
            grid->addWidget(each.name, line, 2);
    }
    grid->setColumnStretch(2, 1);
    return grid;
}

void YearRowEditor::showEvent(QShowEvent *event)
{
    PlanRowEditor::showEvent(event);
    const bool functional = common::byFunction(dm());
    for (QLineEdit *field : {static_cast<QLineEdit *>(cxKpk), static_cast<QLineEdit *>(cxKfk)}) {
        // True for exactly one of the two fields. By function, cxKfk gives true == true and is
        // shown, while cxKpk gives false == true and is hidden; otherwise cxKpk gives false ==
        // false and is shown.
        const bool shown = (field == cxKfk) == functional;
        field->setVisible(shown);
        field->setEnabled(shown);
        if (auto *caption = findChild<QLabel *>(field == cxKfk ? QStringLiteral("laKfk") : QStringLiteral("laKpk")))
            caption->setVisible(shown);
    }
    if (!functional)
        return;
    // Labels an editor does not have are skipped. Showing the window again does no harm, as the
    // text replaced the first time no longer contains КПК.
    for (const QString &name : {QStringLiteral("laqrZvZS_kpk"), QStringLiteral("laqrZvSS_kpk")}) {
        if (auto *caption = findChild<QLabel *>(name))
            caption->setText(caption->text().replace(QStringLiteral("КПК"), QStringLiteral("КФК")));
    }
}

QGroupBox *YearRowEditor::totalsPanel(QWidget *parent, const EditorTotals &totals,
                                      std::span<const char *const> captions, int rows, std::span<QLabel *> values)
{
    auto *panel = new QGroupBox(QStringLiteral("Всього (підсумкові дані)"), parent);
    auto *grid = new QGridLayout(panel);
    // `totals` must have a spec for each caption, and `values` must be at least as long as
    // `captions`; neither is checked here. `rows` divides below, so it must not be 0.
    for (int i = 0; i < int(captions.size()); ++i) {
        auto *caption = new QLabel(QString::fromUtf8(captions[i]), panel);
        caption->setObjectName(QStringLiteral("la") + totals.spec(i).name);
        values[i] = new QLabel(panel);
        values[i]->setObjectName(totals.spec(i).name);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, i % rows, (i / rows) * 2);
        grid->addWidget(values[i], i % rows, (i / rows) * 2 + 1);
    }
    return panel;
}

QGridLayout *YearRowEditor::monthGrid(QWidget *box, std::array<QLineEdit *, 12> &months, QLineEdit *&year,
                                      const dbf::FieldDef &month, MonthLayout layout)
{
    auto *grid = new QGridLayout(box);
    const char *const names[] = {"Січень", "Лютий",   "Березень", "Квітень", "Травень",  "Червень",
                                 "Липень", "Серпень", "Вересень", "Жовтень", "Листопад", "Грудень"};
    // Each column of months a layout of its own, so that Tab goes down it.
    QGridLayout *const columns[] = {layout == MonthLayout::TwoColumns ? new QGridLayout : nullptr,
                                    layout == MonthLayout::TwoColumns ? new QGridLayout : nullptr};
    for (int m = 0; m < 12; ++m) {
        const QByteArray name = "cxSUTV" + QByteArray::number(m + 1);
        QLineEdit *&boxOfMonth = months[std::size_t(m)];
        boxOfMonth = amountBox(name.constData(), month);
        auto *caption = new QLabel(QString::fromUtf8(names[m]), box);
        if (QGridLayout *column = columns[m / 6]) {
            column->addWidget(caption, m % 6, 0);
            column->addWidget(boxOfMonth, m % 6, 1);
        } else {
            grid->addWidget(caption, (m / 6) * 2, m % 6);
            grid->addWidget(boxOfMonth, (m / 6) * 2 + 1, m % 6);
        }
        // `months` and `year` are captured by reference, so the caller must pass variables that
        // live as long as the boxes, such as members of the editor. `year` is assigned only after
        // this loop, which works because the check reads it when a month is left. The empty string
        // returned means that leaving is never refused here.
        ui::setLeaveCheck(boxOfMonth, [this, &months, &year] {
            showAmount(year, planYearTotal(monthAmounts(months)));
            return QString();
        });
    }
    // Each column layout spans two columns of the outer grid, which makes that grid four columns
    // wide, the width the year line is placed by.
    if (layout == MonthLayout::TwoColumns) {
        grid->addLayout(columns[0], 0, 0, 1, 2);
        grid->addLayout(columns[1], 0, 2, 1, 2);
    }
    year = amountBox("cxSUTVR", 14, AmountEntry::Computed);
    const int yearLine = grid->rowCount();
    const int lastColumn = grid->columnCount() - 1;
    grid->addWidget(new QLabel(QStringLiteral("за рік:"), box), yearLine, lastColumn - 1);
    grid->addWidget(year, yearLine, lastColumn);
    return grid;
}

std::vector<std::pair<QString, data::Money>> YearRowEditor::monthAmounts(const std::array<QLineEdit *, 12> &months)
{
    std::vector<std::pair<QString, data::Money>> result;
    for (int month = 0; month < 12; ++month)
        result.emplace_back(QStringLiteral("SUTV%1").arg(month + 1), amountOf(months[std::size_t(month)]));
    // The total is computed while `result` holds just the twelve months, before SUTVR joins them.
    // It comes from the month boxes and not from the year box, so a year not yet refreshed on
    // screen is not what gets written.
    result.emplace_back(QStringLiteral("SUTVR"), planYearTotal(result));
    return result;
}

void YearRowEditor::showMonths(const std::array<QLineEdit *, 12> &months) const
{
    const data::MemTable &row = m_rows.workingTable();
    // The year box is left as it is; a caller that shows it has to set it separately.
    for (int month = 0; month < 12; ++month)
        showAmount(months[std::size_t(month)],
                   documents::moneyOf(row.fieldValue(QStringLiteral("SUTV%1").arg(month + 1))));
}

ui::EllipsisEdit *YearRowEditor::programmeField() const
{
    return common::byFunction(dm()) ? cxKfk : cxKpk;
}

qint64 YearRowEditor::code(const QLineEdit *field) const
{
    // Empty or unreadable text counts as 0, the same value the programme code not in use is stored
    // with. Callers that must tell a missing code from 0 look at the text first.
    return common::typedCode(field->text()).value_or(0);
}

EditorTotals::Key YearRowEditor::totalKey() const
{
    // The programme is KPK or KFK, whichever is in use, so the totals need not know the
    // classifier. UTRV and KEKV are not part of the key, and their leave checks therefore call no
    // totals hook.
    return {.KVK = code(cxkvk), .programme = code(programmeField()), .KPOL = code(cxKpol), .SK = code(cxSk)};
}

// Serves both programme boxes: the box passed in decides the dictionary, the field searched and
// the wording. The lookup makes the code's row current in its dictionary.
QString YearRowEditor::programmeRefusal(ui::EllipsisEdit *field)
{
    field->setText(field->text().trimmed());
    const bool kfk = field == cxKfk;
    if (field->text().isEmpty())
        return kfk ? QStringLiteral("Відсутній КФК!") : QStringLiteral("Відсутній КПК!");
    data::MemTable &codes = kfk ? dm().dxMemR_ZPF : common::programmeCodes(dm());
    const QString fieldName = kfk ? QStringLiteral("Kfk") : QStringLiteral("Kpk");
    if (!data::locateIn(codes, fieldName, code(field)))
        return kfk ? QStringLiteral("Введений КФК відсутній в довіднику!")
                   : QStringLiteral("Введений КПК відсутній в довіднику!");
    // The name is shown before the derived editor is told, and both steps are reached only with a
    // code found in the dictionary. A refused code leaves the totals alone.
    showProgrammeName();
    programmeLeft();
    return QString();
}

void YearRowEditor::showProgrammeName()
{
    const bool kfk = common::byFunction(dm());
    laKpkName->setText(nameIn(kfk ? dm().dxMemR_ZPF : common::programmeCodes(dm()),
                              kfk ? QStringLiteral("Kfk") : QStringLiteral("Kpk"), programmeField()->text()));
}

QString YearRowEditor::officeRefusal()
{
    cxUtrv->setText(cxUtrv->text().trimmed());
    if (cxUtrv->text().isEmpty())
        return QStringLiteral("Відсутній код ГУТРВ");
    if (!data::locateIn(dm().dxMemR_Utrv, QStringLiteral("Utrv"), code(cxUtrv)))
        return QStringLiteral("Код ГУТРВ відсутній в довіднику!");
    cxNob->setText(nameIn(dm().dxMemR_Utrv, QStringLiteral("Utrv"), cxUtrv->text()));
    // The recipients to choose from depend on the office, so the network is replaced as soon as
    // the office code is accepted. If it cannot be read, the message appears there and the office
    // code is still accepted.
    reloadNetwork(code(cxUtrv));
    return QString();
}

bool YearRowEditor::reloadNetwork(qint64 utrv)
{
    std::optional<common::NetworkRecipient> one;
    try {
        // Loading replaces the network held in dxMemR_FPO, the table the KPOL check searches. The
        // result has a value when the office has a single recipient, who can then be filled in
        // without a choice.
        one = common::LoadNetwork(dm(), utrv);
    } catch (const std::exception &) {
        ui::messages().error(QString::fromUtf16(kNetworkUnreadable));
        return false;
    }
    if (one) {
        cxSrk->setText(one->SRK);
        cxKpol->setText(one->KPOL);
    } else if (adding()) {
        cxSrk->clear();
        cxKpol->clear();
    }
    return true;
}

// Each code is put in its box before its name is looked up, because the lookups read the boxes. A
// failure to load the network is not caught here but passes through fill() to showFilled.
void YearRowEditor::fillCodesForEditing()
{
    common::Tdm &dm = this->dm();
    const data::MemTable &row = m_rows.workingTable();
    const auto text = [&row](const char16_t *field) { return documents::numberText(row.fieldValue(field)); };
    data::locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), row.fieldValue(u"KEKV"));
    programmeField()->setText(text(common::byFunction(dm) ? u"KFK" : u"KPK"));
    showProgrammeName();
    cxSk->setText(text(u"SK"));
    cxkvk->setText(text(u"KVK"));
    laKvkName->setText(common::DepartmentName(dm, code(cxkvk)));
    cxBudget->setText(documents::textOf(row.fieldValue(u"BUDGET")).trimmed());
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    laBudgetName->setText(budget.isActive() && budget.currentRow() >= 0
                              ? documents::textOf(budget.fieldValue(u"Name")).trimmed()
                              : QString());
    cxUtrv->setText(text(u"UTRV"));
    // The network has to be loaded before the recipient is located in it. A single recipient it
    // may return is ignored, since a stored row brings its own KPOL and SRK.
    common::LoadNetwork(dm, code(cxUtrv));
    data::locateIn(dm.dxMemR_FPO, QStringLiteral("Kpol"), row.fieldValue(u"KPOL"));
    cxNob->setText(nameIn(dm.dxMemR_Utrv, QStringLiteral("Utrv"), cxUtrv->text()));
    cxKpol->setText(text(u"KPOL"));
    cxSrk->setText(text(u"SRK"));
    cxKekv->setText(text(u"KEKV"));
    laKekvName->setText(nameIn(dm.dxMemR_ZPK, QStringLiteral("Kekv"), cxKekv->text()));
    // Remembers the key and record number as stored, before the user can change a code. The save
    // hands them to the check, to tell the row from others with the same key, and to the register,
    // to find the row to replace. For a new row m_edited stays empty.
    m_edited = EditedRow{common::YearRowKey(m_rows.keyFields(), row, row.currentRow()),
                         row.fieldValue(common::kRecordNumberField).toLongLong()};
}

void YearRowEditor::fillCodesForAdding(int sk)
{
    common::Tdm &dm = this->dm();
    data::moveFirst(dm.dxMemR_ZPK);
    data::moveFirst(common::programmeCodes(dm));
    cxSk->setText(QString::number(sk));
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // Without an open budget table and a current row, the department, the budget code and their
    // names stay empty instead of being read from no row.
    const bool current = budget.isActive() && budget.currentRow() >= 0;
    cxkvk->setText(current ? documents::numberText(budget.fieldValue(u"KVK")) : QString());
    laKvkName->setText(common::DepartmentName(dm, code(cxkvk)));
    cxBudget->setText(current ? documents::textOf(budget.fieldValue(u"Code")).trimmed() : QString());
    laBudgetName->setText(current ? documents::textOf(budget.fieldValue(u"Name")).trimmed() : QString());
    // At these two settings the office follows from cxObl and is filled in, with the recipient too
    // when the network has just one. Otherwise the office and recipient are left for the user to
    // enter.
    if (dm.settings.cxRiv == u"2" || dm.settings.cxRiv == u"3") {
        cxUtrv->setText(common::RegionalOfficeCode(dm.settings.cxObl));
        cxNob->setText(nameIn(dm.dxMemR_Utrv, QStringLiteral("Utrv"), cxUtrv->text()));
        if (const auto one = common::LoadNetwork(dm, code(cxUtrv))) {
            cxSrk->setText(one->SRK);
            cxKpol->setText(one->KPOL);
        }
    }
}

YearRowInput YearRowEditor::shownInput() const
{
    // The texts are taken as typed, and both KPK and KFK are included, the unused one normally
    // "0". Trimming is left to the check, which changes this copy and not the boxes.
    return {.SK = cxSk->text(),
            .BUDGET = cxBudget->text(),
            .KVK = cxkvk->text(),
            .KPK = cxKpk->text(),
            .KFK = cxKfk->text(),
            .UTRV = cxUtrv->text(),
            .KPOL = cxKpol->text(),
            .SRK = cxSrk->text(),
            .KEKV = cxKekv->text(),
            .amounts = amounts()};
}

void YearRowEditor::showCheckedCodes(const YearRowInput &input)
{
    // These are the five codes that can be typed. SK, the budget, the level and the department are
    // shown-only boxes, so nothing of theirs is put back.
    for (const auto &[field, text] :
         {std::pair{cxKpk, input.KPK}, std::pair{cxKfk, input.KFK}, std::pair{cxKekv, input.KEKV},
          std::pair{cxUtrv, input.UTRV}, std::pair{cxKpol, input.KPOL}})
        field->setText(text);
}

// Most codes are read from the boxes, while the budget, the recipient for VTRV and the amounts
// come from `input`. The two agree only after showCheckedCodes has run, so the check must come
// before this.
void YearRowEditor::fillRow(data::MemTable &table, const YearRowInput &input) const
{
    common::Tdm &dm = this->dm();
    const common::ProgrammeCode programme = common::programmeCode(dm, code(programmeField()));
    table.setFieldValue(u"SK", code(cxSk));
    table.setFieldValue(u"BUDGET", input.BUDGET);
    table.setFieldValue(u"SRK", code(cxSrk));
    table.setFieldValue(u"KVK", code(cxkvk));
    table.setFieldValue(u"UTRV", code(cxUtrv));
    // The VTRV the row already holds is read before it is overwritten and passed along, so that an
    // override of storedVtrv can keep it.
    table.setFieldValue(u"VTRV", storedVtrv(input.KPOL, table.fieldValue(u"VTRV")));
    table.setFieldValue(u"KPOL", code(cxKpol));
    table.setFieldValue(u"KEKV", code(cxKekv));
    table.setFieldValue(u"KPK", programme.KPK);
    table.setFieldValue(u"KFK", programme.KFK);
    for (const auto &[field, amount] : input.amounts)
        table.setFieldValue(field, QVariant::fromValue(amount));
}

QVariant YearRowEditor::storedVtrv(const QString &kpol, const QVariant &) const
{
    return common::NetworkVtrv(dm(), kpol);
}

void YearRowEditor::saveThrough()
{
    YearRowInput input = shownInput();
    saveThrough(input, {});
}

void YearRowEditor::saveThrough(YearRowInput &input, const OwnSave &own)
{
    const int mode = this->mode();
    data::MemTable &table = m_rows.workingTable();
    std::vector<documents::TypedText> texts = {{QStringLiteral("Код бюджету"), QStringLiteral("BUDGET"), input.BUDGET}};
    texts.insert(texts.end(), own.texts.begin(), own.texts.end());
    // The lambdas refer to `input`, `own` and locals of this call, so they must not be kept after
    // it returns. The typed texts are moved out when the save runs, so it is good for one run.
    // Without an edited row, the register gets an empty key and record number 0.
    const auto save = [&] {
        return saveYearTableRow(m_rows,
                                {
                                    .table = table,
                                    .check =
                                        [&] {
                                            // An editor's own check replaces CheckRow entirely; it
                                            // does not run in addition to it. Such a check has to
                                            // cover the codes, duplicates and amounts itself if
                                            // they matter to it.
                                            const QString refusal = own.check
                                                ? own.check()
                                                : CheckRow(dm(), m_rows.yearTableName(), input, m_edited,
                                                           duplicateWording());
                                            // Done whether or not the row was refused, so the user
                                            // sees the tidied codes, and done before the fill,
                                            // because fillRow reads the codes from the boxes.
                                            showCheckedCodes(input);
                                            return refusal;
                                        },
                                    .fill =
                                        [&] {
                                            // The common fields are set first, so an editor's own
                                            // fill can rely on them or override them.
                                            fillRow(table, input);
                                            if (own.fill)
                                                own.fill(table);
                                        },
                                    .texts = std::move(texts),
                                },
                                mode, m_edited ? m_edited->key : common::YearRowKey(),
                                m_edited ? m_edited->recordNumber : 0);
    };
    saveAndGoOn(*this, m_rows.addsRow(mode), save, [this] { acClearExecute(); });
}

void showFilled(YearRowEditor &editor)
{
    // Only the filling is guarded. The window opens outside the try block, so an exception raised
    // while it is open is not reported here as a failure to fill.
    try {
        editor.fill();
    } catch (const std::exception &e) {
        ui::messages().error(QString::fromUtf8(e.what()));
        return;
    }
    editor.exec();
}

} // namespace documentwindows
