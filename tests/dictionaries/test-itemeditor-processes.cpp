// Two programs adding the same codes to one dictionary at once, each through
// the add dialog's save. Children are forked, each with its own data module
// over the folder; they never run assertions and report through their exit
// code and a pipe.

#include "dictionaryfixture.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/itemeditor.h"
#include "support/childprocess.h"
#include "support/recordingmessages.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

using namespace dictionaries;
using namespace dictionarytests;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::Pipe;

namespace {

// Codes run from 20000 to 20199. They must lie above those already in the table, because the
// parent tells the two apart by comparing with kFirstCode.
constexpr int kCodes = 200;
constexpr int kFirstCode = 20000;
// Must differ from 0 and from kChildPipeFailed, or the parent could not tell the outcomes apart.
constexpr int kOtherOutcome = 103;

// The lambda lets a plain call run during static initialization, so the code has its name before
// the test starts.
const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kOtherOutcome, "a save ended otherwise than added or refused as a duplicate");
    return true;
}();

QString nameOf(int writer, int code)
{
    // Holds both writer and code, so a stored record shows which process wrote it.
    return QStringLiteral("Функція %1/%2").arg(writer).arg(code);
}

// Adds every code in turn; reports each one it added.
int addCodes(const QString &programFolder, int writer, const Pipe &added)
{
    common::Tdm dm(common::ProgramFolders{programFolder, programFolder + QStringLiteral("/NDI")});
    dm.ADOConnection1.open();
    if (!common::RefreshMem(dm.qrSelKFK, dm.dxMemR_ZPF))
        return kOtherOutcome;
    const DictionarySpec spec = KfkDictionary(dm);
    testsupport::RecordingMessages messages;
    for (int code = kFirstCode; code < kFirstCode + kCodes; ++code) {
        messages.shown.clear();
        ItemEditor editor(spec, AddItem);
        const bool saved = editor.save({{QStringLiteral("KFK"), QString::number(code)},
                                        {QStringLiteral("NAMEK"), nameOf(writer, code)},
                                        {QStringLiteral("NAMEP"), QString()},
                                        {QStringLiteral("PRIM"), QString()}});
        const QString expected = saved ? QStringLiteral("message: Функцію внесено в довідник!")
                                       : QStringLiteral("error: ") + spec.messages.duplicate;
        // Exactly one message is accepted, and it must agree with the result. An error about a
        // busy file, for instance, ends the child with kOtherOutcome.
        if (messages.shown != QStringList{expected}) {
            fprintf(stderr, "writer %d, code %d: %s\n", writer, code, qPrintable(messages.shown.join(u'\n')));
            return kOtherOutcome;
        }
        if (saved && !added.send(code))
            return testsupport::kChildPipeFailed;
    }
    return 0;
}

} // namespace

TEST(ItemEditorProcesses, TwoProgramsAddingTheSameCodesStoreEachOnceAndTheSecondIsToldItIsThere)
{
    DictionaryFolder folder;
    // Taking the path twice strips the file name and then the NDI folder, leaving the program
    // folder that addCodes() expects.
    const QString programFolder = QFileInfo(QFileInfo(folder.ndiFile(QStringLiteral("Klvid.dbf"))).path()).path();
    Pipe gate;
    Pipe firstAdded;
    Pipe secondAdded;
    auto writer = [&](int id, const Pipe &added) {
        // Each child waits for one value from the gate, so neither starts adding before both have
        // been forked.
        return [&, id] { return gate.receive() ? addCodes(programFolder, id, added) : testsupport::kChildPipeFailed; };
    };
    Child first("writer 1", writer(1, firstAdded));
    Child second("writer 2", writer(2, secondAdded));
    // The parent must give up its own write ends, otherwise receiveAll() would never see the end
    // of the data.
    firstAdded.closeWrite();
    secondAdded.closeWrite();
    ASSERT_TRUE(gate.send(0) && gate.send(0));
    // Reading comes before wait(), so a child cannot block on a full pipe while the parent waits
    // for it to exit.
    const std::vector<int> byFirst = firstAdded.receiveAll();
    const std::vector<int> bySecond = secondAdded.receiveAll();
    EXPECT_TRUE(exitedNormally(first.wait())) << "writer 1";
    EXPECT_TRUE(exitedNormally(second.wait())) << "writer 2";

    std::map<int, int> adder;
    for (int code : byFirst)
        adder[code] = 1;
    for (int code : bySecond)
        EXPECT_TRUE(adder.emplace(code, 2).second) << "both writers were told they added " << code;
    // With no code claimed twice, 200 entries mean that each code was added by exactly one writer.
    EXPECT_EQ(adder.size(), size_t(kCodes));

    const ReadBack file = readBack(folder.ndiFile(QStringLiteral("Klvid.dbf")));
    std::map<int, QByteArray> stored;
    for (const RawRecord &r : file.live) {
        const int code = r.at(QStringLiteral("KFK")).trimmed().toInt();
        if (code < kFirstCode)
            continue;
        EXPECT_TRUE(stored.emplace(code, r.at(QStringLiteral("NAMEK")).trimmed()).second)
            << "code " << code << " is stored twice";
    }
    EXPECT_EQ(stored.size(), size_t(kCodes));
    for (const auto &[code, writer] : adder)
        EXPECT_EQ(stored[code], cp866(nameOf(writer, code))) << "code " << code << " as its adder wrote it";
}
