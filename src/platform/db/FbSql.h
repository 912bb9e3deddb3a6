// Named-parameter handling for the Firebird layer: turns ":A" style SQL into
// the engine's positional "?" form and finds the column each parameter is
// written to (for messages about refused values).
#pragma once

#include <QString>
#include <QStringList>

namespace fb::detail {

struct ParsedSql {
    QString positional;     // SQL with every parameter replaced by '?'
    QStringList names;      // parameter name (upper case) per '?', in order
    QStringList columns;    // target column per '?' ("" when not found)
};

// Parameters are ':' followed by a letter or '_' and then letters, digits,
// '_' or '$', outside quoted texts, quoted names and comments.
ParsedSql parseNamedParameters(const QString &sql);

}  // namespace fb::detail
