// The functional codes (Klvid.dbf) and the state programme codes
// (Pklvid.dbf), edited in the add-or-change dialog.

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemchecks.h"

namespace dictionaries {

namespace {

// The name and note edits both dialogs end with.
void addNameEdits(std::vector<ItemEdit> &edits, const QString &shortNameLabel)
{
    // These are appended, so the caller has to put its code edits into the vector first; the order
    // in the vector is codes, then names, then the note. Only the short name's label differs
    // between the two dialogs.
    edits.push_back(textEdit("Namek", "NAMEK", shortNameLabel, 50));
    edits.push_back(textEdit("Namep", "NAMEP", QStringLiteral("Повна назва "), 254));
    edits.push_back(textEdit("Prim", "PRIM", QStringLiteral("Примітка"), 50));
}

// Lists the code fields first, then the three texts. Codes keep the default letter handling, while
// the texts are converted on insert. The resulting names have to match the parameters of the
// insert statement: for KFK they are KFK, NAMEK, NAMEP and PRIM.
std::vector<DictionaryField> namedFields(QStringList codes)
{
    std::vector<DictionaryField> fields;
    for (const QString &code : codes)
        fields.push_back({.name = code});
    for (const char *name : {"NAMEK", "NAMEP", "PRIM"})
        fields.push_back({.name = QString::fromLatin1(name), .onInsert = Letters::Oem});
    return fields;
}

} // namespace

// Describes the functional codes for ShowKfk and PickKfk. Its cache is also the one the accounts
// check searches under ТКВМБ. No delete statement or tag column is set, unlike in the dictionaries
// edited in the grid.
DictionarySpec KfkDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmKfk");
    spec.caption = QStringLiteral("Довідник функціональної класифікації (КФК)");
    spec.kind = DictionaryKind::DialogEdited;
    spec.table = QStringLiteral("Klvid.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZPF;
    // The update writes the key column as well, so a code can itself be corrected. :KFK carries
    // the new code and :KfkS the one the row was stored under: turning 10116 into 10117 needs KFK
    // 10117 and KfkS 10116. Using one parameter for both would find no row, or the wrong one.
    spec.statements = {
        .insert = QStringLiteral(
            R"(INSERT into "Klvid.dbf" ( KFK, NAMEK, NAMEP, PRIM ) VALUES ( :KFK, :NAMEK, :NAMEP, :PRIM ))"),
        .update = QStringLiteral(
            R"(UPDATE  "Klvid.dbf" SET KFK=:KFK, NAMEK=:NAMEK, NAMEP=:NAMEP, PRIM=:PRIM WHERE Kfk=:KfkS)"),
    };
    spec.keyFields = {QStringLiteral("KFK")};
    spec.fields = namedFields({QStringLiteral("KFK")});
    // The grid shows just the code and the short name; the full name and the note are seen and
    // edited in the dialog.
    spec.columns = {
        {.field = QStringLiteral("Kfk"), .caption = QStringLiteral("КФК"), .width = 70},
        {.field = QStringLiteral("Namek"), .caption = QStringLiteral("Коротка назва функції"), .width = 400},
    };
    spec.itemDialog.caption = QStringLiteral("Функції");
    spec.itemDialog.hint = QStringLiteral("Введення КФК розпорядника коштів");
    // This assignment replaces the whole list, so it must come before addNameEdits, which adds to
    // it.
    spec.itemDialog.edits = {
        codeEdit("kfk", "KFK", QStringLiteral("КФК"), 5, QStringLiteral("Не повністю заданий код функції!"))};
    addNameEdits(spec.itemDialog.edits, QStringLiteral("Коротка назва"));
    // The full name and the note have no check here, so these rules let them stay empty.
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("KFK"), QStringLiteral("Не вказано код функції !")),
        requiredField(QStringLiteral("NAMEK"), QStringLiteral("Не задано коротку назву функції !")),
    };
    spec.itemDialog.added = QStringLiteral("Функцію внесено в довідник!");
    spec.itemDialog.changed = QStringLiteral("Зміни в дані про програму внесено!");
    spec.messages.duplicate = QStringLiteral("Функцію раніше вже внесено в довідник !");
    spec.pick.field = QStringLiteral("KFK");
    return spec;
}

// Describes the state programme codes for ShowKPK and PickKpk, in the same shape as KfkDictionary
// but with a second code. Its cache is the one the accounts check searches under ДБ.
DictionarySpec KpkDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmKPK");
    spec.caption = QStringLiteral("Програмна класифікація видатків та кредитування державного бюджету (КПК)");
    spec.kind = DictionaryKind::DialogEdited;
    spec.table = QStringLiteral("Pklvid.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZPP;
    spec.statements = {
        .insert = QStringLiteral(R"(INSERT into "Pklvid.dbf" ( KPK, KFK, NAMEK, NAMEP, PRIM ) )"
                                 R"(VALUES ( :KPK, :KFK, :NAMEK, :NAMEP, :PRIM ))"),
        .update = QStringLiteral(R"(UPDATE  "Pklvid.dbf" SET KPK=:KPK, KFK=:KFK, NAMEK=:NAMEK, NAMEP=:NAMEP, )"
                                 R"(PRIM=:PRIM WHERE KPK=:KpkS)"),
    };
    // KPK alone identifies a programme. KFK is an ordinary attribute, so many programmes may share
    // one functional code, and changing it does not affect which row the update finds.
    spec.keyFields = {QStringLiteral("KPK")};
    spec.fields = namedFields({QStringLiteral("KPK"), QStringLiteral("KFK")});
    spec.columns = {
        {.field = QStringLiteral("Kpk"), .caption = QStringLiteral("КПК"), .width = 70},
        {.field = QStringLiteral("Kfk"), .caption = QStringLiteral("КФК"), .width = 70},
        {.field = QStringLiteral("Namek"), .caption = QStringLiteral("Коротка назва програми"), .width = 400},
    };
    spec.itemDialog.caption = QStringLiteral("Програми");
    spec.itemDialog.hint = QStringLiteral("Введення даних про програмну класифікацію видатків та кредитування для "
                                          "розпорядника коштів державного бюджету (ПКВКДБ) ");
    // The programme code comes with a message for an incomplete entry; the functional code is
    // given none, so here it is covered just by the required check below.
    spec.itemDialog.edits = {
        codeEdit("Kpk", "KPK", QStringLiteral("Код програми"), 6, QStringLiteral("Не повністю заданий код програми!")),
        codeEdit("kfk", "KFK", QStringLiteral("КФК")),
    };
    addNameEdits(spec.itemDialog.edits, QStringLiteral("Кортка назва"));
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("KPK"), QStringLiteral("Не вказано код програми !"), false),
        requiredField(QStringLiteral("KFK"), QStringLiteral("Не вказано код функції !")),
        requiredField(QStringLiteral("NAMEK"), QStringLiteral("Не задано коротку назву програми !")),
    };
    spec.itemDialog.added = QStringLiteral("Програму внесено в довідник!");
    spec.itemDialog.changed = QStringLiteral("Зміни в дані про програму внесено!");
    spec.messages.duplicate = QStringLiteral("Програму раніше вже внесено в довідник !");
    spec.pick.field = QStringLiteral("KPK");
    return spec;
}

// The description is built afresh for each window and lives as a temporary until showDictionary
// returns.
void ShowKfk(common::Tdm &dm)
{
    showDictionary(dm, KfkDictionary(dm));
}

// Besides direct use, this serves the accounts grid: pickProgramme calls it under ТКВМБ, and the
// KFK picked lands in the account's Kpk column.
QString PickKfk(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KfkDictionary(dm), current);
}

void ShowKPK(common::Tdm &dm)
{
    showDictionary(dm, KpkDictionary(dm));
}

// The counterpart of PickKfk for the state budget: pickProgramme calls it under ДБ. The result is
// the KPK field named in spec.pick, not the programme's name.
QString PickKpk(common::Tdm &dm, const QString &current)
{
    return pickText(dm, KpkDictionary(dm), current);
}

} // namespace dictionaries
