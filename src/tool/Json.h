#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace tool {

// A JSON value that keeps its object keys in insertion order, so that the
// tool's output reads in the documented order.
class Json
{
public:
    Json() = default; // null
    Json(bool b) : m_kind(Bool), m_bool(b) {}
    Json(int n) : m_kind(Integer), m_int(n) {}
    Json(qint64 n) : m_kind(Integer), m_int(n) {}
    Json(double d);
    Json(const QString &s) : m_kind(String), m_string(s) {}
    Json(const char *s) : m_kind(String), m_string(QString::fromUtf8(s)) {}

    static Json array() { return Json(Array); }
    static Json object() { return Json(Object); }

    // Arrays.
    Json &append(Json value);
    // Objects: keys are appended, never replaced.
    Json &insert(const QString &key, Json value);

    // Two-space indentation, one key or element per line, a final newline.
    QByteArray toBytes() const;

private:
    enum Kind { Null, Bool, Integer, Double, String, Array, Object };
    explicit Json(Kind kind) : m_kind(kind) {}
    void write(QByteArray &out, int depth) const;

    Kind m_kind = Null;
    bool m_bool = false;
    qint64 m_int = 0;
    double m_double = 0;
    QString m_string;
    std::vector<std::pair<QString, Json>> m_members; // arrays leave the keys empty
};

} // namespace tool
