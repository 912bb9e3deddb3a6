// A type of the same name as one in test_appowned.cpp, in an anonymous
// namespace of its own file: the same name from typeid, another type.
#include "AppOwned.h"

#include <typeinfo>

namespace {
struct Twin {
    int value = 2;
};
}  // namespace

const char *otherFileTwinName() { return typeid(Twin).name(); }

int *otherFileTwin()
{
    Twin *t = appowned::get<Twin>();
    return t ? &t->value : nullptr;
}
