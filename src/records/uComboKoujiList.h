// Read-only job list for the job picker: no table check at construction.
#pragma once

#include "uEditkoji.h"

class TKoji2 : public TKoji {
public:
    TKoji2() : TKoji(NoTableCheck{}) {}
};
