// The classifications of local budgets: programmes (PklvidMb.dbf, with
// their own add-change-clone dialog), typical programmes (TPklvkmb.dbf, a
// pick) and departments (Kvk_mb.dbf).

#include "common/commonroutines.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemchecks.h"
#include "dictionaries/itemeditor.h"
#include "dictionaries/programmedialog.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"

namespace dictionaries {

namespace {

// Runs the add, change or clone of a programme; KpkMbDictionary hooks it in as `editItem`. The
// dialog gets the window's own spec, so the edits, checks and texts set there reach it from here.
// The choice of department, the building of the dialog and its run all stand inside the try, so a
// qz::Error from one of them ends in a message and does not leave the hook.
void editProgramme(DictionaryWindow &window, int mode)
{
    try {
        // The department is settled before the dialog is built, and for a new programme only;
        // another mode passes a null string. If newProgrammeDepartment throws, no dialog appears.
        const QString department = mode == AddItem ? newProgrammeDepartment(window.dm()) : QString();
        ProgrammeDialog dialog(window.dm(), window.spec(), mode, department, &window);
        dialog.exec();
    } catch (const qz::Error &error) {
        common::ShowError(error.message());
    }
}

} // namespace

// The spec holds plain pointers to the connection, the cache and the reload query inside `dm`, so
// `dm` must outlive the spec and a window built from it. The same holds for the departments' spec
// below.
DictionarySpec KpkMbDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmKpkMb");
    spec.caption = QStringLiteral("Програмна класифікація видатків та кредитування місцевих бюджетів (ПКВКМБ) ");
    spec.kind = DictionaryKind::DialogEdited;
    spec.table = QStringLiteral("PklvidMb.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZppMb;
    // The update takes the new code as :KPK and finds the row by :KpkS. As these are two
    // parameters, the code itself can be changed: with KPK 20 and KpkS 10, row 10 becomes row 20.
    // An insert stores 0 in KTKV, and the update leaves KTKV as it stands.
    spec.statements = {
        .insert = QStringLiteral(R"(INSERT into "PklvidMb.dbf" ( KPK, KTKV, NAMEK, NAMEP, PRIM ) )"
                                 R"(VALUES ( :KPK, 0, :NAMEK, :NAMEP, :PRIM ))"),
        .update = QStringLiteral(
            R"(UPDATE  "PklvidMb.dbf" SET KPK=:KPK, NAMEK=:NAMEK, NAMEP=:NAMEP, PRIM=:PRIM WHERE Kpk=:KpkS)"),
        .remove = QStringLiteral(R"(DELETE FROM "PklvidMb.dbf" WHERE KPK=:KPK)"),
    };
    spec.keyFields = {QStringLiteral("KPK")};
    // The names match the parameters of the insert and the update, so a column added to those
    // statements needs its entry here too. The three texts are marked for OEM letters on insert;
    // the code carries no such mark.
    spec.fields = {{.name = QStringLiteral("KPK")},
                   {.name = QStringLiteral("NAMEK"), .onInsert = Letters::Oem},
                   {.name = QStringLiteral("NAMEP"), .onInsert = Letters::Oem},
                   {.name = QStringLiteral("PRIM"), .onInsert = Letters::Oem}};
    spec.columns = {
        {.field = QStringLiteral("Kpk"), .caption = QStringLiteral("КПКВ"), .width = 70},
        // The cache holds no KTKV: the column stays empty.
        {.field = QStringLiteral("Ktkv"), .caption = QStringLiteral("КТКВ"), .width = 60},
        {.field = QStringLiteral("Namek"), .caption = QStringLiteral("Коротка назва програми"), .width = 400},
    };
    spec.itemDialog.caption = QStringLiteral("Програмна класифікація (місцеві бюджети)");
    spec.itemDialog.hint = QStringLiteral("Введення даних про програмну класифікацію видатків та кредитування для "
                                          "розпорядника коштів місцевих бюджетів (ПКВКМБ) ");
    // The code is composed by the dialog; the edits name what the cache row takes.
    spec.itemDialog.edits = {
        {.name = QStringLiteral("cxkpk"), .field = QStringLiteral("KPK"), .code = true, .maxLength = 7},
        textEdit("Namek", "NAMEK", QStringLiteral("Коротка назва бюджетної програми"), 50),
        textEdit("Namep", "NAMEP", QStringLiteral("Повна назва бюджетної програми"), 254),
        textEdit("Prim", "PRIM", QStringLiteral("Примітка"), 50),
    };
    // VV and TKPK are neither edits of the list above nor columns the statements write, so these
    // two checks rely on the dialog to supply values under those names. PRIM has no check: a
    // programme may be stored without a note.
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("VV"),
                      QStringLiteral("Не вказано код відповідального виконавця в системі гол. розп. !")),
        requiredField(QStringLiteral("TKPK"), QStringLiteral("Не вказано код типової програмної класифікації !")),
        requiredField(QStringLiteral("NAMEK"), QStringLiteral("Не задано коротку назву програми !")),
        requiredField(QStringLiteral("NAMEP"), QStringLiteral("Не задано повну назву програми !")),
    };
    spec.itemDialog.added = QStringLiteral("Програму внесено в довідник!");
    spec.itemDialog.changed = QStringLiteral("Зміни в дані про програму внесено!");
    spec.canDelete = true;
    spec.zeroKeyKept = true;
    spec.canClone = true;
    // The delete is the tool button's only.
    spec.popupItems = {{RowAction::Add, RowAction::Clone, RowAction::Change}};
    // The rows are read again on show. Unlike the two lists below, this one does not set
    // `emptyOnFailure`.
    spec.reload = {.query = &dm.qrSelKpkMb,
                   .onShow = true,
                   .showOnFailure = true,
                   .failureText = missingNdiFileText(QStringLiteral("PklvidMB.dbf"))};
    spec.messages = {
        .duplicate = QStringLiteral("Програму раніше вже внесено в довідник !"),
        // A programme's delete asks first, as every other dictionary's does.
        .deleteQuestion = QStringLiteral("Ви бажаєте вилучити запис \n з довідника ?"),
    };
    spec.pick.field = QStringLiteral("KPK");
    // The edits in the spec cannot supply VV and TKPK, so editing goes through ProgrammeDialog.
    // The departments below need no such hook.
    spec.hooks.editItem = editProgramme;
    return spec;
}

// The rows live in the caller's table and not in `dm`. The spec keeps only a pointer to `rows`, so
// that table must outlive the spec and the window that shows it.
DictionarySpec TPklvkmbDictionary(common::Tdm &dm, data::MemTable &rows)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmTPKlVKMB");
    spec.caption = QStringLiteral("Довідник типової/тимчасової програмної класифікації (МБ)");
    spec.kind = DictionaryKind::PickList;
    spec.table = QStringLiteral("TPklvkmb.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &rows;
    spec.columns = {
        {.field = QStringLiteral("Ktpk"), .caption = QStringLiteral("Код ТПКВКМБ/ ТКВКБМС"), .width = 110},
        {.field = QStringLiteral("Namek"), .caption = QStringLiteral("Коротка назва програми"), .width = 380},
        {.field = QStringLiteral("Kfk"), .caption = QStringLiteral("КФК"), .width = 60},
    };
    // The list is the query's rows, read each time it opens.
    spec.reload = {.query = &dm.qrSelTPklvkmb,
                   .onShow = true,
                   .onPick = true,
                   .showOnFailure = true,
                   .emptyOnFailure = true,
                   .failureText = missingNdiFileText(QStringLiteral("PklvidMB.dbf"))};
    spec.pick.field = QStringLiteral("KTPK");
    // This spec sets no statements, key fields or item dialog, so an edit item would have nothing
    // to run.
    giveInertEditItems(spec);
    spec.toolBarEnabled = false;
    return spec;
}

// Departments have no delete: there is no `remove` statement and `canDelete` is not set. To allow
// one, both have to be added together.
DictionarySpec KvkMbDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmKvkmb");
    spec.caption = QStringLiteral("Довідник відомчої класифікації МБ");
    spec.kind = DictionaryKind::DialogEdited;
    spec.table = QStringLiteral("Kvk_mb.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemKvkMB;
    // As with the programmes, the row is found by its old code in :KvkS while :KVK carries the new
    // one, so a department can be given another code.
    spec.statements = {
        .insert = QStringLiteral(R"(INSERT into "Kvk_Mb.dbf" ( KVK, NAMEK, NAMEP ) VALUES ( :KVK, :NAMEK, :NAMEP ))"),
        .update = QStringLiteral(R"(UPDATE  "Kvk_Mb.dbf" SET KVK=:KVK, NAMEK=:NAMEK, NAMEP=:NAMEP WHERE Kvk=:KvkS)"),
    };
    spec.keyFields = {QStringLiteral("KVK")};
    spec.fields = {{.name = QStringLiteral("KVK")},
                   {.name = QStringLiteral("NAMEK"), .onInsert = Letters::Oem},
                   {.name = QStringLiteral("NAMEP"), .onInsert = Letters::Oem}};
    spec.columns = {
        {.field = QStringLiteral("Kvk"), .caption = QStringLiteral("КВК"), .width = 60},
        {.field = QStringLiteral("Namek"), .caption = QStringLiteral("Коротка назва відомства"), .width = 400},
    };
    spec.itemDialog.caption = QStringLiteral("Відомство (МБ)");
    spec.itemDialog.edits = {
        codeEdit("kvk", "KVK", QStringLiteral("КВК")),
        textEdit("Namek", "NAMEK", QStringLiteral("Коротка назва"), 50),
        textEdit("Namep", "NAMEP", QStringLiteral("Повна назва "), 254),
    };
    // The full name is not checked, so a department may be stored with its code and short name
    // alone.
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("KVK"), QStringLiteral("Не вказано код відомства !")),
        requiredField(QStringLiteral("NAMEK"), QStringLiteral("Не задано коротку назву відомства !")),
    };
    spec.itemDialog.added = QStringLiteral("Функцію внесено в довідник!");
    spec.itemDialog.changed = QStringLiteral("Зміни в дані про програму внесено!");
    spec.reload = {.query = &dm.qrSelKVK_MB,
                   .onShow = true,
                   .showOnFailure = true,
                   .emptyOnFailure = true,
                   .failureText = missingNdiFileText(QStringLiteral("Kvk_MB.dbf"))};
    spec.messages.duplicate = QStringLiteral("КВК раніше вже внесено в довідник !");
    spec.pick.field = QStringLiteral("KVK");
    return spec;
}

void ShowKpkMb(common::Tdm &dm)
{
    showDictionary(dm, KpkMbDictionary(dm));
}

QString PickKpkMb(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KpkMbDictionary(dm), current);
}

void ShowTPKlVKMB(common::Tdm &dm)
{
    // The table is declared before the spec is built and so is destroyed after it, which keeps the
    // spec's pointer valid. It is new at each call, so no rows of an earlier opening can show up.
    data::MemTable rows(QStringLiteral("qrSelTPklvkmb"));
    showDictionary(dm, TPklvkmbDictionary(dm, rows));
}

QString PickTPKlVKMB(common::Tdm &dm, const QString &current)
{
    data::MemTable rows(QStringLiteral("qrSelTPklvkmb"));
    return pickText(dm, TPklvkmbDictionary(dm, rows), current);
}

void ShowKvkmb(common::Tdm &dm)
{
    showDictionary(dm, KvkMbDictionary(dm));
}

QString PickKvkMb(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KvkMbDictionary(dm), current);
}

} // namespace dictionaries
