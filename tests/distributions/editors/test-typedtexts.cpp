// The typed-text door of the three row editors: a text "Vdd.dbf" (code page
// 866) or the exchange files cannot hold is refused by its field, and
// nothing is written.

#include "editorfixture.h"

#include "support/recordingmessages.h"
#include "support/refusedtexts.h"
#include "support/tempfolder.h"

#include "common/tdm.h"
#include "distributions/editors/distribsave.h"
#include "platform/data/memtable.h"

#include <gtest/gtest.h>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;

namespace {

struct Editor {
    const char *name;
    const char *level;
    DistribVariant (*variant)();
    DistribFields (*accepted)();
    QStringList texts; // the fields of the texts the editor shows
};

const Editor kEditors[] = {
    {"network levels 2 and 3",
     "2",
     networkLevelVariant,
     acceptedRow,
     {u"NOB"_s, u"NRA"_s, u"NAZB"_s, u"POLUT"_s, u"NAZ"_s}},
    {"level 1", "1", levelOneVariant, acceptedLevelOneRow, {u"NOB"_s, u"POLUT"_s, u"NAZ"_s}},
    {"transfer", "3", transferVariant, acceptedTransfer, {u"NOB"_s, u"NAZ"_s}},
};

// Saves `fields` through the editor's variant and expects one error box
// holding `says`, "Vdd.dbf" and the working table as they were.
void expectRefused(const Editor &editor, const DistribFields &fields, const QString &says)
{
    EditorFolder folder;
    folder.dm().settings.cxRiv = QString::fromLatin1(editor.level);
    testsupport::RecordingMessages messages;
    const QByteArray before = testsupport::readFile(folder.file(u"Vdd.dbf"_s));

    EXPECT_FALSE(SaveDistrib(folder.reg(), fields, editor.variant()));

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().startsWith(u"error: "_s));
    EXPECT_TRUE(messages.shown.front().contains(says)) << messages.shown.front().left(300).toStdString();
    EXPECT_EQ(testsupport::readFile(folder.file(u"Vdd.dbf"_s)), before);
    EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 0);
}

} // namespace

TEST(DistribTypedTexts, ANoteTheTablesCannotHoldIsRefusedByItsField)
{
    for (const Editor &editor : kEditors) {
        for (const testsupport::RefusedText &refused : testsupport::refusedTexts()) {
            SCOPED_TRACE(std::string(editor.name) + ": " + refused.name);
            DistribFields fields = editor.accepted();
            fields.naz = refused.text;
            expectRefused(editor, fields, refused.says(u"Примітка"_s, u"NAZ"_s));
        }
    }
}

TEST(DistribTypedTexts, EveryTextAnEditorShowsIsChecked)
{
    for (const Editor &editor : kEditors) {
        QStringList checked;
        for (const DistribText &text : editor.variant().texts) {
            checked << QString::fromUtf16(text.field);
            const QString caption = QString::fromUtf16(text.caption);
            SCOPED_TRACE(std::string(editor.name) + ": " + caption.toStdString());
            DistribFields fields = editor.accepted();
            fields.*text.typed = u"1\t2"_s;
            expectRefused(editor, fields, u"Поле «%1»: символ табуляції"_s.arg(caption));
        }
        EXPECT_EQ(checked, editor.texts) << editor.name;
    }
}
