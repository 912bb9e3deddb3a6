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

// A stored text that is exactly "0", "1" or "2"; None for any other.
inline Authority AuthorityOfText(const QString &text)
{
    if (text.size() != 1)
        return Authority::None;
    return AuthorityOfIndex(text.at(0).unicode() - u'0');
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
