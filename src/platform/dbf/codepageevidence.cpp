/*
 * Samples a table's first records and judges which code page their text is in. The static
 * factories cut the sample into records and pass their text to addRecord(), whole or reduced to
 * the C fields by addTextOf(). addRecord() only adds to the votes and garble flags, and page() and
 * clearlyIn() weigh them without changing them.
 */
#include "platform/dbf/codepageevidence.h"

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"

#include <QByteArray>

#include <algorithm>

namespace dbf {

namespace {

// Code page 866 shows 0xB0-0xDF as box drawing and shades.
bool garblesIn866(unsigned char b)
{
    return b >= 0xB0 && b <= 0xDF;
}

// Code page 1251 shows these as letters of other Cyrillic alphabets (Ђ Ѓ ѓ
// Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ Ј ј Ѕ ѕ) or holds nothing there (0x98).
bool garblesIn1251(unsigned char b)
{
    switch (b) {
    case 0x80:
    case 0x81:
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x98:
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
    case 0xA3:
    case 0xBC:
    case 0xBD:
    case 0xBE:
        return true;
    default:
        return false;
    }
}

} // namespace

CodePageEvidence CodePageEvidence::ofRecords(QByteArrayView bytes, int recordLength)
{
    CodePageEvidence evidence;
    if (recordLength < 1)
        return evidence;
    // `at` stands on a record's deletion flag. With 25 bytes and length 10, records start at 0, 10
    // and 20, and the last gives the 4 bytes after its flag.
    for (qsizetype at = 0; at + 1 < bytes.size() && at / recordLength < kRecords; at += recordLength)
        evidence.addRecord(bytes.sliced(at + 1, std::min<qsizetype>(recordLength - 1, bytes.size() - at - 1)));
    return evidence;
}

CodePageEvidence CodePageEvidence::ofRecords(QByteArrayView bytes, const DbfHeader &header)
{
    CodePageEvidence evidence;
    const int length = header.recordLength;
    // Only whole records are taken, since addTextOf() slices at the header's field offsets. The
    // length must not be 0; parse() ensures that.
    for (qsizetype at = 0; at + length <= bytes.size() && at / length < kRecords; at += length)
        evidence.addTextOf(bytes.sliced(at, length), header);
    return evidence;
}

CodePageEvidence CodePageEvidence::ofTable(const DbfTable &table)
{
    CodePageEvidence evidence;
    for (auto scan = table.scan(); scan.next() && scan.index() < kRecords;)
        evidence.addTextOf(scan.record().raw(), table.header());
    return evidence;
}

void CodePageEvidence::addTextOf(QByteArrayView record, const DbfHeader &header)
{
    // The C fields are joined so that a record casts one vote, not one per field.
    QByteArray text;
    for (const Field &field : header.fields) {
        if (field.type == 'C')
            text += record.sliced(field.offset, field.width);
    }
    addRecord(text);
}

void CodePageEvidence::addRecord(QByteArrayView bytes)
{
    bool cyrillic = false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        cyrillic = cyrillic || b >= 0x80;
        m_garbles866 = m_garbles866 || garblesIn866(b);
        m_garbles1251 = m_garbles1251 || garblesIn1251(b);
    }
    // A record of plain ASCII casts no vote, so it cannot dilute the share clearlyIn() asks for.
    if (!cyrillic)
        return;
    const CodePage vote = guessCodePage(bytes);
    ++(vote == CodePage::Cp866 ? m_votes866 : m_votes1251);
    if (!m_firstVote)
        m_firstVote = vote;
}

CodePage CodePageEvidence::page() const
{
    // When both pages garble, or neither does, the flags tell nothing and the votes decide.
    if (m_garbles866 != m_garbles1251)
        return m_garbles866 ? CodePage::Cp1251 : CodePage::Cp866;
    if (m_votes866 != m_votes1251)
        return m_votes866 > m_votes1251 ? CodePage::Cp866 : CodePage::Cp1251;
    return m_firstVote.value_or(CodePage::Cp1251);
}

bool CodePageEvidence::clearlyIn(CodePage page) const
{
    const bool in866 = page == CodePage::Cp866;
    if (in866 ? m_garbles866 : m_garbles1251)
        return false;
    const int votes = m_votes866 + m_votes1251;
    // Without votes no byte above 0x7F was seen, so page() gives 1251 and 866 is never clear.
    if (votes == 0)
        return page == this->page();
    // Three quarters in whole numbers: 3 votes of 4 pass (12 >= 12), 2 of 3 do not (8 < 9).
    return (in866 ? m_votes866 : m_votes1251) * 4 >= votes * 3;
}

} // namespace dbf
