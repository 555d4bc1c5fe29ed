/*
 * Pins the clock, turns form previews into PDF files and queues dialog answers while a RoundTrip
 * lives, then reads the resulting file back as plain values to compare with the expected ones. A
 * DBF file goes through a Python script that prints JSON, from which a DbfRead is filled; a PDF
 * becomes a list of text lines. Answers have to be queued before the dialog opens, because an
 * empty script counts as a cancel.
 */
#include "support/roundtrip.h"

#include "support/dbfreadback.h"
#include "support/poppler.h"

#include "platform/core/clock.h"
#include "platform/ui/reportpreview.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace testsupport {

RoundTrip::RoundTrip(const QDateTime &moment)
{
    qz::setClockForTesting(moment);
    ui::setReportPreviewShower([](const report::LaidOutDocument &document) {
        ui::ReportPreview preview(document);
        preview.savePdf();
    });
}

RoundTrip::~RoundTrip()
{
    // This body runs before the members are destroyed, so the preview hook is gone while the
    // dialog and message recorders are still installed.
    ui::setReportPreviewShower({});
    qz::resetClock();
}

QString RoundTrip::answerSaveDialog(const QString &name)
{
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).path());
    saveChooser.answers.push_back(path);
    return path;
}

void RoundTrip::answerFolderDialog()
{
    folderChooser.answers.push_back(destination.path());
}

std::string RoundTrip::shown() const
{
    return messages.shown.join(u'\n').toStdString();
}

DbfRead readDbf(const QString &path)
{
    // raw=True hands over the stored bytes, so numbers and dates are compared as the text the file
    // holds; character fields are decoded with the file's code page and keep their leading blanks.
    const char *script = R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], raw=True, load=True)
def shown(field, raw):
    return raw.decode(t.encoding).rstrip(' ') if field.type == 'C' else raw.decode('ascii').strip()
print(json.dumps({'version': t.header.dbversion, 'language': t.header.language_driver, 'encoding': t.encoding,
                  'date': str(t.date),
                  'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
                  'records': [[shown(f, r[f.name]) for f in t.fields] for r in t.records]}))
)";
    // Output that is not JSON gives an empty object here, hence no fields and no records, and
    // expectRecord() then fails on the field count.
    const QJsonObject read = QJsonDocument::fromJson(dbfreadOutput(script, path)).object();
    DbfRead file;
    file.version = read[QStringLiteral("version")].toInt();
    file.languageByte = read[QStringLiteral("language")].toInt();
    file.encoding = read[QStringLiteral("encoding")].toString();
    file.date = read[QStringLiteral("date")].toString();
    for (const QJsonValue &value : read[QStringLiteral("fields")].toArray()) {
        const QJsonArray field = value.toArray();
        file.fields.push_back(
            {field[0].toString(), char(field[1].toString().at(0).unicode()), field[2].toInt(), field[3].toInt()});
    }
    for (const QJsonValue &value : read[QStringLiteral("records")].toArray()) {
        QStringList record;
        for (const QJsonValue &text : value.toArray())
            record << text.toString();
        file.records.push_back(record);
    }
    return file;
}

void expectRecord(const DbfRead &file, std::size_t record, const std::vector<GoldenField> &golden)
{
    // These two checks guard the indexing below, so they end the function; the EXPECTs in the loop
    // let one run report every differing field.
    ASSERT_EQ(file.fields.size(), golden.size());
    ASSERT_LT(record, file.records.size());
    const QStringList &values = file.records[record];
    for (std::size_t i = 0; i < golden.size(); ++i) {
        const GoldenField &g = golden[i];
        const DbfRead::Field &f = file.fields[i];
        SCOPED_TRACE(g.name);
        EXPECT_EQ(f.name.toStdString(), g.name);
        EXPECT_EQ(f.type, g.type);
        EXPECT_EQ(f.width, g.width);
        EXPECT_EQ(f.decimals, g.decimals);
        EXPECT_EQ(values.at(qsizetype(i)).toStdString(), g.value);
    }
}

void expectRecord(const DbfRead &file, std::size_t record, const std::vector<RawField> &fields,
                  const std::map<QString, QString> &values)
{
    // GoldenField holds bare char pointers, so this vector has to keep the UTF-8 bytes alive until
    // the comparison is over.
    std::vector<QByteArray> texts;
    for (const RawField &field : fields)
        texts.push_back(values.at(QString::fromLatin1(field.name)).toUtf8());
    std::vector<GoldenField> golden;
    for (std::size_t i = 0; i < fields.size(); ++i)
        golden.push_back({fields[i].name, fields[i].type, fields[i].width, fields[i].decimals, texts[i].constData()});
    expectRecord(file, record, golden);
}

QStringList pdfText(const QString &pdf)
{
    QStringList lines;
    for (const PdfPage &page : pdfWords(pdf))
        lines << pdfLines(page);
    return lines;
}

void expectLinesInOrder(const QStringList &text, const QStringList &golden)
{
    qsizetype from = 0;
    for (const QString &line : golden) {
        const qsizetype at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << "not found after line " << from << ": " << line.toStdString() << "\nin:\n"
                         << text.join(u'\n').toStdString();
        if (at < 0)
            return;
        // Moving past the match keeps one text line from serving two golden lines: golden A, A
        // against text A, B, A matches at 0 and then, searching from 1, at 2.
        from = at + 1;
    }
}

} // namespace testsupport
