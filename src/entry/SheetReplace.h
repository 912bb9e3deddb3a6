// The one question asked before the sheet in the main window is replaced
// (opening a stored sheet, a picker's 読み込み, batch change, import, the
// data lists) or the window is closed.
#pragma once

#include <functional>

// While the sheet is unsaved asks "データを保存しますか？":
// はい runs save() and goes on only when it wrote; いいえ goes on without
// saving; キャンセル stops. A saved sheet goes on without a question.
// Returns true when the caller may replace the sheet.
bool ConfirmSheetReplace(bool saved, const std::function<bool()> &save);
