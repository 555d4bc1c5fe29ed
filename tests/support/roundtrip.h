#pragma once

// The harness of the round trips: a document saved through its editor,
// exported or printed the way the user does it, and the file read back by a
// reader other than ours (python3-dbfread, pdftotext) against what was
// entered.
//
//     testsupport::RoundTrip trip(QDateTime(day, QTime(10, 0)));
//     const QString file = trip.answerSaveDialog(u"Zvdb_123.dbf"_s);
//     ... save through the editor, run the export ...
//     testsupport::expectRecord(testsupport::readDbf(file), 0, golden);

#include "support/dbfbytes.h"
#include "support/recordingfolderchooser.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// While it lives: the clock stands at `moment`, every box is recorded, the
// save and folder dialogs answer from their scripts, and a previewed form is
// saved as a PDF through the preview's own "save as PDF" (which asks the
// save dialog) instead of being shown. Made after a fixture that records the
// boxes itself, it records them in its place.
class RoundTrip {
public:
    explicit RoundTrip(const QDateTime &moment);
    ~RoundTrip();
    RoundTrip(const RoundTrip &) = delete;
    RoundTrip &operator=(const RoundTrip &) = delete;

    // The next save dialog chooses `name` in the destination folder (its
    // subfolders made); the path chosen.
    QString answerSaveDialog(const QString &name);
    // The next folder dialog chooses the destination folder.
    void answerFolderDialog();
    // A path in the destination folder.
    QString file(const QString &name) const { return destination.file(name); }
    // The boxes shown so far, one a line, for a failed expectation.
    std::string shown() const;

    TempFolder destination;
    RecordingMessages messages;
    RecordingSaveChooser saveChooser;
    RecordingFolderChooser folderChooser;
};

// A field of a DBF file and what python3-dbfread reads in it: a text in the
// code page the file's language byte names, without its trailing blanks; a
// number or a date as the file stores it, without blanks; "" for blank.
struct GoldenField {
    const char *name;
    char type;
    int width;
    int decimals;
    const char *value;
};

// A DBF file as python3-dbfread reads it, each record's values as
// GoldenField::value has them, in field order.
struct DbfRead {
    struct Field {
        QString name;
        char type = 0;
        int width = 0;
        int decimals = 0;
    };
    int version = 0;
    int languageByte = 0;
    QString encoding; // the code page dbfread takes from the language byte
    QString date;     // of the last update, "YYYY-MM-DD"
    std::vector<Field> fields;
    std::vector<QStringList> records;
};
DbfRead readDbf(const QString &path);

// Expects the file to have the golden fields, in their order, and its record
// `record` to hold their values.
void expectRecord(const DbfRead &file, std::size_t record, const std::vector<GoldenField> &golden);
// The same of the fields `fields`, each holding its value of `values` (by
// field name) as GoldenField::value has it.
void expectRecord(const DbfRead &file, std::size_t record, const std::vector<RawField> &fields,
                  const std::map<QString, QString> &values);

// The lines of every page of a PDF as pdftotext reads them, page after page
// (pdfLines).
QStringList pdfText(const QString &pdf);

// Expects the golden lines among the text's lines, in their order; other
// lines may come between them.
void expectLinesInOrder(const QStringList &text, const QStringList &golden);

} // namespace testsupport
