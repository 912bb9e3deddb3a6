// Exchange files (.dtx): the survey-point rows of one sheet as an XML
// document stored in UTF-16LE with a byte-order mark:
//
//   <?xml version="1.0" encoding="UTF-16"?>
//   <ミルネア>
//     <データ>
//       <データ1>row 1</データ1>
//       ...
//
// Each row element holds one LineDate row (20 fields joined by TAB, fillers
// included, a TAB inside a cell escaped as TabRow.h says). No widgets here:
// the windows call these routines.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace dtx {

inline const QString kRootName = QStringLiteral("ミルネア");
inline const QString kDataName = QStringLiteral("データ");
inline const QString kExtension = QStringLiteral(".dtx");

// A character an XML document cannot hold (a control character other than
// TAB, LF and CR, a lone surrogate, U+FFFE, U+FFFF) becomes a space.
QString XmlSafeText(const QString &text);

// The whole file: byte-order mark, then the document in UTF-16LE. A CR in a
// row is written as "&#13;" so that it comes back as a CR.
QByteArray WriteDocument(const QStringList &rows);

// Largest file the reader takes (a sheet of 5000 rows is about 2 MB), and
// the depth the format has: root, データ, a row element.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr int kMaxDepth = 3;

// Reads a document written by WriteDocument or by another installation (any
// encoding the declaration or byte-order mark names). Refused: a larger
// input than kMaxFileBytes, a DOCTYPE, an entity reference other than the
// predefined and character references, an element deeper than kMaxDepth,
// and anything not well formed. On failure ok is false and error says why in
// Japanese (the parser's own text in brackets); rows is then empty.
struct ReadResult {
    bool ok = false;
    QStringList rows;
    QString error;
};
ReadResult ReadDocument(const QByteArray &bytes);
ReadResult ReadFile(const QString &path);

// Writes rows to path through a temporary file, so a failed write leaves no
// half file under path. Returns false with error set when it fails (the
// reason in Japanese).
bool SaveFile(const QString &path, const QStringList &rows, QString *error = nullptr);

// A file name (without folder and extension) the file system takes: the
// characters \ / : * ? " < > | and control characters become "_", leading
// full stops are dropped, and the name is cut at a character boundary so that
// name + extension fits in 255 bytes of UTF-8. An empty result becomes "_".
QString SafeFileName(const QString &name, const QString &extension = kExtension);

// folder/name + extension, or, when that name is taken (any directory entry,
// a link to nothing included), name + " (2)", " (3)" … + extension, the
// first that is free.
QString UniqueFilePath(const QString &folder, const QString &name, const QString &extension = kExtension);

// Export name of a sheet: job, work type, section, measured item and detail
// joined by "-" (an empty part leaves two hyphens side by side).
QString ExportName(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                   const QString &koumoku, const QString &saimokumei);

// Number of LINE columns the rows of a file fill (6, 12 or 18, from the
// positions of their fillers); 0 for no rows; -1 when rows disagree.
int RowsLineCount(const QStringList &rows);

// What an import places into the entry grid. A refused file (unreadable,
// or rows of another data form than the window's) has ok false and the
// message saying why; an accepted file with more rows than the grid holds
// keeps the first gridRows and says how many were left out.
struct ImportPlan {
    bool ok = false;
    QStringList rows;
    QString message;  // empty when there is nothing to say
};
// windowLines: the LINE columns of the window's data form (6, 12 or 18).
ImportPlan PlanImport(const ReadResult &read, int windowLines, int gridRows);

// Rows beyond the entry grid (an import or a paste): the first kept were
// taken, leftOut were not.
QString RowsLeftOutMessage(int kept, int leftOut);

// "厚さ・幅", "高さ 3点", "高さ 5点" for 6, 12, 18 columns.
QString DataFormName(int lineCount);

}  // namespace dtx
