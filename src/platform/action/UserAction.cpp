/*
 * Runs a user action and turns a std::exception from it into one message and a false result. run()
 * takes the text from failureText(), which joins the action's name with the cause from causeOf();
 * nameOf() supplies that name from the sender's caption.
 */
#include "UserAction.h"

#include "MessageService.h"
#include "fbdb.h"

#include <QRegularExpression>
#include <QVariant>
#include <new>

namespace useraction {

namespace {

QString causeOf(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const fb::DbError *>(&e))
        return db->message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("メモリが足りません。");
    return QStringLiteral("予期しないエラーが起きました。") + msg::detailsPart(QString::fromUtf8(e.what()));
}

}  // namespace

QString failureText(const QString &name, const std::exception &e)
{
    // The empty text makes run() show nothing, yet it still returns false, so the caller knows the
    // action ended early.
    if (const auto *db = dynamic_cast<const fb::DbError *>(&e); db && db->reported())
        return QString();
    const QString head = name.isEmpty() ? QStringLiteral("操作を実行できませんでした。")
                                        : QStringLiteral("「%1」を実行できませんでした。").arg(name);
    return head + u'\n' + causeOf(e);
}

bool run(const QString &name, const std::function<void()> &fn)
{
    QString text;
    try {
        fn();
        return true;
    } catch (const std::exception &e) {
        text = failureText(name, e);
    }
    // Shown outside the handler: the exception object is gone by now.
    if (!text.isEmpty())
        msg::error(text);
    return false;
}

QString nameOf(const QObject *sender)
{
    // A button's or menu item's text, read by class name: no Qt Widgets here.
    QString caption;
    if (sender && (sender->inherits("QAbstractButton") || sender->inherits("QAction")))
        caption = sender->property("text").toString();
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)$"));
    // The bracketed accelerator must go first: with the ampersand already removed, the pattern
    // would no longer match and "(S)" would stay in the name.
    caption.remove(accelerator);
    caption.remove(u'&');
    return caption.trimmed();
}

}  // namespace useraction
