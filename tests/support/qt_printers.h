#pragma once
// Readable Qt values in test failures. GoogleTest finds these through the values' namespace.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
