/*
 * Chooses how a sheet prints. SheetDispatch maps authority, form and point count to a layout id, a
 * page orientation and a statistics routine; LoadedSheetExtremes then runs that routine on the
 * loaded record, and SheetLayoutDefinition turns the id into the table that draws the sheet. An
 * unsupported combination yields the None entry, which the lookup answers with a null pointer.
 */
#include "SheetDispatch.h"

#include "SheetStatistics.h"
#include "DogenAtusa.h"
#include "DogenTakasa.h"
#include "KaihatuAtusa.h"
#include "KaihatuTakasa.h"
#include "SicyouAtusa.h"
#include "SicyouTakasa.h"

#include <array>

SheetDispatchEntry SheetDispatch(Authority authority, int yousiki, int points)
{
    using L = SheetLayout;
    using E = SheetExtremes;
    if (yousiki < 0 || yousiki > 2)
        return {};
    // Forms 1 and 2 share the thickness layout and ignore points; for height, 1 means five points
    // and any other value three, so (Dogen, 0, 1) gives DogenTakasa5 in landscape.
    const bool height = yousiki == 0;
    const bool five = points == 1;
    switch (authority) {
    case Authority::None:
        return {};
    case Authority::Kaihatu:
        if (!height)
            return {L::KaihatuAtusa, poPortrait, E::GetMaxMin};
        return five ? SheetDispatchEntry{L::KaihatuTakasa5, poLandscape, E::TakasaMaxMin}
                    : SheetDispatchEntry{L::KaihatuTakasa3, poPortrait, E::TakasaMaxMin};
    case Authority::Dogen:
        if (!height)
            return {L::DogenAtusa, poPortrait, E::GetMaxMin};
        return five ? SheetDispatchEntry{L::DogenTakasa5, poLandscape, E::TakasaMaxMin}
                    : SheetDispatchEntry{L::DogenTakasa3, poLandscape, E::TakasaMaxMin};
    // Unlike the other two authorities, the height sheets here also use GetMaxMin.
    case Authority::Sicyou:
        if (!height)
            return {L::SicyouAtusa, poLandscape, E::GetMaxMin};
        return five ? SheetDispatchEntry{L::SicyouTakasa5, poLandscape, E::GetMaxMin}
                    : SheetDispatchEntry{L::SicyouTakasa3, poLandscape, E::GetMaxMin};
    }
    return {};
}

void LoadedSheetExtremes(DekiFields &rec, SheetExtremes extremes)
{
    if (extremes == SheetExtremes::TakasaMaxMin)
        LoadedTakasaMaxMin(rec);
    else
        LoadedMaxMin(rec);
}

namespace {

// One entry per SheetLayout, in enum order.
const std::array<const SheetLayoutDef *, kSheetLayoutCount> &sheetLayoutTable()
{
    // Indexed by the enum value, so a new layout must take the same place here as in SheetLayout;
    // the array size does not catch a swapped pair.
    static const std::array<const SheetLayoutDef *, kSheetLayoutCount> table = {
        &KaihatuAtusaLayout(),  // KaihatuAtusa
        &KaihatuTakasaLayout(),       // KaihatuTakasa3
        &KaihatuTakasa5Layout(),      // KaihatuTakasa5
        &DogenAtusaLayout(),       // DogenAtusa
        &DogenTakasaLayout(),         // DogenTakasa3
        &DogenTakasa5Layout(),        // DogenTakasa5
        &SicyouAtusaLayout(),      // SicyouAtusa
        &SicyouTakasaLayout(),        // SicyouTakasa3
        &SicyouTakasa5Layout(),       // SicyouTakasa5
    };
    return table;
}

}  // namespace

const SheetLayoutDef *SheetLayoutDefinition(SheetLayout layout)
{
    const int i = int(layout);
    if (i < 0 || i >= kSheetLayoutCount)
        return nullptr;
    return sheetLayoutTable()[size_t(i)];
}
