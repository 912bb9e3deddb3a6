/*
 * Asks about saving an unsaved sheet and turns the answer into go on or stop.
 */
#include "SheetReplace.h"

#include "MessageService.h"

#include <QString>

bool ConfirmSheetReplace(bool saved, const std::function<bool()> &save)
{
    if (saved)
        return true;
    switch (msg::show(msg::Kind::Warning, QStringLiteral("データを保存しますか？"), msg::Buttons::YesNoCancel)) {
    case msg::Answer::No:
        return true;
    case msg::Answer::Yes:
        // An empty save stops the replacement too.
        return save && save();
    default:
        return false;
    }
}
