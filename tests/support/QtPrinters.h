/*
 * Prints Qt values in failed expectations as text instead of raw bytes. GoogleTest finds these
 * overloads by argument type, so they must stay in the global namespace, where the Qt types are.
 */
#pragma once

// Readable failure messages for Qt strings in GoogleTest.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << "{";
    // The separator belongs to the later items, giving {"a", "b"}.
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << "}";
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << " " << rect.width() << " x " << rect.height()
         << ")";
}
