// 区分: the ordering authority of a sheet or rule. Stored as the digit of
// its index, the order of the windows' radio groups "区分".
#pragma once

#include <QString>

enum class Authority {
    None = -1,   // none chosen, or a stored text that is none of the three
    Kaihatu = 0, // 開発局
    Dogen = 1,   // 土木現業所
    Sicyou = 2,  // 支庁
};

// A radio-group index: 0, 1, 2 give their authority, any other None.
inline Authority AuthorityOfIndex(int index)
{
    return index >= 0 && index <= 2 ? Authority(index) : Authority::None;
}

// The radio-group index: 0, 1, 2; -1 for None.
inline int AuthorityIndex(Authority a) { return int(a); }

// The two readings of a stored text; both give None for "-1", the text of
// no authority, and for any text that names none of the three.
//
// The printed forms and the batch print: exactly "0", "1" or "2".
inline Authority AuthorityOfText(const QString &text)
{
    if (text.size() != 1)
        return Authority::None;
    return AuthorityOfIndex(text.at(0).unicode() - u'0');
}

// The windows' radio groups (the main window's sheet, the tolerance
// dialog's rule): a whole number 0, 1 or 2, blanks around it ignored
// (" 1", "01", "+2").
inline Authority AuthorityOfNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? AuthorityOfIndex(v) : Authority::None;
}

// The stored text: "0", "1", "2"; "-1" for None.
inline QString AuthorityText(Authority a) { return QString::number(AuthorityIndex(a)); }

// The name printed: "開発局", "土木現業所", "支庁"; empty for None.
inline QString AuthorityName(Authority a)
{
    switch (a) {
    case Authority::Kaihatu:
        return QStringLiteral("開発局");
    case Authority::Dogen:
        return QStringLiteral("土木現業所");
    case Authority::Sicyou:
        return QStringLiteral("支庁");
    case Authority::None:
        break;
    }
    return QString();
}
