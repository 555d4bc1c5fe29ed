#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// A small template built part by part: two sheets, shared strings with a rich
// item, a formula with a cached value, a calculation chain, names of the
// workbook and of a sheet, a theme the layer does not touch.
std::map<QString, QByteArray> templateParts();
// Writes `parts` as a zip file.
void writePackage(const QString &path, const std::map<QString, QByteArray> &parts);
// The parts of a zip file.
std::map<QString, QByteArray> readPackage(const QString &path);
