#include "platform/core/codepage.h"

#include <QString>

#include <array>

namespace qz {

namespace {

// Characters of bytes 0x80-0xFF. Bytes below 0x80 are ASCII in both pages.
constexpr char16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0, // F8
};

// 0x98 is unassigned in code page 1251; it maps to U+0098 and back, so that no
// byte of a file is lost on a round trip.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

const char16_t *highHalf(CodePage page)
{
    return page == CodePage::Cp866 ? kCp866High : kCp1251High;
}

// Character of every byte of a page: a single look-up per byte, no branch.
using ForwardTable = std::array<char16_t, 256>;

constexpr ForwardTable buildForward(const char16_t *high)
{
    ForwardTable table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = char16_t(b);
    for (int b = 0x80; b < 0x100; ++b)
        table[b] = high[b - 0x80];
    return table;
}

constexpr ForwardTable kCp866 = buildForward(kCp866High);
constexpr ForwardTable kCp1251 = buildForward(kCp1251High);

// Byte of each BMP character in one page; 0 where the page has none.
using ReverseTable = std::array<unsigned char, 0x10000>;

ReverseTable buildReverse(CodePage page)
{
    ReverseTable table{};
    for (int c = 0; c < 0x80; ++c)
        table[size_t(c)] = static_cast<unsigned char>(c);
    const char16_t *high = highHalf(page);
    for (int b = 0x80; b < 0x100; ++b)
        table[high[b - 0x80]] = static_cast<unsigned char>(b);
    // A character a page lacks, written as the form it is read back in.
    auto substitute = [&table](char16_t from, char16_t to) {
        if (table[from] == 0)
            table[from] = table[to] != 0 ? table[to] : static_cast<unsigned char>(to);
    };
    substitute(u'\u0406', u'I');      // І
    substitute(u'\u0456', u'i');      // і
    substitute(u'\u0490', u'\u0413'); // Ґ -> Г
    substitute(u'\u0491', u'\u0433'); // ґ -> г
    // The three dots read as ї: each page keeps the one it holds.
    substitute(u'\u2219', u'\u2022');
    substitute(u'\u2022', u'\u2219');
    // Typographic marks become their ASCII look-alike, so that a name keeps
    // its apostrophe (the letter routines key on it) and its quotes.
    for (char16_t apostrophe : {u'\u2019', u'\u2018', u'\u02BC'})
        substitute(apostrophe, u'\'');
    for (char16_t quote : {u'\u00AB', u'\u00BB', u'\u201E', u'\u201C', u'\u201D'})
        substitute(quote, u'"');
    for (char16_t dash : {u'\u2013', u'\u2014'})
        substitute(dash, u'-');
    return table;
}

const ReverseTable &reverse(CodePage page)
{
    static const ReverseTable cp866 = buildReverse(CodePage::Cp866);
    static const ReverseTable cp1251 = buildReverse(CodePage::Cp1251);
    return page == CodePage::Cp866 ? cp866 : cp1251;
}

} // namespace

QString decode(CodePage page, QByteArrayView bytes)
{
    const ForwardTable &table = page == CodePage::Cp866 ? kCp866 : kCp1251;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table[in[i]];
    return text;
}

QByteArray encode(CodePage page, QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(encodeInto(page, text, bytes.data()));
    return bytes;
}

qsizetype encodeInto(CodePage page, QStringView text, char *out)
{
    const ReverseTable &table = reverse(page);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (table[c] != 0 || c == 0) {
            out[n++] = char(table[c]);
        } else {
            // A character the page cannot hold: one "?" for it, also for a
            // surrogate pair.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            out[n++] = '?';
        }
    }
    return n;
}

bool holds(CodePage page, char32_t character)
{
    if (character < 0x80)
        return true;
    return character <= 0xFFFF && reverse(page)[character] != 0;
}

CodePage guessCodePage(QByteArrayView bytes)
{
    int a = 0; // Cyrillic letters of code page 866
    int b = 0; // Cyrillic letters of code page 1251
    int n = 0; // bytes 0xB0-0xDF, which both pages use
    std::array<int, 0x30> counts{};
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xEF))
            ++a;
        if (c >= 0xC0)
            ++b;
        if (c >= 0xB0 && c <= 0xDF) {
            ++n;
            ++counts[c - 0xB0];
        }
    }
    if (a > b)
        return CodePage::Cp866;
    if (n < b)
        return CodePage::Cp1251;
    for (int count : counts) {
        if (count > n / 2)
            return CodePage::Cp866;
    }
    return CodePage::Cp1251;
}

std::optional<CodePage> codePageOfNumber(int number)
{
    switch (number) {
    case 101:
    case 866:
        return CodePage::Cp866;
    case 201:
    case 1251:
        return CodePage::Cp1251;
    default:
        return std::nullopt;
    }
}

} // namespace qz
