/*
 * Supplies the parts from which dictionary descriptions are put together: ready grid columns,
 * functions that tidy an entered value, shared texts and window hooks. The tidying functions all
 * take the new and the current value, so they are interchangeable on a column. The hooks that
 * restore the cache's row work as a pair, the first remembering a record for the second.
 */
#include "dictionaries/dictionarydescription.h"

#include "dictionaries/dictionarywindow.h"
#include "platform/core/enteredtext.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"

#include <memory>

namespace dictionaries {

ui::GridColumn deletionImageColumn(const QString &tagField, const QList<QIcon> &images)
{
    return ui::imageColumn(tagField, images, [](const QVariant &tag) {
        return tag.toInt() == rowtag::Deleted ? int(common::FormPicture::Removed) : -1;
    });
}

ui::GridColumn fieldColumn(const char *field, const QString &caption, int width, Qt::Alignment alignment)
{
    return {.field = QString::fromLatin1(field), .caption = caption, .width = width, .alignment = alignment};
}

namespace {

bool emptied(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

QVariant zeroWhenEmpty(const QVariant &value, const QVariant &)
{
    return emptied(value) ? QVariant(0) : value;
}

QVariant currentWhenEmpty(const QVariant &value, const QVariant &current)
{
    return emptied(value) ? current : value;
}

// " ua12" becomes " UA12": leading blanks are skipped but kept. Any other value, or one already in
// capitals, is returned untouched with its type.
QVariant ibanCapitals(const QVariant &value, const QVariant &)
{
    QString text = value.toString();
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    if (text.mid(start, 2).compare(u"UA", Qt::CaseInsensitive) != 0 || text.mid(start, 2) == u"UA")
        return value;
    text.replace(start, 2, QStringLiteral("UA"));
    return text;
}

void giveInertEditItems(DictionarySpec &spec)
{
    spec.popupItems = {{RowAction::Add, RowAction::Change}};
    spec.popupActs = false;
}

QString missingNdiFileText(const QString &fileName)
{
    return QStringLiteral("Файл ") + fileName
        + QStringLiteral(" не знайдено!\nПеревірте його існування в папці ...\\NDI");
}

void checkTypedText(const DictionarySpec &spec, const QString &caption, const QVariant &value)
{
    // Only texts are checked against the table's code page; numbers and nulls pass.
    if (value.typeId() == QMetaType::QString)
        qz::checkEnteredText(spec.connection->codePage(spec.table), caption, value.toString());
}

void keepRowUnlessChosen(DictionarySpec &spec)
{
    // Shared by both hooks, which outlive this call; -1 means there was no current row. The cache
    // and tag field are copied now, so they must be set beforehand, and hooks set earlier are
    // replaced.
    auto opened = std::make_shared<qint64>(-1);
    data::MemTable *cache = spec.cache;
    const QString tag = spec.tagField;
    spec.hooks.opened = [opened, cache](DictionaryWindow &) {
        *opened = cache->currentRow() < 0 ? -1 : cache->recId();
    };
    spec.hooks.closed = [opened, cache, tag](DictionaryWindow &window) {
        const int row = cache->currentRow();
        // Accepting is not enough: a row that is deleted or still pending does not count as
        // chosen.
        if (window.result() == QDialog::Accepted && row >= 0) {
            const int state = cache->value(row, tag).toInt();
            if (state != rowtag::Deleted && state != rowtag::Pending)
                return;
        }
        // Searched by record id, as positions may have shifted meanwhile. If the record is gone,
        // the current row stays.
        for (int r = 0; r < cache->rowCount(); ++r) {
            if (cache->recId(r) == *opened) {
                cache->setCurrentRow(r);
                return;
            }
        }
    };
}

} // namespace dictionaries
