// The economic codes (KLstt.dbf), edited in the add-or-change dialog.

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemchecks.h"

namespace dictionaries {

// The table and the cache are held as pointers into dm, so a description must not outlive the data
// module it was built from. No tag field and no delete or tag statement are set here.
DictionarySpec KekvDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmKEKVn");
    spec.caption = QStringLiteral("Довідник економічної класифікації (КЕКВ)");
    spec.kind = DictionaryKind::DialogEdited;
    spec.table = QStringLiteral("Klstt.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZPK;
    // The update carries the key twice: :KEKV is the new code and :KekvS the code the row had.
    // Changing 2110 to 2111 therefore has to look for 2110 and store 2111; with a single parameter
    // the changed row would not be found.
    spec.statements = {
        .insert =
            QStringLiteral(R"(INSERT into "Klstt.dbf" ( KEKV, NAMEK, NA, PRIM ) VALUES ( :KEKV, :NAMEK, :NA, :PRIM ))"),
        .update =
            QStringLiteral(R"(UPDATE  "Klstt.dbf" SET KEKV=:KEKV, NAMEK=:NAMEK, NA=:NA, PRIM=:PRIM WHERE Kekv=:KekvS)"),
    };
    // KEKV alone identifies a row: the editor searches the cache and the table for it before an
    // insert, and in a change only when the code differs from the old one.
    spec.keyFields = {QStringLiteral("KEKV")};
    spec.fields = {
        {.name = QStringLiteral("KEKV")},
        {.name = QStringLiteral("NAMEK"), .onInsert = Letters::Oem},
        {.name = QStringLiteral("NA"), .onInsert = Letters::Oem},
        {.name = QStringLiteral("PRIM"), .onInsert = Letters::Oem},
    };
    // The grid shows two of the four fields; NA and PRIM are seen in the item dialog alone.
    spec.columns = {
        {.field = QStringLiteral("Kekv"), .caption = QStringLiteral("КЕКВ"), .width = 70},
        {.field = QStringLiteral("Namek"), .caption = QStringLiteral("Коротка назва видатків"), .width = 400},
    };
    spec.itemDialog.caption = QStringLiteral("Економічна класифікація (КЕКВ)");
    spec.itemDialog.hint = QStringLiteral("Економічна класифікація (КЕКВ)");
    // The full-name edit holds NA.
    spec.itemDialog.edits = {
        codeEdit("kekv", "KEKV", QStringLiteral("КЕКВ"), 4, QStringLiteral("Не повністю заданий код КЕКВ!")),
        textEdit("Namek", "NAMEK", QStringLiteral("Кортка назва"), 50),
        textEdit("Namep", "NA", QStringLiteral("Повна назва "), 254),
        textEdit("Prim", "PRIM", QStringLiteral("Примітка"), 50),
    };
    // The checks run in this order and each stops at its refusal, so with both edits empty only
    // the message about the code appears. NA and PRIM have no such check and may stay empty.
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("KEKV"), QStringLiteral("Не вказано код економічної класифікації !")),
        requiredField(QStringLiteral("NAMEK"), QStringLiteral("Не задано коротку назву КЕКВ !")),
    };
    spec.itemDialog.added = QStringLiteral("КЕКВ внесено в довідник!");
    spec.itemDialog.changed = QStringLiteral("Зміни в дані про КЕКВ внесено!");
    spec.messages.duplicate = QStringLiteral("КЕКВ раніше вже внесено в довідник !");
    spec.pick.field = QStringLiteral("KEKV");
    return spec;
}

// The description is a temporary that lives until showDictionary returns, which covers objects
// holding a reference to it during the call.
void ShowKEKVn(common::Tdm &dm)
{
    showDictionary(dm, KekvDictionary(dm));
}

QString PickKekv(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KekvDictionary(dm), current);
}

} // namespace dictionaries
