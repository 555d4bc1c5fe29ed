#pragma once

#include <QString>

#include <memory>

namespace qz {

// A Windows-style ini file ("VE2Vuv.ini") as the program and the programs
// before it have always written it: CP1251 text, CR LF line ends (LF alone is
// read too), sections and keys matched without regard to case.
//
//     qz::IniFile ini(qz::joinPath(programDir, QStringLiteral("VE2Vuv.ini")));
//     QString name = ini.value(u"DBConnection", u"NameR", QStringLiteral("<невизначено>"));
//     ini.setValue(u"DBConnection", u"NameR", name);
//     ini.save(); // throws qz::Error naming the file
//
// A value reads with the blanks around it trimmed and one pair of matching
// enclosing quotes (" or ') taken off. Saving keeps every line it was not
// asked to change as it was, byte for byte: a changed key is rewritten in its
// place, a new key goes after the last line of its section, a new section at
// the end of the file. The file is replaced as a whole (a new file in the
// same folder, synced, renamed over the old one), so a failed save leaves it
// as it was. The first section and the first key of a name are the ones used.
class IniFile {
public:
    IniFile();
    // load(path)
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;

    // Reads the file, its name resolved without regard to case; a missing file
    // reads as empty. Throws qz::Error naming the file when it exists and
    // cannot be read.
    void load(const QString &path);
    // The path given to load() or saveAs().
    const QString &path() const;

    bool contains(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString &defaultValue = QString()) const;
    // A number; any other than 0 is true. A missing key or a value that is not
    // a whole number gives `defaultValue`.
    bool boolValue(QStringView section, QStringView key, bool defaultValue) const;

    // Sets the text so that value() gives it back trimmed: a line break becomes
    // one blank, and a value that begins and ends with the same quote
    // character is written inside one more pair of it.
    void setValue(QStringView section, QStringView key, const QString &text);
    // Written as "1" or "0".
    void setBool(QStringView section, QStringView key, bool value);

    // Writes the file to path(), reusing the existing spelling of its name.
    // Throws qz::Error naming the file when it cannot be written.
    void save();
    // Writes to `path`, which becomes path().
    void saveAs(const QString &path);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace qz
