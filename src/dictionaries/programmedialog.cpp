/*
 * Runs the dialog that adds, changes or clones a local programme and builds its seven-digit code
 * from department, executor and typical programme. The constructor fills the controls either from
 * the current row of the description's cache or, for a new programme, from the department passed
 * in. As the user leaves an input, its check validates the value and may refresh the composed
 * code; leaving the typical code also looks it up and can replace the names. save() then hands the
 * displayed texts to the ItemEditor, so the code panel is the shared state that the checks write
 * and saving reads.
 */
#include "dictionaries/programmedialog.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/itemeditor.h"
#include "dictionaries/okclosebuttons_p.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace dictionaries {

namespace {

// Trimming comes first so that blanks do not count towards the length: " 150" with length 4 gives
// "0150", and an empty text gives only zeros.
QString padded(const QString &text, int length)
{
    return common::PadLeft(text.trimmed(), length, u'0');
}

QLabel *panel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new QLabel(parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

// The pattern also matches an empty text, so the validator keeps out other characters but cannot
// demand a value; the leave checks do that. The edit owns its validator.
QLineEdit *digitsEdit(QWidget *parent, const char *name, int maxLength)
{
    QLineEdit *edit = ui::lineEdit(parent, name, maxLength);
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    return edit;
}

// The typical programme's names and note, or false when TPklvkmb.dbf has no
// such code.
bool findTypical(sql::Query &typical, const QString &code, QStringList &names)
{
    // Opened on first use and left open, so later searches start again from the first row without
    // another open.
    if (!typical.isOpen())
        typical.open();
    // Codes are compared as numbers, so a typed "0150" finds a stored 150.
    const qint64 wanted = code.toLongLong();
    for (typical.first(); !typical.isEof(); typical.next()) {
        if (typical.value(u"Ktpk").toLongLong() != wanted)
            continue;
        // Cleared only on a match, so a failed search leaves the caller's list as it was. The
        // order Namek, Namep, Prim is the one leaveTypical() indexes.
        names.clear();
        for (const QString &field : {QStringLiteral("Namek"), QStringLiteral("Namep"), QStringLiteral("Prim")})
            names << common::FixUkrLetters(typical.value(field).toString());
        return true;
    }
    return false;
}

} // namespace

// The executor is trimmed but not padded, so it must be exactly one digit for the result to have
// seven.
QString composeProgrammeCode(const QString &department, const QString &executor, const QString &typical)
{
    return padded(department, 2) + executor.trimmed() + padded(typical, 4);
}

// Padding to seven first makes the fixed positions valid: "710150" becomes "0710150" and splits
// into "07", "1" and "0150".
ProgrammeCodeParts splitProgrammeCode(const QString &code)
{
    const QString digits = padded(code, 7);
    return {digits.mid(0, 2), digits.mid(2, 1), digits.mid(3, 4)};
}

// Without a current budget row the KVK counts as empty and the result is "00". More than two
// characters cannot fit the department part of the code, hence the exception.
QString newProgrammeDepartment(const common::Tdm &dm)
{
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    const QString kvk = budgets.currentRow() < 0 ? QString() : budgets.fieldValue(u"KVK").toString();
    if (kvk.size() > 2)
        throw qz::Error(QStringLiteral("Не допустиме значення КВК для МБ!\nвідкорегуйте довідник бюджетів\n"
                                       "або виберіть інший бюджет."));
    return padded(kvk, 2);
}

// The data module and the description are held by reference and must outlive the dialog. The
// widget pointers are not owned here; the dialog deletes its child widgets.
struct ProgrammeDialog::Private {
    Private(common::Tdm &dm, const DictionarySpec &spec, int mode)
        : dm(dm),
          spec(spec),
          editor(spec, mode),
          mode(mode)
    {
    }

    common::Tdm &dm;
    const DictionarySpec &spec;
    ItemEditor editor;
    int mode;
    QLabel *cxkvk = nullptr;
    QLineEdit *cxKVKed = nullptr;
    QComboBox *cxVv = nullptr;
    QLineEdit *cxTKpk = nullptr;
    QLabel *cxkpk = nullptr;
    QLabel *cxkfk = nullptr;
    QLineEdit *Namek = nullptr;
    QLineEdit *Namep = nullptr;
    QLineEdit *Prim = nullptr;
    // The typical programme whose names the name edits hold; leaving its
    // edit takes the names of another code only.
    qint64 namesOf = -1;

    // Reads the department from the panel, not from the edit, so a typed department has to be
    // copied to the panel before this is called.
    void compose() { cxkpk->setText(composeProgrammeCode(cxkvk->text(), cxVv->currentText(), cxTKpk->text())); }
};

ProgrammeDialog::ProgrammeDialog(common::Tdm &dm, const DictionarySpec &spec, int mode, const QString &department,
                                 QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(dm, spec, mode))
{
    setObjectName(QStringLiteral("frmItemsAddKpkMb"));
    setWindowTitle(spec.itemDialog.caption);
    setToolTip(spec.itemDialog.hint);

    d->cxkvk = panel(this, "cxkvk");
    d->cxKVKed = digitsEdit(this, "cxKVKed", 2);
    d->cxVv = ui::named(new QComboBox(this), "cxVv");
    // All ten digits are offered, so that setCurrentText() below can find the executor of a stored
    // code.
    for (int digit = 0; digit <= 9; ++digit)
        d->cxVv->addItem(QString::number(digit));
    d->cxTKpk = digitsEdit(this, "cxTKpk", 4);
    d->cxTKpk->setToolTip(
        QStringLiteral("Код типової програмної класифікації видатків та кредитування місцевих бюджетів"));
    auto *pick = ui::named(new QToolButton(this), "cxTKpkButton");
    pick->setText(QStringLiteral("…"));
    pick->setFocusPolicy(Qt::NoFocus); // the typical code's edit keeps the focus, and its check
    d->cxkpk = panel(this, "cxkpk");
    d->cxkfk = panel(this, "cxkfk");
    // Takes the maximum length from the edit of that name in the description. A description
    // lacking one of the three names makes the constructor throw, so no dialog appears.
    auto nameEdit = [this](const char *name) {
        for (const ItemEdit &edit : d->spec.itemDialog.edits) {
            if (edit.name == QLatin1String(name))
                return ui::lineEdit(this, name, d->editor.maxLength(edit));
        }
        throw qz::Error(QStringLiteral("Немає поля %1").arg(QLatin1String(name)));
    };
    d->Namek = nameEdit("Namek");
    d->Namep = nameEdit("Namep");
    d->Prim = nameEdit("Prim");

    // Changing and cloning both start from the current row and let the department be typed; a new
    // programme shows it in the panel only, as fixed by the caller.
    const bool fromRow = mode != AddItem;
    d->cxKVKed->setVisible(fromRow);
    d->cxkvk->setEnabled(!fromRow);
    if (fromRow) {
        const data::MemTable &cache = *spec.cache;
        const QString code = cache.fieldValue(u"Kpk").toString();
        const ProgrammeCodeParts parts = splitProgrammeCode(code);
        d->cxkvk->setText(parts.department);
        d->cxKVKed->setText(parts.department);
        d->cxVv->setCurrentText(parts.executor);
        d->cxTKpk->setText(parts.typical);
        // Marks the row's names as belonging to its typical programme, so merely passing through
        // that edit does not overwrite them.
        d->namesOf = parts.typical.toLongLong();
        // Shows the code as stored, perhaps without its leading zero; the next compose() replaces
        // 710150 by 0710150.
        d->cxkpk->setText(code);
        d->Namek->setText(cache.fieldValue(u"Namek").toString());
        d->Namep->setText(cache.fieldValue(u"Namep").toString());
        d->Prim->setText(cache.fieldValue(u"Prim").toString());
    } else {
        d->cxkvk->setText(department);
        // Filling the list selected its first entry, "0". Clearing the selection makes the user
        // choose, since leaveExecutor() refuses an empty executor.
        d->cxVv->setCurrentIndex(-1);
    }

    // Each check returns an empty text to accept the value, or the message saying why it is
    // refused.
    ui::setLeaveCheck(d->cxKVKed, [this] { return leaveDepartment(); });
    ui::setLeaveCheck(d->cxVv, [this] { return leaveExecutor(); });
    ui::setLeaveCheck(d->cxTKpk, [this] { return leaveTypical(); });
    connect(pick, &QToolButton::clicked, this, &ProgrammeDialog::pickTypical);

    auto *departmentRow = new QHBoxLayout;
    departmentRow->addWidget(d->cxkvk);
    departmentRow->addWidget(d->cxKVKed);
    auto *typical = new QHBoxLayout;
    typical->addWidget(d->cxTKpk);
    typical->addWidget(pick);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Код відомчої класифікації видатків"), departmentRow);
    form->addRow(QStringLiteral("Відповідальний виконавець в системі гол. розп."), d->cxVv);
    form->addRow(QStringLiteral("Код типової програмної класиф."), typical);
    form->addRow(QStringLiteral("Код програмної класиф. (7-значний)"), d->cxkpk);
    form->addRow(QStringLiteral("Код функціональної класиф."), d->cxkfk);
    form->addRow(QStringLiteral("Коротка назва бюджетної програми"), d->Namek);
    form->addRow(QStringLiteral("Повна назва бюджетної програми"), d->Namep);
    form->addRow(QStringLiteral("Примітка"), d->Prim);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(okCloseButtons(this, [this] { save(); }));
    ui::installEnterAsTab(this);
    (fromRow ? static_cast<QWidget *>(d->cxKVKed) : d->cxVv)->setFocus();
}

ProgrammeDialog::~ProgrammeDialog() = default;

QString ProgrammeDialog::leaveDepartment()
{
    if (d->cxKVKed->text().trimmed().isEmpty())
        return QStringLiteral("Введений невірний код відомчої класифікії! Повторіть ввод.");
    // The panel is updated before compose() because that is where it reads the department: "7"
    // typed becomes "07" there.
    d->cxkvk->setText(padded(d->cxKVKed->text(), 2));
    d->compose();
    return QString();
}

QString ProgrammeDialog::leaveExecutor()
{
    if (d->cxVv->currentText().trimmed().isEmpty())
        return QStringLiteral("Введений невірний код відповідального виконавця! Повторіть ввод.");
    // A new programme and a clone take the digit when the typical code is left.
    if (d->mode == ChangeItem)
        d->compose();
    return QString();
}

// The lookup precedes every change, so an unknown code leaves the composed code and the names
// untouched.
QString ProgrammeDialog::leaveTypical()
{
    const QString code = d->cxTKpk->text().trimmed();
    if (code.isEmpty())
        return QStringLiteral("Відсутній код типової програмної класифікації!");
    QStringList names;
    if (!findTypical(d->dm.qrSelTPklvkmb, code, names))
        return QStringLiteral("Введений невірний код типової програмної класифікації! Повторіть ввод.");
    d->compose();
    // Names typed or kept for the same typical programme stay.
    if (code.toLongLong() != d->namesOf) {
        // The comparison is numeric, so rewriting "0150" as "150" counts as the same programme and
        // keeps edited names.
        d->namesOf = code.toLongLong();
        d->Namek->setText(names.at(0));
        d->Namep->setText(names.at(1));
        d->Prim->setText(names.at(2));
    }
    return QString();
}

// Only puts the picked code into the edit, padded to four digits. Focus returns there so that
// leaving it runs leaveTypical(), which composes the code and takes the names. An empty edit
// starts the pick from "0".
void ProgrammeDialog::pickTypical()
{
    const QString code = d->cxTKpk->text().trimmed();
    d->cxTKpk->setText(padded(PickTPKlVKMB(d->dm, code.isEmpty() ? QStringLiteral("0") : code), 4));
    d->cxTKpk->setFocus();
}

void ProgrammeDialog::save()
{
    // KPK is the text of the panel, not composed afresh, so any new way of changing a part must
    // call compose() before saving.
    d->editor.save({
        {QStringLiteral("KPK"), d->cxkpk->text()},
        {QStringLiteral("VV"), d->cxVv->currentText()},
        {QStringLiteral("TKPK"), d->cxTKpk->text()},
        {QStringLiteral("NAMEK"), d->Namek->text()},
        {QStringLiteral("NAMEP"), d->Namep->text()},
        {QStringLiteral("PRIM"), d->Prim->text()},
    });
}

} // namespace dictionaries
