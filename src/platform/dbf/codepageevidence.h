#pragma once

#include "platform/dbf/languagebyte.h"

#include <QByteArrayView>

#include <optional>

namespace dbf {

class DbfTable;
struct DbfHeader;

// What the text of a table's first records says of its code page, for a
// table whose language byte names none and for the start-up's marking.
//
//     CodePageEvidence evidence = CodePageEvidence::ofRecords(bytes, header.recordLength);
//     CodePage page = evidence.page();                     // to read the table
//     if (evidence.clearlyIn(CodePage::Cp866)) relabel();  // to change its byte
//
// A name such as "Ґудзик-Банк «Єдиний»" in code page 1251 guesses as 866 on
// its own (15 letters of 866 to 14 of 1251), so one record never decides:
// - each of the first kRecords records that holds a byte above 0x7F votes
//   with guessCodePage() over its bytes;
// - a page garbles the sample when it shows one of its bytes as what no text
//   of ours holds: 866 box drawing (0xB0-0xDF, where 1251 has its capitals
//   and І, і, ї, є, №, »), or 1251 letters of other alphabets and its unused
//   byte (where 866 has most of its capitals and г);
// - page(): the only page that does not garble, else the page of most votes,
//   else (a tie) that of the first record that votes; 1251 without votes,
//   as the guess gives for text without Cyrillic;
// - clearlyIn(page): the page does not garble, and it has at least three
//   quarters of the votes (without votes: it is page()). Only then may a
//   table's byte be changed to that page: a relabelling never turns text
//   that reads right into garbage.
class CodePageEvidence {
public:
    static constexpr int kRecords = 100;

    // The records in `bytes`, from the first one's deletion flag on, each
    // `recordLength` bytes long; a cut last record counts with what it has.
    static CodePageEvidence ofRecords(QByteArrayView bytes, int recordLength);
    // The same, of the C fields of `header` only: other fields of other
    // writers' tables (I, B, Y, T, memo block numbers) hold binary numbers.
    static CodePageEvidence ofRecords(QByteArrayView bytes, const DbfHeader &header);
    // The first kRecords records of an open table, its C fields.
    static CodePageEvidence ofTable(const DbfTable &table);

    // A record's bytes without its deletion flag.
    void addRecord(QByteArrayView bytes);

    CodePage page() const;
    bool clearlyIn(CodePage page) const;

private:
    void addTextOf(QByteArrayView record, const DbfHeader &header);

    int m_votes866 = 0;
    int m_votes1251 = 0;
    std::optional<CodePage> m_firstVote;
    bool m_garbles866 = false;
    bool m_garbles1251 = false;
};

} // namespace dbf
