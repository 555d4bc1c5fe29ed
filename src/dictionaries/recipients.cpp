// The recipients of payments (Otrim.dbf), edited in the grid. The editors of
// payments read the other fields of the chosen recipient from the cache's
// current row, after a confirmed pick only.

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/recipientchecks.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QFileInfo>

namespace dictionaries {

namespace {

// The whole table, whatever subset the editors left in the cache.
const QString kSelectAll = QStringLiteral("SELECT Mfop, Scep, Kokpo, Polut, Name, Tag   \n from \"Otrim.dbf\"");

} // namespace

// Gives NDI an "Otrim.dbf" copied from the template when it has none; an existing table is left
// untouched. It has to run before the table is read, and a failed copy does not stop the caller.
void MakeSureRecipientsExist(const common::Tdm &dm)
{
    if (QFileInfo::exists(qz::resolvePath(dm.folders.ndiDir, QStringLiteral("Otrim.dbf"))))
        return;
    try {
        qz::copyFileReplacing(qz::resolvePath(dm.folders.ndiDir, QStringLiteral("ZOtrim.Dbf")),
                              qz::joinPath(dm.folders.ndiDir, QStringLiteral("Otrim.Dbf")));
    } catch (const qz::Error &) {
        // The reading that follows reports the missing table.
    }
}

// The description shared by the window and the pick. It points into dm, and its checks capture dm
// by reference, so dm must outlive it. reload.query is left for the caller to set.
DictionarySpec RecipientDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmOTRIM");
    spec.caption = QStringLiteral("Довідник отримувачів коштів");
    spec.kind = DictionaryKind::GridEdited;
    spec.table = QStringLiteral("Otrim.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_OTR;
    // The statements below choose rows by this tag: the update and the tag update want 0, the
    // delete wants 3. A row tagged 0 therefore has to be given tag 3 before the delete can take
    // it.
    spec.tagField = QStringLiteral("Tag");
    // The tag update and the delete touch only the user's own row.
    spec.statements = {
        .insert = QStringLiteral("INSERT into \"Otrim.dbf\"\n ( Mfop, Scep, Kokpo, Polut, Name, Tag)\n\n"
                                 "  VALUES \n ( :Mfop, :Scep, :Kokpo, :Polut, :Name, :Tag)"),
        .update = QStringLiteral("UPDATE  \"OTRIM.dbf\"\n\nSET \n\n\n"
                                 "WHERE  MFOP =:MfopS and  SCEP=:ScepS and KOKPO =:KokpoS\nand Tag =0"),
        .remove = QStringLiteral(
            R"(DELETE FROM "Otrim.dbf" WHERE  MFOP =:Mfop and  SCEP=:Scep and KOKPO =:Kokpo and Tag =3)"),
        .updateTag = QStringLiteral(
            R"(UPDATE  "Otrim.dbf" SET TAG=:TAG WHERE  MFOP =:Mfop and  SCEP=:Scep and KOKPO =:Kokpo and Tag =0)"),
        .beforeOkInsert = QStringLiteral("SET NULL OFF"),
    };
    // These three fields together identify a recipient, as in the WHERE clauses above, so one
    // account may stand under two tax ids.
    spec.keyFields = {QStringLiteral("Mfop"), QStringLiteral("Scep"), QStringLiteral("Kokpo")};
    const BankKnown bankKnown = [&dm](const QVariant &mfo) {
        // find gives a row index, and 0 is a valid one, hence the comparison with >= 0.
        return dm.dxMemR_ZPB.find({QStringLiteral("MFO")}, {mfo}) >= 0;
    };
    // Builds one field whose letters are treated alike in a new row and in a cell. bankKnown is
    // captured by copy because the check inside the field is called after this function has
    // returned.
    const auto field = [bankKnown](const QString &name, Letters letters, const QString &follows = QString()) {
        return DictionaryField{.name = name,
                               .onInsert = letters,
                               .onCell = letters,
                               .newRowValue = name == u"Mfop" ? QVariant(0) : QVariant(QStringLiteral("")),
                               .cellCheck =
                                   [name, bankKnown](const QVariant &value, const RowValues &row) {
                                       // The field's name is bound here, so one function serves
                                       // all five fields and picks the rule by name.
                                       return RecipientFieldCheck(name, value, row, bankKnown);
                                   },
                               .follows = follows};
    };
    // NAME is written with POLUT, in the same letters.
    spec.fields = {
        field(QStringLiteral("Mfop"), Letters::AsTyped),
        field(QStringLiteral("Scep"), Letters::AsTyped),
        field(QStringLiteral("Kokpo"), Letters::AsTyped),
        field(QStringLiteral("Polut"), Letters::Oem),
        field(QStringLiteral("Name"), Letters::Oem, QStringLiteral("Polut")),
    };
    // A new row is judged as a whole, because the account check depends on the bank code beside
    // it.
    spec.rowCheck = [bankKnown](const RowValues &row) { return RecipientRowCheck(row, bankKnown); };
    spec.addShowsFailures = true;
    ui::GridColumn account{.field = QStringLiteral("Scep"), .caption = QStringLiteral("Рахунок"), .width = 200};
    account.normalise = ibanCapitals;
    spec.columns = {
        deletionImageColumn(spec.tagField, dm.ilFormButtons),
        {.field = QStringLiteral("Mfop"), .caption = QStringLiteral("МФО"), .width = 60},
        account,
        {.field = QStringLiteral("Kokpo"), .caption = QStringLiteral("ЄДРПОУ"), .width = 90},
        {.field = QStringLiteral("Polut"), .caption = QStringLiteral("Назва одержувача"), .width = 300},
    };
    spec.canDelete = true;
    spec.reload = {.onShow = true,
                   .onPickWhenEmpty = true,
                   .failureText = missingNdiFileText(QStringLiteral("Otrim.dbf"))};
    spec.messages = {
        .duplicate = QStringLiteral("Подібний запис раніше вже внесено в довідник !"),
        .stored = QStringLiteral("Запис внесено в довідник !"),
        .storedByOk = QStringLiteral("Запис внесено в довідник!"),
        .deleteQuestion = QStringLiteral("Ви бажаєте вилучити запис \n з довідника ?"),
    };
    // A pick gives the account; the bank code, tax id and name are read from the cache's current
    // row.
    spec.pick.field = QStringLiteral("Scep");
    return spec;
}

void ShowOTRIM(common::Tdm &dm)
{
    MakeSureRecipientsExist(dm);
    // The description keeps just a pointer to this query, so the query must live until
    // showDictionary returns.
    sql::Query select(&dm.ADOConnection1);
    select.setSql(kSelectAll);
    DictionarySpec spec = RecipientDictionary(dm);
    spec.reload.query = &select;
    showDictionary(dm, spec);
}

QString PickRecipient(common::Tdm &dm, const QString &current)
{
    // Cleared before anything can fail, so that a cancelled or throwing pick does not leave an
    // earlier confirmation standing.
    dm.PickConfirmed = 0;
    sql::Query select(&dm.ADOConnection1);
    select.setSql(kSelectAll);
    DictionarySpec spec = RecipientDictionary(dm);
    spec.reload.query = &select;
    spec.reload.showOnFailure = true;
    keepRowUnlessChosen(spec);
    const PickResult result = pickFromDictionary(dm, spec);
    // A confirmation without a current row counts as a cancel: the editors would have no row to
    // read the other fields from.
    if (!result.confirmed || dm.dxMemR_OTR.currentRow() < 0)
        return current;
    // Set last, once both the choice and the row behind it are certain.
    dm.PickConfirmed = 1;
    return result.value.toString();
}

} // namespace dictionaries
