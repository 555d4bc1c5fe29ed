// The banks (BNK.dbf): rows added in the dialog, cells of every row changed
// in the grid.

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemchecks.h"

namespace dictionaries {

DictionarySpec BnkDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmBNK");
    spec.caption = QStringLiteral("Довідник банків");
    spec.kind = DictionaryKind::Banks;
    spec.table = QStringLiteral("Bnk.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZPB;
    spec.statements = {
        .insert = QStringLiteral(R"(INSERT into "Bnk.dbf" ( Mfo, Naz, Ncks ) VALUES ( :Mfo, :Naz, :Ncks ))"),
        .update = QStringLiteral("UPDATE  \"Bnk.dbf\"\n\nSET\n\n\nWHERE Mfo=:MfoS"),
    };
    spec.keyFields = {QStringLiteral("Mfo")};
    // A dialog's names go through ToOemLetters, a cell's are written as typed.
    spec.fields = {
        {.name = QStringLiteral("Mfo"), .check = requiredValue(QStringLiteral("Не вказано МФО !"))},
        {.name = QStringLiteral("Naz"),
         .onInsert = Letters::Oem,
         .check = requiredValue(QStringLiteral("Не вказано назву банку!"))},
        {.name = QStringLiteral("Ncks"),
         .onInsert = Letters::Oem,
         .check = requiredValue(QStringLiteral("Не вказано Ncks !"))},
    };
    spec.columns = {
        {.field = QStringLiteral("Mfo"), .caption = QStringLiteral("МФО"), .width = 80},
        {.field = QStringLiteral("Naz"), .caption = QStringLiteral("Назва банку"), .width = 320},
        {.field = QStringLiteral("Ncks"), .caption = QStringLiteral("Ncks"), .width = 60},
    };
    spec.itemDialog.caption = QStringLiteral("Банки");
    spec.itemDialog.edits = {
        {.name = QStringLiteral("Mfo"),
         .field = QStringLiteral("Mfo"),
         .label = QStringLiteral("МФО"),
         .code = true,
         .maxLength = 10},
        {.name = QStringLiteral("Naz"),
         .field = QStringLiteral("Naz"),
         .label = QStringLiteral("Назва банку"),
         .maxLength = 50},
        {.name = QStringLiteral("Ncks"), .field = QStringLiteral("Ncks"), .label = QStringLiteral("Ncks")},
    };
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("Mfo"), QStringLiteral("Не вказано МФО !")),
        requiredField(QStringLiteral("Naz"), QStringLiteral("Не вказано назву банку !")),
    };
    spec.itemDialog.added = QStringLiteral("Банк внесено в довідник!");
    spec.popupActs = false;
    spec.reload = {.query = &dm.qrSelBNK, .onShow = true, .failureText = missingNdiFileText(spec.table)};
    spec.messages.duplicate = QStringLiteral("Банк раніше вже внесено в довідник !");
    spec.pick.field = QStringLiteral("MFO");
    return spec;
}

void ShowBNK(common::Tdm &dm)
{
    showDictionary(dm, BnkDictionary(dm));
}

QString PickBank(common::Tdm &dm, const QString &current)
{
    return pickText(dm, BnkDictionary(dm), current);
}

} // namespace dictionaries
