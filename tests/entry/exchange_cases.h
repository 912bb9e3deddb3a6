// The hostile exchange files of the reader's tests and of the import
// through the main window.
#pragma once

#include "ExchangeFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace exchangetest {

// Files made to hurt the reader: each is refused with a Japanese message,
// quickly and without large allocations.
struct HostileCase {
    const char *name;
    QByteArray bytes;
    const char *message;  // start of the refusal
};

inline std::vector<HostileCase> hostileCases()
{
    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QByteArray rows = QStringLiteral("<ミルネア><データ><データ1>").toUtf8();
    QByteArray bomb = head + "<!DOCTYPE ミルネア [<!ENTITY x \"" + QByteArray(4000, 'x') + "\">]>" + rows;
    for (int i = 0; i < 25000; ++i)
        bomb += "&x;";
    bomb += QStringLiteral("</データ1></データ></ミルネア>").toUtf8();
    // UTF-16 with a high surrogate alone in a row (little-endian hosts).
    const QString loneText = QStringLiteral("<ミルネア><データ><データ1>a") + QChar(0xD8D8)
                             + QStringLiteral("b</データ1></データ></ミルネア>");
    const QByteArray lone(reinterpret_cast<const char *>(loneText.utf16()), loneText.size() * 2);
    QByteArray oversized = dtx::WriteDocument({QStringLiteral("1\ta")});
    oversized += QByteArray(dtx::kMaxFileBytes - oversized.size() + 1, ' ');
    return {
        {"DeepNesting", rows + QByteArray("<a>").repeated(60000), "要素の入れ子が深すぎる"},
        {"ElementInsideARow",
         rows + QStringLiteral("1<b>2</b></データ1></データ></ミルネア>").toUtf8(), "要素の入れ子が深すぎる"},
        {"DeepOutsideTheRows", QStringLiteral("<ミルネア><x><y><z><w/></z></y></x></ミルネア>").toUtf8(),
         "要素の入れ子が深すぎる"},
        {"Doctype", head + "<!DOCTYPE ミルネア><ミルネア/>", "文書型宣言（DOCTYPE）"},
        {"EntityAmplification", bomb, "文書型宣言（DOCTYPE）"},
        {"ExternalEntity",
         head + "<!DOCTYPE ミルネア [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + rows + "&e;"
             + QStringLiteral("</データ1></データ></ミルネア>").toUtf8(),
         "文書型宣言（DOCTYPE）"},
        {"UndeclaredEntity", rows + "&e;" + QStringLiteral("</データ1></データ></ミルネア>").toUtf8(),
         "ファイルの書式が正しくありません"},
        {"Oversized", oversized, "ファイルが大きすぎる"},
        {"Truncated", dtx::WriteDocument({QStringLiteral("1\ta"), QStringLiteral("2\tb")}).chopped(30),
         "ファイルが途中で終わっています"},
        {"Empty", QByteArray(), "ファイルが途中で終わっています"},
        {"WrongRoot", QByteArray("<root/>"), "ミルネア 要素がありません。"},
        {"LoneSurrogate", QByteArray("\xFF\xFE", 2) + lone, "ファイルの書式が正しくありません（XML に使えない文字"},
    };
}

}  // namespace exchangetest
