// Job record: one row of KOJI (key CODE) with its 15 mixture names.
#pragma once

#include "MasterRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of the job lists: code (caption) and name (sub-item).
struct KojiListItem {
    QString code;
    QString name;
};

class TKoji {
public:
    static constexpr int kGouzaiCount = 15;      // mixture entries
    static constexpr int kGouzaiNameBytes = 128; // bytes of one name
    static constexpr int kGouzaiEntry = 129;     // length byte + name
    static constexpr int kGouzaiBytes = 1935;    // the whole block

    TKoji();  // makes sure of the table KOJI
    TKoji(const TKoji &) = delete;
    TKoji &operator=(const TKoji &) = delete;

    QString Code() const { return fCode; }
    // Loads the job of that code; an unknown code clears the record and keeps
    // the code. Yousiki keeps its value either way.
    void SetCode(const QString &code);

    // Insert or update by code. Refuses (with a message, returns false) an
    // empty code or name and texts that do not fit their columns.
    bool PutData();
    void KojiDeleteData();
    // Empties the five texts, Yousiki 0, every mixture entry length 0.
    void KojiClear();
    // One item per job, in CODE order (text order: "10" < "100" < "9").
    QList<KojiListItem> MakeList();
    // Distinct non-empty measurer names of SIMEI.
    QStringList MakeTantousyaList();
    // Distinct mixture names of GOUZAITOUROKU.
    QStringList KojiGouzaiList();
    // Registers Tantousya as a measurer (nothing for an empty name).
    bool SimePutData();

    // Mixture entry k (1..15) as text; "" when empty or k is out of range.
    QString GouzaiName(int k) const;
    // Sets entry k (1..15): the name in CP932 cut to 128 bytes at a character
    // boundary. Returns false when k is out of range or a character had no
    // CP932 form (such characters are left out).
    bool SetGouzaiName(int k, const QString &name);
    // Sets entries 1.. from names (at most 15) after checking every name: one
    // with a character CP932 cannot hold or longer than 128 bytes is refused
    // with a message naming its row, and then nothing is changed.
    bool SetGouzaiNames(const QStringList &names);

    QString fCode;       // CODE
    QString kojimei;     // KOJIMEI
    QString Tantousya;   // TANTOUSYA person in charge
    QString Hacyu;       // HACYU ordering party
    QString Ukeoi;       // UKEOI contractor
    int Yousiki = 0;     // YOUSIKI print style (written, never read back)
    QByteArray Gouzai;   // GOZAILIST, always kGouzaiBytes bytes

protected:
    struct NoTableCheck {};
    explicit TKoji(NoTableCheck);

private:
    records::MasterRecord m_row;
};

// The job dialog's save. Every text is checked first: one that does not fit
// its column (or has no CP932 form) is refused with a message naming the
// field and nothing is written. Without code or name nothing is saved and
// nothing is said. Otherwise the job row, its person in charge as a
// measurer, the saving notice, the job's empty-name section row, then the
// contractor and the ordering party when their names are not empty and not
// yet registered. Returns whether the job was saved.
bool SaveKojiData(TKoji &koji, const QString &hacyuName, const QString &ukeoiName);
