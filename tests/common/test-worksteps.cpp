#include "common/tdm.h"
#include "common/worksteps.h"
#include "fixtures/demofolder.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace common;

using testsupport::TempFolder;

namespace {

// A name a wildcard of the table stands for: "fZmnv_*.dbf" → "fZmnv_350021.dbf".
QString instance(QString file)
{
    return file.replace(u'*', QStringLiteral("350021")).replace(u'?', u'2');
}

const std::vector<dbf::FieldDef> kFields = {{"KVK", 'N', 4, 0}};

} // namespace

// Every work file of every step kept in the job folder is made there, and a
// statement naming it reads that file, never a file of the same name that
// another program left in the program folder.
TEST(WorkSteps, EveryJobFileLivesInTheJobFolderAndStatementsReadItThere)
{
    TempFolder folder;
    Tdm dm(ProgramFolders{folder.path(), folder.file(QStringLiteral("NDI"))});
    dm.ADOConnection2.open();
    for (const WorkStep &step : workSteps()) {
        for (const QString &file : step.files) {
            const QString name = instance(file);
            SCOPED_TRACE((step.step + u' ' + name).toStdString());
            if (step.place == WorkPlace::HeldInProgramFolder) {
                EXPECT_FALSE(isJobFile(name));
                EXPECT_THROW(dm.workPath(name), qz::Error);
                continue;
            }
            ASSERT_TRUE(isJobFile(name));
            const QString path = dm.workPath(name);
            EXPECT_NE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
            testsupport::makeTable(folder.file(name), kFields, {{"1"}, {"2"}});
            testsupport::makeTable(path, kFields, {{"3"}});
            sql::Query rows(&dm.ADOConnection2);
            rows.setSql(QStringLiteral("SELECT SUM(KVK) FROM \"%1\"").arg(name));
            rows.open();
            EXPECT_EQ(rows.value(0).toInt(), 3);
        }
    }
}

// No table or file of a program folder is taken for a work file: the names
// of the table stand only for the steps' own files. (Exchange files the
// user keeps in folders of their own are read through connections of
// their own folders.)
TEST(WorkSteps, NoFileOfTheDemoFolderIsAJobFile)
{
    TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    QStringList taken;
    for (QDirIterator it(folder.path(), QDir::Files); it.hasNext();) {
        const QString name = QFileInfo(it.next()).fileName();
        if (isJobFile(name))
            taken << name;
    }
    EXPECT_TRUE(taken.isEmpty()) << taken.join(u' ').toStdString();
}
