// The fund codes (Rsk.dbf), edited in the grid.

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"

namespace dictionaries {

namespace {

// Each message serves both the check of a single cell and the check of a whole row, so the user
// reads the same words either way.
const QString kNoCode = QStringLiteral("Не вказано код коштів!");
const QString kNoFundName = QStringLiteral("Не вказано назву фонду!");

// Null, blank and non-numeric values all convert to 0, so the one comparison refuses them together
// with a typed 0.
QString checkCode(const QVariant &value)
{
    return value.toLongLong() == 0 ? kNoCode : QString();
}

// A name of spaces alone counts as missing; the value itself is not trimmed, only the copy being
// tested.
QString checkName(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty() ? kNoFundName : QString();
}

} // namespace

// Some later assignments read earlier ones: the image column takes spec.tagField and the reload
// text takes spec.table, so those two must be set first. The pointers into dm require the data
// module to outlive the description.
DictionarySpec RskDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmRSK");
    // The two letters "i" of the caption are Latin.
    spec.caption = QStringLiteral("Довідник код") + u'i' + QStringLiteral("в кошт") + u'i' + QStringLiteral("в");
    spec.kind = DictionaryKind::GridEdited;
    spec.table = QStringLiteral("Rsk.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_SK;
    // With a tag field named, the grid engine tells pending, stored and deleted rows apart;
    // without one it would treat every row as stored.
    spec.tagField = QStringLiteral("Tag");
    // The tag update and the delete touch only the user's own row, never a
    // read-only row of the same code.
    spec.statements = {
        .insert = QStringLiteral(R"(INSERT into "Rsk.dbf" ( SK, NSK, Tag ) VALUES ( :Sk, :Nsk, :Tag ))"),
        .update = QStringLiteral("UPDATE  \"Rsk.dbf\"\n\nSET\n\n\nWHERE Sk=:SkS and Tag =0"),
        .remove = QStringLiteral(R"(DELETE FROM "Rsk.dbf" WHERE Sk=:Sk and Tag =3)"),
        .updateTag = QStringLiteral(R"(UPDATE "Rsk.dbf" SET TAG=:TAG WHERE Sk=:Sk and Tag =0)"),
    };
    spec.keyFields = {QStringLiteral("Sk")};
    // A new row starts with Sk 0, which checkCode refuses, so a row left untouched after being
    // added cannot be stored. The checks here guard cells of stored rows; a pending row is judged
    // as a whole by rowCheck.
    spec.fields = {
        {.name = QStringLiteral("Sk"), .newRowValue = 0, .check = checkCode},
        {.name = QStringLiteral("Nsk"), .onCell = Letters::Oem, .newRowValue = QStringLiteral(""), .check = checkName},
    };
    // The code is judged first and the name only when the code passes, so a row lacking both gives
    // one message, the one about the code.
    spec.rowCheck = [](const RowValues &row) {
        const QString code = checkCode(row.value(QStringLiteral("Sk")));
        return code.isEmpty() ? checkName(row.value(QStringLiteral("Nsk"))) : code;
    };
    spec.columns = {
        deletionImageColumn(spec.tagField, dm.ilFormButtons),
        {.field = QStringLiteral("Sk"), .caption = QStringLiteral("Код кошт."), .width = 70},
        {.field = QStringLiteral("Nsk"), .caption = QStringLiteral("Назва"), .width = 400},
    };
    spec.canDelete = true;
    spec.reload = {.query = &dm.qrSelRSK, .onShow = true, .failureText = missingNdiFileText(spec.table)};
    // No separate text is given for storing by OK, so the engine falls back to the stored message
    // there too.
    spec.messages = {
        .duplicate = QStringLiteral("Фонд раніше вже внесено в довідник !"),
        .stored = QStringLiteral("Фонд внесено в довідник !"),
        .deleteQuestion = QStringLiteral("Ви бажаєте вилучити запис \n з довідника ?"),
    };
    spec.pick.field = QStringLiteral("Sk");
    return spec;
}

void ShowRSK(common::Tdm &dm)
{
    showDictionary(dm, RskDictionary(dm));
}

// The picked text comes from Sk, the pick field of the description.
QString PickRsk(common::Tdm &dm, const QString &current)
{
    return pickText(dm, RskDictionary(dm), current);
}

} // namespace dictionaries
