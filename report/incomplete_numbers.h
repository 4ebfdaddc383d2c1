// Fields that hold no number when the pages are calculated: a prefix of one ("-", "1e", ".")
// that the user was still typing. The two result pages read such a field differently: the
// relative error page reads the field's value, which a prefix does not have, and takes 0; the
// error limit page reads the named value the field mirrors, which still holds the field's last
// complete number. Neither is changed; each such field is told as a warning naming what each
// page took.
#pragma once

#include <vector>

#include "report/plausibility.h"

namespace gascalc {

class SchemaRoot;

// One warning a field of `root` that holds a prefix of a number, in the order of the key
// table: "Поле «класс точности первичного преобразователя абсолютного давления» («-») на
// странице «Давление газа» не содержит числа: в расчете погрешности принято 0, в расчете
// предела — 0.5".
std::vector<Warning> IncompleteNumberWarnings(SchemaRoot& root);

}  // namespace gascalc
