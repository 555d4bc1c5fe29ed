/*
 * Checks that PlacementStore writes a window's geometry and state to an INI file and reads them
 * back. A store is bound to a file in a temporary folder, saves one widget and restores a second
 * one with the same object name, which is also the name of the section. The tests compare raw
 * bytes, since the file holds other settings in CP1251 that must survive, and they expect a failed
 * restore to change neither the window nor the file.
 */
#include "platform/ui/placementstore.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Settings as the program keeps them (CP1251, CR LF), with lines the store
// must keep as they are.
const QByteArray kSettings = QByteArray("; settings\r\n"
                                        "[DBConnection]\r\n"
                                        "NameR=\"")
    + QByteArray::fromHex("c4d3") // "ДУ"
    + QByteArray("\"\r\n"
                 "BUDG=9900000000-350-\xc4\xc1-\r\n"
                 "  SumK = 1 \r\n"
                 "\r\n"
                 "[TasksBefore]\r\n"
                 "PackingDBs=0\r\n");

// Makes a hidden widget whose object name picks its section in the file. A QWidget cannot exist
// without an application object, so its absence is reported before the widget is made.
std::unique_ptr<QWidget> window(const QString &name)
{
    if (!QApplication::instance())
        ADD_FAILURE() << "no application object";
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(name);
    return widget;
}

TEST(PlacementStore, SavedPlacementIsRestoredAndTheRestOfTheFileKept)
{
    TempFolder folder;
    const QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
    writeFile(ini, kSettings);
    ui::PlacementStore store;
    store.bind(ini);

    auto saved = window(QStringLiteral("TfrmMainForm"));
    saved->setGeometry(120, 80, 435, 332);
    store.save(*saved);
    // Saving again changes the keys in place.
    saved->setGeometry(140, 90, 435, 332);
    store.save(*saved);

    const QByteArray written = readFile(ini);
    // The earlier settings must come first, byte for byte, including the spaces around "SumK = 1",
    // the blank line and the CP1251 letters. The window's section follows them and holds the
    // numbers of the second save.
    EXPECT_TRUE(written.startsWith(kSettings)) << written.constData();
    EXPECT_TRUE(written.endsWith("[TfrmMainForm]\r\nLeft=140\r\nTop=90\r\nWidth=435\r\nHeight=332\r\nState=0\r\n"))
        << written.constData();

    // A new widget is used, so the geometry can only have come from the file.
    auto restored = window(QStringLiteral("TfrmMainForm"));
    EXPECT_TRUE(store.restore(*restored));
    EXPECT_EQ(restored->geometry(), QRect(140, 90, 435, 332));
    EXPECT_FALSE(restored->isMaximized());
}

TEST(PlacementStore, AMaximisedWindowKeepsItsNormalPlaceAndComesBackMaximised)
{
    TempFolder folder;
    const QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
    ui::PlacementStore store;
    store.bind(ini);

    auto saved = window(QStringLiteral("TfrmMainForm"));
    saved->setGeometry(60, 50, 300, 200);
    saved->show();
    saved->showMaximized();
    // Saved while maximised: the numbers must be the 60, 50, 300, 200 set before, not the size of
    // the screen, and State is 2 where a normal window gets 0.
    store.save(*saved);
    EXPECT_TRUE(readFile(ini).contains("Left=60\r\nTop=50\r\nWidth=300\r\nHeight=200\r\nState=2\r\n"))
        << readFile(ini).constData();

    auto restored = window(QStringLiteral("TfrmMainForm"));
    EXPECT_TRUE(store.restore(*restored));
    EXPECT_TRUE(restored->isMaximized());
}

TEST(PlacementStore, NothingUsableStoredLeavesTheWindowAsItIs)
{
    struct Case {
        const char *name;
        bool bind;
        QByteArray content;
    };
    // Each case spoils one thing. The first has a complete section, so only the missing bind() can
    // make it fail; the last has valid numbers and a valid size, but a place far off the screens.
    const Case cases[] = {
        {"the store is not bound", false, "[TfrmMainForm]\r\nLeft=10\r\nTop=10\r\nWidth=435\r\nHeight=332\r\n"},
        {"the file is missing", true, QByteArray()},
        {"the section is missing", true, kSettings},
        {"a number is missing", true, "[TfrmMainForm]\r\nLeft=10\r\nTop=10\r\nWidth=435\r\n"},
        {"a number is no number", true, "[TfrmMainForm]\r\nLeft=10\r\nTop=abc\r\nWidth=435\r\nHeight=332\r\n"},
        {"the size is empty", true, "[TfrmMainForm]\r\nLeft=10\r\nTop=10\r\nWidth=0\r\nHeight=332\r\n"},
        {"the place lies on no screen", true,
         "[TfrmMainForm]\r\nLeft=-30000\r\nTop=-30000\r\nWidth=435\r\nHeight=332\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
        // Empty content stands for no file at all, so nothing is written and the file must still
        // be missing at the end.
        if (!c.content.isEmpty())
            writeFile(ini, c.content);
        ui::PlacementStore store;
        if (c.bind)
            store.bind(ini);

        auto widget = window(QStringLiteral("TfrmMainForm"));
        // The position differs from the stored ones, so a restore that applied Left or Top before
        // finding a bad value would be noticed.
        widget->setGeometry(200, 150, 435, 332);
        EXPECT_FALSE(store.restore(*widget));
        EXPECT_EQ(widget->geometry(), QRect(200, 150, 435, 332));
        // restore() only reads: it must neither create a missing file nor rewrite one it could not
        // use.
        if (c.content.isEmpty())
            EXPECT_FALSE(QFile::exists(ini));
        else
            EXPECT_EQ(readFile(ini), c.content);
    }
}

} // namespace
