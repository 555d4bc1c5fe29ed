#include "common/documents/officialforms.h"
#include "common/programfolders.h"
#include "common/tdm.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using testsupport::TempFolder;

// Two programs print from one program folder: the copy of the office
// dictionary stays while either prints. (The second found the first one's
// copy there and may put it back: what stays is NDI's dictionary.)
TEST(DictionaryCopy, NeverRemovedWhileAnotherProgramPrints)
{
    TempFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("NDI")));
    testsupport::writeFile(folder.file(QStringLiteral("NDI/Utrv.Dbf")), "offices");
    const common::ProgramFolders folders{folder.path(), folder.file(QStringLiteral("NDI"))};
    common::Tdm first(folders);
    common::Tdm second(folders);
    const QString copy = folder.file(QStringLiteral("Utrv.Dbf"));

    auto firstPrint = std::make_unique<documents::OfficeDictionaryCopy>(first, true);
    auto secondPrint = std::make_unique<documents::OfficeDictionaryCopy>(second, true);
    firstPrint.reset();
    EXPECT_EQ(testsupport::readFile(copy), QByteArray("offices")) << "the second program still prints";
    secondPrint.reset();
    EXPECT_TRUE(!QFileInfo::exists(copy) || testsupport::readFile(copy) == QByteArray("offices"));

    {
        const documents::OfficeDictionaryCopy alone(first, true);
        EXPECT_TRUE(QFileInfo::exists(copy));
    }
    testsupport::writeFile(copy, "the folder's own");
    {
        const documents::OfficeDictionaryCopy alone(first, true);
        EXPECT_EQ(testsupport::readFile(copy), QByteArray("offices"));
    }
    EXPECT_EQ(testsupport::readFile(copy), QByteArray("the folder's own"));
}
