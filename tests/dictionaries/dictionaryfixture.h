#pragma once

#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace common {
class Tdm;
}
namespace dictionaries {
class DictionaryWindow;
}
class QWidget;

namespace dictionarytests {

// What a user does to a dictionary window to choose or to close it.
enum class Action { Enter, DoubleClick, Ok, Close, Escape };
const char *nameOf(Action action);
// Does it to the window's grid (on its current row) or buttons, then lets
// the events run.
void act(dictionaries::DictionaryWindow &window, Action action);
void doubleClickCurrent(dictionaries::DictionaryWindow &window);
// Types `value` into the cell of the column over `field` on the cache's
// current row and leaves the cell, as the grid's editor writes it.
void typeInto(dictionaries::DictionaryWindow &window, const QString &field, const QVariant &value);
// Clicks the window's push button of that object name.
void click(QWidget *window, const char *name);
// The dictionary window shown modally now, or nullptr.
dictionaries::DictionaryWindow *modalList();
// Runs `step` on the modal dictionary window once it is open (a test fails
// when none is).
void whenOpen(std::function<void(dictionaries::DictionaryWindow &window)> step);

using testsupport::RawRecord;
using testsupport::ReadBack;
using testsupport::readBack;

// The bytes a name takes in a table of code page 866.
QByteArray cp866(const QString &text);

// A program folder of a test: NDI holds Rsk.dbf (codes 1 and 2 stored, a
// read-only 2 and a read-only 5), Klvid.dbf (one code; its NAMEP only 100
// wide), Pklvid.dbf (3501010 of department 350 and 3601010 of 360), BNK.dbf
// (820172, 300001) and KLstt.dbf (2210), and
// the data module over it, its connections open and the caches of those
// tables loaded (the programmes of department 350 only).
class DictionaryFolder {
public:
    DictionaryFolder();
    ~DictionaryFolder();

    QString ndiFile(const QString &name) const;
    common::Tdm &dm() { return *m_dm; }

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

} // namespace dictionarytests
