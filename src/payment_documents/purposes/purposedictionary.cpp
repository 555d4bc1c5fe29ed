/*
 * Keeps long texts in a table whose text fields hold a third of one each. Writing goes through one
 * helper that checks, converts and cuts the text before a statement runs, so a refused text never
 * reaches the table. Reading joins the pieces again and restores the blanks lost at their ends.
 * Adding takes its number inside a locked insert; changing and deleting find their row by NOM.
 */
#include "payment_documents/purposes/purposedictionary.h"

#include "common/documents/numberedinsert.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "payment_documents/purposes/purposetexts.h"
#include "platform/core/enteredtext.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

#include <array>

namespace payment_documents {

namespace {

// Three pieces of 140 make the 420 characters of a whole text; the cutting and the joining both
// rely on this number.
constexpr int kPieceLength = 140;
// Serve as parameter names in the order of the pieces, so the statements must use the same names.
const std::array<const char16_t *, 3> kPieceFields = {u"NAP", u"NAP1", u"NAP2"};

// The text as the table takes it: through ToOemLetters, in three pieces.
std::array<QString, 3> piecesOf(common::Tdm &dm, const QString &text)
{
    // Has to come before the cutting, which would silently drop whatever lies beyond the third
    // piece.
    if (const QString refusal = PurposeLengthError(text); !refusal.isEmpty())
        throw qz::Error(refusal);
    qz::checkEnteredText(dm.ADOConnection1.codePage(QStringLiteral("BNP.dbf")), QStringLiteral("Призначення платежу"),
                         text, qz::LineBreaks::Allowed);
    const QString oem = common::ToOemLetters(text);
    // A text of 300 characters gives pieces of 140, 140 and 20; a piece that starts past the end
    // is empty.
    return {oem.mid(0, kPieceLength), oem.mid(kPieceLength, kPieceLength), oem.mid(2 * kPieceLength, kPieceLength)};
}

void bindPieces(sql::Query &query, const std::array<QString, 3> &pieces)
{
    for (std::size_t i = 0; i < pieces.size(); ++i)
        query.setParameter(kPieceFields[i], pieces[i]);
}

} // namespace

void LoadBnpList(common::Tdm &dm, data::MemTable &list)
{
    sql::Query query(&dm.ADOConnection1);
    query.setSql(QStringLiteral(R"(select NOMG, NOM, NAP, NAP1, NAP2 from "Bnp.dbf" order by NOM asc)"));
    query.open();
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(query.rowCount());
    for (query.first(); !query.isEof(); query.next()) {
        // The table gives its texts without trailing blanks.
        QString nap = query.value(u"NAP").toString();
        const QString nap1 = query.value(u"NAP1").toString();
        const QString nap2 = query.value(u"NAP2").toString();
        // A first piece ending in a blank comes back with 139 characters; without the filling, the
        // next piece would join one place too early.
        if (!nap1.isEmpty() || !nap2.isEmpty())
            nap = nap.leftJustified(kPieceLength);
        // NAP1 is filled only when NAP2 follows, so the joined text gets no blanks at its end.
        if (!nap2.isEmpty())
            nap += nap1.leftJustified(kPieceLength) + nap2;
        else
            nap += nap1;
        rows.push_back({query.value(u"NOMG"), query.value(u"NOM"), nap});
    }
    query.close();
    list.replaceContent({{QStringLiteral("NOMG"), data::MemFieldKind::Integer},
                         {QStringLiteral("NOM"), data::MemFieldKind::Integer},
                         {QStringLiteral("NAP"), data::MemFieldKind::Text, kPurposeLength}},
                        std::move(rows));
    list.first();
}

bool AddBnpText(common::Tdm &dm, const QString &text, int *number)
{
    const std::array<QString, 3> pieces = piecesOf(dm, text);
    sql::Query max(&dm.ADOConnection1);
    max.setSql(QStringLiteral(R"(SELECT MAX(Nom) as MaxNom from "Bnp.dbf")"));
    sql::Query insert(&dm.ADOConnection1);
    insert.setSql(
        QStringLiteral(R"(INSERT into "BNP.dbf" (NOMG, NOM, NAP, NAP1, NAP2) VALUES (0, :NOM, :NAP, :NAP1, :NAP2))"));
    bindPieces(insert, pieces);
    int inserted = 0;
    const qint64 next = documents::insertNumbered(
        dm.ADOConnection1, QStringLiteral("Bnp.dbf"),
        [&] {
            // Opened and closed within the callback, so each call reads the current maximum. An
            // empty table gives a null, which converts to 0 and makes the first number 1.
            max.open();
            const qint64 largest = max.value(u"MaxNom").toLongLong();
            max.close();
            return largest + 1;
        },
        [&](qint64 nom) {
            insert.setParameter(u"NOM", nom);
            inserted = insert.execute();
        });
    if (inserted == 0)
        return false;
    // Written only after a stored row; on failure the caller's variable keeps its value.
    if (number)
        *number = int(next);
    return true;
}

bool UpdateBnpText(common::Tdm &dm, const QString &text, int number)
{
    const std::array<QString, 3> pieces = piecesOf(dm, text);
    sql::Query update(&dm.ADOConnection1);
    // NOMG and NOM stay as they are.
    update.setSql(QStringLiteral(R"(UPDATE "BNP.dbf" SET NAP=:NAP, NAP1=:NAP1, NAP2=:NAP2 WHERE NOM=:NOM)"));
    bindPieces(update, pieces);
    update.setParameter(u"NOM", qint64(number));
    return update.execute() > 0;
}

bool DeleteBnpText(common::Tdm &dm, const data::MemTable &list)
{
    if (list.currentRow() < 0)
        return false;
    sql::Query remove(&dm.ADOConnection1);
    remove.setSql(QStringLiteral(R"(DELETE FROM "BNP.dbf" WHERE NOM=:NOM)"));
    remove.setParameter(u"NOM", list.fieldValue(u"NOM").toLongLong());
    return remove.execute() > 0;
}

} // namespace payment_documents
